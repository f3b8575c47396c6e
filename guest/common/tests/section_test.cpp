#include "guest/section_check.h"

#include <gtest/gtest.h>

namespace {

void f(uint8_t*, recomp_context*) {}
void g(uint8_t*, recomp_context*) {}

TEST(SectionAssembly, SizesComeFromTheLayoutAndDuplicatesAreRejected) {
  const std::vector<guest::SectionRow> sections = {
      {0, 0x1000, 0x80025C00, 0x749B0}, {3, kNoRomAddress, 0x80240000, 0x100}, {3, 0x5000, 0x80240000, 0x100}};
  const std::vector<guest::FunctionRow> functions = {
      {0, 0x80025C40, "second", f, guest::kSizeFromLayout},
      {0, 0x80025C00, "first", g, guest::kSizeFromLayout},
      {0, 0x80025C80, "native", f, 0},
      {3, 0x80240010, "room_a", f, guest::kSizeFromLayout},
      {3, 0x80240010, "room_b", g, guest::kSizeFromLayout},
      {3, 0x80240200, "outside", g, guest::kSizeFromLayout},
      {9, 0x80240000, "orphan", g, guest::kSizeFromLayout},
  };
  const guest::SectionTable table = guest::assemble_section_table(sections, functions);
  ASSERT_EQ(table.sections.size(), 2u);
  const SectionTableEntry& main = table.sections[0];
  ASSERT_EQ(main.function_count, 3u);
  EXPECT_EQ(main.functions[0].offset, 0u);
  EXPECT_EQ(main.functions[0].size, 0x40u);
  EXPECT_EQ(main.functions[1].size, 0x40u);
  EXPECT_EQ(main.functions[2].size, 0u);
  EXPECT_EQ(table.sections[1].function_count, 1u);
  EXPECT_EQ(table.sections[1].functions[0].size, 0xF0u);
  ASSERT_EQ(table.errors.size(), 4u);
  EXPECT_NE(table.errors[0].find("declared twice"), std::string::npos);
  EXPECT_NE(table.errors[1].find("orphan"), std::string::npos);

  const guest::SectionCheck check = guest::check_section_table(table);
  EXPECT_FALSE(check.complete);
  EXPECT_EQ(check.report[0], "code sections declared: 2 of 732");
  EXPECT_EQ(check.report[3], "sections still without a cartridge range: 1 of 2");
  EXPECT_EQ(check.report[4], "main section functions: 3 of 1199");
}

}  // namespace
