// The code generator: block boundaries, the block cache and its invalidation, branches
// across blocks, the code memory, and differential runs against the interpreter.

#include <gtest/gtest.h>

#include <random>

#include "core_fixture.h"
#include "rsp/jit.h"
#include "rsp_encoder.h"

namespace rsp::testing {
namespace {

using namespace enc;

const std::vector<uint32_t> kHalt = {ori(1, 0, 2), mtc0(1, kStatus)};

std::vector<uint32_t> with_halt(std::vector<uint32_t> words) {
  words.insert(words.end(), kHalt.begin(), kHalt.end());
  return words;
}

TEST(BlockShape, BoundsAndEnds) {
  EXPECT_EQ(rsp_block_bound(0x3C0 * 4), 1024u);
  EXPECT_EQ(rsp_block_bound(0x10 * 4), 0x80u);
  EXPECT_EQ(rsp_block_bound(0x7F * 4), 0xC0u);

  alignas(16) uint8_t imem[4096] = {};
  auto put = [&](uint32_t index, uint32_t w) { set_image_u32(imem, index * 4, w); };
  put(2, j(0x400));  // ends after its delay slot
  EXPECT_EQ(rsp_find_block_end(imem, 0, 0x80), 4u);
  put(0, beq(0, 0, 5));  // target word 6 lies beyond the J: the block goes on past it
  put(8, j(0x400));
  EXPECT_EQ(rsp_find_block_end(imem, 0, 0x80), 10u);
  put(12, break_());
  EXPECT_EQ(rsp_find_block_end(imem, 11, 0x80), 13u);
  put(14, jr(31));
  EXPECT_EQ(rsp_find_block_end(imem, 13, 0x80), 16u);
  EXPECT_EQ(rsp_find_block_end(imem, 0x70, 0x80), 0x80u);  // nops run to the bound
  put(0x7E, beq(0, 0, -0x7F));                             // a target outside [s, bound) does not extend the block
  put(0x7F, j(0x400));
  EXPECT_EQ(rsp_find_block_end(imem, 0x7E, 0x80), 0x80u);  // the delay slot lies beyond the bound
  put(0x20, j(0x0A0));                                     // a known target beyond keeps the block going past a J
  put(0x21, beq(0, 0, 4));
  EXPECT_EQ(rsp_find_block_end(imem, 0x21, 0x80), 0x80u);
}

TEST(BlockShape, HashCoversStartLengthAndWords) {
  alignas(16) uint8_t imem[4096] = {};
  const uint64_t base = rsp_block_hash(imem, 4, 8);
  EXPECT_NE(base, rsp_block_hash(imem, 5, 8));
  EXPECT_NE(base, rsp_block_hash(imem, 4, 9));
  set_image_u32(imem, 4 * 7, 1);
  EXPECT_NE(base, rsp_block_hash(imem, 4, 8));
  set_image_u32(imem, 4 * 7, 0);
  EXPECT_EQ(base, rsp_block_hash(imem, 4, 8));
}

TEST(BlockCache, ChangedChunksDropTheirEntriesAndUnchangedCodeIsFoundAgain) {
  CoreFixture f;
  std::vector<uint32_t> words(0x200, kNop);
  for (uint32_t i = 0; i < 0x1C0; i += 0x40)
    words[i] = j((i + 0x40) * 4);  // one block per chunk
  words[0x1C0] = ori(1, 0, 2);
  words[0x1C1] = mtc0(1, kStatus);
  f.load(words);
  f.run();
  const uint32_t compiled = f.cpu->jit().compiled_blocks();
  EXPECT_NE(f.cpu->jit().table_entry(0x140), nullptr);

  set_image_u32(f.bus.imem, 0x504, addiu(7, 0, 1));  // chunk 5
  f.cpu->check_imem();
  f.cpu->apply_imem_dirty();
  EXPECT_NE(f.cpu->jit().table_entry(0xC0), nullptr);   // chunk 3 stays
  EXPECT_EQ(f.cpu->jit().table_entry(0x100), nullptr);  // chunk 4 dropped
  EXPECT_EQ(f.cpu->jit().table_entry(0x140), nullptr);  // chunk 5 dropped
  EXPECT_NE(f.cpu->jit().table_entry(0x180), nullptr);

  set_image_u32(f.bus.imem, 0x504, kNop);  // changed back before the next lookup
  f.run();
  EXPECT_EQ(f.cpu->jit().compiled_blocks(), compiled);
  set_image_u32(f.bus.imem, 0x504, addiu(7, 0, 1));
  f.run();
  EXPECT_EQ(f.sr(7), 1u);
  EXPECT_GT(f.cpu->jit().compiled_blocks(), compiled);
}

TEST(BlockCache, FullCodeMemoryIsFlushedAndReused) {
  CoreFixture jit, reference(Engine::kInterpreter);
  jit.cpu->jit().set_code_range(8 * 4096);
  // Forty blocks, each a page of code or more, visited in a loop three times.
  std::vector<uint32_t> words(0x400, kNop);
  for (uint32_t b = 0; b < 40; ++b) {
    const uint32_t at = 0x10 + b * 0x18;
    words[at] = addiu(2, 2, static_cast<int32_t>(b + 1));
    words[at + 1] = j((at + 0x18) * 4);
  }
  const uint32_t end = 0x10 + 40 * 0x18;
  words[end] = addiu(3, 3, 1);
  words[end + 1] = slti(4, 3, 3);
  words[end + 2] = bne(4, 0, static_cast<int32_t>(0x10 - (end + 3)));
  words[end + 3] = kNop;
  words[end + 4] = ori(1, 0, 2);
  words[end + 5] = mtc0(1, kStatus);
  words[0] = j(0x40);
  for (CoreFixture* f : {&jit, &reference}) {
    f->load(words);
    ::testing::internal::CaptureStderr();
    f->run();
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(jit.sr(2), 3u * 820u);
  EXPECT_EQ(jit.sr(2), reference.sr(2));
  EXPECT_GT(jit.cpu->jit().flushes(), 0u);
  EXPECT_LE(jit.cpu->jit().flushes(), 40u);
}

class AcrossBlocks : public ::testing::TestWithParam<Engine> {
 protected:
  CoreFixture f{GetParam()};
};

// A taken branch in the last word of a block: its delay slot is the next block's first
// word, which runs once before the target; entered directly, that block runs through.
TEST_P(AcrossBlocks, TakenBranchAtTheEndOfABlock) {
  std::vector<uint32_t> words(0xA0, kNop);
  words[0x7F] = beq(0, 0, 0x10);  // word 0x7F is the last a block from 0 may hold; -> 0x90
  words[0x80] = addiu(2, 2, 1);   // delay slot
  words[0x81] = addiu(3, 3, 1);
  words[0x82] = ori(1, 0, 2);
  words[0x83] = mtc0(1, kStatus);
  words[0x90] = addiu(4, 4, 1);
  words[0x91] = ori(1, 0, 2);
  words[0x92] = mtc0(1, kStatus);
  f.load(words);
  f.run(0);
  EXPECT_EQ(f.sr(2), 1u);
  EXPECT_EQ(f.sr(3), 0u);
  EXPECT_EQ(f.sr(4), 1u);
  f.run(0x200);
  EXPECT_EQ(f.sr(2), 2u);
  EXPECT_EQ(f.sr(3), 1u);
}

TEST_P(AcrossBlocks, ARunStoppedByItsCountLeavesNoBranchPendingForTheNextRun) {
  std::vector<uint32_t> words(0xA0, kNop);
  words[0x7F] = beq(0, 0, 0x10);  // taken; its delay slot starts the next block
  words[0x90] = addiu(4, 4, 1);
  words[0x91] = ori(1, 0, 2);
  words[0x92] = mtc0(1, kStatus);
  f.load(words);
  ::testing::internal::CaptureStderr();
  f.run(0, 127);  // the first block's 128 words use it up: it ends entering the delay slot's block
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.status() & kSpStatusHalt, 0u);
  const uint32_t r4 = f.sr(4);
  words[0] = ori(1, 0, 2);
  words[1] = mtc0(1, kStatus);
  f.load(words);
  f.run(0);
  EXPECT_EQ(f.bus.sp_pc, 0x04001008u);
  EXPECT_EQ(f.sr(4), r4);
}

TEST_P(AcrossBlocks, JumpRegisterUsesItsValueBeforeTheDelaySlot) {
  std::vector<uint32_t> words(0xA0, kNop);
  words[0] = ori(5, 0, 0x240);
  words[0x7F] = jr(5);
  words[0x80] = ori(5, 0, 0x200);  // delay slot in the next block changes rs
  words[0x90] = addiu(4, 4, 1);
  words[0x91] = ori(1, 0, 2);
  words[0x92] = mtc0(1, kStatus);
  f.load(words);
  f.run(0);
  EXPECT_EQ(f.sr(4), 1u);
  EXPECT_EQ(f.sr(5), 0x200u);
}

TEST_P(AcrossBlocks, JumpWhoseDelaySlotIsABranchTarget) {
  // 0x00 jumps over, 0x10 branches back into the J's delay slot at 0x0C.
  f.load(with_halt({
      j(0x10),         // 0x00 -- wait: J's delay slot is 0x04
      addiu(2, 2, 1),  // 0x04 delay slot, also the BEQ's target
      addiu(3, 3, 1),  // 0x08 reached when arriving at 0x04 from the BEQ
      beq(0, 0, 3),    // 0x0C -> 0x1C
      beq(6, 0, -4),   // 0x10 -> 0x04 while r6 is 0
      ori(6, 0, 1),    // 0x14 delay slot
      kNop,            // 0x18
  }));
  f.run(0);
  EXPECT_EQ(f.sr(2), 2u);
  EXPECT_EQ(f.sr(3), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, AcrossBlocks, ::testing::Values(Engine::kJit, Engine::kInterpreter),
                         [](const auto& param_info) {
                           return param_info.param == Engine::kJit ? "Jit" : "Interpreter";
                         });

// A loop that calls a subroutine: every return enters a long block that runs only a
// few of its words. The run's count is charged per instruction executed, so a count of
// exactly the interpreter's instructions is enough, and half of it is not.
TEST(RunCount, ALoopOfCallsIsChargedTheInstructionsItRuns) {
  std::vector<uint32_t> words(0x110, kNop);
  words[0] = ori(3, 0, 4000);   // iterations
  words[1] = jal(0x400);        // 0x004: the call
  words[2] = kNop;              //        its delay slot
  words[3] = addiu(3, 3, -1);   // 0x00C: where each return enters, a block of many words
  words[4] = bne(3, 0, 1 - 5);  //        back to the call
  words[5] = addiu(2, 2, 1);    //        delay slot
  words[0x7F] = ori(1, 0, 2);   // far down the same block: the halt
  words[0x80] = mtc0(1, kStatus);
  words[6] = j(0x7F * 4);
  words[7] = kNop;
  words[0x100] = addiu(4, 4, 3);  // 0x400: the subroutine
  words[0x101] = jr(31);
  words[0x102] = kNop;
  CoreFixture reference(Engine::kInterpreter);
  reference.load(words);
  reference.run(0, 0x1000000);
  ASSERT_TRUE(reference.status() & kSpStatusHalt);
  const auto executed = static_cast<uint32_t>(0x1000000 - reference.cpu->state.cycles_left);
  EXPECT_EQ(executed, 1 + 4000 * 8 + 4);  // the set-up, eight words a round, the way to the halt

  CoreFixture exact;
  exact.load(words);
  exact.run(0, executed);
  EXPECT_TRUE(exact.status() & kSpStatusHalt);
  EXPECT_EQ(exact.sr(4), 3u * 4000);
  EXPECT_EQ(exact.cpu->state.cycles_left, 0);

  CoreFixture half;
  half.load(words);
  ::testing::internal::CaptureStderr();
  half.run(0, executed / 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("did not halt"), std::string::npos);
  EXPECT_EQ(half.status() & kSpStatusHalt, 0u);
  EXPECT_NEAR(static_cast<double>(half.sr(2)), 2000.0, 50.0) << "about half of the rounds ran";
}

// Generated programs: random scalar, memory, vector and branch instructions with
// forward branches and counted loops, run on both engines from one random state.
class ProgramGenerator {
 public:
  // `registers` below 29 draws every operand from r0 to r(registers - 1), so that
  // destinations and sources meet all the time.
  explicit ProgramGenerator(uint32_t seed, uint32_t registers = 29) : rng_(seed), registers_(registers) {}

  std::vector<uint32_t> program() {
    std::vector<uint32_t> words;
    while (words.size() < 600) {
      const uint32_t kind = pick(10);
      if (kind < 5) {
        words.push_back(random_instruction());
      } else if (kind < 7) {
        forward_branch(words);
      } else if (kind == 7) {
        counted_loop(words);
      } else if (kind == 8) {
        indirect_jump(words);
      } else {
        branch_in_delay_slot(words);
      }
    }
    if (pick(2) == 0) {
      words.push_back(break_());
    } else {
      words.insert(words.end(), kHalt.begin(), kHalt.end());
    }
    return words;
  }

  void randomise(CoreFixture& f) {
    for (uint32_t r = 1; r < 32; ++r)
      f.sr(r) = rng_();
    for (auto& reg : f.cpu->state.vr) {
      for (auto& lane : reg)
        lane = static_cast<uint16_t>(rng_());
    }
    for (auto& b : f.bus.dmem)
      b = static_cast<uint8_t>(rng_());
  }

 private:
  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
  // Destinations avoid r29 and r30, the generator's own loop and jump registers.
  uint32_t reg() { return pick(registers_); }
  uint32_t any_reg() { return registers_ < 29 ? pick(registers_) : pick(32); }
  int32_t simm() { return static_cast<int32_t>(pick(0x10000)) - 0x8000; }

  uint32_t random_instruction() {
    const uint32_t d = reg(), s = any_reg(), t = any_reg();
    switch (pick(24)) {
      case 0:
        return addu(d, s, t);
      case 1:
        return subu(d, s, t);
      case 2:
        return and_(d, s, t);
      case 3:
        return or_(d, s, t);
      case 4:
        return xor_(d, s, t);
      case 5:
        return nor(d, s, t);
      case 6:
        return pick(2) ? slt(d, s, t) : sltu(d, s, t);
      case 7:
        return std::array{sll(d, t, pick(32)), srl(d, t, pick(32)), sra(d, t, pick(32))}[pick(3)];
      case 8:
        return std::array{sllv(d, t, s), srlv(d, t, s), srav(d, t, s)}[pick(3)];
      case 9:
        return pick(2) ? addiu(d, s, simm()) : addi(d, s, simm());
      case 10:
        return pick(2) ? slti(d, s, simm()) : sltiu(d, s, simm());
      case 11:
        return std::array{andi(d, s, pick(0x10000)), ori(d, s, pick(0x10000)), xori(d, s, pick(0x10000))}[pick(3)];
      case 12:
        return lui(d, pick(0x10000));
      case 13:
        return std::array{lb(d, simm(), s), lbu(d, simm(), s), lh(d, simm(), s), lhu(d, simm(), s),
                          lw(d, simm(), s)}[pick(5)];
      case 14:
        return std::array{sb(t, simm(), s), sh(t, simm(), s), sw(t, simm(), s)}[pick(3)];
      case 15:
      case 16:
      case 17:
        return vop(pick(64), pick(32), pick(32), pick(32), pick(16));
      case 18:
        return lwc2(pick(12), pick(32), pick(16), static_cast<int32_t>(pick(128)) - 64, any_reg());
      case 19:
        return swc2(pick(12), pick(32), pick(16), static_cast<int32_t>(pick(128)) - 64, any_reg());
      case 20:
        return pick(2) ? mfc2(d, pick(32), pick(16)) : mtc2(t, pick(32), pick(16));
      case 21:
        return pick(2) ? cfc2(d, pick(4)) : ctc2(t, pick(4));
      case 22:
        return pick(2) ? mfc0(d, 12) : mtc0(t, 12);  // DPC_CLOCK, a plain register
      default:
        return kNop;
    }
  }

  uint32_t conditional(int32_t off) {
    const uint32_t s = any_reg(), t = any_reg();
    switch (pick(8)) {
      case 0:
        return beq(s, t, off);
      case 1:
        return bne(s, t, off);
      case 2:
        return blez(s, off);
      case 3:
        return bgtz(s, off);
      case 4:
        return bltz(s, off);
      case 5:
        return bgez(s, off);
      case 6:
        return bltzal(s, off);
      default:
        return bgezal(s, off);
    }
  }

  void forward_branch(std::vector<uint32_t>& words) {
    const int32_t off = static_cast<int32_t>(pick(6)) + 1;
    if (pick(4) == 0) {
      const uint32_t target = static_cast<uint32_t>(words.size() + 1 + off) * 4;
      words.push_back(pick(2) ? j(target) : jal(target));
    } else {
      words.push_back(conditional(off));
    }
    for (int32_t i = 0; i < off + 1; ++i)
      words.push_back(random_instruction());
  }

  void counted_loop(std::vector<uint32_t>& words) {
    words.push_back(addiu(30, 0, static_cast<int32_t>(pick(5) + 1)));
    const size_t top = words.size();
    const uint32_t body = pick(6) + 1;
    for (uint32_t i = 0; i < body; ++i)
      words.push_back(random_instruction());
    words.push_back(addiu(30, 30, -1));
    words.push_back(bne(30, 0, static_cast<int32_t>(top) - static_cast<int32_t>(words.size() + 1)));
    words.push_back(random_instruction());
  }

  void indirect_jump(std::vector<uint32_t>& words) {
    const uint32_t skip = pick(4);
    words.push_back(ori(29, 0, static_cast<uint32_t>(words.size() + 3 + skip) * 4));
    words.push_back(pick(2) ? jr(29) : jalr(29, reg()));
    for (uint32_t i = 0; i < skip + 1; ++i)
      words.push_back(random_instruction());
  }

  void branch_in_delay_slot(std::vector<uint32_t>& words) {
    // A branch over four words (conditional or through a register) whose delay slot is
    // a branch over two.
    const uint32_t first = pick(2), second = pick(2);
    const uint32_t k = static_cast<uint32_t>(words.size()) + 2;  // index of the first branch
    words.push_back(ori(29, 0, (k + 5) * 4));
    words.push_back(ori(30, 0, (k + 7) * 4));
    words.push_back(first ? jr(29) : conditional(4));
    words.push_back(second ? jr(30) : conditional(2));
    for (int i = 0; i < 6; ++i)
      words.push_back(random_instruction());
  }

  std::mt19937 rng_;
  uint32_t registers_;
};

// `same_count`: both ran in one run (else the first in many, each charged apart).
void expect_same_state(const CoreFixture& a, const CoreFixture& b, uint32_t seed, bool same_count = true) {
  const RspCpuState& x = a.cpu->state;
  const RspCpuState& y = b.cpu->state;
  for (uint32_t r = 0; r < 32; ++r)
    ASSERT_EQ(x.sr[r], y.sr[r]) << "seed " << seed << " r" << r;
  ASSERT_EQ(x.pc, y.pc) << "seed " << seed;
  ASSERT_EQ(std::memcmp(x.vr, y.vr, sizeof x.vr), 0) << "seed " << seed;
  const size_t flags = offsetof(RspCpuState, div_pending) + 1 - offsetof(RspCpuState, vco_ne);
  ASSERT_EQ(std::memcmp(&x.vco_ne, &y.vco_ne, flags), 0) << "seed " << seed;
  ASSERT_EQ(std::memcmp(a.bus.dmem, b.bus.dmem, 4096), 0) << "seed " << seed;
  ASSERT_EQ(a.bus.regs[kSpStatus], b.bus.regs[kSpStatus]) << "seed " << seed;
  ASSERT_EQ(a.bus.sp_pc, b.bus.sp_pc) << "seed " << seed;
  if (same_count) {
    ASSERT_EQ(x.cycles_left, y.cycles_left) << "seed " << seed << ": both engines charge each instruction they execute";
  }
}

// Generated programs on all registers, and on four (each result written over one of
// its own operands as often as not).
class GeneratedPrograms : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GeneratedPrograms, MatchTheInterpreter) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    CoreFixture jit, reference(Engine::kInterpreter);
    ProgramGenerator generator(seed, GetParam());
    const std::vector<uint32_t> words = generator.program();
    for (CoreFixture* f : {&jit, &reference}) {
      ProgramGenerator state_source(seed * 7919);
      state_source.randomise(*f);
      f->load(words);
      f->run(0, 0x1000000);
    }
    expect_same_state(jit, reference, seed);
    ASSERT_TRUE(jit.status() & kSpStatusHalt) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Differential, GeneratedPrograms, ::testing::Values(29u, 4u),
                         [](const ::testing::TestParamInfo<uint32_t>& param_info) {
                           return param_info.param == 29 ? "AllRegisters" : "FourRegisters";
                         });

// Loops as compiled code keeps them: scalar registers and the vector registers that one
// round leaves for the next stay in host registers from round to round. Generated
// counted loops, some nested, over vector operations with inline forms on four
// registers (so that most read what the round before wrote), quad accesses at line
// starts and off them (the helper's side path), word and halfword accesses at any
// address (the unaligned helper's), and scalar arithmetic on the bases; run whole and in
// many short runs that each stop where their count is used up, against one run of the
// interpreter.
class LoopProgram {
 public:
  explicit LoopProgram(uint32_t seed) : rng_(seed) {}

