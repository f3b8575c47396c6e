#pragma once

// A small encoder of RSP instruction words for test and benchmark programs. Branch
// offsets are in words from the delay slot, as the hardware counts them.

#include <cstdint>

namespace rsp::enc {

constexpr uint32_t i_type(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) {
  return (op << 26) | ((rs & 31) << 21) | ((rt & 31) << 16) | (imm & 0xFFFF);
}
constexpr uint32_t r_type(uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa, uint32_t funct) {
  return ((rs & 31) << 21) | ((rt & 31) << 16) | ((rd & 31) << 11) | ((sa & 31) << 6) | (funct & 63);
}

constexpr uint32_t nop() { return 0; }
constexpr uint32_t sll(uint32_t rd, uint32_t rt, uint32_t sa) { return r_type(0, rt, rd, sa, 0); }
constexpr uint32_t srl(uint32_t rd, uint32_t rt, uint32_t sa) { return r_type(0, rt, rd, sa, 2); }
constexpr uint32_t sra(uint32_t rd, uint32_t rt, uint32_t sa) { return r_type(0, rt, rd, sa, 3); }
constexpr uint32_t sllv(uint32_t rd, uint32_t rt, uint32_t rs) { return r_type(rs, rt, rd, 0, 4); }
constexpr uint32_t srlv(uint32_t rd, uint32_t rt, uint32_t rs) { return r_type(rs, rt, rd, 0, 6); }
constexpr uint32_t srav(uint32_t rd, uint32_t rt, uint32_t rs) { return r_type(rs, rt, rd, 0, 7); }
constexpr uint32_t jr(uint32_t rs) { return r_type(rs, 0, 0, 0, 8); }
constexpr uint32_t jalr(uint32_t rd, uint32_t rs) { return r_type(rs, 0, rd, 0, 9); }
constexpr uint32_t brk() { return r_type(0, 0, 0, 0, 13); }
constexpr uint32_t addu(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 33); }
constexpr uint32_t subu(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 35); }
constexpr uint32_t and_(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 36); }
constexpr uint32_t or_(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 37); }
constexpr uint32_t xor_(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 38); }
constexpr uint32_t nor(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 39); }
constexpr uint32_t slt(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 42); }
constexpr uint32_t sltu(uint32_t rd, uint32_t rs, uint32_t rt) { return r_type(rs, rt, rd, 0, 43); }

