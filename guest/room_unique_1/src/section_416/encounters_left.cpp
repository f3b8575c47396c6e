// The isk room of section 416: whether exactly one encounter still has an enemy.

#include "game_data/encounter_records.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"

namespace game {

// Sets the script's local word 1 to 1 when exactly one encounter has an enemy left, and to 0 for
// none or several. Empty encounter slots are skipped, and the first enemy found settles an
// encounter, so it counts once however many remain.
int32_t isk_s416_IsOneEncounterLeft(guest::Rdram rdram, ScriptInstance script, bool) {
  const EncounterStatusRecord status = encounter_status(rdram);
  script.localWords(1) = 0;
  int32_t left = 0;
  for (int32_t i = 0; i < status.encounter_count(); ++i) {
    if (status.encounter(i) == 0)
      continue;
    const EncounterRecord encounter(rdram, status.encounter(i));
    for (int32_t k = 0; k < encounter.count(); ++k) {
      if (encounter.enemy(k) != 0) {
        left += 1;
        break;
      }
    }
  }
  if (left == 1)
    script.localWords(1) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIskS416Section, 0x80240014, isk_s416_IsOneEncounterLeft)

}  // namespace game
