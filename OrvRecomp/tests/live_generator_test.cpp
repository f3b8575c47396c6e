#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "OrvRecomp/live_generator.h"
#include "OrvRecomp/testing/harness.h"
#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"
#include "platform/testing/child_process.h"
#include "recomp/memory.h"
#include "recomp/traps.h"

namespace {

using namespace OrvRecomp;
using namespace platform::mips::encode;
using OrvRecomp::testing::HandFunction;

constexpr uint32_t kBase = 0x80200000;

class LiveGeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { disable_decoder_pseudos(); }

  // Recompiles a hand-assembled section placed at its link address.
  LiveCodegenOutput recompile(RecompilerContext& context, LiveCodegenInputs inputs, bool* all = nullptr) {
    sections_ = {kBase};
    inputs.local_section_addresses = sections_.data();
    bool recompiled = false;
    LiveCodegenOutput output = recompile_live_functions(context, inputs, recompiled);
    if (all != nullptr)
      *all = recompiled;
    return output;
  }

  std::vector<uint32_t> sections_;
  OrvRecomp::testing::GuestMemory memory_;
};

LiveCodegenInputs inputs() { return OrvRecomp::testing::recording_inputs(nullptr); }

// Calls into the runtime a test watches.
struct Calls {
  std::vector<uint64_t> hooks;
  std::vector<uint64_t> hook_a0;
  int imports = 0;
  std::vector<uint64_t> trampoline_values;
};
Calls calls;

void record_hook(uint8_t*, recomp_context* ctx, uint64_t slot) {
  calls.hooks.push_back(slot);
  calls.hook_a0.push_back(ctx->r4);
}
void count_import(uint8_t*, recomp_context* ctx) {
  ++calls.imports;
  ctx->r2 += 100;
}
void record_value(uint8_t*, recomp_context* ctx, uint64_t value) {
  calls.trampoline_values.push_back(value);
  ctx->r2 = ctx->r4 + 1;
}

TEST_F(LiveGeneratorTest, FunctionsCallTheirEntryAndReturnHooks) {
  // Two returns: one inside a branch, one at the end.
  RecompilerContext context = OrvRecomp::testing::hand_assembled_context(
      kBase, {{"f", {bne(a0, zero, 3), kNop, jr(ra), addiu(v0, zero, 1), addiu(v0, zero, 2), jr(ra), kNop}, {}}});
  LiveCodegenInputs in = inputs();
  in.run_hook = &record_hook;
  in.entry_hooks[0] = 5;
  in.return_hooks[0] = 9;
  LiveCodegenOutput output = recompile(context, in);
  ASSERT_TRUE(output.good);
  for (uint64_t a0 : {0u, 1u}) {
    calls = {};
    recomp_context ctx{};
    recomp::reset_context(ctx);
    ctx.r4 = a0;
    output.functions[0](memory_.rdram(), &ctx);
    EXPECT_EQ(calls.hooks, (std::vector<uint64_t>{5, 9}));
    EXPECT_EQ(calls.hook_a0, (std::vector<uint64_t>{a0, a0}));
    EXPECT_EQ(ctx.r2, a0 == 0 ? 1u : 2u);
  }
  // A hook without a hook runner cannot be generated.
  in.run_hook = nullptr;
  EXPECT_FALSE(recompile(context, in).good);
}

TEST_F(LiveGeneratorTest, ImportAndBaseCallsAreBoundAfterGeneration) {
  RecompilerContext context =
      OrvRecomp::testing::hand_assembled_context(kBase, {{"f",
                                                          {addiu(sp, sp, -8), sw(ra, 4, sp), jal(0), kNop, jal(0), kNop,
                                                           jal(0), kNop, lw(ra, 4, sp), jr(ra), addiu(sp, sp, 8)},
                                                          {}}});
  auto call_reloc = [](uint32_t index, uint16_t section, uint32_t symbol, uint32_t offset) {
    Relocation r;
    r.address = kBase + 4 * index;
    r.kind = R_MIPS_26;
    r.target_section_id = section;
    r.symbol = symbol;
    r.target_offset = offset;
    r.to_reference = true;
    return r;
  };
  context.mod_sections[0].relocations = {call_reloc(2, IMPORT_SECTION, 7, 0), call_reloc(4, IMPORT_SECTION, 7, 0),
                                         call_reloc(6, 12, 0, 0x340)};
  context.imported_symbols.resize(8);
  context.treat_base_sections_movable = true;
  LiveCodegenOutput output = recompile(context, inputs());
  ASSERT_TRUE(output.good);
  ASSERT_EQ(output.import_calls.count(7), 2u);
  for (auto it = output.import_calls.begin(); it != output.import_calls.end(); ++it)
    EXPECT_EQ(output.call_target(it->second), kUnboundImportTarget);
  ASSERT_EQ(output.base_call_count(), 1u);
  EXPECT_EQ(output.base_call_key(0), (std::pair<uint16_t, uint32_t>{12, 0x340}));
  EXPECT_EQ(output.call_target(output.base_calls[0].slot), kUnboundBaseTarget);
  output.patch_import_calls(7, &count_import);
  output.patch_base_call(0, &count_import);
  calls = {};
  recomp_context ctx{};
  recomp::reset_context(ctx);
  ctx.r29 = recomp::sign_extend32(OrvRecomp::testing::kStackTop);
  output.functions[0](memory_.rdram(), &ctx);
  EXPECT_EQ(calls.imports, 3);
  EXPECT_EQ(ctx.r2, 300u);
}

