// The bytes the trace hides: the passwords inside block reads and writes, and the digits
// of a password command.
#include "comm/trace_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/layout.h"

namespace qrt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The positions (in the burst) that are hidden.
std::vector<std::size_t> Hidden(const std::vector<bool>& secret) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < secret.size(); ++i)
    if (secret[i]) at.push_back(i);
  return at;
}

std::vector<std::size_t> Range(std::size_t from, std::size_t n) {
  std::vector<std::size_t> r;
  for (std::size_t i = 0; i < n; ++i) r.push_back(from + i);
  return r;
}

Bytes Block(std::uint8_t command, std::uint16_t address, std::size_t length, bool withData) {
  Bytes b{command, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          static_cast<std::uint8_t>(length & 0xFF)};
  if (withData) b.resize(4 + length, 0x12);
  return b;
}

// In the key block at 0x010 the read password is at 0x016-0x018 and the overwrite
// password at 0x019-0x01B: bytes 6-11 of the block, 10-15 of the burst.
const std::vector<std::size_t> kKeyBlockPasswords = Range(4 + 6, 6);

TEST(TraceMask, ReadReplyOfTheKeyBlockHidesBothPasswordsOnly) {
  static_assert(area::ReadPassword.offset == 0x016 && area::OverwritePassword.end() == 0x01C);
  TraceMask mask;
  const Bytes command = Block(0x53, 0x010, 16, false);
  EXPECT_TRUE(Hidden(mask.Sent(command.data(), command.size(), 0)).empty());
  const Bytes reply = Block(0x57, 0x010, 16, true);
  EXPECT_EQ(Hidden(mask.Received(reply.data(), reply.size())), kKeyBlockPasswords);
  // The acknowledgements after it show.
  const Bytes ack{0x06};
  EXPECT_TRUE(Hidden(mask.Sent(ack.data(), ack.size(), 0)).empty());
  EXPECT_TRUE(Hidden(mask.Received(ack.data(), ack.size())).empty());
}

TEST(TraceMask, ReplyInPiecesAndBlocksAroundThePasswords) {
  TraceMask mask;
  // A 256-byte read from 0 (length byte 0) whose reply comes in two bursts.
  const Bytes command = Block(0x53, 0x000, 256, false);
  mask.Sent(command.data(), command.size(), 0);
  const Bytes reply = Block(0x57, 0x000, 256, true);
  // The first burst ends inside the overwrite password (after 0x019, the burst's byte 29).
  EXPECT_EQ(Hidden(mask.Received(reply.data(), 30)), Range(4 + 0x16, 4));
  EXPECT_EQ(Hidden(mask.Received(reply.data() + 30, reply.size() - 30)), Range(0, 2));

  // Blocks beside the key block show everything.
  for (std::uint16_t address : {std::uint16_t{0x000}, std::uint16_t{0x020}}) {
    const Bytes read = Block(0x53, address, 16, false);
    mask.Sent(read.data(), read.size(), 0);
    const Bytes data = Block(0x57, address, 16, true);
    EXPECT_TRUE(Hidden(mask.Received(data.data(), data.size())).empty()) << address;
    const Bytes write = Block(0x58, address, 16, true);
    EXPECT_TRUE(Hidden(mask.Sent(write.data(), write.size(), 0)).empty()) << address;
  }
}

TEST(TraceMask, WriteOfTheKeyBlockHidesBothPasswordsOnly) {
  TraceMask mask;
  const Bytes write = Block(0x58, 0x010, 16, true);
  EXPECT_EQ(Hidden(mask.Sent(write.data(), write.size(), 0)), kKeyBlockPasswords);
}

TEST(TraceMask, CommandsAreReadThroughTheLinkKey) {
  TraceMask mask;
  Bytes write = Block(0x58, 0x010, 16, true);
  for (auto& b : write) b ^= 0x5A;
  EXPECT_EQ(Hidden(mask.Sent(write.data(), write.size(), 0x5A)), kKeyBlockPasswords);
  EXPECT_TRUE(Hidden(mask.Sent(write.data(), write.size(), 0)).empty()) << "not a write without the key";
}

TEST(TraceMask, PasswordCommandHidesItsDigitsOnce) {
  TraceMask mask;
  const Bytes password{0x04, 0x12, 0x34, 0xFF};
  mask.PasswordFollows();
  EXPECT_EQ(Hidden(mask.Sent(password.data(), password.size(), 0)), Range(1, 3));
  EXPECT_TRUE(Hidden(mask.Sent(password.data(), password.size(), 0)).empty());
}

}  // namespace
}  // namespace qrt::test
