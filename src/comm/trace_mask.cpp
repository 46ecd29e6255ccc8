#include "comm/trace_mask.h"

#include <cstdio>

#include "model/layout.h"

namespace qrt {
namespace {

// Programming-mode block commands: command, address high, address low, length (0 = 256);
// a write carries the block behind them, a read's reply carries it behind 4 header bytes.
constexpr std::uint8_t kReadBlock = 0x53;
constexpr std::uint8_t kWriteBlock = 0x58;
constexpr std::size_t kBlockHeader = 4;
constexpr std::size_t kPasswordCommandSize = 4;  // command, then three BCD digit bytes

bool InArea(std::size_t address, Area a) { return address >= a.offset && address < a.end(); }

bool IsPasswordAddress(std::size_t address) {
  return InArea(address, area::ReadPassword) || InArea(address, area::OverwritePassword);
}

std::size_t BlockLength(std::uint8_t b) { return b == 0 ? 256 : b; }

}  // namespace

std::vector<bool> TraceMask::Sent(const std::uint8_t* data, std::size_t n, std::uint8_t key) {
  std::vector<bool> secret(n, false);
  // A reply follows its command at once: whatever the program sends next ends the wait.
  reply_ = Reply{};
  if (passwordNext_) {
    passwordNext_ = false;
    for (std::size_t i = 1; i < n && i < kPasswordCommandSize; ++i) secret[i] = true;
    return secret;
  }
  if (n < kBlockHeader) return secret;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i] ^ key); };
  const auto address = static_cast<std::uint16_t>(at(1) << 8 | at(2));
  const std::size_t length = BlockLength(at(3));
  if (at(0) == kReadBlock && n == kBlockHeader) {
    reply_ = Reply{true, address, length, 0};
  } else if (at(0) == kWriteBlock && n == kBlockHeader + length) {
    for (std::size_t i = 0; i < length; ++i) secret[kBlockHeader + i] = IsPasswordAddress(address + i);
  }
  return secret;
}

std::vector<bool> TraceMask::Received(const std::uint8_t* data, std::size_t n) {
  (void)data;  // only the position in the reply counts
  std::vector<bool> secret(n, false);
  if (!reply_.awaited) return secret;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t pos = reply_.seen + i;
    if (pos >= kBlockHeader && pos < kBlockHeader + reply_.length)
      secret[i] = IsPasswordAddress(reply_.address + (pos - kBlockHeader));
  }
  reply_.seen += n;
  if (reply_.seen >= kBlockHeader + reply_.length) reply_ = Reply{};
  return secret;
}

std::string MaskedHex(const std::uint8_t* data, std::size_t n, const std::vector<bool>& secret) {
  std::string hex;
  for (std::size_t i = 0; i < n; ++i) {
    char b[4] = "**";
    if (i >= secret.size() || !secret[i]) std::snprintf(b, sizeof b, "%02X", data[i]);
    if (!hex.empty()) hex += ' ';
    hex += b;
  }
  return hex;
}

}  // namespace qrt