  std::vector<uint32_t> words() {
    std::vector<uint32_t> words;
    loop(words, 30, pick(3) == 0);
    if (pick(2) == 0)
      loop(words, 30, false);
    words.insert(words.end(), kHalt.begin(), kHalt.end());
    return words;
  }

 private:
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

  uint32_t body_word() {
    static constexpr uint32_t kInline[] = {0, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 29, 40, 41, 42, 43, 44, 45};
    const uint32_t base = 1 + pick(4);
    switch (pick(8)) {
      case 0:
      case 1:
      case 2:
        return vop(kInline[pick(std::size(kInline))], pick(4), pick(4), pick(4), pick(4) == 0 ? pick(16) : 0);
      case 3:
        return pick(2) ? lwc2(4, pick(4), 0, static_cast<int32_t>(pick(4)) - 2, base)
                       : swc2(4, pick(4), 0, static_cast<int32_t>(pick(4)) - 2, base);
      case 4:
        return addiu(base, base, pick(6) == 0 ? static_cast<int32_t>(pick(16)) : 16);
      case 5:
        return pick(2) ? lw(5 + pick(2), static_cast<int32_t>(pick(64)), base)
                       : sh(5 + pick(2), static_cast<int32_t>(pick(64)), base);
      case 6:
        return addu(5 + pick(2), 5 + pick(2), base);
      default:
        return vop(16, 0, 0, pick(4), 0);  // VADD v0 += ...: a sum carried from round to round
    }
  }

