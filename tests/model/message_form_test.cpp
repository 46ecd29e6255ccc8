// The embedded message page: how a typed line is stored and shown back.
#include <gtest/gtest.h>

#include <string>

#include "files/file_flows.h"
#include "items_test_util.h"
#include "lang/messages.h"
#include "model/forms.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::Item;
using testing::NewImage;
using testing::Texts;

std::string LineBytes(const RadioImage& image, int line) {
  return Hex(image.At(area::EmbeddedMessage.offset + 32u * static_cast<unsigned>(line)), 32);
}

// The hex of `text` followed by zero bytes up to 32.
std::string Padded(const std::string& text) {
  std::string bytes = text;
  bytes.resize(32, '\0');
  return Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), 32);
}

TEST(MessagePage, LinesAreStoredTrimmedAndZeroFilled) {
  struct Case {
    const char* key;
    int line;
    std::string typed;
    std::string stored;  // the line's text before its zero padding
    std::string shown;
  };
  const std::string full = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  const Case cases[] = {
      {"message.line1", 0, std::string(32, ' '), "", ""},
      {"message.line1", 0, "ABC   ", "ABC", "ABC"},
      {"message.line2", 1, full, full, full},  // no terminator
      {"message.line2", 1, "  Hi there ", "  Hi there", "  Hi there"},
      {"message.line1", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    // Both lines held something longer before: the rest of the line must not survive.
    StoreEmbeddedLine(image, 0, std::string(32, 'x'));
    StoreEmbeddedLine(image, 1, std::string(32, 'y'));
    image.MarkSaved();
    const int other = 1 - c.line;
    const std::string otherBefore = LineBytes(image, other);

    ASSERT_EQ(SetItemFromText(image, Item(c.key), c.typed, Texts()), Stored()) << c.key << " '" << c.typed << "'";
    EXPECT_EQ(LineBytes(image, c.line), Padded(c.stored)) << c.key << " '" << c.typed << "'";
    EXPECT_EQ(ItemText(image, Item(c.key), Texts()), c.shown) << c.key;
    EXPECT_EQ(LineBytes(image, other), otherBefore) << c.key;
    EXPECT_TRUE(image.IsModified()) << c.key;
  }
}

TEST(MessagePage, ALineTakesAtMost32Characters) {
  RadioImage image = NewImage();
  const std::string longText(33, 'A');
  EXPECT_EQ(SetItemFromText(image, Item("message.line1"), longText, Texts()), Refused(msg::kItemBadValue));
  EXPECT_EQ(LineBytes(image, 0), Padded(""));
  // The editor's field hands on 32 characters at most; the store keeps to the line anyway.
  StoreEmbeddedLine(image, 0, std::string(31, 'B') + "  C");
  EXPECT_EQ(LineBytes(image, 0), Padded(std::string(31, 'B')));
  EXPECT_EQ(LineBytes(image, 1), Padded(""));
}

TEST(MessagePage, CharactersOutsidePlainAsciiAreRefusedAndChangeNothing) {
  // "Müller" is seven bytes in UTF-8: stored, the radio would show two unknown bytes.
  for (const std::string& text :
       {std::string("M\xC3\xBCller"), std::string("TAB\there"), std::string("NUL\0X", 5), std::string("DEL\x7F")}) {
    RadioImage image = NewImage();
    StoreEmbeddedLine(image, 0, "KEEP");
    const std::string before = LineBytes(image, 0);
    EXPECT_EQ(SetItemFromText(image, Item("message.line1"), text, Texts()), Refused(msg::kItemBadValue)) << text;
    EXPECT_EQ(LineBytes(image, 0), before) << text;
  }
}

TEST(MessagePage, BytesFromARadioShowThroughTheEmbeddedLineDecoder) {
  RadioImage image = NewImage();
  std::uint8_t* line = image.At(area::EmbeddedMessage.offset);
  const std::uint8_t bytes[] = {'O', 'K', 0x07, 0xFF, '!', 0x00, 'Z'};
  std::copy(std::begin(bytes), std::end(bytes), line);
  EXPECT_EQ(ItemText(image, Item("message.line1"), Texts()), "OK? !");
}

}  // namespace
}  // namespace qrt
