#pragma once
// Windows only: the random part of a temporary file's name, for the calls that make one
// with CREATE_NEW and try again on a clash (Windows has no mkstemp).
#include <cstddef>
#include <random>
#include <string>

namespace qrt::win32 {

inline std::string RandomLetters(std::size_t count) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 gen(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += kAlphabet[pick(gen)];
  return out;
}

}  // namespace qrt::win32
