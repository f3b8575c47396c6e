#include "recomp/overlays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/testing/child_process.h"
#include "recomp/cached_lookup.h"

namespace {

namespace ov = recomp::overlays;

template <int N>
void fn(uint8_t*, recomp_context* ctx) {
  ctx->r2 = N;
}

FuncEntry main_functions[] = {{fn<1>, 0x0, 0x100}, {fn<2>, 0x100, 0x80}, {fn<3>, 0x1000, 0x40}};
FuncEntry a_functions[] = {{fn<10>, 0x0, 0x40}, {fn<11>, 0x40, 0x40}};
FuncEntry b_functions[] = {{fn<20>, 0x0, 0x40}, {fn<21>, 0x80, 0x40}};
FuncEntry c_functions[] = {{fn<30>, 0x0, 0x40}};

// Declared out of ROM order on purpose: the table is sorted at boot.
SectionTableEntry make_sections[] = {
    {0x10800, 0x80200000, 0x400, b_functions, 2, nullptr, 0, 7},
    {kNoRomAddress, 0x80300000, 0x100, c_functions, 1, nullptr, 0, 9},
    {0x1000, 0x80025C00, 0x3000, main_functions, 3, nullptr, 0, 2},
    {0x10000, 0x80200000, 0x800, a_functions, 2, nullptr, 0, 5},
};

void boot() {
  static SectionTableEntry sections[4];
  std::copy(std::begin(make_sections), std::end(make_sections), sections);
  ov::register_overlays(sections, 4, 12, {});
  ov::init_overlays();
}

uint64_t call(uint32_t address) {
  recomp_context ctx{};
  get_function(static_cast<int32_t>(address))(nullptr, &ctx);
  return ctx.r2;
}

TEST(Overlays, DmaInsideMainSectionLoadsAllOfIt) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x2000, static_cast<int32_t>(0x80026C00), 0x1000);
    EXPECT_EQ(call(0x80025C00), 1u);
    EXPECT_EQ(call(0x80025D00), 2u);
    EXPECT_EQ(call(0x80026C00), 3u);
    EXPECT_EQ(ov::section_addresses()[2], 0x80025C00u);
  });
}

TEST(Overlays, DmaAcrossTwoOverlaysLoadsBothRelativeToTheTransfer) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x107F0, static_cast<int32_t>(0x80400000), 0x20);
    EXPECT_EQ(call(0x80400000 - 0x7F0), 10u);
    EXPECT_EQ(call(0x80400010), 20u);
    EXPECT_EQ(call(0x80400090), 21u);
    EXPECT_EQ(ov::section_addresses()[5], 0x80400000u - 0x7F0);
    EXPECT_EQ(ov::section_addresses()[7], 0x80400010u);
    ASSERT_EQ(ov::loaded_sections().size(), 2u);
  });
}

TEST(Overlays, DataPastCodeAndTransfersStartingAtAnEndLoadNothing) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x4000, static_cast<int32_t>(0x80100000), 0x100);    // exactly at the main section's end
    ov::load_overlays(0x100000, static_cast<int32_t>(0x80100000), 0x100);  // past every section
    EXPECT_TRUE(ov::loaded_sections().empty());
  });
}

TEST(Overlays, LaterOverlayOverwritesOnlyWhatItDefines) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400);
    EXPECT_EQ(call(0x80200000), 20u);
    EXPECT_EQ(call(0x80200040), 11u);
    EXPECT_EQ(call(0x80200080), 21u);
  });
}

