// The overlays the road loads, as its cartridge holds them: once an overlay is loaded (and
// a menu has bound the functions only its records name), every function address the
// overlay's data names resolves through the lookup: the menus' page records and window
// descriptors, the battle state machine's entries into the battle menus, the jump
// command's entries, and the main function of each effect the road's battle spawns, as
// its catalogue entry names it. A binding or a registration taken out leaves its address
// unresolved here. (The battle area's overlay holds records and scripts only.)

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle_actors/action_command.h"
#include "calls/action_commands.h"
#include "calls/battle_menus.h"
#include "calls/effect_overlays.h"
#include "data/battle_actors.h"
#include "data/game_data.h"
#include "game_data/battle_section.h"
#include "game_data/effects.h"
#include "guest/section_binding.h"
#include "guest/section_table.h"
#include "guest/testing/guest_session.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_pause_menu.h"
#include "system_library/sdk.h"

namespace game {
namespace {

using guest::testing::Bytes;
using guest::testing::CodeSegment;
using NamedFunctions = std::vector<std::pair<std::string, guest::addr_t>>;

// An overlay the road loads: where it lies and loads, the binding its loader makes of the
// functions only its records name (none where its functions are all registered), and
// the functions its data names once it is loaded.
struct RoadOverlay {
  const char* name;
  // Where it lies and loads, read from the main section's data where the game reads it;
  // a loader that maps the load address first maps it here too.
  std::function<CodeSegment(guest::Rdram)> place;
  std::function<int32_t(guest::Rdram)> bind;
  std::function<NamedFunctions(guest::Rdram)> named;
  // The code sections besides the main one whose data its loader reads.
  std::vector<size_t> loader_sections = {};
};

// A code section's place on the cartridge and in memory, as the section table gives it.
CodeSegment section_segment(size_t number) {
  for (const guest::CodeSectionRow& row : guest::code_section_rows())
    if (row.number == number)
      return {row.rom, row.rom + row.size, row.address, 0, 0};
  ADD_FAILURE() << "no row for section " << number;
  return {};
}

// A segment at a place of its own.
std::function<CodeSegment(guest::Rdram)> placed(const CodeSegment& segment) {
  return [segment](guest::Rdram) { return segment; };
}

// In a child process of its own (the lookup is the process's): the road's cartridge's
// catalogues bound and its main section's data in, the overlay's bytes copied in and the overlay loaded, then the
// loader's binding; every named function must then resolve.
void expect_every_named_function_resolves(const RoadOverlay& overlay) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([&overlay] {
    guest::testing::GuestSession session;
    const Bytes image = guest::testing::road::cartridge();
    guest::bind_catalogued_sections(image);
    std::vector<size_t> resident = {guest::kMainSection.value};
    resident.insert(resident.end(), overlay.loader_sections.begin(), overlay.loader_sections.end());
    for (const size_t section : resident) {
      const CodeSegment data = section_segment(section);
      for (uint32_t i = 0; i < data.rom_end - data.rom_start; ++i)
        guest::store<uint8_t>(session.rdram, data.address + i, image[data.rom_start + i]);
    }
    const CodeSegment s = overlay.place(session.rdram);
    for (uint32_t i = 0; i < s.rom_end - s.rom_start; ++i)
      guest::store<uint8_t>(session.rdram, s.address + i, image[s.rom_start + i]);
    recomp::overlays::load_overlays(s.rom_start, static_cast<int32_t>(s.address), s.rom_end - s.rom_start);
    if (overlay.bind) {
      EXPECT_GT(overlay.bind(session.rdram), 0) << "the " << overlay.name << " bound nothing";
    }
    const NamedFunctions named = overlay.named(session.rdram);
    EXPECT_FALSE(named.empty());
    for (const auto& [what, address] : named)
      EXPECT_NE(recomp::overlays::find_function(address), nullptr)
          << "the " << overlay.name << "'s " << what << " names 0x" << std::hex << address
          << ", which nothing is registered or bound at";
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  EXPECT_EQ(child.exit_code, 0) << "stdout:\n" << child.out << "\nstderr:\n" << child.err;
  EXPECT_EQ(child.err.find("is not bound"), std::string::npos) << child.err;
}

TEST(RoadMenuOverlays, EveryFunctionThePauseMenusDataNamesResolves) {
  expect_every_named_function_resolves(
      {"pause menu", placed(guest::testing::road::segment(guest::testing::road::Segment::kPauseMenu)),
       pause_bind_page_functions, testing::pause_menu_named_functions});
}

TEST(RoadMenuOverlays, EveryFunctionTheFileMenusDataNamesResolves) {
  expect_every_named_function_resolves({"file menu",
                                        placed(guest::testing::road::segment(guest::testing::road::Segment::kFileMenu)),
                                        filemenu_bind_page_functions, testing::file_menu_named_functions});
}

// Functions by name, as the code that calls them names them.
template <const auto&... Functions>
NamedFunctions functions_named(const char* names) {
  NamedFunctions named;
  std::string rest = names;
  for (const guest::addr_t address : {Functions.address...}) {
    const size_t comma = rest.find(',');
    named.emplace_back(rest.substr(0, comma), address);
    rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
  }
  return named;
}

// The battle state machine's update and draw functions of the states that live in the
// battle menus' overlay, which the battle code loads once its battle starts.
TEST(RoadMenuOverlays, EveryFunctionTheBattleStatesNameInTheBattleMenusResolves) {
  expect_every_named_function_resolves(
      {"battle menu", placed(section_segment(kBattleMenuSection.value)), {}, [](guest::Rdram) {
         return functions_named<call::btl_state_update_player_menu, call::btl_state_draw_player_menu,
                                call::btl_state_update_partner_menu, call::btl_state_draw_partner_menu,
                                call::btl_state_update_quenby_menu, call::btl_state_draw_quenby_menu,
                                call::btl_state_update_sparkit_menu, call::btl_state_draw_sparkit_menu,
                                call::btl_state_update_select_target, call::btl_state_draw_select_target,
                                call::btl_state_update_nop, call::btl_state_draw_nop>(
             "player menu update, player menu draw, partner menu update, partner menu draw, "
             "special player menu update, special player menu draw, special partner menu update, "
             "special partner menu draw, target choice update, target choice draw, idle update, idle draw");
       }});
}

// The jump's action command: the entries the battle code calls once its overlay is in,
// loaded from the range the jump's row of the battle code's action-command overlay table
// on the road's cartridge gives.
TEST(RoadMenuOverlays, EveryEntryOfTheJumpCommandsOverlayResolves) {
  constexpr int32_t kJumpCommand = 1;
  expect_every_named_function_resolves(
      {"jump command",
       [](guest::Rdram rdram) {
         const ActionCommandOverlayEntry row =
             ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(kJumpCommand);
         return CodeSegment{row.rom_start(), row.rom_end(), row.load_address(), 0, 0};
       },
       {},
       [](guest::Rdram) {
         return functions_named<call::action_command_jump_update, call::action_command_jump_draw,
                                call::action_command_jump_free>("update, draw, free");
       },
       {kBattleSection.value}});
}

// The effects the road's battle spawns (the hit's stars with its damage, the hit's burst):
// each loaded from the cartridge range and to the address its catalogue entry on the
// road's cartridge gives, and the main function the entry names resolves.
TEST(RoadMenuOverlays, TheMainFunctionOfEachEffectTheBattleSpawnsResolves) {
  for (const int32_t id : {0x1E, 0x43}) {
    SCOPED_TRACE(::testing::Message() << "effect 0x" << std::hex << id);
    expect_every_named_function_resolves(
        {"effect",
         [id](guest::Rdram rdram) {
           const EffectCatalogEntry entry = effect_catalog(rdram, id);
           // The first code slot's page, mapped at the link address as the effect loader maps it.
           const auto page = static_cast<int32_t>(data::kEffectCodePages & 0xFFFFFFu);
           sdk::osMapRange_recomp(rdram, 0, 0, entry.code_address(), page, -1, -1);
           return CodeSegment{entry.code_rom_start(), entry.code_rom_end(), entry.code_address(), 0, 0};
         },
         {},
         [id](guest::Rdram rdram) {
           return NamedFunctions{{"main function", effect_catalog(rdram, id).entry()}};
         }});
  }
}

}  // namespace
}  // namespace game
