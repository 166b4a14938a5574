#pragma once
// Which CPU features the video rows may use. The rows are chosen once per
// process from what the CPU offers; tests and benches lower that here to run
// every row set the machine has against the plain C rows. Never called by
// the module.
#include <vector>

#include "platform/api/PlatformApi.h"

namespace platform {

// Only features that choose rows have a bit. SSE2 has none: it is the
// x86-64 baseline the plain C rows are compiled for.
enum CpuFeature : unsigned {
  kCpuSsse3 = 1u << 0,
  kCpuAvx2 = 1u << 1,
};
constexpr unsigned kAllCpuFeatures = ~0u;

struct VideoRowSet {
  const char* name;  // "C", "SSSE3", "AVX2"
  unsigned needs;    // the CpuFeature bits its rows use
};

// Every row set this build has, best first; the plain C rows ("C", needing
// nothing) last.
PLATFORM_API std::vector<VideoRowSet> VideoRowSets();

// What this CPU offers, detected once per process.
PLATFORM_API unsigned DetectedCpuFeatures();

// Chooses the rows again as if the CPU offered only
// DetectedCpuFeatures() & mask, and returns the chosen set's name; 0 gives
// the plain C rows, kAllCpuFeatures the process's own choice. A draw already
// under way keeps the rows it started with.
PLATFORM_API const char* LimitCpuFeatures(unsigned mask);

}  // namespace platform
