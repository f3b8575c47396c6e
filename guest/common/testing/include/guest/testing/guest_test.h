#pragma once

// A test fixture for guest code: guest memory (reserved once per test process), the
// section table of every guest declaration linked into the test, with the resident
// main section loaded, and a guest context with a stack that is current for the whole
// test, so that typed guest functions can be called directly and registered entries
// through the lookup.

#include <gtest/gtest.h>

#include <memory>

#include "guest/function.h"
#include "guest/section_check.h"
#include "recomp/memory.h"

namespace guest::testing {

class GuestTest : public ::testing::Test {
 protected:
  static constexpr addr_t kStackTop = 0x80200000;

  static void SetUpTestSuite() {
    if (rdram == nullptr)
      rdram = recomp::reserve_guest_memory();
    if (table == nullptr)
      table = new SectionTable(assemble_section_table());
  }

  void SetUp() override {
    ASSERT_NE(rdram, nullptr);
    ASSERT_TRUE(table->errors.empty()) << table->errors.front();
    recomp::overlays::register_overlays(table->sections.data(), table->sections.size(), kSectionTotal, {});
    recomp::overlays::init_overlays();
    recomp::overlays::load_overlays(kMainSectionRom, static_cast<int32_t>(kMainSectionAddress), kMainSectionSize);
    recomp::reset_context(ctx);
    ctx.r29 = recomp::sign_extend32(kStackTop);
    scope = std::make_unique<ContextScope>(&ctx);
  }

  void TearDown() override { scope.reset(); }

  // Loads a game section by its row in the table, as a boot-time copy or an overlay
  // load would, so that its functions are reached through the lookup.
  void load_section(SectionNumber section) {
    for (const SectionRow& row : game_section_rows()) {
      if (row.number == section.value) {
        recomp::overlays::load_overlays(row.rom_address, static_cast<int32_t>(row.address), row.size);
        return;
      }
    }
    ADD_FAILURE() << "section " << section.value << " is not in the table";
  }

  // Calls the entry registered at `address` on the test's context; returns v0.
  uint64_t run(addr_t address) {
    get_function(static_cast<int32_t>(address))(rdram, &ctx);
    return ctx.r2;
  }

  static inline Rdram rdram = nullptr;
  static inline SectionTable* table = nullptr;
  recomp_context ctx{};
  std::unique_ptr<ContextScope> scope;
};

}  // namespace guest::testing
