#pragma once

// Inline code for the common vector operations and the quad loads and stores of one
// line: the same eight-lane arithmetic as the vector unit's routines (rsp/vector_unit.h),
// emitted into compiled blocks so that they need no call. The code uses only vector
// registers and the state's vector fields; the scalar register cache is untouched.

#include <array>
#include <cstdint>

#include "platform/codegen.h"

namespace rsp {

// Vector registers that compiled code also keeps in host registers, a loop's from one
// round to the next: vr[held[k]] is in xmm14 + k as well as in the state, since every
// write of it goes to both. The register an operation wrote last is also where the
// operation left it (xmm `last_reg`) until the next one begins. Calls preserve none of
// them; -1 holds none.
struct HeldVectors {
  std::array<int32_t, 2> held = {-1, -1};
  int32_t last = -1;
  uint32_t last_reg = 0;
};

// The parts of the accumulator (bit 0 ACC_LO, 1 ACC_MD, 2 ACC_HI) that an operation
// writes without reading them first.
inline constexpr uint32_t kAccLoPart = 1, kAccAllParts = 7;

class VectorEmitter {
 public:
  using Assembler = platform::codegen::x86::Assembler;
  using Gp = platform::codegen::x86::Gp;

  VectorEmitter(Assembler& a, const Gp& state, const Gp& dmem, HeldVectors& held)
      : a_(a), state_(state), dmem_(dmem), held_(held) {}

  // Whether vector operation word `w` has an inline form.
  static bool has_inline_form(uint32_t w);
  // The accumulator parts that the inline form of `w` writes and does not read (0 for
  // words without one).
  static uint32_t overwritten_parts(uint32_t w);
  // True when vector operation word `w` has an inline form, which is then emitted. The
  // accumulator parts in `dead` are not stored: the word that surely follows writes them.
  bool operation(uint32_t w, uint32_t dead = 0);
  // Whether LWC2/SWC2 word `w` has an inline form for addresses on a 16-byte line.
  static bool has_quad_form(uint32_t w);
  // The inline form of such a word with the DMEM address (12 bits, on a line) in
  // `address`.
  void quad(uint32_t w, const Gp& address);
  // Loads the held registers from the state again (after a call on a side path).
  void reload();
  // Brings the held registers to those of `at`, loading the ones missing.
  void arrange(const HeldVectors& at);

 private:
  Assembler& a_;
  Gp state_, dmem_;
  HeldVectors& held_;
};

}  // namespace rsp
