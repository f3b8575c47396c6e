#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "OrvRecomp/operations.h"
#include "OrvRecomp/recompiler.h"
#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"

namespace {

using namespace OrvRecomp;
using namespace platform::mips::encode;
using OrvRecomp::testing::HandFunction;

// Records the operations the recompiler asks for, one line each.
class RecordingGenerator final : public Generator {
 public:
  std::vector<std::string> ops;
  std::vector<InstructionFields> fields;  // of every combine, transform and store

  void gen_combine(const CombineDesc& d, const InstructionFields& f) override {
    ops.push_back(fmt::format("combine {}", static_cast<int>(d.kind)));
    fields.push_back(f);
  }
  void gen_transform(const TransformDesc& d, const InstructionFields& f) override {
    ops.push_back(fmt::format("transform {}", static_cast<int>(d.kind)));
    fields.push_back(f);
  }
  void gen_store(const StoreDesc& d, const InstructionFields& f) override {
    ops.push_back(fmt::format("store {}", static_cast<int>(d.kind)));
    fields.push_back(f);
  }
  void gen_function_begin(const std::string& name, size_t index) override {
    ops.push_back(fmt::format("begin {} {}", name, index));
  }
  void gen_function_end() override { ops.push_back("end"); }
  void gen_call_address(uint32_t vram) override { ops.push_back(fmt::format("call_address {:08X}", vram)); }
  void gen_call_register(int reg) override { ops.push_back(fmt::format("call_register {}", reg)); }
  void gen_call_symbol(const RecompilerContext&, uint16_t section, size_t symbol, uint32_t offset) override {
    ops.push_back(fmt::format("call_symbol {:X} {} {:X}", section, symbol, offset));
  }
  void gen_call_index(const RecompilerContext&, size_t function) override {
    ops.push_back(fmt::format("call_index {}", function));
  }
  void gen_call_name(const std::string& name) override { ops.push_back("call_name " + name); }
  void gen_goto(const std::string& label) override { ops.push_back("goto " + label); }
  void gen_label(const std::string& label) override { ops.push_back("label " + label); }
  void gen_table_addend(const CaseTable& table, int reg) override {
    ops.push_back(fmt::format("table_addend {:08X} {}", table.jump_at, reg));
  }
  void gen_branch_open(const BranchDesc& d, const InstructionFields&) override {
    ops.push_back(fmt::format("branch_open {}", static_cast<int>(d.comparison)));
  }
  void gen_branch_close() override { ops.push_back("branch_close"); }
  void gen_switch_open(const RecompilerContext&, const CaseTable&, int reg) override {
    ops.push_back(fmt::format("switch_open {}", reg));
  }
  void gen_switch_case(size_t entry, const std::string& label) override {
    ops.push_back(fmt::format("switch_case {} {}", entry, label));
  }
  void gen_switch_default(uint32_t jr, uint32_t table) override {
    ops.push_back(fmt::format("switch_default {:08X} {:08X}", jr, table));
  }
  void gen_switch_close() override { ops.push_back("switch_close"); }
  void gen_return(const RecompilerContext&, size_t function) override {
    ops.push_back(fmt::format("return {}", function));
  }
  void gen_fr_check(int fpr) override { ops.push_back(fmt::format("fr_check {}", fpr)); }
  void gen_nan_check(int fpr, bool is_double) override {
    ops.push_back(fmt::format("nan_check {} {}", fpr, is_double ? "d" : "s"));
  }
  void gen_status_read(int reg) override { ops.push_back(fmt::format("status_read {}", reg)); }
  void gen_status_write(int reg) override { ops.push_back(fmt::format("status_write {}", reg)); }
  void gen_fp_control_read(int reg) override { ops.push_back(fmt::format("fp_control_read {}", reg)); }
  void gen_fp_control_write(int reg) override { ops.push_back(fmt::format("fp_control_write {}", reg)); }
  void gen_mul_div(Op op, int rs, int rt) override {
    ops.push_back(fmt::format("mul_div {} {} {}", platform::mips::mnemonic(op), rs, rt));
  }
  void gen_syscall(uint32_t vram) override { ops.push_back(fmt::format("syscall {:08X}", vram)); }
  void gen_break(uint32_t vram) override { ops.push_back(fmt::format("break {:08X}", vram)); }
  void gen_pause() override { ops.push_back("pause"); }
  void gen_event(size_t event) override { ops.push_back(fmt::format("event {}", event)); }
  void gen_comment(const std::string& text) override { ops.push_back("// " + text); }
};

constexpr uint32_t kBase = 0x80400000;

struct Translation {
  bool ok = false;
  std::vector<std::string> ops;
  std::vector<InstructionFields> fields;
  std::string text, out, err;
  StaticFunctionLists static_lists;
};

Translation translate(const RecompilerContext& context, size_t function = 0, bool mark_reference_relocs = true) {
  RecordingGenerator generator;
  std::ostringstream text;
  Translation t;
  t.static_lists.resize(context.mod_sections.size());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  t.ok = translate_function(generator, context, function, text, t.static_lists, mark_reference_relocs);
  t.out = ::testing::internal::GetCapturedStdout();
  t.err = ::testing::internal::GetCapturedStderr();
  t.ops = generator.ops;
  t.fields = generator.fields;
  t.text = text.str();
  return t;
}

RecompilerContext context_of(const std::vector<std::vector<uint32_t>>& functions) {
  std::vector<HandFunction> hand;
  for (size_t i = 0; i < functions.size(); ++i)
    hand.push_back({fmt::format("f{}", i), functions[i], {}});
  return OrvRecomp::testing::hand_assembled_context(kBase, hand);
}

// The operations without their comments.
std::vector<std::string> code_ops(const std::vector<std::string>& ops) {
  std::vector<std::string> out;
  for (const std::string& op : ops) {
    if (op.rfind("// ", 0) != 0)
      out.push_back(op);
  }
  return out;
}

class FunctionRecompiler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { disable_decoder_pseudos(); }
};

