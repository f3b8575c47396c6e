#include "guest/section_check.h"

#include <gtest/gtest.h>

namespace {

void f(uint8_t*, recomp_context*) {}
void g(uint8_t*, recomp_context*) {}

TEST(SectionAssembly, SizesComeFromTheLayoutAndDuplicatesAreRejected) {
  const std::vector<guest::SectionRow> sections = {
      {0, 0x1000, 0x80025C00, 0x749B0, 0},
      {3, kNoRomAddress, 0x80240000, 0x100, kNoSectionIndex},
      {3, 0x5000, 0x80240000, 0x100, kNoSectionIndex},
      {4, 0x6000, 0x80240000, guest::kUnknown, kNoSectionIndex},
  };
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
  EXPECT_EQ(main.functions[0].size, 0x40u);
  EXPECT_EQ(main.functions[1].size, 0x40u);
  EXPECT_EQ(main.functions[2].size, 0u);
  EXPECT_EQ(table.sections[1].function_count, 1u);
  EXPECT_EQ(table.sections[1].functions[0].size, 0xF0u);
  // A row whose size is bound at start-up: no size yet, its last function runs to the
  // section's end once the size is known.
  const SectionTableEntry& unsized = table.sections[2];
  EXPECT_EQ(unsized.size, 0u);
  ASSERT_EQ(unsized.function_count, 2u);
  EXPECT_EQ(unsized.functions[0].size, 0x100u);
  EXPECT_EQ(unsized.functions[1].size, kSizeToSectionEnd);
  ASSERT_EQ(table.errors.size(), 5u);
  EXPECT_NE(table.errors[0].find("declared twice"), std::string::npos);
  EXPECT_NE(table.errors[1].find("orphan"), std::string::npos);
  EXPECT_NE(table.errors[4].find("below_four"), std::string::npos);
}

}  // namespace
