#pragma once

// The rooms' tests: a room's section brought in at the rooms' address as a room load
// does, a script record whose argument words the test writes, natives called through
// the lookup, NPCs the lookups find by id, and the display list read back.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/display_list.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

inline constexpr guest::addr_t kTestScript = 0x80320000, kTestArgs = 0x80320200, kTestList = 0x80321000;
inline constexpr guest::addr_t kTestNpcs = 0x80330000;  // one NpcRecord a slot
// The room's flags and variables (room flag k, room variable k).
inline constexpr guest::addr_t kTestContextFlags = 0x80328000, kTestContextWords = 0x80328100;

// The NPCs by id that the stand-ins of the two NPC lookups find (0 for an absent one).
inline std::map<int32_t, guest::addr_t> room_test_npcs;
inline NpcRecord room_test_find_npc(guest::Rdram rdram, int32_t id) {
  const auto it = room_test_npcs.find(id);
  return NpcRecord(rdram, it == room_test_npcs.end() ? 0 : it->second);
}

class RoomTest : public guest::testing::GuestTest {
 protected:
  // `bound_size`, where given, is the size a room whose row has its cartridge start is
  // bound to (as the room's other tests in the process bind it), else the least that
  // holds its functions.
  void bring_in(size_t section, uint32_t bound_size = 0) {
    // The resident code the rooms call: the player and partner code, the models and
    // effects, the script interpreter and the sprites.
    for (const auto resident : {guest::kSection1, guest::kSection2, guest::kSection3, guest::kSection4})
      load_section(resident);
    if (bound_size != 0) {
      const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
      ASSERT_TRUE(recomp::overlays::bind_section_rom(section, range.rom_address, bound_size));
      recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(range.guest_address), bound_size);
      recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(range.guest_address), bound_size);
    } else {
      ASSERT_TRUE(guest::testing::make_bound_section_resident(section));
    }
    script.argPointer() = kTestArgs;
    data::display_list_head(rdram) = kTestList;
    test_data::install_trigonometry_tables(rdram);
    test_data::install_game_status(rdram);
    data::contextFlagsPointer(rdram) = kTestContextFlags;
    data::contextWordsPointer(rdram) = kTestContextWords;
    room_test_npcs.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&room_test_find_npc>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&room_test_find_npc>);
  }
  NpcRecord add_npc(int32_t id) {
    const guest::addr_t at = kTestNpcs + NpcRecord::kSize * static_cast<uint32_t>(room_test_npcs.size());
    room_test_npcs[id] = at;
    return NpcRecord(rdram, at);
  }
  // The script's argument words: integers as literals, floats in the fixed-point form.
  void args(std::initializer_list<int32_t> words) {
    uint32_t i = 0;
    for (const int32_t w : words)
      guest::store<int32_t>(rdram, kTestArgs + 4 * i++, w);
  }
  static int32_t fixed(float v) { return ScriptArgWord::encode(v); }
  static constexpr int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }
  static constexpr int32_t room_variable(int32_t k) { return ScriptArgWord::variable(VarSpace::ContextWords, k).word; }
  int32_t run_native(guest::addr_t native, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kTestList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  const ScriptInstance script{rdram, kTestScript};
};

}  // namespace game::testing