TEST_F(FunctionRecompiler, AFrameWithACallGivesEveryOperationInOrder) {
  // addiu sp; sw ra; jal F; nop; lw ra; jr ra; addiu sp — F being function 1.
  const RecompilerContext context = context_of(
      {{addiu(sp, sp, -24), sw(ra, 20, sp), jal(kBase + 0x1C), kNop, lw(ra, 20, sp), jr(ra), addiu(sp, sp, 24)},
       {jr(ra), kNop}});
  const Translation t = translate(context);
  ASSERT_TRUE(t.ok) << t.err;
  const std::vector<std::string> expected = {
      "begin f0 0",
      "// 0x80400000: addiu     $sp, $sp, -0x18",
      "combine 0",
      "// 0x80400004: sw        $ra, 0x14($sp)",
      "store 3",
      "// 0x80400008: jal       0x8040001C",
      "// 0x8040000C: nop",
      "call_index 1",
      "goto after_0",
      "// 0x8040000C: nop",
      "label after_0",
      "// 0x80400010: lw        $ra, 0x14($sp)",
      "combine 35",
      "// 0x80400014: jr        $ra",
      "// 0x80400018: addiu     $sp, $sp, 0x18",
      "combine 0",
      "return 0",
      "// 0x80400018: addiu     $sp, $sp, 0x18",
      "combine 0",
      "end",
  };
  EXPECT_EQ(t.ops, expected);
}

TEST_F(FunctionRecompiler, EmptyAndSkippedFunctionsAreOnlyBegunAndEnded) {
  RecompilerContext context = context_of({{}, {addu(v0, a0, a1), jr(ra), kNop}});
  EXPECT_EQ(translate(context, 0).ops, (std::vector<std::string>{"begin f0 0", "end"}));
  context.mod_functions[1].skip_body = true;
  context.trace_entries = true;
  const Translation skipped = translate(context, 1);
  EXPECT_EQ(skipped.ops, (std::vector<std::string>{"begin f1 1", "end"}));
  EXPECT_EQ(skipped.text, "    TRACE_ENTRY()\n");
}

