#pragma once

// A room's functions in a test: the room's section brought in at its load address, a
// script record with its argument words, the script variables the functions resolve and
// store kept by word in a map (stand-ins for the interpreter's resolve and store), and
// the display list the drawing functions append to, read back as commands.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/script_instance.h"
#include "gbi/commands.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

inline constexpr guest::addr_t kTestScript = 0x80320000, kTestArgs = 0x80320200, kTestList = 0x80321000;

// The script variables by argument word, and the script each store named.
struct ScriptWords {
  std::map<int32_t, int32_t> values;
  std::vector<std::pair<int32_t, int32_t>> stores;  // word, value, in order
  std::vector<guest::addr_t> store_scripts;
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

inline constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
inline constexpr int32_t save_byte(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveBytes, n).word; }
inline constexpr int32_t room_word(int32_t n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }

class ScriptRoomTest : public guest::testing::GuestTest {
 protected:
  void enter_room(size_t section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section));
    for (guest::addr_t a = kTestScript; a < kTestScript + ScriptInstance::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.argPointer() = kTestArgs;
    data::display_list_head(rdram) = kTestList;
    script_words = ScriptWords{};
    recomp::overlays::replace_function(call::evt_resolve_int.address, &guest::entry<&resolve_word>);
    recomp::overlays::replace_function(call::evt_store_int.address, &guest::entry<&store_word>);
  }
  void args(std::initializer_list<int32_t> words) {
    uint32_t i = 0;
    for (const int32_t w : words)
      guest::store<int32_t>(rdram, kTestArgs + 4 * i++, w);
  }
  int32_t call_native(guest::addr_t native, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  void call_draw(guest::addr_t function) { guest::call_pointer<void()>(rdram, function); }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kTestList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  const ScriptInstance script{rdram, kTestScript};
};

}  // namespace game::testing
