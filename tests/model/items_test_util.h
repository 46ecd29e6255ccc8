#pragma once
// Shared pieces of the editors' item tests: a new data set and an item by its key.
#include <gtest/gtest.h>

#include <string_view>

#include "files/file_flows.h"
#include "model/forms.h"
#include "model/model_info.h"
#include "model/pages.h"

namespace qrt::testing {

inline RadioImage NewImage() {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  return image;
}

// The form row of a key; a missing key fails the test and gives an item without storage.
inline const FormItem& Item(std::string_view key) {
  const FormPage* page = nullptr;
  const FormItem* item = nullptr;
  if (!FindItem(key, page, item)) {
    ADD_FAILURE() << "no item " << key;
    static const FormItem none;
    return none;
  }
  return *item;
}

}  // namespace qrt::testing
