#pragma once
// Which bytes of the traffic the trace must not show: the radio's read and overwrite
// passwords, which travel in clear inside the block reads and writes that cover their
// place in memory, and the digits of a password command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qrt {

class TraceMask {
 public:
  // Called with every burst in order, as it goes over the line; `key` is the link key the
  // bytes were sent or received with. Returns, for each byte of the burst, whether it is
  // secret.
  std::vector<bool> Sent(const std::uint8_t* data, std::size_t n, std::uint8_t key);
  std::vector<bool> Received(const std::uint8_t* data, std::size_t n);
  // The next burst sent is a password command: its digit bytes are secret.
  void PasswordFollows() { passwordNext_ = true; }

 private:
  // A block read whose reply may still arrive: the reply is 4 header bytes, then the block.
  struct Reply {
    bool awaited = false;
    std::uint16_t address = 0;
    std::size_t length = 0;
    std::size_t seen = 0;  // reply bytes already traced
  };
  Reply reply_;
  bool passwordNext_ = false;
};

// A burst as the trace prints it: hexadecimal bytes between spaces, "**" for a secret one.
std::string MaskedHex(const std::uint8_t* data, std::size_t n, const std::vector<bool>& secret);

}  // namespace qrt