  // A loop counting down `counter`, its delay slot from the body's words.
  void loop(std::vector<uint32_t>& words, uint32_t counter, bool nested) {
    words.push_back(addiu(counter, 0, static_cast<int32_t>(2 + pick(5))));
    const size_t top = words.size();
    for (uint32_t i = 0, n = 1 + pick(6); i < n; ++i)
      words.push_back(body_word());
    if (nested)
      loop(words, counter - 1, false);
    for (uint32_t i = 0, n = pick(3); i < n; ++i)
      words.push_back(body_word());
    words.push_back(addiu(counter, counter, -1));
    words.push_back(bne(counter, 0, static_cast<int32_t>(top) - static_cast<int32_t>(words.size() + 1)));
    words.push_back(body_word());
  }

  std::mt19937 rng_;
};

TEST(LoopCode, MatchesTheInterpreterWholeAndInShortRuns) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const std::vector<uint32_t> words = LoopProgram(seed).words();
    ASSERT_LT(words.size(), 0x80u) << "one block holds the whole program";
    CoreFixture whole, stepped, reference(Engine::kInterpreter);
    for (CoreFixture* f : {&whole, &stepped, &reference}) {
      std::mt19937 values(seed * 13);
      randomise_vector_state(f->cpu->state, values);
      for (uint32_t r = 1; r <= 4; ++r)
        f->sr(r) = (values() % 128) * 16 + (values() % 4 == 0 ? values() % 16 : 0);
      for (auto& b : f->bus.dmem)
        b = static_cast<uint8_t>(values());
      f->load(words);
    }
    whole.run(0, 0x1000000);
    reference.run(0, 0x1000000);
    expect_same_state(whole, reference, seed);
    ::testing::internal::CaptureStderr();
    std::mt19937 counts(seed);
    uint32_t pc = 0;
    for (int run = 0; run < 10000 && (run == 0 || (stepped.status() & kSpStatusHalt) == 0); ++run) {
      stepped.run(pc, 1 + counts() % 40);
      pc = stepped.bus.sp_pc & 0xFFC;
    }
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stepped.status() & kSpStatusHalt) << "seed " << seed;
    expect_same_state(stepped, reference, seed, false);
  }
}