// A range replaced whole: every section touching it goes, the longer one too, and what
// lies outside it stays.
TEST(Overlays, UnloadingAnOverlappedRangeRemovesEverySectionTouchingIt) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80400000), 0x400);
    ov::unload_overlays_overlapping(static_cast<int32_t>(0x80200040), 0x10);  // inside the first only
    EXPECT_EQ(ov::find_function(0x80200000), nullptr);
    EXPECT_EQ(ov::find_function(0x80200040), nullptr);
    EXPECT_EQ(call(0x80400080), 21u);
    ov::unload_overlays_overlapping(static_cast<int32_t>(0x80400400), 0x100);  // starts at its end
    EXPECT_EQ(call(0x80400000), 20u);
    ov::unload_overlays_overlapping(static_cast<int32_t>(0x803FFFF0), 0x20);
    EXPECT_EQ(ov::find_function(0x80400080), nullptr);
    EXPECT_TRUE(ov::loaded_sections().empty());
  });
}

TEST(Overlays, ReplaceFunctionMakesAnUnloadedAddressResolvable) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::replace_function(0x80026740, fn<99>);
    EXPECT_EQ(call(0x80026740), 99u);
  });
}

// A replacement made before its overlay arrives holds at the first load, over a load
// of another overlay at the same address, and after an unload and a reload; the
// functions around it stay the overlay's.
TEST(Overlays, ReplacementsHoldAcrossOverlayLoadsAndUnloads) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::replace_function(0x80200040, fn<98>);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(call(0x80200000), 10u);
    EXPECT_EQ(call(0x80200040), 98u);
    ov::replace_function(0x80200000, fn<97>);  // one made while the overlay is loaded
    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x800);
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400);  // another overlay there
    EXPECT_EQ(call(0x80200000), 97u);
    EXPECT_EQ(call(0x80200080), 21u);
    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x400);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(call(0x80200000), 97u);
    EXPECT_EQ(call(0x80200040), 98u);
    ov::replace_function(0x80200040, fn<96>);  // the latest replacement holds
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(call(0x80200040), 96u);
  });
}

// A function added to a section is reached wherever the section lies, only while it is
// loaded: another overlay loaded in its place after an unload does not reach it, and a
// save state's restore brings it back with its section.
TEST(Overlays, AddedFunctionsLiveAndDieWithTheirSection) {
  EXPECT_CHILD_OK([] {
    boot();
    const size_t a = ov::sections_by_rom().at(0x10000);
    EXPECT_FALSE(ov::add_section_function(a, 0x40, fn<90>));   // an entry starts there
    EXPECT_FALSE(ov::add_section_function(a, 0x800, fn<90>));  // past the section's end
    EXPECT_FALSE(ov::add_section_function(ov::section_count(), 0x10, fn<90>));
    ASSERT_TRUE(ov::add_section_function(a, 0x300, fn<91>));  // before the section is loaded
    EXPECT_EQ(ov::find_function(0x80200300), nullptr);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(call(0x80200300), 91u);
    EXPECT_EQ(call(0x80200040), 11u);
    ASSERT_TRUE(ov::add_section_function(a, 0x7FC, fn<92>));  // while it is loaded
    EXPECT_EQ(call(0x802007FC), 92u);
    ASSERT_TRUE(ov::add_section_function(a, 0x300, fn<93>));  // the latest one holds
    EXPECT_EQ(call(0x80200300), 93u);
    const auto saved = ov::loaded_sections();

    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x800);
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400);
    EXPECT_EQ(ov::find_function(0x80200300), nullptr);
    EXPECT_EQ(ov::find_function(0x802007FC), nullptr);
    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x400);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80300000), 0x800);  // elsewhere
    EXPECT_EQ(call(0x80300300), 93u);
    EXPECT_EQ(ov::find_function(0x80200300), nullptr);

    ov::restore_loaded_sections(saved);
    EXPECT_EQ(call(0x80200300), 93u);
    EXPECT_EQ(ov::find_function(0x80300300), nullptr);
    ov::restore_section_functions();
    EXPECT_EQ(ov::find_function(0x80200300), nullptr);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(ov::find_function(0x80200300), nullptr);
    EXPECT_EQ(call(0x80200000), 10u);
  });
}

