#pragma once
// One entry of a selection or list, shared by the form rows, the table columns and the
// language-free value forms.
namespace qrt {

// The message number of its shown text (0: the text is the same in every language, a
// number), its English text, which is also the source of its language-free value
// (value_form.h), and the value stored for it.
struct ItemOption {
  int textMessage = 0;
  const char* text = nullptr;
  int value = 0;
};

}  // namespace qrt
