#pragma once

// The rooms' tests: a room's section brought in at the rooms' load address, a script
// record whose argument words the test writes, natives called through the lookup and
// the frame's display list read back. Three set-ups lay out the room's world:
// - bring_in: the resident code the rooms call, the room's flags and variables in the
//   test's memory, the trigonometry tables and game status, and NPCs the two NPC
//   lookups find by id;
// - bring_in_field_room: the script interpreter's resolvers, the field's own room
//   variables, the display list's pool, and a scripted random number stand-in that
//   records what it was asked;
// - enter_room: the script variables the functions resolve and store kept by word in a
//   map (stand-ins for the interpreter's resolve and store).

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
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

using guest::addr_t;

// Memory the tests lay out for themselves, past every section's image.
// Where every room is loaded.
inline constexpr addr_t kRoomAddress = 0x80240000;
inline constexpr addr_t kTestScript = 0x80320000, kTestArgs = 0x80320200, kTestList = 0x80321000,
                        kTestPool = 0x80340000, kTestHeap = 0x80380000;
inline constexpr addr_t kTestNpcs = 0x80330000;  // one NpcRecord a slot
// The room's flags and variables (room flag k, room variable k).
inline constexpr addr_t kTestContextFlags = 0x80328000, kTestContextWords = 0x80328100;

inline constexpr int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }
inline constexpr int32_t room_var(int32_t k) { return ScriptArgWord::variable(VarSpace::ContextWords, k).word; }
inline constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
inline constexpr int32_t save_byte(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveBytes, n).word; }

// The NPCs by id that the stand-ins of the two NPC lookups find (0 for an absent one).
inline std::map<int32_t, addr_t> room_test_npcs;
inline NpcRecord room_test_find_npc(guest::Rdram rdram, int32_t id) {
  const auto it = room_test_npcs.find(id);
  return NpcRecord(rdram, it == room_test_npcs.end() ? 0 : it->second);
}

struct RandomScript {
  std::deque<int32_t> answers;  // handed out in order; past them, n itself
  std::vector<int32_t> asked;
};
inline RandomScript randoms;
inline int32_t scripted_random(guest::Rdram, int32_t n) {
  randoms.asked.push_back(n);
  if (randoms.answers.empty())
    return n;
  const int32_t v = randoms.answers.front();
  randoms.answers.pop_front();
  return v;
}

// The script variables by argument word, and the script each store named.
struct ScriptWords {
  std::map<int32_t, int32_t> values;
  std::vector<std::pair<int32_t, int32_t>> stores;  // word, value, in order
  std::vector<addr_t> store_scripts;
};
inline ScriptWords script_words;

inline int32_t resolve_word(guest::Rdram, ScriptInstance, int32_t word) {
  const auto found = script_words.values.find(word);
  if (found != script_words.values.end())
    return found->second;
  const ScriptArgWord w{word};
  return w.is_variable() ? 0 : word;
}
inline int32_t store_word(guest::Rdram, ScriptInstance script, int32_t word, int32_t value) {
  script_words.values[word] = value;
  script_words.stores.emplace_back(word, value);
  script_words.store_scripts.push_back(script.address());
  return value;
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
  // Brings the room in (bound to a cartridge range of the test's own where the table
  // gives none) and clears the test's own memory.
  void bring_in_field_room(size_t section) {
    load_section(guest::kSection3);  // the script interpreter's resolvers
    load_section(guest::kSection2);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section)) << "section " << section;
    clear_script(0x400);
    script.argPointer() = kTestArgs;
    script.ownerActorId() = -1;
    script.ownerNpcId() = -1;
    data::display_list_head(rdram) = kTestList;
    data::display_list_pool(rdram) = kTestPool;
    data::matrix_slot_count(rdram) = 0;
    data::contextWordsPointer(rdram) = data::kFieldContextWords;  // the field's room variables
    data::contextFlagsPointer(rdram) = data::kFieldContextFlags;
    randoms = RandomScript{};
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&scripted_random>);
  }
  void enter_room(size_t section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section));
    clear_script(ScriptInstance::kSize);
    script.argPointer() = kTestArgs;
    data::display_list_head(rdram) = kTestList;
    script_words = ScriptWords{};
    recomp::overlays::replace_function(call::evt_resolve_int.address, &guest::entry<&resolve_word>);
    recomp::overlays::replace_function(call::evt_store_int.address, &guest::entry<&store_word>);
  }

  NpcRecord add_npc(int32_t id) {
    const addr_t at = kTestNpcs + NpcRecord::kSize * static_cast<uint32_t>(room_test_npcs.size());
    room_test_npcs[id] = at;
    return NpcRecord(rdram, at);
  }
  // The script's argument words: integers as literals, floats in the fixed-point form.
  void args(std::initializer_list<int32_t> values) {
    uint32_t i = 0;
    for (const int32_t v : values)
      guest::store<int32_t>(rdram, kTestArgs + 4 * i++, v);
  }
  // The command's argument words, written as they stand, and their count.
  void words(std::initializer_list<int32_t> values) {
    args(values);
    script.argCount() = static_cast<uint8_t>(values.size());
  }
  static int32_t fixed(float v) { return ScriptArgWord::encode(v); }
  int32_t run_native(addr_t native, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  void call_draw(addr_t function) { guest::call_pointer<void()>(rdram, function); }
  int32_t resolve(int32_t word) { return call::evt_resolve_int(rdram, script, word); }
  float resolve_float(int32_t word) { return call::evt_resolve_float(rdram, script, word); }
  void set_var(int32_t word, int32_t value) { call::evt_store_int(rdram, script, word, value); }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (addr_t a = kTestList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  addr_t matrix_slot(uint32_t k) const { return kTestPool + kPoolMatrixSlots + 64 * k; }

  const ScriptInstance script{rdram, kTestScript};

 private:
  void clear_script(uint32_t size) {
    for (addr_t a = kTestScript; a < kTestScript + size; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
  }
};

}  // namespace game::testing
