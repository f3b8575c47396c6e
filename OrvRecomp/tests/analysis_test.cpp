#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvRecomp/analysis.h"
#include "OrvRecomp/recompiler.h"
#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"

namespace {

using namespace OrvRecomp;
using namespace platform::mips::encode;
using OrvRecomp::testing::HandFunction;

constexpr uint32_t kBase = 0x80400000;

struct Scan {
  bool ok = false;
  std::vector<CaseTable> tables;
  std::string out, err;
};

// Scans function 0 of a section holding `words`, then `data` (a table), then the words
// of a second function `after`.
Scan scan(const std::vector<uint32_t>& words, const std::vector<uint32_t>& data = {},
          const std::vector<uint32_t>& after = {kNop}, std::optional<uint32_t> gp = std::nullopt,
          uint32_t base = kBase) {
  std::vector<HandFunction> functions = {{"f", words, data}};
  if (!after.empty())
    functions.push_back({"g", after, {}});
  RecompilerContext context = OrvRecomp::testing::hand_assembled_context(base, functions);
  context.mod_sections[0].gp_value = gp;
  const ModFunction& function = context.mod_functions[0];
  std::vector<platform::mips::Instruction> instructions;
  for (size_t i = 0; i < words.size(); ++i)
    instructions.push_back(platform::mips::decode(words[i], base + 4 * static_cast<uint32_t>(i)));
  Scan result;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  result.ok = scan_function(context, function, instructions, result.tables);
  result.out = ::testing::internal::GetCapturedStdout();
  result.err = ::testing::internal::GetCapturedStderr();
  return result;
}

uint32_t at(size_t index, uint32_t base = kBase) { return base + 4 * static_cast<uint32_t>(index); }

class FunctionAnalysis : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { disable_decoder_pseudos(); }
};

TEST_F(FunctionAnalysis, RecognisesTheLoadAddressAddIndexLoadJumpPattern) {
  // lui a; addiu a, a, lo; addu b, index, a; lw c, 0(b); jr c, then a three-entry table.
  const uint32_t table = at(8);
  const std::vector<uint32_t> code = {lui(t1, table >> 16),
                                      addiu(t1, t1, static_cast<int16_t>(table & 0xFFFF)),
                                      addu(t2, a0, t1),
                                      lw(t3, 0, t2),
                                      jr(t3),
                                      kNop,
                                      jr(ra),
                                      kNop};
  Scan s = scan(code, {at(5), at(6), at(7)});
  ASSERT_TRUE(s.ok) << s.out << s.err;
  ASSERT_EQ(s.tables.size(), 1u);
  const CaseTable& t = s.tables[0];
  EXPECT_EQ(t.table_address, table);
  EXPECT_EQ(t.index_reg, uint32_t{a0});
  EXPECT_EQ(t.add_at, at(2));
  EXPECT_EQ(t.load_at, at(3));
  EXPECT_EQ(t.jump_at, at(4));
  EXPECT_EQ(t.table_image_offset, 8u * 4);
  EXPECT_EQ(t.targets, (std::vector<uint32_t>{at(5), at(6), at(7)}));
  EXPECT_FALSE(t.got_slot_offset.has_value());

  // A load at an offset from the already completed address is no table load.
  std::vector<uint32_t> other = code;
  other[3] = lw(t3, 8, t2);
  s = scan(other, {at(5)});
  EXPECT_TRUE(s.ok);
  EXPECT_TRUE(s.tables.empty());
}

TEST_F(FunctionAnalysis, TheLowHalfCanBeTheLoadsOffsetAndTheValueCanPassThroughTheStack) {
  // The table's low half is negative.
  constexpr uint32_t base = 0x80408000;
  const uint32_t table = at(10, base);
  const uint32_t hi = (table + 0x8000) >> 16;
  const int32_t lo = static_cast<int32_t>(table - (hi << 16));
  ASSERT_LT(lo, 0);
  const std::vector<uint32_t> code = {lui(t1, hi),
                                      sw(t1, 16, sp),
                                      addiu(t5, zero, 1),
                                      lw(t4, 16, sp),
                                      addu(t2, t4, a1),
                                      lw(t3, lo, t2),
                                      jr(t3),
                                      kNop,
                                      jr(ra),
                                      kNop};
  const Scan s = scan(code, {at(8, base), at(9, base), 0xFFFFFFFF}, {kNop}, std::nullopt, base);
  ASSERT_TRUE(s.ok) << s.out;
  ASSERT_EQ(s.tables.size(), 1u);
  EXPECT_EQ(s.tables[0].table_address, table);
  EXPECT_EQ(s.tables[0].index_reg, uint32_t{a1});
  EXPECT_EQ(s.tables[0].targets.size(), 2u);  // the third word points outside the function
}

TEST_F(FunctionAnalysis, StackOffsetsItCannotFollowFailTheScan) {
  Scan s = scan({sw(t0, 6, sp), jr(ra), kNop});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.err, "Invalid alignment on offset for sw to stack: 6\n");
  s = scan({lw(t0, -8, sp), jr(ra), kNop});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.err, "Negative offset for lw from stack: -8\n");
  s = scan({lw(t0, 6, sp), jr(ra), kNop});
  EXPECT_EQ(s.err, "Invalid alignment on offset for lw from stack: 6\n");
  // Other bases are not the stack.
  EXPECT_TRUE(scan({sw(t0, 6, a0), lw(t0, -8, a0), jr(ra), kNop}).ok);
}