// A miss ends the process alike through get_function and through a cached lookup, which
// misses too once the function it found is gone.
TEST(Overlays, LookupMissEndsTheProcess) {
  const std::pair<const char*, std::function<void()>> misses[] = {
      {"get_function", [] { call(0x80123450); }},
      {"a cached lookup",
       [] {
         ov::CachedLookup cached{0x80123450};
         cached.get();
       }},
      {"a cached lookup after its function is gone",
       [] {
         ov::replace_function(0x80123450, fn<5>);
         ov::CachedLookup cached{0x80123450};
         if (cached.get() != fn<5>)
           std::_Exit(2);
         ov::restore_replaced_functions();
         cached.get();
       }},
  };
  for (const auto& [way, miss] : misses) {
    SCOPED_TRACE(way);
    const auto result = platform::testing::run_in_child([&] {
      boot();
      miss();
    });
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "Failed to find function at 0x80123450\n");
  }
}

// A cached lookup gives what get_function gives after each change of the lookup, and the
// lookup's count moves with every change and with nothing else.
TEST(Overlays, ACachedLookupFollowsEveryChangeOfTheLookup) {
  EXPECT_CHILD_OK([] {
    boot();
    const size_t b = ov::sections_by_rom().at(0x10800);
    std::vector<ov::LoadedSection> saved;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an overlay loaded", [] { ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800); }},
        {"another loaded over it", [] { ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400); }},
        {"a replacement", [] { ov::replace_function(0x80200000, fn<97>); }},
        {"the replacements dropped", [] { ov::restore_replaced_functions(); }},
        {"the section's entry replaced", [&] { ASSERT_TRUE(ov::replace_section_function(b, 0x0, fn<96>)); }},
        {"the section's entries put back", [] { ov::restore_section_functions(); }},
        {"a set-up and a load of the first again",
         [&] {
           saved = ov::loaded_sections();
           ov::init_overlays();
           ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
         }},
        {"a save state's restore", [&] { ov::restore_loaded_sections(saved); }},
        {"an unload and a replacement",
         [] {
           ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x800);
           ov::replace_function(0x80200000, fn<95>);
         }},
    };
    ov::CachedLookup cached{0x80200000};
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(what);
      const uint64_t before = ov::lookup_generation();
      change();
      EXPECT_GT(ov::lookup_generation(), before);
      for (int twice = 0; twice < 2; ++twice) {
        recomp_context ctx{};
        cached.get()(nullptr, &ctx);
        EXPECT_EQ(ctx.r2, call(0x80200000));
      }
    }
    const uint64_t settled = ov::lookup_generation();
    call(0x80200000);
    cached.get();
    ov::find_function(0x80200000);
    EXPECT_EQ(ov::lookup_generation(), settled);
  });
}

