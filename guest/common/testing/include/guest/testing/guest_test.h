#pragma once

// A test fixture for guest code: guest memory (reserved once per test process) holding
// the game's read-only values (read_only_values.h), the section table of every guest
// declaration linked into the test, with the resident sections loaded (the main section
// and the boot's copies), and a guest context with a stack that is current for the whole
// test, so that typed guest functions can be called directly and registered entries
// through the lookup.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "guest/testing/guest_session.h"
#include "guest/testing/read_only_values.h"
#include "recomp/overlays.h"
#include "recomp/rdram.h"

namespace guest::testing {

class GuestTest : public ::testing::Test {
 protected:
  static constexpr addr_t kStackTop = kGuestStackTop;

  static void SetUpTestSuite() {
    if (rdram == nullptr)
      rdram = recomp::reserve_guest_memory();
    if (table == nullptr) {
      table = new SectionTable(assemble_section_table());
      sections_by_number = new std::vector<SectionTableEntry>(table->sections);
    }
  }

  void SetUp() override {
    ASSERT_NE(rdram, nullptr);
    ASSERT_TRUE(table->errors.empty()) << table->errors.front();
    // Every test starts as a program of its own would: on the console's memory cleared
    // but for the read-only values the game's image brings, and with what an earlier test
    // put in front of the guest code gone.
    std::memset(rdram, 0, recomp::kRamSize);
    put_read_only_values(rdram);
    recomp::overlays::restore_section_functions();
    recomp::overlays::restore_replaced_functions();
    // The runtime sorts the registered rows by cartridge start in place: every test
    // registers them afresh in number order, so that a section's number stays its
    // registration number.
    table->sections = *sections_by_number;
    register_sections(*table);
    reset_with_stack(ctx);
    scope = std::make_unique<ContextScope>(&ctx);
  }

  void TearDown() override { scope.reset(); }

  // Loads a game section by its row in the table (load_game_section).
  void load_section(SectionNumber section) {
    if (!load_game_section(section))
      ADD_FAILURE() << "section " << section.value << " is not in the table";
  }

  // Calls the entry registered at `address` on the test's context; returns v0.
  uint64_t run(addr_t address) {
    get_function(static_cast<int32_t>(address))(rdram, &ctx);
    return ctx.r2;
  }

  static inline Rdram rdram = nullptr;
  static inline SectionTable* table = nullptr;
  static inline std::vector<SectionTableEntry>* sections_by_number = nullptr;
  recomp_context ctx{};
  std::unique_ptr<ContextScope> scope;
};

}  // namespace guest::testing