TEST_F(FunctionRecompiler, EachCallGetsItsOwnReturnLabelBehindItsDelaySlot) {
  const RecompilerContext context =
      context_of({{jal(kBase + 0x18), kNop, jal(kBase + 0x18), kNop, jr(ra), kNop}, {jr(ra), kNop}});
  const std::vector<std::string> ops = code_ops(translate(context).ops);
  const std::vector<std::string> expected = {"begin f0 0",    "call_index 1", "goto after_0",
                                             "label after_0", "call_index 1", "goto after_1",
                                             "label after_1", "return 0",     "end"};
  EXPECT_EQ(ops, expected);
}

TEST_F(FunctionRecompiler, LabelsStandBeforeTheirTargetsAndTargetsBelowTheFunctionBeforeItsStart) {
  // In function 1: a branch back to its second instruction, and as its last instruction
  // a likely branch to function 0 below it (a tail call), whose delay slot does not exist.
  const RecompilerContext context =
      context_of({{jr(ra), kNop}, {kNop, addiu(v0, v0, 1), bne(v0, a0, -2), kNop, jr(ra), kNop, beql(a0, a1, -9)}});
  const Translation t = translate(context, 1);
  ASSERT_TRUE(t.ok) << t.err;
  const std::vector<std::string> expected = {
      "begin f1 1",   "label L_80400000", "label L_8040000C", "combine 0",    "branch_open 23", "goto L_8040000C",
      "branch_close", "return 1",         "branch_open 22",   "call_index 0", "return 1",       "branch_close",
      "end"};
  EXPECT_EQ(code_ops(t.ops), expected);
}

TEST_F(FunctionRecompiler, LikelyBranchesSkipTheDelaySlotsSecondCopy) {
  const RecompilerContext context =
      context_of({{beql(a0, a1, 2), addiu(v0, zero, 1), addiu(v1, zero, 2), jr(ra), kNop}});
  const std::vector<std::string> ops = code_ops(translate(context).ops);
  const std::vector<std::string> expected = {"begin f0 0",   "branch_open 22",   "combine 0", "goto L_8040000C",
                                             "branch_close", "goto skip_0",      "combine 0", "label skip_0",
                                             "combine 0",    "label L_8040000C", "return 0",  "end"};
  EXPECT_EQ(ops, expected);
}

TEST_F(FunctionRecompiler, JumpsToThemselvesPauseAndJumpsAwayAreTailCallsOrFaults) {
  RecompilerContext context = context_of({{j(kBase), kNop}, {j(kBase + 0x10), addiu(a0, a0, 1)}, {jr(ra), kNop}});
  // The endless loop: its own label, the pause and nothing of its delay slot.
  EXPECT_EQ(code_ops(translate(context, 0).ops),
            (std::vector<std::string>{"begin f0 0", "label L_80400000", "pause", "end"}));
  const Translation tail = translate(context, 1);
  // The target's label is never placed: it lies past the function's end.
  EXPECT_EQ(code_ops(tail.ops),
            (std::vector<std::string>{"begin f1 1", "combine 0", "call_index 2", "return 1", "combine 0", "end"}));
  EXPECT_EQ(tail.out, "[Info] Tail call in f1 to 0x80400010\n");
  context = context_of({{j(kBase + 0x100), kNop}});
  const Translation nowhere = translate(context);
  EXPECT_FALSE(nowhere.ok);
  EXPECT_EQ(nowhere.err,
            "Unhandled branch in f0 at 0x80400000 to 0x80400100\nError in recompiling f0, clearing output file\n");
}

TEST_F(FunctionRecompiler, ConditionalBranchesLeavingTheFunctionAreTailCallsOrRefused) {
  // beq to the start of the next function: in the taken block the delay slot, the call
  // with no return label, then the return.
  RecompilerContext context = context_of({{beq(a0, zero, 3), addiu(v0, zero, 4), jr(ra), kNop}, {jr(ra), kNop}});
  Translation t = translate(context);
  EXPECT_EQ(code_ops(t.ops), (std::vector<std::string>{"begin f0 0", "branch_open 22", "combine 0", "call_index 1",
                                                       "return 0", "branch_close", "combine 0", "return 0", "end"}));
  EXPECT_EQ(t.out, "Tail call in f0 to 0x80400010\n");
  // Where no function starts, the branch's target is not part of the function: refused.
  context = context_of({{beq(a0, zero, 10), kNop, jr(ra), kNop}});
  t = translate(context);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err,
            "Function f0 at 0x80400000 branches outside of the function (to 0x8040002C)\nError in recompiling f0, "
            "clearing output file\n");
  EXPECT_EQ(std::count(t.ops.begin(), t.ops.end(), "end"), 0);  // never ended
}

