// RSP programs of any words: input bytes 0 to 4095 are IMEM, 4096 to 8191 DMEM and the
// next 128 the scalar registers (host-order words). Each runs on the code generator and
// on the reference interpreter for at most 100,000 instructions. Both halt or neither
// does; a program that halts must end with the same registers, vector state, DMEM,
// status, program counter and instructions left on both. (One that runs out of
// instructions stops where each engine checks its count: the code generator at the end
// of a block.)

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "../core_fixture.h"

namespace {

using rsp::testing::CoreFixture;
using rsp::testing::Engine;

constexpr uint32_t kInstructions = 100000;

void prepare(CoreFixture& f, const uint8_t* data, size_t size) {
  const size_t imem = std::min<size_t>(size, 4096);
  std::memcpy(f.bus.imem, data, imem);
  if (size > 4096)
    std::memcpy(f.bus.dmem, data + 4096, std::min<size_t>(size - 4096, 4096));
  if (size > 8192)
    std::memcpy(f.cpu->state.sr, data + 8192, std::min<size_t>(size - 8192, sizeof f.cpu->state.sr));
  f.cpu->state.sr[0] = 0;
}

bool same(const CoreFixture& a, const CoreFixture& b) {
  const rsp::RspCpuState& x = a.cpu->state;
  const rsp::RspCpuState& y = b.cpu->state;
  const size_t flags = offsetof(rsp::RspCpuState, div_pending) + 1 - offsetof(rsp::RspCpuState, vco_ne);
  return std::memcmp(x.sr, y.sr, sizeof x.sr) == 0 && x.pc == y.pc && std::memcmp(x.vr, y.vr, sizeof x.vr) == 0 &&
         std::memcmp(&x.vco_ne, &y.vco_ne, flags) == 0 && std::memcmp(a.bus.dmem, b.bus.dmem, 4096) == 0 &&
         a.bus.regs[rsp::kSpStatus] == b.bus.regs[rsp::kSpStatus] && a.bus.sp_pc == b.bus.sp_pc &&
         x.cycles_left == y.cycles_left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CoreFixture jit, reference(Engine::kInterpreter);
  for (CoreFixture* f : {&jit, &reference}) {
    prepare(*f, data, size);
    f->run(0, kInstructions);
  }
  const bool halted = jit.status() & rsp::kSpStatusHalt;
  if (halted != ((reference.status() & rsp::kSpStatusHalt) != 0) || (halted && !same(jit, reference)))
    std::abort();
  return 0;
}
