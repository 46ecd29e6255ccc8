#pragma once
// A ProgramSession open on a pseudo-terminal, with the radio's side scripted by the test.
#include <gtest/gtest.h>

#include "comm/program_session.h"
#include "pty_peer.h"

namespace qrt::test {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    session_.Port().SetPort(pty_.path());
    ASSERT_EQ(CommResult::kOk, session_.Port().Open());
  }
  // Runs `call` against the scripted radio and checks the script's expectations.
  template <typename Call>
  auto Exchange(std::function<void(Peer&)> script, Call call) {
    auto peer = RunPeer(pty_, std::move(script));
    const auto result = call();
    const std::string errors = peer.get();
    EXPECT_EQ("", errors);
    return result;
  }

  Pty pty_;
  ProgramSession session_;
};

// An 8-bit sum, as the radio builds its check bytes.
inline std::uint8_t Sum(const Bytes& b, std::size_t from, std::size_t to) {
  std::uint8_t s = 0;
  for (std::size_t i = from; i <= to; ++i) s = static_cast<std::uint8_t>(s + b[i]);
  return s;
}

}  // namespace qrt::test