TEST_F(LiveGeneratorTest, EventsTriggerTheirGlobalIndex) {
  RecompilerContext context =
      OrvRecomp::testing::hand_assembled_context(kBase, {{"f", {jal(0), kNop, jr(ra), kNop}, {}}});
  Relocation r;
  r.address = kBase;
  r.kind = R_MIPS_26;
  r.target_section_id = EVENT_SECTION;
  r.symbol = 3;
  r.to_reference = true;
  context.mod_sections[0].relocations = {r};
  context.mod_events.resize(4);
  LiveCodegenInputs in = inputs();
  in.base_event_index = 40;
  LiveCodegenOutput output = recompile(context, in);
  ASSERT_TRUE(output.good);
  std::unordered_map<uint32_t, recomp_func_t*> lookup;
  OrvRecomp::testing::ActiveRun run(lookup);
  recomp_context ctx{};
  output.functions[0](memory_.rdram(), &ctx);
  EXPECT_EQ(run.record().events, std::vector<uint32_t>{43});
}

TEST_F(LiveGeneratorTest, WhatTheLiveCodeCannotExpressRejectsTheWholeMod) {
  struct Case {
    const char* what;
    std::vector<uint32_t> words;
    bool no_syscall_handler = false;
  };
  const Case cases[] = {
      {"a call by name", {jal(kBase + 8), kNop, jr(ra), kNop}},
      {"a syscall with no handler", {syscall(), jr(ra), kNop}, true},
  };
  for (const Case& c : cases) {
    RecompilerContext context = OrvRecomp::testing::hand_assembled_context(kBase, {{"f", c.words, {}}});
    LiveCodegenInputs in = inputs();
    if (c.no_syscall_handler)
      in.syscall_handler = nullptr;
    bool all = true;
    ::testing::internal::CaptureStderr();
    const LiveCodegenOutput output = recompile(context, in, &all);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(all) << c.what;  // the recompiler saw nothing wrong; the back end did
    EXPECT_FALSE(output.good) << c.what;
    EXPECT_FALSE(output.code) << c.what;
  }
}

TEST_F(LiveGeneratorTest, MisusedOperationsSetTheFailure) {
  const InstructionFields fields{.rd = 2, .rs = 4, .rt = 5};
  struct Case {
    const char* what;
    std::function<void(LiveGenerator&)> misuse;
  };
  const RecompilerContext context;
  const std::vector<Case> cases = {
      {"a goto to a label never placed", [](LiveGenerator& g) { g.gen_goto("L_80200010"); }},
      {"two open branches",
       [&](LiveGenerator& g) {
         g.gen_branch_open(*find_branch(Op::beq), fields);
         g.gen_branch_open(*find_branch(Op::beq), fields);
       }},
      {"a close without an open branch", [](LiveGenerator& g) { g.gen_branch_close(); }},
      {"a move between two 32-bit views",
       [&](LiveGenerator& g) {
         g.gen_transform({ValueTransform::none, OperandSource::fd_low32, OperandSource::fs_low32, false, false},
                         fields);
       }},
      {"a high word view",
       [&](LiveGenerator& g) {
         g.gen_transform({ValueTransform::none, OperandSource::gpr_rd, OperandSource::fs_high32, false, false}, fields);
       }},
      {"the constant true",
       [&](LiveGenerator& g) {
         g.gen_combine({CombineKind::const_true,
                        OperandSource::gpr_rd,
                        {ValueTransform::none, ValueTransform::none},
                        {OperandSource::gpr_rs, OperandSource::gpr_rt},
                        false,
                        false},
                       fields);
       }},
      {"a relocated branch operand",
       [&](LiveGenerator& g) {
         InstructionFields relocated = fields;
         relocated.reloc_kind = R_MIPS_LO16;
         g.gen_branch_open(*find_branch(Op::beq), relocated);
         g.gen_branch_close();
       }},
  };
  for (const Case& c : cases) {
    LiveGenerator generator(1, inputs());
    generator.gen_function_begin("f", 0);
    c.misuse(generator);
    generator.gen_return(context, 0);
    generator.gen_function_end();
    const LiveCodegenOutput output = generator.complete_generation();
    EXPECT_FALSE(output.good) << c.what;
    EXPECT_TRUE(output.functions.empty()) << c.what;
  }
  // A label placed after its goto, and one before it, both resolve.
  LiveGenerator generator(1, inputs());
  generator.gen_function_begin("f", 0);
  generator.gen_label("back");
  generator.gen_goto("forward");
  generator.gen_goto("back");
  generator.gen_label("forward");
  generator.gen_return(context, 0);
  generator.gen_function_end();
  EXPECT_TRUE(generator.complete_generation().good);
}

