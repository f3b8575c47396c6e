#include <gtest/gtest.h>

#include "OrvRecomp/context.h"

namespace {

using namespace OrvRecomp;

// Three sections: 0 and 1 movable (a mod's), 2 fixed.
RecompilerContext three_sections() {
  RecompilerContext context;
  for (uint32_t i = 0; i < 3; ++i) {
    ModSection section;
    section.link_address = 0x80100000u + 0x10000u * i;
    section.size = 0x1000;
    section.movable = i < 2;
    context.mod_sections.push_back(section);
  }
  return context;
}

void add_function(RecompilerContext& context, uint16_t section, uint32_t address, size_t words = 2) {
  ModFunction function;
  function.entry_address = address;
  function.section = section;
  function.code_words.assign(words, 0);
  context.functions_at_vram[address].push_back(context.mod_functions.size());
  context.mod_functions.push_back(function);
}

TEST(RecompilerContext, FindsCallTargetsBySectionAndAddress) {
  RecompilerContext context = three_sections();
  add_function(context, 0, 0x80100100);     // 0
  add_function(context, 2, 0x80100100);     // 1: a fixed section's function at the same address
  add_function(context, 2, 0x80500000);     // 2
  add_function(context, 2, 0x80600000);     // 3
  add_function(context, 2, 0x80600000);     // 4: two fixed functions at one address
  add_function(context, 1, 0x80700000);     // 5: movable, outside its own section's range
  add_function(context, 2, 0x8F000010, 0);  // 6: no words, in the extra-symbol range
  add_function(context, 2, 0x80800000, 0);  // 7: no words elsewhere
  add_function(context, 0, 0x80100200);     // 8
  add_function(context, 2, 0x80100200);     // 9
  add_function(context, 2, 0x80100300);     // 10: only a fixed section's function inside section 0

  struct Case {
    uint16_t expected_section;
    uint32_t target;
    FunctionLookupResult result;
    size_t function;
  };
  const Case cases[] = {
      {0, 0x80100100, FunctionLookupResult::found, 0},              // same section wins
      {0, 0x80100104, FunctionLookupResult::static_in_section, 0},  // inside, no function starts there
      {1, 0x80100100, FunctionLookupResult::found, 1},              // outside section 1: the one fixed candidate
      {1, 0x80500000, FunctionLookupResult::found, 2},
      {1, 0x80600000, FunctionLookupResult::ambiguous, 0},
      {0, 0x80700000, FunctionLookupResult::not_found, 0},  // a movable section's function is no candidate
      {0, 0x8F000010, FunctionLookupResult::found, 6},
      {0, 0x80800000, FunctionLookupResult::not_found, 0},
      {1, 0x80900000, FunctionLookupResult::not_found, 0},
      {0, 0x80100200, FunctionLookupResult::found, 8},
      {1, 0x80110008, FunctionLookupResult::static_in_section, 0},
  };
  for (const Case& c : cases) {
    size_t function = 999;
    EXPECT_EQ(context.find_function_by_vram(c.expected_section, c.target, function), c.result)
        << std::hex << c.target << " in " << c.expected_section;
    if (c.result == FunctionLookupResult::found)
      EXPECT_EQ(function, c.function) << std::hex << c.target;
    else
      EXPECT_EQ(function, 999u);
  }
  // A target inside the expected section where only another section's fixed function
  // starts is still a static function of the expected section.
  size_t function = 0;
  EXPECT_EQ(context.find_function_by_vram(0, 0x80100300, function), FunctionLookupResult::static_in_section);

  context.lookup_all_calls = true;
  EXPECT_EQ(context.find_function_by_vram(1, 0x80500000, function), FunctionLookupResult::ambiguous);
}

TEST(RecompilerContext, BaseSectionsAreMovableByTheirFlagTheSwitchOrTheirKind) {
  RecompilerContext context;
  context.base_sections = {{0x1000, false}, {0x2000, true}};
  EXPECT_FALSE(context.base_section_movable(0));
  EXPECT_TRUE(context.base_section_movable(1));
  EXPECT_FALSE(context.base_section_movable(2));  // no such section
  EXPECT_FALSE(context.base_section_movable(ABSOLUTE_SECTION));
  EXPECT_TRUE(context.base_section_movable(IMPORT_SECTION));
  EXPECT_TRUE(context.base_section_movable(EVENT_SECTION));
  context.treat_base_sections_movable = true;
  for (uint16_t section : {uint16_t{0}, uint16_t{2}, ABSOLUTE_SECTION})
    EXPECT_TRUE(context.base_section_movable(section));
}

TEST(RecompilerContext, SymbolRecordsComeFromTheListTheSectionNames) {
  RecompilerContext context;
  context.base_symbols.push_back({"base_function", 3, 0x40, true});
  ImportedSymbol import;
  import.name = "imported";
  import.section = IMPORT_SECTION;
  context.imported_symbols.push_back(import);
  context.mod_events.push_back({"on_frame", EVENT_SECTION, 0, true});
  EXPECT_EQ(context.symbol_record(IMPORT_SECTION, 0).name, "imported");
  EXPECT_EQ(context.symbol_record(EVENT_SECTION, 0).name, "on_frame");
  EXPECT_EQ(context.symbol_record(3, 0).name, "base_function");
  EXPECT_EQ(context.symbol_record(3, 0).offset, 0x40u);
  // A symbol that does not exist reads as an empty record.
  EXPECT_EQ(context.symbol_record(IMPORT_SECTION, 5).name, "");
  EXPECT_EQ(context.symbol_record(7, 1).name, "");
}

TEST(RecompilerContext, DefaultsAreThoseOfAFreshContext) {
  const RecompilerContext context;
  EXPECT_TRUE(context.skip_reference_addend_check);
  EXPECT_FALSE(context.treat_base_sections_movable);
  EXPECT_FALSE(context.lookup_all_calls);
  EXPECT_FALSE(context.trace_entries);
  EXPECT_TRUE(context.mod_functions.empty() && context.code_image.empty());
}

}  // namespace