TEST_F(FunctionRecompiler, JumpTablesDispatchThroughTheirTargets) {
  const uint32_t table = kBase + 0x20;
  std::vector<HandFunction> hand = {
      {"f",
       {lui(t1, table >> 16), addiu(t1, t1, 0x20), addu(t2, a0, t1), lw(t3, 0, t2), jr(t3), kNop, jr(ra), kNop},
       {kBase + 0x18, kBase + 0x1C}}};
  const RecompilerContext context = OrvRecomp::testing::hand_assembled_context(kBase, hand);
  const Translation t = translate(context);
  ASSERT_TRUE(t.ok) << t.out << t.err;
  const std::vector<std::string> expected = {"begin f 0",
                                             "transform 5",
                                             "combine 0",
                                             "table_addend 80400010 4",
                                             "combine 0",
                                             "combine 0",
                                             "switch_open 11",
                                             "switch_case 0 L_80400018",
                                             "switch_case 1 L_8040001C",
                                             "switch_default 80400010 80400020",
                                             "switch_close",
                                             "label L_80400018",
                                             "return 0",
                                             "label L_8040001C",
                                             "end"};
  EXPECT_EQ(code_ops(t.ops), expected);
}

TEST_F(FunctionRecompiler, RegisterCallsAndTheirReturnRegister) {
  RecompilerContext context = context_of({{jalr(t9), kNop, jr(ra), kNop}});
  EXPECT_EQ(
      code_ops(translate(context).ops),
      (std::vector<std::string>{"begin f0 0", "call_register 25", "goto after_0", "label after_0", "return 0", "end"}));
  context = context_of({{jalr(t9, t0), kNop}});
  const Translation t = translate(context);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err, "Invalid return address reg for jalr: f8\nError in recompiling f0, clearing output file\n");
  // An indirect jump through another register is a tail call through the lookup.
  context = context_of({{jr(t9), kNop}});
  const Translation tail = translate(context);
  EXPECT_EQ(code_ops(tail.ops), (std::vector<std::string>{"begin f0 0", "call_register 25", "return 0", "end"}));
  EXPECT_EQ(tail.out, "[Info] Indirect tail call in f0\n");
}

TEST_F(FunctionRecompiler, CoprocessorMovesOfOtherRegistersAndUnknownInstructionsFail) {
  EXPECT_EQ(code_ops(translate(context_of({{mfc0(t0, 12), mtc0(t1, 12), cfc1(t2, 31), ctc1(t3, 31)}})).ops),
            (std::vector<std::string>{"begin f0 0", "status_read 8", "status_write 9", "fp_control_read 10",
                                      "fp_control_write 11", "end"}));
  struct Case {
    uint32_t word;
    const char* message;
  };
  const Case cases[] = {
      {mfc0(t0, 9), "Unhandled cop0 register in mfc0: 9\n"},
      {mtc0(t0, 13), "Unhandled cop0 register in mtc0: 13\n"},
      {cfc1(t0, 0), "Invalid FP control register for cfc1: 0\n"},
      {ctc1(t0, 30), "Invalid FP control register for ctc1: 30\n"},
      {movz(v0, a0, a1), "Unhandled instruction: movz      $v0, $a0, $a1\n"},
      {platform::mips::encode::sync(), "Unhandled instruction: sync\n"},
      {teq(a0, zero), "Unhandled instruction: teq       $a0, $zero\n"},
      {ll(t0, 0, a0), "Unhandled instruction: ll        $t0, 0x0($a0)\n"},
      {fpu(fmt_s, fp_round_l, 0, 2), "Unhandled instruction: round.l.s $f0, $f2\n"},
      {0x42000018u, "Unhandled instruction: eret\n"},
      {0x70000000u, "Unhandled instruction: invalid\n"},
  };
  for (const Case& c : cases) {
    const Translation t = translate(context_of({{c.word}}));
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.err, std::string(c.message) + "Error in recompiling f0, clearing output file\n");
  }
}

