/*
 * Cuts a 32-bit RSP instruction word into its fields and sorts words into vector operations,
 * branches, jumps and breaks. The field functions are plain shifts and masks that accept any word,
 * so the opcode must be known before a field means anything: the same low bits are an immediate in
 * one format and a function code in another. The branch and break tests therefore check `op`
 * before they look at `funct` or `rt`.
 */
#pragma once

// Fields and opcodes of RSP instruction words.

#include <cstdint>

namespace rsp::isa {

inline uint32_t op(uint32_t w) { return w >> 26; }
inline uint32_t rs(uint32_t w) { return (w >> 21) & 31; }
inline uint32_t rt(uint32_t w) { return (w >> 16) & 31; }
inline uint32_t rd(uint32_t w) { return (w >> 11) & 31; }
inline uint32_t sa(uint32_t w) { return (w >> 6) & 31; }
inline uint32_t funct(uint32_t w) { return w & 63; }
inline uint32_t imm(uint32_t w) { return w & 0xFFFF; }
// The cast to 16 bits makes the widening sign-extend: 0xFFFC gives -4, where `imm` gives 65532.
inline int32_t simm(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }
// Element field of MFC2/MTC2 and of the vector loads and stores.
inline uint32_t element(uint32_t w) { return (w >> 7) & 15; }
// Signed 7-bit offset of the vector loads and stores.
inline int32_t voffset(uint32_t w) { return static_cast<int32_t>(w << 25) >> 25; }
// Element selector of a vector operation.
inline uint32_t vsel(uint32_t w) { return (w >> 21) & 15; }
// The mask covers the opcode and bit 25: opcode 18 with bit 25 clear is a COP2 transfer and does
// not match.
inline bool is_vector_op(uint32_t w) { return (w & 0xFE000000u) == 0x4A000000u; }

enum Opcode : uint32_t {
  kSpecial = 0,
  kRegimm = 1,
  kJ = 2,
  kJal = 3,
  kBeq = 4,
  kBne = 5,
  kBlez = 6,
  kBgtz = 7,
  kAddi = 8,
  kAddiu = 9,
  kSlti = 10,
  kSltiu = 11,
  kAndi = 12,
  kOri = 13,
  kXori = 14,
  kLui = 15,
  kCop0 = 16,
  kCop2 = 18,
  kLb = 32,
  kLh = 33,
  kLw = 35,
  kLbu = 36,
  kLhu = 37,
  kLwu = 39,
  kSb = 40,
  kSh = 41,
  kSw = 43,
  kLwc2 = 50,
  kSwc2 = 58,
};

enum Function : uint32_t {
  kSll = 0,
  kSrl = 2,
  kSra = 3,
  kSllv = 4,
  kSrlv = 6,
  kSrav = 7,
  kJr = 8,
  kJalr = 9,
  kBreak = 13,
  kAdd = 32,
  kAddu = 33,
  kSub = 34,
  kSubu = 35,
  kAnd = 36,
  kOr = 37,
  kXor = 38,
  kNor = 39,
  kSlt = 42,
  kSltu = 43,
};

enum RegimmRt : uint32_t { kBltz = 0, kBgez = 1, kBltzal = 16, kBgezal = 17 };

inline bool is_conditional_branch(uint32_t w) {
  const uint32_t o = op(w);
  if (o == kBeq || o == kBne || o == kBlez || o == kBgtz)
    return true;
  if (o != kRegimm)
    return false;
  // One opcode covers several branches, told apart by `rt`; any other `rt` value is not treated as
  // a branch.
  const uint32_t r = rt(w);
  return r == kBltz || r == kBgez || r == kBltzal || r == kBgezal;
}
inline bool is_jump(uint32_t w) { return op(w) == kJ || op(w) == kJal; }
inline bool is_indirect_jump(uint32_t w) { return op(w) == kSpecial && (funct(w) == kJr || funct(w) == kJalr); }
inline bool is_branch(uint32_t w) { return is_conditional_branch(w) || is_jump(w) || is_indirect_jump(w); }
inline bool is_break(uint32_t w) { return op(w) == kSpecial && funct(w) == kBreak; }

// Targets in bytes within IMEM: a conditional branch at `pc`, and J/JAL.
inline uint32_t branch_target(uint32_t pc, uint32_t w) { return (pc + 4 + static_cast<uint32_t>(simm(w)) * 4) & 0xFFC; }
// Only 10 bits of the word index count, so the target wraps within 4 KiB: index 0x401 gives byte
// address 4.
inline uint32_t jump_target(uint32_t w) { return (w & 0x3FF) * 4; }

}  // namespace rsp::isa