TEST(Overlays, UnboundSectionIsReportedUntilItsRomRangeIsBound) {
  const auto result = platform::testing::run_in_child([] {
    boot();
    ov::load_overlays(0x30000, static_cast<int32_t>(0x80300000), 0x100);
    EXPECT_TRUE(ov::loaded_sections().empty());
    EXPECT_TRUE(ov::bind_section_rom(1, 0x30000, 0x100));  // registered second
    EXPECT_TRUE(ov::bind_section_rom(1, 0x30000, 0x100));
    EXPECT_FALSE(ov::bind_section_rom(1, 0x40000, 0x100));  // already bound elsewhere
    EXPECT_FALSE(ov::bind_section_rom(77, 0x40000, 0x100));
    ov::load_overlays(0x30000, static_cast<int32_t>(0x80300000), 0x100);
    EXPECT_EQ(call(0x80300000), 30u);
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(
      result.err.find("[WARN] Cartridge DMA of 0x00030000-0x00030100 to 0x80300000 matches no bound code section"),
      std::string::npos)
      << result.err;
}

// A section no transfer copies in is resident at its link address once asked, without a
// cartridge range; a number the table lacks loads nothing.
TEST(Overlays, ResidentSectionWithoutACartridgeRangeLoadsAtItsLinkAddress) {
  EXPECT_CHILD_OK([] {
    boot();
    EXPECT_EQ(ov::find_function(0x80300000), nullptr);
    EXPECT_FALSE(ov::load_resident_section(77));
    EXPECT_TRUE(ov::load_resident_section(1));  // registered second, without a cartridge range
    EXPECT_EQ(call(0x80300000), 30u);
    ASSERT_EQ(ov::loaded_sections().size(), 1u);
    EXPECT_EQ(ov::loaded_sections()[0].load_address, 0x80300000u);
  });
}

// bind_section_rom by registration number: what it refuses changes nothing.
TEST(Overlays, BindingARangeIsCheckedAgainstTheTable) {
  EXPECT_CHILD_OK([] {
    static FuncEntry d_functions[] = {{fn<40>, 0x0, 0x40}, {fn<41>, 0x80, kSizeToSectionEnd}};
    static SectionTableEntry sections[] = {
        {0x1000, 0x80025C00, 0x3000, main_functions, 3, nullptr, 0, 2},
        {kNoRomAddress, 0x80300000, 0, d_functions, 2, nullptr, 0, kNoSectionIndex},  // bound at start-up
        {0x20000, 0x80300000, 0, c_functions, 1, nullptr, 0, kNoSectionIndex},        // its start only
    };
    static SectionTableEntry unplaced[] = {
        {0x1000, 0x80025C00, 0x3000, main_functions, 3, nullptr, 0, 2},
        {kNoRomAddress, 0, 0, nullptr, 0, nullptr, 0, 7},  // no load address either
    };
    ov::register_overlays(unplaced, 2, 12, {});
    EXPECT_TRUE(ov::bind_section_rom(1, 0x30000, 0x100, 0xE010A000));
    EXPECT_EQ(unplaced[1].guest_address, 0xE010A000u);
    EXPECT_FALSE(ov::bind_section_rom(1, 0x30000, 0x100, 0xE00EE000));  // not another address after that
    ov::init_overlays();
    EXPECT_EQ(ov::section_addresses()[7], 0xE010A000u);

    ov::register_overlays(sections, 3, 12, {});
    EXPECT_FALSE(ov::bind_section_rom(1, 0x30000, 0x100, 0x80400000));  // another address than its own
    EXPECT_FALSE(ov::bind_section_rom(1, 0x30000, 0x80));               // a function lies past that size
    EXPECT_FALSE(ov::bind_section_rom(1, 0x3F00, 0x200));               // overlaps the main section
    EXPECT_FALSE(ov::bind_section_rom(1, 0x30000, 0));                  // no size
    EXPECT_FALSE(ov::bind_section_rom(2, 0x21000, 0x100));              // another start than its own
    EXPECT_FALSE(ov::bind_section_rom(3, 0x40000, 0x100));              // no such number
    EXPECT_EQ(sections[1].rom_address, kNoRomAddress);
    EXPECT_TRUE(ov::bind_section_rom(1, 0x30000, 0x100, 0x80300000));  // its own address may be named
    EXPECT_EQ(d_functions[1].size, 0x80u);                             // the last function runs to the bound end
    EXPECT_TRUE(ov::bind_section_rom(2, 0x20000, 0x400));              // the size with the start it has
    EXPECT_FALSE(ov::bind_section_rom(2, 0x20000, 0x800));             // and no other size after that
    EXPECT_FALSE(ov::bind_section_rom(1, 0x20100, 0x100));             // a second range
    // Sorted by cartridge start now: main, the row bound with its start, the new one.
    EXPECT_EQ(ov::section_position(1), 2u);
    EXPECT_EQ(ov::section_number(1), 2u);
    ov::init_overlays();
    ov::load_overlays(0x30080, static_cast<int32_t>(0x80300080), 0x10);
    EXPECT_EQ(call(0x80300080), 41u);
    ASSERT_EQ(ov::loaded_sections().size(), 1u);
    EXPECT_EQ(ov::section_number(ov::loaded_sections()[0].position), 1u);
  });
}

TEST(Overlays, LookupsForTheModManager) {
  EXPECT_CHILD_OK([] {
    boot();
    // Sorted by ROM: main, A, B, then the unbound section.
    EXPECT_EQ(ov::get_section_guest_address(0), 0x80025C00u);
    EXPECT_EQ(ov::get_function_by_section_offset(0, 0x100), &fn<2>);
    EXPECT_EQ(ov::get_function_by_section_offset(0, 0x104), nullptr);
    EXPECT_EQ(ov::get_function_by_section_offset(0, 0x3000), nullptr);  // not below the size
    EXPECT_EQ(ov::get_function_by_section_offset(4, 0), nullptr);
    EXPECT_EQ(ov::get_function_by_rom(0x10000, 0x80200040), &fn<11>);
    EXPECT_EQ(ov::get_function_by_rom(0x12345, 0x80200040), nullptr);
    FuncEntry entry{};
    EXPECT_TRUE(ov::find_function_entry(2, 0x80, entry));
    EXPECT_EQ(entry.function, &fn<21>);
    EXPECT_EQ(entry.size, 0x40u);
    EXPECT_FALSE(ov::find_patch_function_entry(0, 0, entry));
    EXPECT_EQ(ov::get_patch_section_rom(0), -1);
    EXPECT_TRUE(ov::get_section_relocations(9).empty());
    EXPECT_EQ(ov::sections_by_rom().at(0x10800), 2u);
    EXPECT_EQ(ov::patch_blob().size(), 0u);
    EXPECT_EQ(ov::get_function_by_section_offset(ov::kManualPatchPosition, 0x8F000000), nullptr);

    ov::register_base_export("first", fn<1>);
    ov::register_base_export("first", fn<2>);
    EXPECT_EQ(ov::get_base_export("first"), &fn<1>);
    EXPECT_EQ(ov::get_base_export("missing"), nullptr);
    const ov::FunctionExportByAddress by_address[] = {{"main_third", 0x80026C00}};
    ov::register_base_exports_by_address(by_address);
    EXPECT_EQ(ov::get_base_export("main_third"), &fn<3>);
    const char* const events[] = {"on_init", "on_frame"};
    ov::register_base_events(events);
    EXPECT_EQ(ov::get_base_event_index("on_frame"), 1);
    EXPECT_EQ(ov::get_base_event_index("other"), -1);
    EXPECT_TRUE(ov::get_patched_base_functions().empty());
  });
}

TEST(Overlays, UnloadRemovesWholeSectionsAndRefusesPartialOnes) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    ov::unload_overlays(static_cast<int32_t>(0x80200800), 0x100);  // touches nothing
    ASSERT_EQ(ov::loaded_sections().size(), 1u);
    ov::unload_overlays(static_cast<int32_t>(0x801FF800), 0x800);  // ends where the section starts
    ASSERT_EQ(ov::loaded_sections().size(), 1u);
    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_TRUE(ov::loaded_sections().empty());
    EXPECT_EQ(ov::section_addresses()[5], 0x80200000u);
  });
  const auto partial = platform::testing::run_in_child([] {
    boot();
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    ov::unload_overlays(static_cast<int32_t>(0x80200400), 0x800);
  });
  EXPECT_EQ(partial.exit_code, 1);
  EXPECT_NE(partial.err.find("Cannot partially unload section\n  rom: 0x00010000 size: 0x00000800"), std::string::npos);
}

