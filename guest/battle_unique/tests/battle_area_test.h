#pragma once

// The battle areas' tests: a script whose argument words a test writes, called through
// the lookup with the area's section brought in, with the battle code's actor lookups
// resident and actors placed in the battle record's slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/script_instance.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

class BattleAreaTest : public guest::testing::GuestTest {
 protected:
  static constexpr guest::addr_t kScript = 0x80380000, kArgs = 0x80380400;
  static constexpr guest::addr_t kActors = 0x80384000;  // 0x500 bytes each
  static constexpr int32_t kUntouched = 0x5A5A5A5A;

  // Brings in the area, the variable store and the battle code's lookups.
  void bring_in(size_t area) {
    load_section(guest::kSection3);
    load_section(kBattleSection);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(area));
  }
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }
  static int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

  // Enemy actor `slot` (id 0x200 + slot), at its own place.
  BattleActor place_enemy(int32_t slot) {
    const BattleActor actor(rdram, kActors + 0x500 * static_cast<guest::addr_t>(slot));
    battle_record(rdram).enemy_actors(slot) = actor.address();
    return actor;
  }

  // Calls the script function at `address` with these argument words, the script's local
  // words set to kUntouched first.
  int32_t call_script(guest::addr_t address, const std::vector<int32_t>& args, bool initial = true,
                      bool fresh_locals = true) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<guest::addr_t>(i), args[i]);
    if (fresh_locals)
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        script().localWords(i) = kUntouched;
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

}  // namespace game::testing
