// Disassembly lines and the state dump.

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "rsp/disassembler.h"
#include "rsp_encoder.h"

namespace rsp::testing {
namespace {

using namespace enc;

// Each row pairs one encoded word with the exact text expected at its address, so column spacing,
// register names and the printed form of immediates are all part of the check.
TEST(Disassembler, LinesByInstruction) {
  struct Case {
    uint32_t pc, word;
    const char* line;
  };
  // Branch targets are absolute and count from the delay slot: bltz at 0x024 with offset -2 gives
  // 0x024 + 4 - 8 = 0x020. Jump targets keep their low 12 bits, so 0x1234 prints as 0x234.
  // Computations and loads into register 0 print as nop, while a store from it keeps its line
  // because it still writes memory. SLTIU prints -5 as 65531, where ADDI keeps the sign.
  const Case cases[] = {
      {0x000, 0, "0x000   nop"},
      {0x004, sll(2, 3, 4), "0x004   sll v0, v1, 4"},
      {0x008, srav(4, 5, 6), "0x008   srav a0, a1, a2"},
      {0x00C, addu(0, 1, 2), "0x00c   nop"},
      {0x010, subu(31, 29, 30), "0x010   subu ra, sp, s8"},
      {0x014, r_type(1, 2, 3, 0, 32), "0x014   addu v1, at, v0"},
      {0x018, jr(31), "0x018   jr ra"},
      {0x01C, jalr(8, 31), "0x01c   jalr t0"},
      {0x020, break_() | (5 << 6), "0x020   break 0"},
      {0x024, bltz(4, -2), "0x024   bltz a0, 0x020"},
      {0x028, bgezal(4, 1), "0x028   bgezal a0, 0x030"},
      {0x02C, j(0x1234), "0x02c   j 0x234"},
      {0x030, beq(1, 2, 3), "0x030   beq at, v0, 0x040"},
      {0x034, bgtz(9, 0), "0x034   bgtz t1, 0x038"},
      {0x038, addi(3, 4, -5), "0x038   addi v1, a0, -5"},
      {0x03C, addiu(3, 4, -5), "0x03c   addi v1, a0, -5"},
      {0x040, sltiu(3, 4, -5), "0x040   sltiu v1, a0, 65531"},
      {0x044, ori(0, 4, 1), "0x044   nop"},
      {0x048, lui(3, 0x8000), "0x048   lui v1, -32768"},
      {0x04C, mfc0(2, 4), "0x04c   mfc0 v0, a0"},
      {0x050, mtc2(2, 3, 9), "0x050   mtc2 v0, v1, 9"},
      {0x054, cfc2(2, 1), "0x054   cfc2 v0, at"},
      {0x058, lw(2, -8, 29), "0x058   lw v0, -8(sp)"},
      {0x05C, lbu(0, 4, 29), "0x05c   nop"},
      {0x060, sb(0, 4, 29), "0x060   sb zero, 4(sp)"},
      {0x064, vop(0, 1, 2, 3, 9), "0x064   VMULF v1, v2, v3[9]"},
      {0x068, vop(55, 1, 2, 3, 0), "0x068   VNOP v1, v2, v3[0]"},
      {0x06C, vop(63, 1, 2, 3, 0), "0x06c   cop2 63 reserved"},
      {0x070, lwc2(4, 5, 8, -1, 6), "0x070   LQV v5, 8, -1(a2)"},
      {0x074, lwc2(9, 5, 0, 0, 6), "0x074   nop"},
      {0x078, swc2(9, 5, 0, 2, 6), "0x078   SFV v5, 0, 2(a2)"},
      {0x07C, swc2(10, 5, 0, 2, 6), "0x07c   nop"},
      {0x080, r_type(0, 0, 0, 0, 12), "???"},
      {0x084, i_type(39, 1, 2, 0), "???"},
      {0x088, i_type(17, 0, 0, 0), "???"},
      {0x08C, (16u << 26) | (2u << 21), "???"},
  };
  // A mismatch reports the word in hex, which identifies the row.
  for (const Case& c : cases)
    EXPECT_EQ(rsp_disassemble(c.pc, c.word), c.line) << std::hex << c.word;
}

// Relies on a new fixture's registers being zero: only the fields set here differ from the zeros
// in the expected text.
TEST(Disassembler, StateDump) {
  CoreFixture f;
  RspCpuState& st = f.cpu->state;
  st.pc = 0x1C;
  st.sr[31] = 0xDEADBEEF;
  st.vr[3][7] = 0xABCD;
  st.acc_md[1] = 0x1234;
  // The lane masks pack to one bit each, compare in the low byte and clip in the high byte:
  // compare lane 0 gives bit 0 and clip lane 7 gives bit 15, hence 0x8001.
  st.vcc_compare[0] = 0xFFFF;
  st.vcc_clip[7] = 0xFFFF;
  // A negative value shows the sign extension to 32 bits, printed as 0xffff8000.
  st.div_out = static_cast<int16_t>(0x8000);
  st.div_in = 5;
  st.div_pending = 1;
  ::testing::internal::CaptureStdout();
  rsp_dump_state(st);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can match only at the start, so this pins the dump's
  // opening lines.
  EXPECT_EQ(out.rfind("RSP state:\n  PC: 0x01c\n  SR[at] = 0x00000000\n", 0), 0u) << out;
  EXPECT_EQ(out.find("SR[zero]"), std::string::npos);
  EXPECT_NE(out.find("  SR[ra] = 0xdeadbeef\n\n  VR[00] = {"), std::string::npos);
  EXPECT_NE(out.find("  VR[03] = { 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xabcd }\n"),
            std::string::npos);
  EXPECT_NE(out.find("  ACC_MD = { 0x0000, 0x1234,"), std::string::npos);
  EXPECT_NE(out.find("  VCO = 0x0000\n  VCC = 0x8001\n  VCE = 0x0000\n\n"), std::string::npos);
  EXPECT_NE(out.find("  Div Out = 0xffff8000\n  Div In  = 0x0005\n  DP flag = 0x0001\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace rsp::testing
