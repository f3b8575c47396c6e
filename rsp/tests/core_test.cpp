// Programs on the low-level core, run on both the compiled code and the reference
// interpreter: scalar arithmetic, DMEM access, delay slots, COP0, DMA, IMEM overlays,
// the poll limit, break and halt, and the bound on a run.

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "rsp/jit.h"
#include "rsp_encoder.h"

namespace rsp::testing {
namespace {

using namespace enc;

class CoreRun : public ::testing::TestWithParam<Engine> {
 protected:
  CoreFixture f{GetParam()};
  // Runs `words` from 0, which must end by halting through SP_STATUS (0x2 sets halt).
  void run_halting(std::vector<uint32_t> words) {
    words.push_back(ori(1, 0, 2));
    words.push_back(mtc0(1, enc::kStatus));
    f.load(words);
    f.run();
    ASSERT_TRUE(f.status() & kSpStatusHalt);
  }
};

TEST_P(CoreRun, ScalarArithmeticWrapsAt32Bits) {
  run_halting({lui(2, 0x7FFF),       ori(2, 2, 0xFFFF), addiu(3, 2, 1),   addu(4, 3, 3),   subu(5, 0, 3),
               sra(6, 3, 4),         srl(7, 3, 4),      sll(8, 2, 31),    slt(9, 3, 2),    sltu(10, 3, 2),
               addiu(11, 0, -1),     sltiu(12, 2, -1),  slti(13, 11, 0),  nor(14, 0, 0),   andi(15, 11, 0xF0F0),
               xori(16, 15, 0xFFFF), addiu(17, 0, 36),  sllv(18, 11, 17), srav(19, 3, 17), addiu(0, 0, 5)});
  EXPECT_EQ(f.sr(3), 0x80000000u);
  EXPECT_EQ(f.sr(4), 0u);
  EXPECT_EQ(f.sr(5), 0x80000000u);
  EXPECT_EQ(f.sr(6), 0xF8000000u);
  EXPECT_EQ(f.sr(7), 0x08000000u);
  EXPECT_EQ(f.sr(8), 0x80000000u);
  EXPECT_EQ(f.sr(9), 1u);
  EXPECT_EQ(f.sr(10), 0u);
  EXPECT_EQ(f.sr(12), 1u);  // the immediate compares as 0xFFFFFFFF
  EXPECT_EQ(f.sr(13), 1u);
  EXPECT_EQ(f.sr(14), 0xFFFFFFFFu);
  EXPECT_EQ(f.sr(16), 0x0F0Fu);
  EXPECT_EQ(f.sr(18), 0xFFFFFFF0u);  // shift amount 36 AND 31
  EXPECT_EQ(f.sr(19), 0xF8000000u);
  EXPECT_EQ(f.sr(0), 0u);
}

TEST_P(CoreRun, LoadsAndStoresFollowTheByteRuleAndWrapAt4KiB) {
  set_image_u32(f.bus.dmem, 0xFFC, 0x11223344);
  set_image_u32(f.bus.dmem, 0x000, 0x55667788);
  run_halting({lw(2, 0xFFE, 0), lh(3, 0xFFF, 0), lhu(4, 0xFFC, 0), lb(5, 0xFFC, 0), lbu(6, 0xFFD, 0),
               addiu(7, 0, 0x1234), sh(7, 0x101, 0), sw(7, 0x201, 0), sb(7, 0x300, 0), lw(8, 0xFFC, 0),
               lw(0, 0x000, 0)});
  EXPECT_EQ(f.sr(2), 0x33445566u);
  EXPECT_EQ(f.sr(3), 0x00004455u);
  EXPECT_EQ(f.sr(4), 0x1122u);
  EXPECT_EQ(f.sr(5), 0x11u);
  EXPECT_EQ(f.sr(6), 0x22u);
  EXPECT_EQ(image_u8(f.bus.dmem, 0x101), 0x12);
  EXPECT_EQ(image_u8(f.bus.dmem, 0x102), 0x34);
  EXPECT_EQ(image_u8(f.bus.dmem, 0x201), 0x00);
  EXPECT_EQ(image_u8(f.bus.dmem, 0x203), 0x12);
  EXPECT_EQ(image_u8(f.bus.dmem, 0x204), 0x34);
  EXPECT_EQ(f.bus.dmem[0x300 ^ 3], 0x34);
  EXPECT_EQ(f.sr(8), 0x11223344u);
}

TEST_P(CoreRun, DelaySlotsRunBeforeTheBranchTakesEffect) {
  // A counted loop with work in the delay slot, a JAL/JR pair and a not-taken branch.
  run_halting({
      addiu(2, 0, 5),   // 0x00
      addiu(2, 2, -1),  // 0x04 loop
      bne(2, 0, -2),    // 0x08 -> 0x04
      addiu(3, 3, 1),   // 0x0C delay slot, runs 5 times
      jal(0x20),        // 0x10
      addiu(4, 0, 7),   // 0x14 delay slot
      beq(0, 0, 3),     // 0x18 -> 0x28
      kNop,            // 0x1C
      jr(31),           // 0x20 returns to 0x18
      addiu(5, 5, 1),   // 0x24
      bgtz(0, 1),       // 0x28 never taken
      addiu(6, 0, 9),   // 0x2C
  });
  EXPECT_EQ(f.sr(3), 5u);
  EXPECT_EQ(f.sr(4), 7u);
  EXPECT_EQ(f.sr(5), 1u);
  EXPECT_EQ(f.sr(6), 9u);
  EXPECT_EQ(f.sr(31), 0x18u);
}

TEST_P(CoreRun, LinkingBranchesWriteTheReturnAddressTakenOrNot) {
  run_halting({addiu(2, 0, -1), bgezal(2, 4), kNop, bltzal(2, 2), addiu(3, 0, 1), addiu(4, 0, 2), addiu(5, 0, 3)});
  EXPECT_EQ(f.sr(31), 0x14u);
  EXPECT_EQ(f.sr(3), 1u);
  EXPECT_EQ(f.sr(4), 0u);  // skipped by the taken BLTZAL
  EXPECT_EQ(f.sr(5), 3u);
}

TEST_P(CoreRun, BranchInTheDelaySlotOfATakenJump) {
  // J to 0x40; its delay slot is a BEQ to 0x80 whose condition holds: the word at 0x40
  // runs as the BEQ's delay slot, then 0x80.
  std::vector<uint32_t> words(0x30, kNop);
  words[0] = j(0x40);
  words[1] = beq(0, 0, 30);  // target 0x04 + 4 + 30*4 = 0x80
  words[0x10] = addiu(2, 0, 1);
  words[0x11] = addiu(3, 0, 1);  // skipped
  words[0x20] = addiu(4, 0, 1);
  words[0x21] = ori(1, 0, 2);
  words[0x22] = mtc0(1, kStatus);
  f.load(words);
  f.run();
  EXPECT_EQ(f.sr(2), 1u);
  EXPECT_EQ(f.sr(3), 0u);
  EXPECT_EQ(f.sr(4), 1u);
}

TEST_P(CoreRun, ConditionalBranchInTheDelaySlotNotTakenFallsThroughToTheJumpTarget) {
  std::vector<uint32_t> words(0x30, kNop);
  words[0] = addiu(5, 0, 1);
  words[1] = j(0x40);
  words[2] = beq(5, 0, 30);  // not taken
  words[0x10] = addiu(2, 0, 1);
  words[0x11] = addiu(3, 0, 1);
  words[0x12] = ori(1, 0, 2);
  words[0x13] = mtc0(1, kStatus);
  f.load(words);
  f.run();
  EXPECT_EQ(f.sr(2), 1u);
  EXPECT_EQ(f.sr(3), 1u);
}

TEST_P(CoreRun, VectorInstructionsDecodeTheirFields) {
  for (uint32_t i = 0; i < 8; ++i)
    set_image_u16(f.bus.dmem, 0x100 + 2 * i, static_cast<uint16_t>(10 * (i + 1)));
  run_halting({addiu(5, 0, 0x100), lwc2(4, 1, 0, 0, 5),  // LQV v1, 0(a1)
               vop(16, 2, 1, 1, 10),                     // VADD v2 = v1 + v1[2] (broadcast of element 2)
               swc2(4, 2, 0, 1, 5),                      // SQV v2, 16(a1)
               mfc2(6, 2, 14),                           // element 7 of v2
               addiu(7, 0, 0x0F0F), ctc2(7, 1), cfc2(8, 1)});
  for (uint32_t i = 0; i < 8; ++i)
    EXPECT_EQ(image_u16(f.bus.dmem, 0x110 + 2 * i), 10 * (i + 1) + 30) << i;
  EXPECT_EQ(f.sr(6), 110u);
  EXPECT_EQ(f.sr(8), 0x0F0Fu);
}

TEST_P(CoreRun, BreakHaltsAndRaisesTheInterruptOnlyWhenAsked) {
  f.load({addiu(2, 0, 1), break_(), addiu(3, 0, 1)});
  EXPECT_EQ(f.run(0, 77), 77u);
  EXPECT_EQ(f.status() & 3, 3u);
  EXPECT_EQ(f.bus.mi & 1, 0u);
  EXPECT_EQ(f.bus.sp_pc, 0x04001008u);
  EXPECT_EQ(f.sr(3), 0u);

  notification_count() = 0;
  f.bus.regs[kSpStatus] = kSpStatusInterruptOnBreak;
  f.bus.sp_pc = 0;
  EXPECT_EQ(f.cpu->do_cycles(5), 5u);
  EXPECT_EQ(f.status() & 3, 3u);
  EXPECT_EQ(f.bus.mi & 1, 1u);
  EXPECT_EQ(notification_count(), 0);  // broke is tested before the interrupt
  EXPECT_EQ(f.cpu->do_cycles(5), 0u);  // halted: nothing runs
}

TEST_P(CoreRun, RaisingTheInterruptWithoutHaltEndsTheRunAndNotifies) {
  notification_count() = 0;
  f.load({ori(1, 0, 0x10), mtc0(1, kStatus), addiu(2, 0, 1)});
  f.run();
  EXPECT_EQ(f.bus.mi & 1, 1u);
  EXPECT_EQ(f.status() & 3, 0u);
  EXPECT_EQ(notification_count(), 1);
  EXPECT_EQ(f.bus.sp_pc, 0x04001008u);
  EXPECT_EQ(f.sr(2), 0u);
}

TEST_P(CoreRun, StatusWriteInADelaySlotContinuesAtTheBranchTarget) {
  std::vector<uint32_t> words(0x20, kNop);
  words[0] = ori(1, 0, 2);
  words[1] = beq(0, 0, 6);  // -> 0x20
  words[2] = mtc0(1, kStatus);
  f.load(words);
  f.run();
  EXPECT_EQ(f.bus.sp_pc, 0x04001020u);
}

TEST_P(CoreRun, PollingTheStatusHaltsOnThe32767thRead) {
  f.load({mfc0(0, kStatus), addiu(2, 2, 1), j(0), kNop});
  f.run();
  EXPECT_TRUE(f.status() & kSpStatusHalt);
  EXPECT_EQ(f.sr(2), 32766u);
}

TEST_P(CoreRun, ARunThatNeverHaltsStopsWhenItsCountIsUsedUp) {
  f.load({addiu(2, 2, 1), j(0), kNop});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(f.run(0, 3000), 3000u);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[rsp] RSP run did not halt within 3000 cycles"), std::string::npos) << err;
  EXPECT_EQ(f.status() & 3, 0u);
  EXPECT_GT(f.sr(2), 500u);
  EXPECT_LE(f.sr(2), 1001u);
}

TEST_P(CoreRun, DmaReadsIntoImemOverlayTheRunningCode) {
  // The program copies an overlay from guest memory to IMEM 0x100 and jumps there.
  const std::vector<uint32_t> overlay = {addiu(4, 0, 0x77), ori(1, 0, 2), mtc0(1, kStatus)};
  for (size_t i = 0; i < overlay.size(); ++i)
    std::memcpy(&f.bus.rdram[0x2000 + 4 * i], &overlay[i], 4);
  f.load({ori(2, 0, 0x1100), mtc0(2, kMemAddr), ori(2, 0, 0x2000), mtc0(2, kDramAddr), ori(2, 0, 15), mtc0(2, kRdLen),
          j(0x100), kNop});
  f.load({addiu(4, 0, 1), break_()}, 0x100);  // replaced by the DMA
  f.run();
  EXPECT_EQ(f.sr(4), 0x77u);
  EXPECT_TRUE(f.status() & kSpStatusHalt);
  EXPECT_EQ(f.status() & kSpStatusBroke, 0u);
}

TEST_P(CoreRun, ImemChangedFromOutsideIsSeenOnTheNextRun) {
  f.load({addiu(2, 0, 1), break_()});
  f.run();
  EXPECT_EQ(f.sr(2), 1u);
  f.load({addiu(2, 0, 2), break_()});
  f.run();
  EXPECT_EQ(f.sr(2), 2u);
}

TEST_P(CoreRun, JumpsInEachOthersDelaySlotsStopWhenTheCountIsUsedUp) {
  // Every instruction is a taken jump in the delay slot of the one before: no
  // instruction is ever outside a delay slot.
  f.load({jal(0), jal(0)});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(f.run(0, 3000), 3000u);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[rsp] RSP run did not halt within 3000 cycles"), std::string::npos) << err;
  EXPECT_EQ(f.cpu->state.pending_flag, 0) << "no branch is left pending for the next run";
}

// A DMA of several rows whose later rows start near the end of DMEM or of IMEM: each
// word is placed by its own local address (IMEM when bit 12 is set, DMEM otherwise, at
// its low 12 bits), both ways. The expected memories come from that rule word by word.
TEST_P(CoreRun, DmaRowsWrapWordByWordAcrossTheEndOfEachMemory) {
  struct Case {
    const char* name;
    uint32_t mem;
    bool to_rsp;
  };
  constexpr uint32_t kDram = 0x30000, kRow = 0xC0, kRows = 3, kSkip = 8;
  constexpr uint32_t kLength = (kSkip << 20) | ((kRows - 1) << 12) | (kRow - 8);
  constexpr uint32_t kProgram = 0x800;  // IMEM offset of the program (outside the rows)
  for (const Case& c : {Case{"dmem end, read", 0x0F00, true}, Case{"imem end, read", 0x1F00, true},
                        Case{"dmem end, write", 0x0F00, false}, Case{"imem end, write", 0x1F00, false}}) {
    SCOPED_TRACE(c.name);
    CoreFixture g{GetParam()};
    for (uint32_t i = 0; i < 0x1000; ++i) {
      g.bus.rdram[kDram + i] = static_cast<uint8_t>(i * 13 + 1);
      g.bus.dmem[i] = static_cast<uint8_t>(i * 5 + 2);
    }
    for (uint32_t i = 0; i < kProgram; ++i)
      g.bus.imem[i] = static_cast<uint8_t>(i * 3 + 3);
    const CoreBus before = g.bus;
    const uint32_t length_register = c.to_rsp ? kRdLen : kWrLen;
    g.load({ori(2, 0, c.mem), mtc0(2, kMemAddr), lui(2, kDram >> 16), ori(2, 2, kDram & 0xFFFF), mtc0(2, kDramAddr),
            lui(2, kLength >> 16), ori(2, 2, kLength & 0xFFFF), mtc0(2, length_register), ori(1, 0, 2),
            mtc0(1, kStatus)},
           kProgram);
    CoreBus expected = g.bus;
    for (uint32_t r = 0; r < kRows; ++r) {
      for (uint32_t off = 0; off < kRow; off += 4) {
        const uint32_t t = c.mem + r * kRow + off;
        uint8_t* local = ((t & 0x1000) ? expected.imem : expected.dmem) + (t & 0xFFC);
        uint8_t* guest = expected.rdram.data() + kDram + r * (kRow + kSkip) + off;
        if (c.to_rsp)
          std::memcpy(local, guest, 4);
        else
          std::memcpy(guest, local, 4);
      }
    }
    g.run(kProgram);
    ASSERT_TRUE(g.status() & kSpStatusHalt);
    EXPECT_EQ(std::memcmp(g.bus.dmem, expected.dmem, sizeof expected.dmem), 0);
    EXPECT_EQ(std::memcmp(g.bus.imem, expected.imem, sizeof expected.imem), 0);
    EXPECT_TRUE(g.bus.rdram == expected.rdram);
    EXPECT_EQ(g.bus.mi, before.mi) << "nothing is written past IMEM";
    EXPECT_EQ(g.bus.regs[kSpMemAddr], c.mem + kRows * kRow);
    EXPECT_EQ(g.bus.regs[kSpDramAddr], kDram + kRows * (kRow + kSkip));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CoreRun, ::testing::Values(Engine::kJit, Engine::kInterpreter),
                         [](const auto& param_info) {
                           return param_info.param == Engine::kJit ? "Jit" : "Interpreter";
                         });

// Control registers, independent of the engine.
class ControlRegisters : public ::testing::Test {
 protected:
  CoreFixture f;
  RspExit mtc0_value(uint32_t reg, uint32_t value) {
    f.sr(1) = value;
    return rsp_mtc0(&f.cpu->state, reg, 1);
  }
};

TEST_F(ControlRegisters, InitiationBindsAndHalts) {
  EXPECT_EQ(f.status(), kSpStatusHalt);
  EXPECT_EQ(f.cpu->poll_limit, 0x7FFF);
  CoreBus other;
  RspPluginInfo same = other.info();
  same.imem = same.dmem;
  f.cpu->initiate(same);
  EXPECT_EQ(f.cpu->state.dmem, f.bus.dmem);  // ignored: DMEM and IMEM must differ
}

TEST_F(ControlRegisters, DmaRowsAreClippedAtTheEndOfDmemAndSkipInGuestMemory) {
  for (uint32_t i = 0; i < 0x1000; ++i)
    f.bus.rdram[0x10000 + i] = static_cast<uint8_t>(i * 7);
  mtc0_value(kSpMemAddr, 0x800);
  mtc0_value(kSpDramAddr, 0x10000);
  EXPECT_EQ(mtc0_value(kSpRdLen, 0xFF8), kRspContinue);
  EXPECT_EQ(std::memcmp(f.bus.dmem + 0x800, &f.bus.rdram[0x10000], 0x800), 0);
  EXPECT_EQ(f.bus.regs[kSpMemAddr], 0x1000u);
  EXPECT_EQ(f.bus.regs[kSpRdLen], 0xFF8u);

  // Two rows of 16 bytes, skip 8: guest 0x20000..0x2000F and 0x20018..0x20027.
  for (uint32_t i = 0; i < 0x40; ++i)
    f.bus.rdram[0x20000 + i] = static_cast<uint8_t>(0x80 + i);
  mtc0_value(kSpMemAddr, 0x103);  // the low bits are dropped
  mtc0_value(kSpDramAddr, 0x20005);
  mtc0_value(kSpRdLen, (8u << 20) | (1u << 12) | 8);
  EXPECT_EQ(std::memcmp(f.bus.dmem + 0x100, &f.bus.rdram[0x20000], 16), 0);
  EXPECT_EQ(std::memcmp(f.bus.dmem + 0x110, &f.bus.rdram[0x20018], 16), 0);
  EXPECT_EQ(f.bus.regs[kSpMemAddr], 0x120u);
  EXPECT_EQ(f.bus.regs[kSpDramAddr], 0x20030u);

  // A write back to guest memory wraps at 8 MiB.
  mtc0_value(kSpMemAddr, 0x100);
  mtc0_value(kSpDramAddr, 0x7FFFF8);
  mtc0_value(kSpWrLen, 15);
  EXPECT_EQ(std::memcmp(&f.bus.rdram[0x7FFFF8], f.bus.dmem + 0x100, 8), 0);
  EXPECT_EQ(std::memcmp(&f.bus.rdram[0], f.bus.dmem + 0x108, 8), 0);
}

TEST_F(ControlRegisters, DmaIntoImemMarksItsChunkAndTheOneBefore) {
  mtc0_value(kSpMemAddr, 0x1500);
  mtc0_value(kSpDramAddr, 0);
  EXPECT_EQ(mtc0_value(kSpRdLen, 7), kRspCheckStatus);
  EXPECT_EQ(f.cpu->state.imem_dirty, 0x30u);
}

TEST_F(ControlRegisters, StatusPairsChangeOnlyWhenOneOfTheTwoBitsIsGiven) {
  f.bus.regs[kSpStatus] = kSpStatusHalt | kSpStatusBroke;
  EXPECT_EQ(mtc0_value(kSpStatus, 0x3), kRspCheckStatus);
  EXPECT_EQ(f.status(), kSpStatusHalt | kSpStatusBroke);
  EXPECT_EQ(mtc0_value(kSpStatus, 0x5), kRspContinue);
  EXPECT_EQ(f.status(), 0u);
  EXPECT_EQ(mtc0_value(kSpStatus, 0x12), kRspCheckStatus);
  EXPECT_EQ(f.status(), kSpStatusHalt);
  EXPECT_EQ(f.bus.mi, 1u);
  mtc0_value(kSpStatus, 0x8 | 0x1 | 0x400 | 0x1000000);
  EXPECT_EQ(f.bus.mi, 0u);
  EXPECT_EQ(f.status(), (1u << 7) | (1u << 14));
}

TEST_F(ControlRegisters, OtherRegisterWrites) {
  notification_count() = 0;
  mtc0_value(rsp::kDpcStatus, 0x3);
  EXPECT_EQ(f.bus.regs[rsp::kDpcStatus], 1u);
  f.bus.regs[kDpcTmem] = 5;
  f.bus.regs[kDpcClock] = 6;
  mtc0_value(rsp::kDpcStatus, 0x10 | 0x40 | 0x200);
  EXPECT_EQ(f.bus.regs[kDpcTmem], 0u);
  EXPECT_EQ(f.bus.regs[kDpcClock], 0u);
  mtc0_value(kDpcStart, 0x12345F);
  EXPECT_EQ(f.bus.regs[kDpcEnd], 0x123458u);
  EXPECT_EQ(f.bus.regs[kDpcCurrent], 0x123458u);
  mtc0_value(kDpcEnd, 0x200007);
  EXPECT_EQ(f.bus.regs[kDpcEnd], 0x200000u);
  EXPECT_EQ(notification_count(), 1);
  mtc0_value(kSpSemaphore, 9);
  EXPECT_EQ(f.bus.regs[kSpSemaphore], 0u);
  mtc0_value(kSpMemAddr, 0xFFFFFFFF);
  EXPECT_EQ(f.bus.regs[kSpMemAddr], 0x1FFFu);
  mtc0_value(kSpDramAddr, 0xFFFFFFFF);
  EXPECT_EQ(f.bus.regs[kSpDramAddr], 0xFFFFFFu);
  f.bus.regs[kSpDmaBusy] = 3;
  EXPECT_EQ(rsp_mfc0(&f.cpu->state, 2, kSpDmaBusy + 16), kRspContinue);  // rd taken modulo 16
  EXPECT_EQ(f.sr(2), 3u);
}

TEST(PluginInterface, VersionAndRomClosed) {
  uint32_t type = 0, version = 0, api = 0, caps = 9;
  char name[4] = {'x', 0, 0, 0};
  EXPECT_EQ(lleRSPPluginGetVersion(&type, &version, &api, name, &caps), 0);
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(version, 0x101u);
  EXPECT_EQ(api, 0x20000u);
  EXPECT_EQ(caps, 0u);
  EXPECT_EQ(name[0], 'x');
  EXPECT_EQ(lleRSPPluginGetVersion(nullptr, nullptr, nullptr, nullptr, nullptr), 0);

  RspCpu never_initiated;
  EXPECT_EQ(never_initiated.do_cycles(10), 0u);

  CoreBus bus;
  RspPluginInfo info = bus.info();
  uint32_t cycles = 5;
  lleRSPInitiateRSP(&info, &cycles);
  EXPECT_EQ(cycles, 0u);
  bus.sp_pc = 0x04001234;
  lleRSPRomClosed();
  EXPECT_EQ(bus.sp_pc, 0u);
}

}  // namespace
}  // namespace rsp::testing