TEST_F(LiveGeneratorTest, ADirectCallToAFunctionNeverGeneratedRejectsTheMod) {
  const RecompilerContext context;
  LiveGenerator generator(2, inputs());
  generator.gen_function_begin("f", 0);
  generator.gen_call_index(context, 1);
  generator.gen_return(context, 0);
  generator.gen_function_end();
  EXPECT_FALSE(generator.complete_generation().good);
}

TEST_F(LiveGeneratorTest, TrampolinesPassTheirValue) {
  Trampoline trampoline = make_trampoline(&record_value, 0x0000000100000002ull);
  ASSERT_NE(trampoline.entry, nullptr);
  calls = {};
  recomp_context ctx{};
  ctx.r4 = 41;
  trampoline.entry(memory_.rdram(), &ctx);
  EXPECT_EQ(calls.trampoline_values, std::vector<uint64_t>{0x0000000100000002ull});
  EXPECT_EQ(ctx.r2, 42u);
  release_trampoline(trampoline);
  EXPECT_EQ(trampoline.entry, nullptr);
  EXPECT_FALSE(trampoline.code);
}

TEST_F(LiveGeneratorTest, AnIndexPastTheTableReportsTheFunctionTheJumpAndTheTable) {
  // No bound check before the table: index 2 is one past its two entries.
  const uint32_t table = kBase + 0x24;
  RecompilerContext context =
      OrvRecomp::testing::hand_assembled_context(kBase, {{"dispatch",
                                                          {lui(t1, table >> 16), addiu(t1, t1, 0x24), sll(t0, a0, 2),
                                                           addu(t0, t0, t1), lw(t0, 0, t0), jr(t0), kNop, jr(ra), kNop},
                                                          {kBase + 0x1C, kBase + 0x1C}},
                                                         {"after", {jr(ra), kNop}, {}}});
  LiveCodegenInputs in = inputs();
  in.switch_error = &switch_error;
  LiveCodegenOutput output = recompile(context, in);
  ASSERT_TRUE(output.good);
  ASSERT_EQ(output.strings.size(), 1u);
  for (uint64_t index : {0u, 1u}) {
    recomp_context ctx{};
    ctx.r4 = index;
    output.functions[0](memory_.rdram(), &ctx);
  }
  const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
    recomp_context ctx{};
    ctx.r4 = 2;
    output.functions[0](memory_.rdram(), &ctx);
  });
  EXPECT_EQ(child.exit_code, 1);
  EXPECT_EQ(child.out, "Switch-case out of bounds in dispatch at 0x80200014 for jump table at 0x80200024\n");
}

TEST_F(LiveGeneratorTest, AnEndlessLoopParksTheThread) {
  RecompilerContext context = OrvRecomp::testing::hand_assembled_context(kBase, {{"idle", {j(kBase), kNop}, {}}});
  LiveCodegenInputs in = inputs();
  in.pause_self = [](uint8_t*) {
    std::printf("parked\n");
    std::fflush(stdout);
    _exit(0);
  };
  LiveCodegenOutput output = recompile(context, in);
  ASSERT_TRUE(output.good);
  const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
    recomp_context ctx{};
    output.functions[0](memory_.rdram(), &ctx);
  });
  EXPECT_EQ(child.out, "parked\n");
}

TEST_F(LiveGeneratorTest, GeneratedCodeRunsOnSeveralThreadsAtOnce) {
  // sum = 0; for (i = a0; i > 0; --i) sum += i * i; stored at (a1).
  RecompilerContext context = OrvRecomp::testing::hand_assembled_context(
      kBase, {{"sum_squares",
               {addiu(v0, zero, 0), blez(a0, 6), kNop, mult(a0, a0), mflo(t0), addiu(a0, a0, -1), bgtz(a0, -4),
                addu(v0, v0, t0), sw(v0, 0, a1), jr(ra), kNop},
               {}}});
  LiveCodegenOutput output = recompile(context, inputs());
  ASSERT_TRUE(output.good);
  auto run = [&](uint32_t n, uint32_t slot, uint32_t* result) {
    recomp_context ctx{};
    for (int repeat = 0; repeat < 2000; ++repeat) {
      ctx.r4 = n;
      ctx.r5 = recomp::sign_extend32(OrvRecomp::testing::kDataBase + slot);
      output.functions[0](memory_.rdram(), &ctx);
    }
    *result = static_cast<uint32_t>(ctx.r2);
  };
  uint32_t a = 0, b = 0;
  std::thread first(run, 100, 0, &a), second(run, 50, 4, &b);
  first.join();
  second.join();
  EXPECT_EQ(a, 338350u);
  EXPECT_EQ(b, 42925u);
  EXPECT_EQ(recomp::load<uint32_t>(memory_.rdram(), recomp::sign_extend32(OrvRecomp::testing::kDataBase)), 338350u);
}

}  // namespace
