/*
 * Reads the model record out of a memory image, logs served commands and violations, and reads or
 * clears the bench's transmit flags, each under the state's lock.
 */
#include "sim/radio_state.h"

#include <algorithm>

namespace qrt {

ModelRecord ModelOf(const ImageBytes& memory) {
  ModelRecord r{};
  std::copy_n(memory.begin() + area::ModelRecord.offset, r.size(), r.begin());
  return r;
}

ModelRecord RadioState::Model() const { return ModelOf(Hold()->memory); }

void RadioState::Served(std::string what) {
  // The callback runs before the lock is taken, so it may itself read the state.
  if (onEvent_) onEvent_(what);
  Hold()->log.commands.push_back(std::move(what));
}

void RadioState::Violate(Violation v, std::string detail) {
  if (onEvent_) onEvent_(std::string("violation ") + ViolationName(v) + ": " + detail);
  Hold()->log.violations.push_back({v, std::move(detail)});
}

bool RadioState::Keyed() const {
  const auto held = Hold();
  return held->bench.transmitting || held->bench.transmitTest;
}

void RadioState::StopBenchTests() {
  const auto held = Hold();
  BenchState& b = held->bench;
  // Channel, squelch and the other settings stay as test mode left them.
  b.transmitting = b.transmitTest = b.testTone = b.autoSrgurn = false;
  b.activeItem = 0;
}

}  // namespace qrt
