// Battle area s186's sway, battle-record byte clearing and fade-flag holders.

#include "battle_unique/s186_area.h"

#include "../own_actor_sway.h"
#include "game_data/battle_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace s186_area {

// Lets scripts sway the calling actor, zero two battle-record bytes and keep a flag bit cleared
// for a few calls. The sway reports blocked on every call, so it never finishes by itself. The two
// flag holders differ only in the bit they pass to one body, which counts down in the script's
// scratch word 0 before letting the script go on.
constexpr int32_t kSwayStep = 15;
constexpr uint32_t kHoldFrames = 10;  // calls after the first that still report waiting

// The bit is cleared on each call, the last included, so a set from elsewhere between calls is
// undone. The first call loads 10 and leaves 9; the tenth leaves 0 and still blocks; the eleventh
// finds 0 and finishes.
int32_t hold_flag2_clear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, uint32_t bit) {
  if (isInitialCall)
    script.scratch(0) = kHoldFrames;
  battle_record(rdram).flags2() &= ~bit;
  if (script.scratch(0) != 0) {
    script.scratch(0) = script.scratch(0) - 1;
    return kScriptBlocked;
  }
  return kScriptDoneGoOn;
}

}  // namespace s186_area

int32_t b_area_s186_SwayOwnActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The phase lives in area data, not in the script's scratch, so a new start has to rewind it.
  if (isInitialCall)
    data::b_area_s186_sway_phase(rdram) = 0;
  own_actor_sway::step(rdram, script, data::b_area_s186_sway_phase, s186_area::kSwayStep);
  return kScriptBlocked;
}
// The section is needed beside the address: area omo3 also has a function at 0x80218000.
GUEST_FUNCTION(kS186AreaSection, 0x80218000, b_area_s186_SwayOwnActor)

int32_t b_area_s186_ClearBattleBytes(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.slot_bytes_a(0) = 0;
  battle.slot_bytes_b(0) = 0;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS186AreaSection, 0x80218158, b_area_s186_ClearBattleBytes)

int32_t b_area_s186_HoldFlag2Clear_02(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s186_area::hold_flag2_clear(rdram, script, isInitialCall, BattleRecord::kPlayerFaded);
}
GUEST_FUNCTION(kS186AreaSection, 0x80218170, b_area_s186_HoldFlag2Clear_02)

int32_t b_area_s186_HoldFlag2Clear_04(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s186_area::hold_flag2_clear(rdram, script, isInitialCall, BattleRecord::kPartnerFaded);
}
GUEST_FUNCTION(kS186AreaSection, 0x802181B4, b_area_s186_HoldFlag2Clear_04)

}  // namespace game