TEST(Overlays, RestoringLoadedSectionsRebuildsTheMap) {
  EXPECT_CHILD_OK([] {
    boot();
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400);
    const auto saved = ov::loaded_sections();
    ov::init_overlays();
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    ov::restore_loaded_sections(saved);
    EXPECT_EQ(call(0x80200000), 20u);
    EXPECT_EQ(ov::loaded_sections().size(), 1u);
  });
}

// Numbers 0 (b) and 3 (a) in registration order: every load of a section, by a transfer,
// by number or by a restore, takes a number no earlier load had; an unload keeps it, a
// set-up of the overlays forgets it.
TEST(Overlays, EveryLoadOfASectionTakesANewNumber) {
  EXPECT_CHILD_OK([] {
    boot();
    constexpr size_t kA = 3, kB = 0;
    EXPECT_EQ(ov::section_load_serial(kA), 0u);
    EXPECT_EQ(ov::section_load_serial(99), 0u);
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x800);
    const uint64_t first = ov::section_load_serial(kA);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(ov::section_load_serial(kB), 0u) << "only the section loaded";
    ov::load_overlays(0x10000, static_cast<int32_t>(0x80200000), 0x100);  // a second transfer of it
    const uint64_t second = ov::section_load_serial(kA);
    EXPECT_GT(second, first);
    ov::unload_overlays(static_cast<int32_t>(0x80200000), 0x800);
    EXPECT_EQ(ov::section_load_serial(kA), second);
    ov::load_overlays(0x10800, static_cast<int32_t>(0x80200000), 0x400);
    EXPECT_GT(ov::section_load_serial(kB), second);
    const auto saved = ov::loaded_sections();
    const uint64_t before_restore = ov::section_load_serial(kB);
    ov::restore_loaded_sections(saved);
    EXPECT_GT(ov::section_load_serial(kB), before_restore) << "a save state's restore loads it again";
    EXPECT_EQ(ov::section_load_serial(kA), 0u) << "a restore sets the overlays up first";
    ov::init_overlays();
    EXPECT_EQ(ov::section_load_serial(kB), 0u);
  });
}

