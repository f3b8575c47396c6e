// Section 303's power: a count kept in a record that its script holds.

#include "battle_unique/star_powers.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr guest::addr_t kCountedWord = 4;

}  // namespace

int32_t battle_move_s303_IncrementCounter(guest::Rdram rdram, ScriptInstance script, bool) {
  const guest::Field<int32_t> count(rdram, static_cast<guest::addr_t>(script.localWords(0)) + kCountedWord);
  count += 1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay303, 0x802A1518, battle_move_s303_IncrementCounter)

}  // namespace game
