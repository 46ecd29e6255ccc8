#include "util/secret.h"

#include <gtest/gtest.h>

#include <string>

namespace qrt {
namespace {

TEST(WipeSecret, ZeroesTheWholeBufferAndEmptiesTheString) {
  std::string secret(40, '7');  // past any small-string buffer: the bytes live on the heap
  secret.resize(6);             // a shorter secret now, the longer one still in the buffer
  const char* buffer = secret.data();
  const std::size_t capacity = secret.capacity();
  WipeSecret(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), buffer) << "the buffer is kept, so the old bytes can be looked at";
  for (std::size_t i = 0; i < capacity; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
}

}  // namespace
}  // namespace qrt