TEST_F(FunctionAnalysis, AJumpThroughRaNeverRecordsATable) {
  const uint32_t table = at(6);
  const Scan s = scan(
      {lui(ra, table >> 16), addiu(ra, ra, static_cast<int16_t>(table)), addu(ra, ra, a0), lw(ra, 0, ra), jr(ra), kNop},
      {at(5)});
  EXPECT_TRUE(s.ok);
  EXPECT_TRUE(s.tables.empty());
}

TEST_F(FunctionAnalysis, TablesEndAtTheirFirstForeignWordAtTheNextTableOrAtTheImage) {
  // Two tables: the first stops where the second starts, though its words go on
  // pointing into the function.
  const uint32_t first = at(14), second = at(16);
  const std::vector<uint32_t> code = {lui(t1, first >> 16),
                                      addiu(t1, t1, static_cast<int16_t>(first)),
                                      addu(t2, t1, a0),
                                      lw(t3, 0, t2),
                                      jr(t3),
                                      kNop,
                                      lui(t1, second >> 16),
                                      addiu(t1, t1, static_cast<int16_t>(second)),
                                      addu(t2, a1, t1),
                                      lw(t3, 0, t2),
                                      jr(t3),
                                      kNop,
                                      jr(ra),
                                      kNop};
  Scan s = scan(code, {at(12), at(13), at(12), at(12), at(13)});
  ASSERT_TRUE(s.ok) << s.out;
  ASSERT_EQ(s.tables.size(), 2u);
  EXPECT_EQ(s.tables[0].targets, (std::vector<uint32_t>{at(12), at(13)}));
  EXPECT_EQ(s.tables[1].targets, (std::vector<uint32_t>{at(12), at(12), at(13)}));

  // A table whose first word leaves the function cannot be sized.
  s = scan({code.begin(), code.begin() + 6}, {0x80000000}, {});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.out, "Failed to determine size of jump table at 0x80400038 for instruction at 0x80400010\n");

  // A table at the end of the image ends there.
  const uint32_t last = at(8);
  s = scan({lui(t1, last >> 16), addiu(t1, t1, static_cast<int16_t>(last)), addu(t2, t1, a0), lw(t3, 0, t2), jr(t3),
            kNop, jr(ra), kNop},
           {at(6), at(7)}, {});
  ASSERT_TRUE(s.ok) << s.out;
  EXPECT_EQ(s.tables[0].targets.size(), 2u);
}

TEST_F(FunctionAnalysis, TwoJumpsThroughOneTableLeaveTheFirstCopyEmpty) {
  const uint32_t table = at(12);
  const std::vector<uint32_t> code = {lui(t1, table >> 16),
                                      addiu(t1, t1, static_cast<int16_t>(table)),
                                      addu(t2, t1, a0),
                                      lw(t3, 0, t2),
                                      jr(t3),
                                      kNop,
                                      addu(t2, t1, a1),
                                      lw(t4, 0, t2),
                                      jr(t4),
                                      kNop,
                                      jr(ra),
                                      kNop};
  const Scan s = scan(code, {at(10), at(11)});
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.out.find("Failed to determine size of jump table at 0x80400030"), std::string::npos);
}

TEST_F(FunctionAnalysis, TablesReachedThroughTheGotInSectionsWithAGpValue) {
  // lw a, got(gp); addu b, a, index; lw c, lo(b); addu d, c, gp; jr d. The GOT word
  // holds the table's offset from the section; the entries are gp-relative.
  const uint32_t gp_value = kBase + 0x40, got_slot = 8;  // the GOT entry at section offset 0x48
  const uint32_t table_offset = 0x24, lo = 4;            // the table at section offset 0x28
  const std::vector<uint32_t> code = {lw(t1, static_cast<int32_t>(got_slot), gp),
                                      addu(t2, t1, a0),
                                      lw(t3, static_cast<int32_t>(lo), t2),
                                      addu(t4, t3, gp),
                                      jr(t4),
                                      kNop,
                                      jr(ra),
                                      kNop,
                                      kNop,
                                      kNop};
  // Section words from offset 0x28: the table (entries relative to gp), then the GOT.
  std::vector<uint32_t> data = {at(6) - gp_value, at(7) - gp_value, 0xFFFF0000, 0xFFFF0000,  0xFFFF0000,
                                0xFFFF0000,       0xFFFF0000,       0xFFFF0000, table_offset};
  const Scan s = scan(code, data, {}, gp_value);
  ASSERT_TRUE(s.ok) << s.out;
  ASSERT_EQ(s.tables.size(), 1u);
  EXPECT_EQ(s.tables[0].got_slot_offset, got_slot);
  EXPECT_EQ(s.tables[0].table_address, kBase + table_offset + lo);
  EXPECT_EQ(s.tables[0].targets, (std::vector<uint32_t>{at(6), at(7)}));
  // The same code in a section without a gp value has no table.
  EXPECT_TRUE(scan(code, data, {}).tables.empty());
}

}  // namespace