TEST(Overlays, DuplicateManualPatchSymbolIsFatal) {
  const auto result = platform::testing::run_in_child([] {
    const ov::ManualPatchSymbol symbols[] = {{0x8F000010, fn<1>}, {0x8F000010, fn<2>}};
    ov::register_manual_patch_symbols(symbols);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Duplicate manual patch symbol address: 8F000010\n"
                            "Duplicate manual patch symbol address (syms.ld)!\n"
                            "Exiting with exit status '1'. Function recomp::overlays::register_manual_patch_symbols"),
            std::string::npos)
      << result.err;
}

}  // namespace

namespace copies {

// One body for every copy: it answers with the word its lookup handed it.
void shared_body(uint8_t*, recomp_context* ctx) { ctx->r2 = ov::take_lookup_data(); }

struct CopyValues {
  uint32_t id;
};
const CopyValues kFirst{0x111}, kSecond{0x222}, kThird{0x333};
uintptr_t word(const CopyValues& values) { return reinterpret_cast<uintptr_t>(&values); }

// Two overlays at one load address, each with copies of the shared body; the first
// holds two.
FuncEntry first_functions[] = {{shared_body, 0x0, 0x40, word(kFirst)}, {shared_body, 0x40, 0x40, word(kThird)}};
FuncEntry second_functions[] = {{shared_body, 0x0, 0x40, word(kSecond)}, {fn<50>, 0x40, 0x40}};
SectionTableEntry copy_sections[] = {
    {0x20000, 0x80240000, 0x400, first_functions, 2, nullptr, 0, kNoSectionIndex},
    {0x20400, 0x80240000, 0x400, second_functions, 2, nullptr, 0, kNoSectionIndex},
};

void boot_copies() {
  ov::register_overlays(copy_sections, 2, 2, {});
  ov::init_overlays();
}

void replaced(uint8_t*, recomp_context* ctx) { ctx->r2 = 0x999 + ov::take_lookup_data(); }

}  // namespace copies