TEST_F(FunctionRecompiler, FpOperationsCheckTheirRegistersFirst) {
  const Translation t = translate(context_of(
      {{fpu(fmt_s, fp_add, 0, 2, 4), sdc1(6, 0, a0), swc1(8, 0, a0), fpu(fmt_d, fp_sqrt, 10, 12), mtc1(a0, 1)}}));
  const std::vector<std::string> expected = {"begin f0 0",     "fr_check 0",    "fr_check 2",  "fr_check 4",
                                             "nan_check 2 s",  "nan_check 4 s", "combine 4",   "fr_check 6",
                                             "store 8",        "store 9",       "fr_check 10", "fr_check 12",
                                             "nan_check 12 d", "transform 14",  "transform 0", "end"};
  EXPECT_EQ(code_ops(t.ops), expected);
}

// A context whose function 0 carries relocations.
RecompilerContext relocated_context(std::vector<uint32_t> words, std::vector<Relocation> relocs) {
  RecompilerContext context = context_of({std::move(words), {jr(ra), kNop}});
  context.mod_sections[0].relocations = std::move(relocs);
  context.base_sections = {{0x10000, false}, {0x20000, true}};
  context.imported_symbols.resize(1);
  context.imported_symbols[0].name = "imported";
  context.imported_symbols[0].section = IMPORT_SECTION;
  context.mod_events.resize(4);
  return context;
}

Relocation reloc(uint32_t index, uint8_t kind, uint16_t section, uint32_t offset, bool reference, uint32_t symbol = 0) {
  Relocation r;
  r.address = kBase + 4 * index;
  r.kind = kind;
  r.target_section_id = section;
  r.target_offset = offset;
  r.to_reference = reference;
  r.symbol = symbol;
  return r;
}

TEST_F(FunctionRecompiler, RelocatedImmediatesReachTheGeneratorWithTheirTarget) {
  ModSection fixed;
  fixed.link_address = 0x80600000;
  fixed.size = 0x100;
  RecompilerContext context = relocated_context(
      {lui(a0, 0), addiu(a0, a0, 0), lui(a1, 0), lw(a1, 0, a1), lui(a2, 0), sw(a2, 0, a2), jr(ra), kNop},
      {reloc(0, R_MIPS_HI16, 0, 0x40, true), reloc(1, R_MIPS_LO16, 0, 0x40, true), reloc(2, R_MIPS_HI16, 1, 0x80, true),
       reloc(3, R_MIPS_LO16, 1, 0x80, true), reloc(4, R_MIPS_HI16, 2, 0x10, false),
       reloc(5, R_MIPS_LO16, 0, 0x1C, false)});
  context.mod_sections.push_back(ModSection{});  // section 1, then the fixed section 2
  context.mod_sections.push_back(fixed);
  Translation t = translate(context);
  ASSERT_TRUE(t.ok) << t.err;
  ASSERT_EQ(t.fields.size(), 6u);
  // Into a fixed base section: the instruction's own immediate, no relocation.
  EXPECT_EQ(t.fields[0].reloc_kind, 0);
  EXPECT_EQ(t.fields[0].reloc_is_reference, 0);
  // Into a movable one: kept, and a reference.
  EXPECT_EQ(t.fields[2].reloc_kind, R_MIPS_HI16);
  EXPECT_EQ(t.fields[3].reloc_kind, R_MIPS_LO16);
  EXPECT_EQ(t.fields[3].reloc_section, 1u);
  EXPECT_EQ(t.fields[3].reloc_offset, 0x80u);
  EXPECT_EQ(t.fields[3].reloc_is_reference, 1);
  // Into a mod section that is not movable: none.
  EXPECT_EQ(t.fields[4].reloc_kind, 0);
  // Into the mod's own movable section: kept, not a reference.
  EXPECT_EQ(t.fields[5].reloc_kind, R_MIPS_LO16);
  EXPECT_EQ(t.fields[5].reloc_is_reference, 0);
  // Without reference marking a reference is not marked.
  t = translate(context, 0, false);
  EXPECT_EQ(t.fields[3].reloc_is_reference, 0);
  // A remapped section.
  context.section_remap[1] = 7;
  t = translate(context);
  EXPECT_EQ(t.fields[3].reloc_section, 7u);
}

