/*
 * Tests how section rows and function rows become one table, and how the game's own rows are
 * checked and counted. A small made-up table goes through assemble_section_table and shows sizes
 * worked out from neighbouring addresses, along with the errors for rows that do not fit. The
 * game's rows then go through check_code_section_rows, are compared with stated effect addresses,
 * and are assembled without functions for check_section_table to report on. Problems come back as
 * a list of strings, so the tests match pieces of their text and, in places, their position.
 */
#include "guest/section_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace section_test {
namespace {

// Empty bodies are enough: the assembly test stores these pointers in rows and does not call them.
void f(uint8_t*, recomp_context*) {}
void g(uint8_t*, recomp_context*) {}

TEST(SectionAssembly, SizesComeFromTheLayoutAndDuplicatesAreRejected) {
  // Section 3 appears twice to provoke the duplicate error, and section 4 has no size so that its
  // last function has no known end.
  const std::vector<guest::SectionRow> sections = {
      {0, 0x1000, 0x80025C00, 0x749B0, 0},
      {3, kNoRomAddress, 0x80240000, 0x100, kNoSectionIndex},
      {3, 0x5000, 0x80240000, 0x100, kNoSectionIndex},
      {4, 0x6000, 0x80240000, guest::kUnknown, kNoSectionIndex},
  };
  // The rows are deliberately out of address order: "second" comes before "first", and
  // "sized_later" before "first_of_four". A size can be taken from the next address only once a
  // section's functions are sorted.
  const std::vector<guest::FunctionRow> functions = {
      {0, 0x80025C40, "second", f, guest::kSizeFromLayout},
      {0, 0x80025C00, "first", g, guest::kSizeFromLayout},
      {0, 0x80025C80, "native", f, 0},
      {3, 0x80240010, "room_a", f, guest::kSizeFromLayout},
      {3, 0x80240010, "room_b", g, guest::kSizeFromLayout},
      {3, 0x80240200, "outside", g, guest::kSizeFromLayout},
      {9, 0x80240000, "orphan", g, guest::kSizeFromLayout},
      {4, 0x80240100, "sized_later", f, guest::kSizeFromLayout},
      {4, 0x80240000, "first_of_four", f, guest::kSizeFromLayout},
      {4, 0x8023FFFC, "below_four", f, guest::kSizeFromLayout},
  };
  const guest::SectionTable table = guest::assemble_section_table(sections, functions);
  ASSERT_EQ(table.sections.size(), 3u);
  EXPECT_EQ(table.numbers, (std::vector<size_t>{0, 3, 4}));
  const SectionTableEntry& main = table.sections[0];
  ASSERT_EQ(main.function_count, 3u);
  EXPECT_EQ(main.functions[0].offset, 0u);
  // The next function starts at 0x80025C40, so this one gets 0x80025C40 - 0x80025C00 = 0x40 bytes.
  // The explicit 0 of "native" is kept, not replaced by a size from the layout.
  EXPECT_EQ(main.functions[0].size, 0x40u);
  EXPECT_EQ(main.functions[1].size, 0x40u);
  EXPECT_EQ(main.functions[2].size, 0u);
  EXPECT_EQ(table.sections[1].function_count, 1u);
  // The last function of a sized section runs to its end: it starts at offset 0x10 of 0x100 bytes,
  // which leaves 0xF0.
  EXPECT_EQ(table.sections[1].functions[0].size, 0xF0u);
  // A row whose size is bound at start-up: no size yet, its last function runs to the
  // section's end once the size is known.
  const SectionTableEntry& unsized = table.sections[2];
  EXPECT_EQ(unsized.size, 0u);
  ASSERT_EQ(unsized.function_count, 2u);
  // A following function is enough to give a size even when the section has none: 0x80240100 -
  // 0x80240000 = 0x100.
  EXPECT_EQ(unsized.functions[0].size, 0x100u);
  EXPECT_EQ(unsized.functions[1].size, kSizeToSectionEnd);
  // The five are the second row of section 3, "orphan" in undeclared section 9, the address shared
  // by "room_a" and "room_b", "outside" at offset 0x200 of a 0x100-byte section, and "below_four",
  // four bytes before its section starts.
  ASSERT_EQ(table.errors.size(), 5u);
  EXPECT_NE(table.errors[0].find("declared twice"), std::string::npos);
  EXPECT_NE(table.errors[1].find("orphan"), std::string::npos);
  EXPECT_NE(table.errors[4].find("below_four"), std::string::npos);
}

}  // namespace
}  // namespace section_test

