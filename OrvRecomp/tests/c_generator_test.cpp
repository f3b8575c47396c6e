#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "OrvRecomp/c_generator.h"
#include "OrvRecomp/recompiler.h"
#include "OrvRecomp/testing/mod_image.h"
#include "platform/mips_encoder.h"

namespace {

using namespace OrvRecomp;
using namespace platform::mips::encode;

InstructionFields fields_of(uint32_t word) { return OrvRecomp::fields_of(platform::mips::decode(word, 0x80000000)); }

// The text of one table instruction.
std::string text(uint32_t word, InstructionFields f) {
  std::ostringstream out;
  CGenerator c(out);
  const Op op = platform::mips::decode(word, 0x80000000).op;
  if (const CombineDesc* combine = find_combine(op))
    c.gen_combine(*combine, f);
  else if (const TransformDesc* transform = find_transform(op))
    c.gen_transform(*transform, f);
  else if (const BranchDesc* branch = find_branch(op))
    c.gen_branch_open(*branch, f);
  else if (const StoreDesc* store = find_store(op))
    c.gen_store(*store, f);
  return out.str();
}
std::string text(uint32_t word) { return text(word, fields_of(word)); }

class CText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { disable_decoder_pseudos(); }
};

TEST_F(CText, TableInstructionsWriteTheirStatements) {
  struct Case {
    uint32_t word;
    const char* text;
  };
  const Case cases[] = {
      {addiu(v0, a0, -8), "ctx->r2 = ADD32(ctx->r4, -0X8);\n"},
      {sw(a1, 16, sp), "MEM_W(0X10, ctx->r29) = ctx->r5;\n"},
      {lw(v0, 16, sp), "ctx->r2 = MEM_W(ctx->r29, 0X10);\n"},
      {bc1f(1), "if (!c1cs) {\n"},
      {bc1t(1), "if (c1cs) {\n"},
      {beq(a0, zero, 1), "if (ctx->r4 == 0) {\n"},
      {bltz(a0, 1), "if (SIGNED(ctx->r4) < 0) {\n"},
      {bne(a0, a1, 1), "if (ctx->r4 != ctx->r5) {\n"},
      {slt(v0, a0, a1), "ctx->r2 = SIGNED(ctx->r4) < SIGNED(ctx->r5) ? 1 : 0;\n"},
      {sltiu(v0, a0, -1), "ctx->r2 = ctx->r4 < -0X1 ? 1 : 0;\n"},
      {addu(v0, zero, a1), "ctx->r2 = ADD32(0, ctx->r5);\n"},
      {addu(zero, a0, a1), ""},
      {fp_compare(fmt_s, c_f, 0, 2), "c1cs = 0;\n"},
      {fp_compare(fmt_d, c_lt, 12, 14), "c1cs = ctx->f12.d < ctx->f14.d;\n"},
      {srl(v0, a0, 4), "ctx->r2 = S32(U32(ctx->r4) >> 4);\n"},
      {sra(v0, a0, 4), "ctx->r2 = S32(SIGNED(ctx->r4) >> 4);\n"},
      {srav(v0, a0, a1), "ctx->r2 = S32(SIGNED(ctx->r4) >> (ctx->r5 & 31));\n"},
      {dsll32(v0, a0, 3), "ctx->r2 = ctx->r4 << (3 + 32);\n"},
      {nor(v0, a0, a1), "ctx->r2 = ~(ctx->r4 | ctx->r5);\n"},
      {lui(a0, 0x8000), "ctx->r4 = S32(0X8000u << 16);\n"},
      {andi(v0, a0, 0xFFFF), "ctx->r2 = ctx->r4 & 0XFFFFu;\n"},
      {lwl(v0, 3, a0), "ctx->r2 = do_lwl(rdram, ctx->r2, ctx->r4, 0X3);\n"},
      {sdl(v0, -1, a0), "do_sdl(rdram, -0X1, ctx->r4, ctx->r2);\n"},
      {sb(v0, 1, a0), "MEM_B(0X1, ctx->r4) = ctx->r2;\n"},
      {sd(v0, 8, a0), "SD(ctx->r2, 0X8, ctx->r4);\n"},
      {ld(v0, 8, a0), "ctx->r2 = LD(ctx->r4, 0X8);\n"},
      {lwc1(1, 4, a0), "ctx->f_odd[(1 - 1) * 2] = MEM_W(ctx->r4, 0X4);\n"},
      {swc1(2, 4, a0), "MEM_W(0X4, ctx->r4) = ctx->f2.u32l;\n"},
      {sdc1(2, 8, a0), "SD(ctx->f2.u64, 0X8, ctx->r4);\n"},
      {mfc1(v0, 3), "ctx->r2 = (int32_t)ctx->f_odd[(3 - 1) * 2];\n"},
      {mflo(v0), "ctx->r2 = lo;\n"},
      {mthi(a0), "hi = ctx->r4;\n"},
      {fpu(fmt_s, fp_mul, 0, 2, 4), "ctx->f0.fl = MUL_S(ctx->f2.fl, ctx->f4.fl);\n"},
      {fpu(fmt_d, fp_add, 0, 2, 4), "ctx->f0.d = ctx->f2.d + ctx->f4.d;\n"},
      {fpu(fmt_s, fp_sqrt, 0, 2), "ctx->f0.fl = sqrtf(ctx->f2.fl);\n"},
      {fpu(fmt_d, fp_neg, 0, 2), "ctx->f0.d = -ctx->f2.d;\n"},
      {fpu(fmt_w, fp_cvt_s, 0, 2), "ctx->f0.fl = CVT_S_W(ctx->f2.u32l);\n"},
      {fpu(fmt_d, fp_trunc_w, 0, 2), "ctx->f0.u32l = TRUNC_W_D(ctx->f2.d);\n"},
      {fpu(fmt_s, fp_round_w, 0, 2), "ctx->f0.u32l = ROUND_W_S(ctx->f2.fl);\n"},
      {fpu(fmt_d, fp_floor_w, 0, 2), "ctx->f0.u32l = FLOOR_W_D(ctx->f2.d);\n"},
      {fpu(fmt_d, fp_cvt_l, 0, 2), "ctx->f0.u64 = CVT_L_D(ctx->f2.d);\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(c.word), c.text) << platform::mips::decode(c.word, 0).text();
}

TEST_F(CText, RelocatedImmediatesNameTheirSectionAddress) {
  InstructionFields f = fields_of(lui(a0, 0));
  f.reloc_kind = R_MIPS_HI16;
  f.reloc_section = 2;
  f.reloc_offset = 0x1C0;
  EXPECT_EQ(text(lui(a0, 0), f), "ctx->r4 = S32(RELOC_HI16(2, 0X1C0) << 16);\n");
  f.reloc_is_reference = 1;
  EXPECT_EQ(text(lui(a0, 0), f), "ctx->r4 = S32(REF_RELOC_HI16(2, 0X1C0) << 16);\n");
  f = fields_of(addiu(a0, a0, 0));
  f.reloc_kind = R_MIPS_LO16;
  f.reloc_section = 0;
  f.reloc_offset = 0x44;
  EXPECT_EQ(text(addiu(a0, a0, 0), f), "ctx->r4 = ADD32(ctx->r4, (int16_t)RELOC_LO16(0, 0X44));\n");
  f = fields_of(sw(a1, 0, a0));
  f.reloc_kind = R_MIPS_LO16;
  EXPECT_EQ(text(sw(a1, 0, a0), f), "MEM_W((int16_t)RELOC_LO16(0, 0X0), ctx->r4) = ctx->r5;\n");
  f.reloc_kind = R_MIPS_26;
  EXPECT_THROW(text(sw(a1, 0, a0), f), std::runtime_error);
  try {
    text(sw(a1, 0, a0), f);
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unexpected reloc type 4\n");
  }
}

TEST_F(CText, ControlCallAndTrapOperationsWriteTheirStatements) {
  RecompilerContext context;
  context.mod_functions.resize(2);
  context.mod_functions[1].name = "mod_helper";
  context.imported_symbols.resize(1);
  context.imported_symbols[0].name = "imported_function";
  context.mod_events.push_back({"an_event", EVENT_SECTION, 0, true});
  context.base_symbols.push_back({"base_function", 3, 0x40, true});
  CaseTable table;
  table.jump_at = 0x80400010;
  std::ostringstream out;
  CGenerator c(out);
  c.gen_function_begin("my_function", 0);
  c.gen_call_address(0x80401000);
  c.gen_call_register(25);
  c.gen_call_symbol(context, IMPORT_SECTION, 0, 0);
  c.gen_call_symbol(context, EVENT_SECTION, 0, 0);
  c.gen_call_symbol(context, 3, 0, 0x40);
  c.gen_call_index(context, 1);
  c.gen_call_name("static_0_80400100");
  c.gen_goto("L_80400020");
  c.gen_label("L_80400020");
  c.gen_table_addend(table, 4);
  c.gen_switch_open(context, table, 9);
  c.gen_switch_case(0, "L_80400020");
  c.gen_switch_default(0x80400010, 0x80400040);
  c.gen_switch_close();
  c.gen_fr_check(3);
  c.gen_nan_check(4, true);
  c.gen_nan_check(5, false);
  c.gen_status_read(8);
  c.gen_status_read(0);
  c.gen_status_write(0);
  c.gen_fp_control_read(9);
  c.gen_fp_control_write(10);
  c.gen_syscall(0x80400050);
  c.gen_break(0x80400054);
  c.gen_pause();
  c.gen_event(2);
  c.gen_comment("a note");
  c.gen_mul_div(Op::mult, 4, 5);
  c.gen_mul_div(Op::divu, 4, 0);
  c.gen_mul_div(Op::ddiv, 4, 5);
  c.gen_return(context, 0);
  context.trace_entries = true;
  c.gen_return(context, 0);
  c.gen_function_end();
  EXPECT_EQ(out.str(),
            "RECOMP_FUNC void my_function(uint8_t* rdram, recomp_context* ctx) {\n"
            "    uint64_t hi = 0, lo = 0, result = 0;\n"
            "    int c1cs = 0;\n"
            "LOOKUP_FUNC(0x80401000)(rdram, ctx);\n"
            "LOOKUP_FUNC(ctx->r25)(rdram, ctx);\n"
            "imported_function(rdram, ctx);\n"
            "an_event(rdram, ctx);\n"
            "LOOKUP_FUNC(S32(REF_RELOC_HI16(3, 0X40) << 16) + (int16_t)REF_RELOC_LO16(3, 0X40))(rdram, ctx);\n"
            "mod_helper(rdram, ctx);\n"
            "static_0_80400100(rdram, ctx);\n"
            "    goto L_80400020;\n"
            "L_80400020:\n"
            "gpr jr_addend_80400010 = ctx->r4;\n"
            "switch (jr_addend_80400010 >> 2) {\n"
            "case 0: goto L_80400020; break;\n"
            "default: switch_error(__func__, 0x80400010, 0x80400040);\n"
            "}\n"
            "CHECK_FR(ctx, 3);\n    "
            "NAN_CHECK(ctx->f4.d); NAN_CHECK(ctx->f5.fl); "
            "ctx->r8 = cop0_status_read(ctx);\n"
            "cop0_status_write(ctx, 0);"
            "ctx->r9 = get_cop1_cs();\n"
            "set_cop1_cs(ctx->r10);\n"
            "recomp_syscall_handler(rdram, ctx, 0x80400050);\n"
            "do_break(2151678036);\n"
            "pause_self(rdram);\n"
            "recomp_trigger_event(rdram, ctx, base_event_index + 2);\n"
            "// a note\n"
            "result = S64(S32(ctx->r4)) * S64(S32(ctx->r5)); lo = S32(result >> 0); hi = S32(result >> 32);\n"
            "DIVU(U32(ctx->r4), U32(0), &lo, &hi);\n"
            "DDIV(S64(ctx->r4), S64(ctx->r5), &lo, &hi);\n"
            "return;\n"
            "TRACE_RETURN()\n    return;\n"
            ";}\n");
  EXPECT_THROW(c.gen_store(StoreDesc{static_cast<StoreKind>(10), OperandSource::gpr_rt}, InstructionFields{}),
               std::runtime_error);
}

// Functions without a symbol are named by their address, in their own text and in
// their callers'; a call into a game section goes through the lookup at the section's
// address plus the offset, whatever the section's symbols hold.
TEST_F(CText, EveryFunctionHasANameAndGameCallsGoThroughTheLookup) {
  RecompilerContext context = OrvRecomp::testing::hand_assembled_context(
      0x80400000, {{"", {jal(0x80123440), kNop, jal(0x80400018), kNop, jr(ra), kNop}, {}}, {"", {jr(ra), kNop}, {}}});
  context.base_sections.resize(4);
  Relocation game_call;
  game_call.address = 0x80400000;
  game_call.kind = R_MIPS_26;
  game_call.target_section_id = 3;
  game_call.target_offset = 0x40;
  game_call.to_reference = true;
  context.mod_sections[0].relocations.push_back(game_call);
  std::ostringstream out;
  StaticFunctionLists lists;
  ASSERT_TRUE(translate_function_text(context, 0, out, lists, true));
  ASSERT_TRUE(translate_function_text(context, 1, out, lists, true));
  const std::string text = out.str();
  EXPECT_EQ(text.find("RECOMP_FUNC void func_80400000(uint8_t* rdram, recomp_context* ctx) {"), 0u) << text;
  EXPECT_NE(text.find("RECOMP_FUNC void func_80400018(uint8_t* rdram, recomp_context* ctx) {"), std::string::npos)
      << text;
  EXPECT_NE(
      text.find("LOOKUP_FUNC(S32(REF_RELOC_HI16(3, 0X40) << 16) + (int16_t)REF_RELOC_LO16(3, 0X40))(rdram, ctx);\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("func_80400018(rdram, ctx);\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("void ("), std::string::npos) << text;
  EXPECT_EQ(text.find(" (rdram, ctx)"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n(rdram, ctx)"), std::string::npos) << text;
}

TEST_F(CText, AFunctionsTextIsWrittenOnlyWhenItTranslatesWhole) {
  const RecompilerContext context = OrvRecomp::testing::hand_assembled_context(
      0x80400000, {{"good", {addu(v0, a0, a1), jr(ra), kNop}, {}},
                   {"bad", {addu(v0, a0, a1), platform::mips::encode::sync()}, {}}});
  std::ostringstream out;
  StaticFunctionLists lists;
  ASSERT_TRUE(translate_function_text(context, 0, out, lists, true));
  const std::string good = out.str();
  EXPECT_EQ(good.find("RECOMP_FUNC void good(uint8_t* rdram, recomp_context* ctx) {"), 0u);
  EXPECT_NE(good.find("    // 0x80400000: addu      $v0, $a0, $a1\n    ctx->r2 = ADD32(ctx->r4, ctx->r5);\n"),
            std::string::npos);
  EXPECT_NE(good.find("return;\n"), std::string::npos);
  EXPECT_EQ(good.substr(good.size() - 3), ";}\n");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(translate_function_text(context, 1, out, lists, true));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unhandled instruction: sync\nError in recompiling bad, clearing output file\n");
  EXPECT_EQ(out.str(), good);
}

}  // namespace