TEST_F(FunctionRecompiler, CallsResolveToSymbolsEventsFunctionsNamesOrTheLookup) {
  auto ops_of = [](const Translation& t) { return code_ops(t.ops); };
  // An import: delay slot, the symbol call, the return label's goto.
  RecompilerContext context =
      relocated_context({jal(0), addiu(a0, zero, 1), jr(ra), kNop}, {reloc(0, R_MIPS_26, IMPORT_SECTION, 0, true, 0)});
  EXPECT_EQ(ops_of(translate(context)),
            (std::vector<std::string>{"begin f0 0", "combine 0", "call_symbol FFFD 0 0", "goto after_0", "combine 0",
                                      "label after_0", "return 0", "end"}));
  // A base-program function with an addend, refused only when the check is on.
  context = relocated_context({jal(0), kNop, jr(ra), kNop}, {reloc(0, R_MIPS_26, 1, 0x44, true)});
  context.base_symbols = {{"base_function", 1, 0x40, true}};
  EXPECT_EQ(ops_of(translate(context))[1], "call_symbol 1 0 44");
  context.skip_reference_addend_check = false;
  Translation t = translate(context);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err,
            "Function f0 uses a MIPS_R_26 addend, which is not supported yet\nError in recompiling f0, "
            "clearing output file\n");
  context.base_symbols[0].offset = 0x44;
  EXPECT_TRUE(translate(context).ok);
  // A high-half relocation on a call.
  context = relocated_context({jal(0), kNop}, {reloc(0, R_MIPS_HI16, 1, 0, true)});
  t = translate(context);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err,
            "Unsupported reloc type 5 on jal instruction in f0\nError in recompiling f0, clearing output file\n");
  // An event of the mod.
  context = relocated_context({jal(0), kNop, jr(ra), kNop}, {reloc(0, R_MIPS_26, EVENT_SECTION, 0, true, 3)});
  EXPECT_EQ(ops_of(translate(context)),
            (std::vector<std::string>{"begin f0 0", "event 3", "goto after_0", "label after_0", "return 0", "end"}));
  // An address inside the section where no function starts: a static function by name.
  context = context_of({{jal(kBase + 8), kNop, jr(ra), kNop}});
  t = translate(context);
  EXPECT_EQ(ops_of(t)[1], "call_name static_0_80400008");
  EXPECT_EQ(t.static_lists[0], std::vector<uint32_t>{kBase + 8});
  // An address no function starts at: refused.
  context = context_of({{jal(0x80500000), kNop}});
  t = translate(context);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err, "No function found for jal target: 0x80500000\nError in recompiling f0, clearing output file\n");
  // Through the lookup for every call, without a message.
  context = context_of({{jal(kBase + 0x10), kNop, jr(ra), kNop}, {jr(ra), kNop}});
  context.lookup_all_calls = true;
  t = translate(context);
  EXPECT_EQ(ops_of(t)[1], "call_address 80400010");
  EXPECT_EQ(t.err, "");
}

TEST_F(FunctionRecompiler, AmbiguousCallsGoThroughTheLookupWithANote) {
  RecompilerContext context = context_of({{jal(0x80600000), kNop, jr(ra), kNop}});
  for (uint16_t s = 1; s <= 2; ++s) {
    ModSection fixed;
    fixed.link_address = 0x80600000;
    fixed.size = 0x10;
    context.mod_sections.push_back(fixed);
    ModFunction function;
    function.entry_address = 0x80600000;
    function.section = s;
    function.code_words = {0, 0};
    context.functions_at_vram[0x80600000].push_back(context.mod_functions.size());
    context.mod_functions.push_back(function);
  }
  const Translation t = translate(context);
  EXPECT_TRUE(t.ok);
  EXPECT_EQ(code_ops(t.ops)[1], "call_address 80600000");
  EXPECT_EQ(t.err, "[Info] Ambiguous jal target 0x80600000 in function f0, falling back to function lookup\n");
}