namespace section_test {
namespace {

using namespace guest;
using enum SectionFamily;
using enum SectionCatalogue;

TEST(GameSectionTable, RowsRiseWithoutOverlapAndFollowTheirFamilies) {
  const std::vector<std::string> errors = check_code_section_rows(code_section_rows());
  // GoogleTest evaluates the streamed message only when the assertion fails, so front() is not
  // reached on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const std::span<const CodeSectionRow> rows = code_section_rows();
  // An ASSERT, because the lines below index the rows and must not run on a table of the wrong
  // length.
  ASSERT_EQ(rows.size(), 732u);
  EXPECT_EQ(rows[0].rom, kMainSectionRom);
  EXPECT_EQ(rows[0].size, kMainSectionSize);
  EXPECT_EQ(rows[0].address, kMainSectionAddress);
  // Every row has a load address but the ones nothing places and the effects whose
  // address only the effect catalogue gives.
  for (const CodeSectionRow& row : rows) {
    if (row.address == kUnknown && row.family != kUnassigned) {
      EXPECT_EQ(row.family, kEffect) << row.number;
      EXPECT_EQ(row.catalogue, kEffectCatalogue) << row.number;
    }
  }
}

// The effect overlays whose load address the game's effect records give: the
// table holds each one, and the catalogue binds only the cartridge range of these rows.
TEST(GameSectionTable, TheEffectOverlaysLoadWhereTheGamesEffectRecordsPlaceThem) {
  const struct {
    size_t section;
    uint32_t address;
  } stated[] = {
      {27, 0xE0002000},  {28, 0xE000C000},  {29, 0xE000E000},  {30, 0xE0010000},  {31, 0xE0012000},  {32, 0xE0014000},
      {33, 0xE0016000},  {34, 0xE0018000},  {35, 0xE001A000},  {36, 0xE001C000},  {37, 0xE001E000},  {38, 0xE0020000},
      {39, 0xE0022000},  {40, 0xE0024000},  {41, 0xE0026000},  {42, 0xE0028000},  {43, 0xE002A000},  {44, 0xE002C000},
      {45, 0xE002E000},  {46, 0xE0030000},  {47, 0xE0032000},  {48, 0xE0034000},  {49, 0xE0036000},  {50, 0xE0038000},
      {51, 0xE003A000},  {52, 0xE003C000},  {53, 0xE003E000},  {54, 0xE0040000},  {55, 0xE0042000},  {56, 0xE0044000},
      {57, 0xE0046000},  {58, 0xE0048000},  {59, 0xE004A000},  {101, 0xE00A0000}, {121, 0xE00C8000}, {122, 0xE00CA000},
      {123, 0xE00CC000}, {124, 0xE00CE000}, {125, 0xE00D0000}, {126, 0xE00D2000}, {127, 0xE00D6000}, {128, 0xE00D8000},
      {129, 0xE00DA000}, {130, 0xE00DC000}, {131, 0xE00DE000}, {132, 0xE00E0000}, {133, 0xE00E2000}, {134, 0xE00E4000},
      {135, 0xE00E6000}, {136, 0xE00E8000}, {137, 0xE00EA000}, {138, 0xE010A000}, {139, 0xE010C000}, {140, 0xE010E000},
      {141, 0xE0110000}, {142, 0xE0112000}, {143, 0xE0114000}, {144, 0xE0116000}, {145, 0xE0118000}, {146, 0xE011A000},
      {147, 0xE011C000}, {148, 0xE011E000}, {149, 0xE0120000}, {150, 0xE0122000}, {151, 0xE0124000}, {152, 0xE0126000},
      {153, 0xE0128000},
  };
  const std::span<const CodeSectionRow> rows = code_section_rows();
  for (const auto& [section, address] : stated) {
    // Indexing by section number works because a row's number equals its position, which the row
    // check enforces.
    const CodeSectionRow& row = rows[section];
    EXPECT_EQ(row.address, address) << "section " << section;
    EXPECT_EQ(row.family, kEffect) << section;
    EXPECT_EQ(row.catalogue, kEffectCatalogue) << section;
  }
}

// Each fault of the rows, alone in a small table.
TEST(GameSectionTable, TheRowCheckFindsEachFault) {
  // Besides complete rows, the valid table holds one with neither start nor size, one with a start
  // but no size, and some without an index, so the check has to accept these gaps.
  const std::vector<CodeSectionRow> good = {
      {0, kMain, 0x1000, 0x749B0, 0x80025C00, 0, kNone, ""},
      {1, kRoom, 0x80000, 0x100, 0x80240000, 5, kRoomTable, ""},
      {2, kRoom, kUnknown, kUnknown, 0x80240000, kNoIndex, kRoomTable, ""},
      {3, kRoom, 0x80200, kUnknown, 0x80240000, 9, kRoomTable, ""},
      {4, kEffect, 0x90000, 0x100, 0xE0004000, kNoIndex, kEffectCatalogue, ""},
  };
  EXPECT_TRUE(check_code_section_rows(good).empty());
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so each converts to this plain function pointer, which
    // also fixes the type of their auto parameter.
    void (*change)(std::vector<CodeSectionRow>&);
    const char* error;
  };
  // Each change must cause exactly one error. Row 2 has no start or index, so row 3 is compared
  // with row 1 across it. The moved start 0x7F000 still lies past the main section's end at
  // 0x759B0, which avoids a second error. Size 0x201 takes section 1 to 0x80201, one byte over
  // section 3's start at 0x80200. In the last case 0x90000 + 0xFFFFFFF0 no longer fits in 32 bits.
  const Case cases[] = {
      {"start before the previous one", [](auto& rows) { rows[3].rom = 0x7F000; }, "lies before section 1's"},
      {"start used twice", [](auto& rows) { rows[3].rom = 0x80000; }, "is also section 1's"},
      {"overlap", [](auto& rows) { rows[1].size = 0x201; }, "lies inside section 1"},
      {"room off its address", [](auto& rows) { rows[2].address = 0x80241000; }, "is not that of its family"},
      {"effect off the effect grid", [](auto& rows) { rows[4].address = 0xE0005000; }, "is not that of its family"},
      {"index not rising", [](auto& rows) { rows[3].index = 5; }, "does not rise"},
      {"index past the image", [](auto& rows) { rows[3].index = 2050; }, "is not below 2050"},
      {"numbered out of order", [](auto& rows) { rows[2].number = 7; }, "row 2 is numbered 7"},
      {"range past the address space", [](auto& rows) { rows[4].size = 0xFFFFFFF0; }, "end of the address space"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh copy for each case keeps one fault from carrying over into the next.
    std::vector<CodeSectionRow> rows = good;
    test.change(rows);
    const std::vector<std::string> errors = check_code_section_rows(rows);
    ASSERT_EQ(errors.size(), 1u) << errors.front();
    EXPECT_NE(errors[0].find(test.error), std::string::npos) << errors[0];
  }
}

// The build-time report of the game's table: every row accounted for by family.
TEST(GameSectionTable, TheReportCountsRowsByFamily) {
  const SectionTable table = assemble_section_table(game_section_rows(), {});
  const SectionCheck check = check_section_table(table);
  EXPECT_TRUE(check.errors.empty()) << check.errors.front();
  size_t rows = 0;
  for (const FamilyReport& family : check.families) {
    // The four states must split a family's rows without gap or double count, so a row that fell
    // into none or two of them would break the sum.
    EXPECT_EQ(family.bound + family.catalogued + family.unknown + family.unsized, family.rows);
    rows += family.rows;
  }
  EXPECT_EQ(rows, 732u);
  const FamilyReport& unassigned = check.families[static_cast<size_t>(kUnassigned)];
  EXPECT_EQ(unassigned.unknown_rows,
            (std::vector<size_t>{9,   10,  11,  12,  13,  712, 713, 714, 715, 716, 717, 718, 719,
                                 720, 721, 722, 723, 724, 725, 726, 727, 728, 729, 730, 731}));
  // Being incomplete is not an error: the error list is empty although rows are still unknown.
  EXPECT_FALSE(check.complete);
  // std::find compares whole lines, so the wording must match exactly. Consecutive numbers are
  // folded into ranges: 9-13 gives 5 rows and 712-731 gives 20, together 25.
  EXPECT_NE(std::find(check.report.begin(), check.report.end(), "unknown: 25 (9-13, 712-731)"), check.report.end());
  // The count is 0 because the table was assembled with an empty function list.
  EXPECT_NE(std::find(check.report.begin(), check.report.end(), "main section functions: 0 of 1199"),
            check.report.end());
}

}  // namespace
}  // namespace section_test
