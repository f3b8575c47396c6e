#include "battle_script_api/battle_record_functions.h"

#include "calls/boot_core.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"

namespace game {

int32_t FetchBattleSituation(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(battle_record(rdram).situation());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269E28, FetchBattleSituation)

int32_t FetchCurrentAttackFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(battle_record(rdram).attack_flags());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269E54, FetchCurrentAttackFlags)

int32_t FetchBattleScriptByte(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(battle_record(rdram).script_byte());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269E80, FetchBattleScriptByte)

// The byte is the word as written (a literal).
int32_t PutBattleScriptByte(guest::Rdram rdram, ScriptInstance script, bool) {
  battle_record(rdram).script_byte() = static_cast<uint8_t>(ScriptArgs(script).next_raw());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269EAC, PutBattleScriptByte)

// Each raise adds a hold (wrapping at 256), each lowering removes one down to none.
int32_t HoldBattleFlow(guest::Rdram rdram, ScriptInstance script, bool) {
  const guest::Field<uint8_t> holds = battle_record(rdram).hold_counter();
  if (ScriptArgs(script).next_int() != 0)
    holds = static_cast<uint8_t>(holds + 1);
  else if (static_cast<int8_t>(holds.get()) > 0)
    holds = static_cast<uint8_t>(holds - 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BF48, HoldBattleFlow)

// The step ends here, so that the next command, which may call into the new overlay, runs
// at the script's next step.
int32_t load_battle_area_by_arg(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t n = ScriptArgs(script).next_int();
  const BattleAreaEntry area = BattleAreaEntry(rdram, data::kBattleAreaTable).at(n);
  call::load_rom_range(rdram, area.rom_start(), area.rom_end(), area.load_address().get());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269DE4, load_battle_area_by_arg)

}  // namespace game