TEST_F(FunctionRecompiler, HookTextsAndTheTraceLineGoIntoTheText) {
  RecompilerContext context = context_of({{addu(v0, a0, a1), jr(ra), kNop}});
  context.mod_functions[0].text_hooks[-1] = "before_all();";
  context.mod_functions[0].text_hooks[1] = "before_jr();";
  context.trace_entries = true;
  const Translation t = translate(context);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.text.find("    TRACE_ENTRY()\n"), 0u);
  EXPECT_LT(t.text.find("    before_all();\n"), t.text.find("    before_jr();\n"));
}

TEST_F(FunctionRecompiler, AFunctionWhoseAnalysisFailsIsRefusedWithItsAddress) {
  const Translation t = translate(context_of({{sw(t0, 6, sp), jr(ra), kNop}}));
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.err, "Invalid alignment on offset for sw to stack: 6\nFailed to analyze f0 at 0x80400000\n");
  EXPECT_EQ(t.ops, std::vector<std::string>{"begin f0 0"});
}

TEST_F(FunctionRecompiler, TheRelocationCursorSkipsRelocationsBeforeTheFunction) {
  RecompilerContext context = context_of({{kNop, kNop}, {lui(a0, 0), addiu(a0, a0, 0), jr(ra), kNop}});
  context.mod_sections[0].relocations = {reloc(0, R_MIPS_HI16, 0, 0x10, false), reloc(2, R_MIPS_HI16, 0, 0x20, false),
                                         reloc(3, R_MIPS_LO16, 0, 0x20, false)};
  const Translation t = translate(context, 1);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.fields[0].reloc_offset, 0x20u);
  EXPECT_EQ(t.fields[1].reloc_kind, R_MIPS_LO16);
}

TEST(OperationTables, HaveTheirRowsOncePerInstruction) {
  EXPECT_EQ(combine_table_size(), 92u);
  EXPECT_EQ(transform_table_size(), 35u);
  EXPECT_EQ(branch_table_size(), 20u);
  EXPECT_EQ(store_table_size(), 10u);
  size_t found = 0;
  for (size_t i = 0; i < platform::mips::kOpCount; ++i) {
    const Op op = static_cast<Op>(i);
    const int tables = (find_combine(op) != nullptr) + (find_transform(op) != nullptr) + (find_branch(op) != nullptr) +
                       (find_store(op) != nullptr);
    EXPECT_LE(tables, 1) << platform::mips::mnemonic(op);
    found += static_cast<size_t>(tables);
  }
  EXPECT_EQ(found, 92u + 35u + 20u + 10u);
  EXPECT_EQ(find_combine(Op::srl)->input_transforms[0], ValueTransform::zext_word);
  EXPECT_EQ(find_transform(Op::lui)->kind, ValueTransform::upper_half);
  EXPECT_TRUE(find_combine(Op::ldc1)->fr_check);
  EXPECT_FALSE(find_combine(Op::lwc1)->fr_check);
  EXPECT_FALSE(find_transform(Op::mtc1)->fr_check);
  EXPECT_EQ(find_combine(Op::c_un_s)->kind, CombineKind::const_false);
  EXPECT_EQ(find_combine(Op::c_ueq_d)->kind, CombineKind::cmp_eq_double);
  EXPECT_TRUE(find_branch(Op::bgezall)->links && find_branch(Op::bgezall)->likely);
  EXPECT_EQ(find_combine(Op::movz), nullptr);
}

TEST(DecoderPseudos, SwitchingThemOffReportsTheInstructionsTheTablesKnow) {
  platform::mips::set_pseudo(platform::mips::Pseudo::move, true);
  EXPECT_EQ(platform::mips::decode(or_(v0, a0, zero), 0).op, Op::move);
  disable_decoder_pseudos();
  EXPECT_EQ(platform::mips::decode(or_(v0, a0, zero), 0).op, Op::or_);
  EXPECT_EQ(platform::mips::decode(beq(a0, zero, 1), 0).op, Op::beq);
  EXPECT_EQ(platform::mips::decode(bgezal(zero, 1), 0).op, Op::bgezal);
  EXPECT_EQ(platform::mips::decode(nor(v0, a0, zero), 0).op, Op::nor);
  EXPECT_EQ(platform::mips::decode(beq(zero, zero, 1), 0).op, Op::b);
  EXPECT_EQ(platform::mips::decode(subu(v0, zero, a0), 0).op, Op::negu);
}

}  // namespace
