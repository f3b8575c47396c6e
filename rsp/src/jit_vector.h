#pragma once

// Inline code for the common vector operations and the quad loads and stores of one
// line: the same eight-lane arithmetic as the vector unit's routines (rsp/vector_unit.h),
// emitted into compiled blocks so that they need no call. The code uses only vector
// registers and the state's vector fields; the scalar register cache is untouched.

#include <cstdint>

#include "platform/codegen.h"

namespace rsp {

class VectorEmitter {
 public:
  using Assembler = platform::codegen::x86::Assembler;
  using Gp = platform::codegen::x86::Gp;

  VectorEmitter(Assembler& a, const Gp& state, const Gp& dmem) : a_(a), state_(state), dmem_(dmem) {}

  // True when vector operation word `w` has an inline form, which is then emitted.
  bool operation(uint32_t w);
  // Whether LWC2/SWC2 word `w` has an inline form for addresses on a 16-byte line.
  static bool has_quad_form(uint32_t w);
  // The inline form of such a word with the DMEM address (12 bits, on a line) in
  // `address`.
  void quad(uint32_t w, const Gp& address);

 private:
  Assembler& a_;
  Gp state_, dmem_;
};

}  // namespace rsp
