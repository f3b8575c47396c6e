#pragma once

// Guest functions the tests run three ways (live code, compiled C text, the reference
// interpreter) on the same starting state: a table of hand-assembled instruction cases
// and seeded random programs. Both are built the same way by the test and by the
// build-time program that writes their C text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OrvRecomp/context.h"

namespace OrvRecomp::testing {

// Guest memory of the tests: 4 MiB from guest address 0x80000000.
inline constexpr uint32_t kMemorySize = 0x400000;
inline constexpr uint32_t kDataBase = 0x80100000;  // data the cases load and store
inline constexpr uint32_t kDataSize = 0x10000;
inline constexpr uint32_t kCaseLink = 0x80200000;    // the instruction cases
inline constexpr uint32_t kRandomLink = 0x80240000;  // the random programs
inline constexpr uint32_t kElfLoad = 0x80280000;     // where the compiled mod is placed
inline constexpr uint32_t kStackTop = 0x80300000;
inline constexpr uint32_t kReturnAddress = 0x8FFFFFF0;  // ra at entry: the interpreter stops there
inline constexpr uint32_t kStatusFr = 1u << 26;

// The state a case starts from, on top of the common start (noise in the registers,
// a pattern in the data area, sp and ra set).
struct CaseState {
  std::vector<std::pair<uint32_t, uint64_t>> gprs;
  std::vector<std::pair<uint32_t, uint64_t>> fprs;   // raw slot bits
  std::vector<std::pair<uint32_t, uint32_t>> words;  // guest address, word
  uint32_t status = 0;
};

struct GuestCase {
  std::string name;
  size_t function = 0;  // its index in the suite's context
  CaseState state;
};

struct CaseSuite {
  RecompilerContext context;
  std::vector<GuestCase> cases;
};

// The hand-assembled table: every instruction kind with delay slots, likely branches,
// calls, a jump table, 64-bit operations, unaligned loads and stores, FP register modes,
// rounding modes and conversions, breaks and syscalls. Helper functions come first.
CaseSuite instruction_cases();
// Straight-line programs with forward branches, one per seed.
CaseSuite random_cases(uint32_t first_seed, uint32_t count);
// The seeds whose C text is compiled into the tests.
inline constexpr uint32_t kCompiledRandomSeeds = 48;

// The helpers at the start of the instruction cases' section.
inline constexpr uint32_t kHelperAdd = kCaseLink;           // v0 = a0 + a1
inline constexpr uint32_t kHelperTwice = kCaseLink + 0x10;  // v0 = 2 * (a0 + a1), through the first

}  // namespace OrvRecomp::testing
