/*
 * Gives battle scripts control over the scene around the actors: copying area data from ROM,
 * drawing flags, darkness, the back overlay, stage models, rumble and the end of the battle. The
 * functions hold no state of their own; they write the battle record and game globals or pass the
 * request on to the battle core. The one pair that depends on order is the area copy, where the
 * destination set by one function is used by later calls of the other. Each function finishes in a
 * single step.
 */
#include "battle_script_api/battle_scene.h"

#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "guest/frame.h"

namespace game {

namespace battle_scene {

constexpr int32_t kBackOverlay = 1;
// An overlay amount of exactly 128 already counts as dark.
constexpr float kDarkAmount = 128.0f;
// Darkness modes and the control values they leave for the battle update.
constexpr int8_t kDarknessControl[] = {-1, 1, -2, 1};

}  // namespace battle_scene

int32_t SetAreaCopyDestination(guest::Rdram rdram, ScriptInstance script, bool) {
  // A value of 0 makes CopyAreaData use the load address given in the entry.
  data::btl_area_copy_destination(rdram) = static_cast<uint32_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802535F8, SetAreaCopyDestination)

// An area without a list copies nothing, whatever the entry.
int32_t CopyAreaData(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t n = ScriptArgs(script).next_int();
  // The list of copies comes from the area the battle is in now, so the same entry number can mean
  // different data in another area.
  const BattleAreaEntry area = BattleAreaEntry(rdram, data::kBattleAreaTable).at(battle_record(rdram).area());
  if (area.data_copies() == 0)
    return kScriptDoneGoOn;
  const AreaDataCopy entry = AreaDataCopy(rdram, area.data_copies()).at(n);
  // The destination is not reset after the copy, so it also applies to later copies until a script
  // changes it.
  const uint32_t destination = data::btl_area_copy_destination(rdram);
  call::load_rom_range(rdram, entry.rom_start(), entry.rom_end(),
                       destination != 0 ? destination : entry.load_address().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253624, CopyAreaData)

int32_t SetActorsSecondPass(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (ScriptArgs(script).next_int() == 0) {
    // The same setting is kept in the battle record and in the global game flags; both branches
    // change the two together so that they agree. The cast brings the inverted mask back to the
    // width of the byte.
    battle.mirror_flags() = battle.mirror_flags() & static_cast<uint8_t>(~kActorsSecondPass);
    data::game_flags(rdram) = data::game_flags(rdram) & ~kActorsSecondPassGameFlag;
  } else {
    battle.mirror_flags() = battle.mirror_flags() | kActorsSecondPass;
    data::game_flags(rdram) = data::game_flags(rdram) | kActorsSecondPassGameFlag;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802536A8, SetActorsSecondPass)

int32_t SetBattleDarkness(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t mode = ScriptArgs(script).next_int();
  // A mode indexes the table directly, so 0 to 3 give -1, 1, -2 and 1, and other modes leave the
  // darkness alone.
  if (mode >= 0 && mode < static_cast<int32_t>(std::size(battle_scene::kDarknessControl)))
    battle_record(rdram).darkness() = battle_scene::kDarknessControl[mode];
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253734, SetBattleDarkness)

int32_t GetBackOverlayDark(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar known = args.next_var(), dark = args.next_var();
  guest::Frame frame(rdram);
  // The query writes its results through guest addresses, so they need room in guest memory rather
  // than in host variables. The type is received but not used.
  const guest::addr_t type = frame.bytes(4), amount = frame.bytes(4);
  call::screen_overlay_query(rdram, battle_scene::kBackOverlay, type, amount);
  known.set_int(1);
  dark.set_int(guest::load<float>(rdram, amount) < battle_scene::kDarkAmount ? 0 : 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802537C0, GetBackOverlayDark)

int32_t SetStageModelsShown(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_int() == 0)
    call::btl_stage_hide_listed_models(rdram);
  else
    call::btl_stage_show_listed_models(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253AA8, SetStageModelsShown)

int32_t SetStageModelsShownToEnd(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_int() == 0)
    call::btl_stage_hide_listed_models_to_end(rdram);
  else
    call::btl_stage_show_listed_models_to_end(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253AEC, SetStageModelsShownToEnd)

int32_t EndBattleNow(guest::Rdram rdram, ScriptInstance, bool) {
  // The outcome is recorded before the state change, so it is in place when the end state is
  // entered.
  encounter_status(rdram).battle_outcome() = kOutcomeEndedByScript;
  call::btl_enter_state(rdram, kBattleStateEndBattle);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253FB0, EndBattleNow)

int32_t RumbleOfType(guest::Rdram rdram, ScriptInstance script, bool) {
  call::start_rumble_type(rdram, static_cast<uint32_t>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80254218, RumbleOfType)

}  // namespace game