TEST(Overlays, EachCopyReachesTheSharedBodyWithItsOwnWord) {
  using namespace copies;
  EXPECT_CHILD_OK([] {
    boot_copies();
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), word(kFirst));
    EXPECT_EQ(call(0x80240040), word(kThird));
    ov::load_overlays(0x20400, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), word(kSecond));
    EXPECT_EQ(call(0x80240040), 50u);
    // The word is handed over once: a body called without a lookup of its own finds 0,
    // and a lookup of a function that is no copy leaves 0 too.
    recomp_context ctx{};
    get_function(static_cast<int32_t>(0x80240000));
    shared_body(nullptr, &ctx);
    EXPECT_EQ(ctx.r2, word(kSecond));
    shared_body(nullptr, &ctx);
    EXPECT_EQ(ctx.r2, 0u);
    get_function(static_cast<int32_t>(0x80240040));
    shared_body(nullptr, &ctx);
    EXPECT_EQ(ctx.r2, 0u);
  });
}

// Dropping the replacements gives each address what its latest load gave it, with its
// copy's word; an address no section holds has nothing again, and later loads of the
// replaced code register their own functions.
// A cached lookup hands each call the copy's word as get_function does, on every call,
// and a cached lookup of a function that is no copy leaves 0.
TEST(Overlays, ACachedLookupHandsOverTheCopysWord) {
  using namespace copies;
  EXPECT_CHILD_OK([] {
    boot_copies();
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    ov::CachedLookup copy{0x80240000};
    ov::CachedLookup other{0x80240040};
    recomp_context ctx{};
    for (int twice = 0; twice < 2; ++twice) {
      copy.get()(nullptr, &ctx);
      EXPECT_EQ(ctx.r2, word(kFirst));
    }
    ov::load_overlays(0x20400, static_cast<int32_t>(0x80240000), 0x400);
    copy.get()(nullptr, &ctx);
    EXPECT_EQ(ctx.r2, word(kSecond));
    copy.get();
    other.get();
    shared_body(nullptr, &ctx);
    EXPECT_EQ(ctx.r2, 0u);
  });
}

TEST(Overlays, RestoringReplacedFunctionsGivesBackWhatTheLatestLoadsGave) {
  using namespace copies;
  EXPECT_CHILD_OK([] {
    boot_copies();
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    ov::replace_function(0x80240000, replaced);
    ov::replace_function(0x80300000, fn<99>);
    ov::load_overlays(0x20400, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), 0x999u);
    ov::restore_replaced_functions();
    EXPECT_EQ(call(0x80240000), word(kSecond));
    EXPECT_EQ(call(0x80240040), 50u);
    EXPECT_EQ(ov::find_function(0x80300000), nullptr);
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), word(kFirst));
  });
}

TEST(Overlays, ReplacingOneCopyLeavesTheOtherCopiesOfItsBody) {
  using namespace copies;
  EXPECT_CHILD_OK([] {
    boot_copies();
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    const size_t first = ov::sections_by_rom().at(0x20000);
    EXPECT_FALSE(ov::replace_section_function(first, 0x20, replaced));
    ASSERT_TRUE(ov::replace_section_function(first, 0x0, replaced));
    EXPECT_EQ(call(0x80240000), 0x999u);  // loaded: in force at once, with no copy word
    EXPECT_EQ(call(0x80240040), word(kThird));
    ov::load_overlays(0x20400, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), word(kSecond));
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), 0x999u);  // and on every later load of its section
    ov::restore_section_functions();
    EXPECT_EQ(call(0x80240000), word(kFirst));
    ov::load_overlays(0x20400, static_cast<int32_t>(0x80240000), 0x400);
    ov::load_overlays(0x20000, static_cast<int32_t>(0x80240000), 0x400);
    EXPECT_EQ(call(0x80240000), word(kFirst));
  });
}
