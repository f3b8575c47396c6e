#pragma once

// A small MIPS III interpreter kept for the tests, written apart from the recompiler:
// it decodes words itself, runs the guest's pipeline (delay slots, likely branches),
// accesses guest memory byte by byte as the big-endian guest sees it and keeps the FP
// registers as the guest FPU does in either register mode. It runs on the same guest
// memory and recomp_context as recompiled code, so the results compare directly.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "recomp/context.h"

namespace OrvRecomp::testing {

// Where guest code leaves the interpreted code, and the traps.
struct InterpreterHost {
  // Host functions at guest addresses (lookup targets, imports, events): called with
  // (rdram, ctx), then execution returns to ra.
  std::unordered_map<uint32_t, std::function<void(uint8_t*, recomp_context*)>> external;
  std::function<void(uint32_t vram)> on_break;
  std::function<void(uint32_t vram)> on_syscall;
};

enum class InterpreterStop { returned, step_limit, unknown_instruction, bad_address, paused };

class ReferenceInterpreter {
 public:
  ReferenceInterpreter(uint8_t* rdram, recomp_context& ctx, const InterpreterHost& host)
      : rdram_(rdram), ctx_(ctx), host_(host) {}

  // Runs the function at `entry` until it jumps to `return_address` (ra must hold it).
  InterpreterStop call(uint32_t entry, uint32_t return_address, uint64_t step_limit = 10'000'000);
  const std::string& fault() const { return fault_; }
  uint64_t hi() const { return hi_; }
  uint64_t lo() const { return lo_; }

 private:
  struct Step;
  bool execute(uint32_t pc, uint32_t word, Step& step);

  uint64_t& gpr(uint32_t r);
  uint64_t read_gpr(uint32_t r) const { return r == 0 ? 0 : (&ctx_.r0)[r]; }
  void write_gpr(uint32_t r, uint64_t v) {
    if (r != 0)
      (&ctx_.r0)[r] = v;
  }
  bool fr() const { return (ctx_.status_reg >> 26) & 1; }
  uint32_t read_fpr32(uint32_t n) const;
  void write_fpr32(uint32_t n, uint32_t v);
  uint64_t read_fpr64(uint32_t n) const;
  void write_fpr64(uint32_t n, uint64_t v);
  float read_single(uint32_t n) const;
  void write_single(uint32_t n, float v);
  double read_double(uint32_t n) const;
  void write_double(uint32_t n, double v);

  uint8_t load8(uint64_t address) const;
  void store8(uint64_t address, uint8_t value);
  uint64_t load_be(uint64_t address, int bytes) const;
  void store_be(uint64_t address, uint64_t value, int bytes);

  uint8_t* rdram_;
  recomp_context& ctx_;
  const InterpreterHost& host_;
  uint64_t hi_ = 0, lo_ = 0;
  bool condition_ = false;
  uint32_t rounding_ = 0;
  std::string fault_;
};

}  // namespace OrvRecomp::testing
