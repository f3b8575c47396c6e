#pragma once

// Running guest functions the three ways on the same starting state: the guest memory
// of one run, the common start, the runtime stand-ins that generated code calls (a
// lookup of the run's functions, breaks, syscalls, pauses and events recorded), and the
// comparison of two finished runs register for register and byte for byte.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvRecomp/live_generator.h"
#include "OrvRecomp/testing/guest_cases.h"

namespace OrvRecomp::testing {

// kMemorySize bytes of guest memory from guest address 0x80000000, guarded on both sides.
class GuestMemory {
 public:
  GuestMemory();
  ~GuestMemory();
  GuestMemory(const GuestMemory&) = delete;
  GuestMemory& operator=(const GuestMemory&) = delete;
  uint8_t* rdram() const { return rdram_; }

 private:
  uint8_t* mapping_ = nullptr;
  uint8_t* rdram_ = nullptr;
};

// What a run did outside its registers and memory.
struct RunRecord {
  std::vector<uint32_t> breaks, syscalls, pauses, events;
  bool operator==(const RunRecord&) const = default;
};

// The functions reachable through the lookup during a run, and its record. One run is
// active at a time on a thread.
class ActiveRun {
 public:
  explicit ActiveRun(const std::unordered_map<uint32_t, recomp_func_t*>& lookup);
  ~ActiveRun();
  const RunRecord& record() const { return record_; }

 private:
  friend struct RunAccess;
  const std::unordered_map<uint32_t, recomp_func_t*>& lookup_;
  RunRecord record_;
  ActiveRun* previous_;
};

// Live generator inputs whose runtime entry points are the recording stand-ins (the
// status register ones are the runtime's own).
LiveCodegenInputs recording_inputs(const uint32_t* local_sections, const uint32_t* base_sections = nullptr);

// The common start: memory cleared with a pattern in the data area, the suite's
// sections placed at `load_address`, registers set (noise, sp, ra, a0 at the data), the
// case's own state on top, the nearest rounding mode.
void start_state(uint8_t* rdram, recomp_context& ctx, const RecompilerContext& suite, uint32_t load_address,
                 const CaseState& state, uint32_t noise_seed);

// Empty when equal, else what differs first: the registers in the masks (bit n for
// register n), the status, then memory outside the `skip` ranges.
struct MemoryRange {
  uint32_t begin = 0, end = 0;  // guest addresses
};
struct Comparison {
  uint32_t gprs = ~0u;
  uint32_t fprs = ~0u;
  std::vector<MemoryRange> skip;
};
std::string compare_runs(const recomp_context& a, const uint8_t* a_memory, const recomp_context& b,
                         const uint8_t* b_memory, const Comparison& what = {});

}  // namespace OrvRecomp::testing