// Vector code as compiled inline (the common operations, quad accesses of one line)
// against the interpreter's calls of the vector unit: runs of vector operations of every
// field and element on registers, accumulators and flags full of edge values, with quad
// loads and stores at line starts and elsewhere.
class VectorCode : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { rsp_use_avx_vector_forms(GetParam()); }
  void TearDown() override { rsp_use_avx_vector_forms(true); }
};

TEST_P(VectorCode, MatchesTheInterpreter) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    std::vector<uint32_t> words;
    for (int i = 0; i < 300; ++i) {
      const uint32_t kind = pick(8);
      if (kind < 6) {
        words.push_back(vop(pick(64), pick(32), pick(32), pick(32), pick(16)));
      } else {
        const uint32_t e = pick(3) ? 0 : pick(16);
        const int32_t offset = static_cast<int32_t>(pick(16)) - 8;
        words.push_back(kind == 6 ? lwc2(4, pick(32), e, offset, 1 + pick(4))
                                  : swc2(4, pick(32), e, offset, 1 + pick(4)));
      }
    }
    words.insert(words.end(), kHalt.begin(), kHalt.end());
    CoreFixture jit, reference(Engine::kInterpreter);
    for (CoreFixture* f : {&jit, &reference}) {
      std::mt19937 values(seed * 31);
      randomise_vector_state(f->cpu->state, values);
      // Bases on a line (some a little off), DMEM random.
      for (uint32_t r = 1; r <= 4; ++r)
        f->sr(r) = (values() % 256) * 16 + (values() % 4 == 0 ? values() % 16 : 0);
      for (auto& b : f->bus.dmem)
        b = static_cast<uint8_t>(values());
      f->load(words);
      f->run(0, 0x1000000);
    }
    expect_same_state(jit, reference, seed);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, VectorCode, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "AvxWhereThere" : "Sse2";
                         });

}  // namespace
}  // namespace rsp::testing
