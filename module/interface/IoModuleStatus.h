#pragma once
// Pin counts, states and flags of one IO module as reported by the host.
// Host threads write them while view threads read them; every field is a
// single atomic value. Counts are stored as the host gave them: readers stay
// within the 16 entries of each array (PinLimit).
#include <atomic>
#include <cstdint>

struct IoModuleStatus {
  static constexpr int kPins = 16;

  // A reported pin count bounded to the arrays.
  static int PinLimit(std::int32_t count) { return count < 0 ? 0 : (count > kPins ? kPins : count); }

  std::atomic<std::int32_t> inputCount{0};
  std::atomic<std::int32_t> outputCount{0};
  std::atomic<std::int32_t> inputStates[kPins]{};
  std::atomic<std::int32_t> outputStates[kPins]{};
  std::atomic<std::uint8_t> inputFlags[kPins]{};
  std::atomic<std::uint8_t> outputFlags[kPins]{};
};