constexpr uint32_t bltz(uint32_t rs, int32_t off) { return i_type(1, rs, 0, static_cast<uint32_t>(off)); }
constexpr uint32_t bgez(uint32_t rs, int32_t off) { return i_type(1, rs, 1, static_cast<uint32_t>(off)); }
constexpr uint32_t bltzal(uint32_t rs, int32_t off) { return i_type(1, rs, 16, static_cast<uint32_t>(off)); }
constexpr uint32_t bgezal(uint32_t rs, int32_t off) { return i_type(1, rs, 17, static_cast<uint32_t>(off)); }
constexpr uint32_t j(uint32_t target) { return (2u << 26) | ((target >> 2) & 0x3FFFFFF); }
constexpr uint32_t jal(uint32_t target) { return (3u << 26) | ((target >> 2) & 0x3FFFFFF); }
constexpr uint32_t beq(uint32_t rs, uint32_t rt, int32_t off) { return i_type(4, rs, rt, static_cast<uint32_t>(off)); }
constexpr uint32_t bne(uint32_t rs, uint32_t rt, int32_t off) { return i_type(5, rs, rt, static_cast<uint32_t>(off)); }
constexpr uint32_t blez(uint32_t rs, int32_t off) { return i_type(6, rs, 0, static_cast<uint32_t>(off)); }
constexpr uint32_t bgtz(uint32_t rs, int32_t off) { return i_type(7, rs, 0, static_cast<uint32_t>(off)); }
constexpr uint32_t addi(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(8, rs, rt, static_cast<uint32_t>(imm)); }
constexpr uint32_t addiu(uint32_t rt, uint32_t rs, int32_t imm) {
  return i_type(9, rs, rt, static_cast<uint32_t>(imm));
}
constexpr uint32_t slti(uint32_t rt, uint32_t rs, int32_t imm) {
  return i_type(10, rs, rt, static_cast<uint32_t>(imm));
}
constexpr uint32_t sltiu(uint32_t rt, uint32_t rs, int32_t imm) {
  return i_type(11, rs, rt, static_cast<uint32_t>(imm));
}
constexpr uint32_t andi(uint32_t rt, uint32_t rs, uint32_t imm) { return i_type(12, rs, rt, imm); }
constexpr uint32_t ori(uint32_t rt, uint32_t rs, uint32_t imm) { return i_type(13, rs, rt, imm); }
constexpr uint32_t xori(uint32_t rt, uint32_t rs, uint32_t imm) { return i_type(14, rs, rt, imm); }
constexpr uint32_t lui(uint32_t rt, uint32_t imm) { return i_type(15, 0, rt, imm); }
constexpr uint32_t mfc0(uint32_t rt, uint32_t rd) { return (16u << 26) | ((rt & 31) << 16) | ((rd & 31) << 11); }
constexpr uint32_t mtc0(uint32_t rt, uint32_t rd) {
  return (16u << 26) | (4u << 21) | ((rt & 31) << 16) | ((rd & 31) << 11);
}
constexpr uint32_t mfc2(uint32_t rt, uint32_t vd, uint32_t e) {
  return (18u << 26) | ((rt & 31) << 16) | ((vd & 31) << 11) | ((e & 15) << 7);
}
constexpr uint32_t mtc2(uint32_t rt, uint32_t vd, uint32_t e) {
  return (18u << 26) | (4u << 21) | ((rt & 31) << 16) | ((vd & 31) << 11) | ((e & 15) << 7);
}
constexpr uint32_t cfc2(uint32_t rt, uint32_t rd) {
  return (18u << 26) | (2u << 21) | ((rt & 31) << 16) | ((rd & 31) << 11);
}
constexpr uint32_t ctc2(uint32_t rt, uint32_t rd) {
  return (18u << 26) | (6u << 21) | ((rt & 31) << 16) | ((rd & 31) << 11);
}
// A vector operation: function field, vd, vs, vt, element selector.
constexpr uint32_t vop(uint32_t funct, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  return 0x4A000000u | ((e & 15) << 21) | ((vt & 31) << 16) | ((vs & 31) << 11) | ((vd & 31) << 6) | (funct & 63);
}
constexpr uint32_t lb(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(32, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t lh(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(33, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t lw(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(35, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t lbu(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(36, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t lhu(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(37, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t sb(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(40, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t sh(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(41, base, rt, static_cast<uint32_t>(off));
}
constexpr uint32_t sw(uint32_t rt, int32_t off, uint32_t base) {
  return i_type(43, base, rt, static_cast<uint32_t>(off));
}
// Vector load and store: rd field (the kind), vt, element, unscaled 7-bit offset, base.
constexpr uint32_t lwc2(uint32_t kind, uint32_t vt, uint32_t e, int32_t off, uint32_t base) {
  return (50u << 26) | ((base & 31) << 21) | ((vt & 31) << 16) | ((kind & 31) << 11) | ((e & 15) << 7) |
         (static_cast<uint32_t>(off) & 0x7F);
}
constexpr uint32_t swc2(uint32_t kind, uint32_t vt, uint32_t e, int32_t off, uint32_t base) {
  return (58u << 26) | ((base & 31) << 21) | ((vt & 31) << 16) | ((kind & 31) << 11) | ((e & 15) << 7) |
         (static_cast<uint32_t>(off) & 0x7F);
}

// Control-register numbers for MFC0/MTC0.
constexpr uint32_t kMemAddr = 0, kDramAddr = 1, kRdLen = 2, kWrLen = 3, kStatus = 4;

}  // namespace rsp::enc
