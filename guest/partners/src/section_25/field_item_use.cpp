// The field item overlay's script functions: effects at a point, HP and FP gains that
// never leave the player below 1, the time freeze around the item's use, the item's
// values and the removal of the used item. Each finishes in one call.

#include "data/game_data.h"
#include "partners/field_item_use.h"

#include "boot_core/time_freeze.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Gives the item-use script its native steps, each reading its arguments in order from the script
// and reporting itself done at once. Values pass between steps through the script's local words,
// which GetItemValues fills from the item table. Freezing and resuming time are a pair that share
// a game flag.
constexpr float kSparkleSize = 60.0f;
constexpr uint16_t kItemFlagLater = 0x100;  // the item's values take effect after the script
constexpr int kLocalHp = 11, kLocalFp = 12, kLocalLater = 13, kLocalLoses = 15;

// The point of an effect: three integer arguments.
struct Point {
  float x, y, z;
};
Point next_point(ScriptArgs& args) {
  // The declarators are evaluated left to right, so x, y and z take the script's arguments in the
  // order they were written.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Shared by the two effect functions, which differ only in kind. The count is the fourth argument,
// so it must be read after the point.
int32_t spawn_effect_40_at(guest::Rdram rdram, ScriptInstance script, int32_t kind) {
  ScriptArgs args(script);
  const Point p = next_point(args);
  const int32_t count = args.next_int();
  effects::spawn_effect_40(rdram, kind, p.x, p.y, p.z, count);
  return kScriptDoneGoOn;
}

// value := min(value + amount, most) as the guest's signed byte, and never below 1.
int8_t gain(int8_t value, int8_t most, int32_t amount) {
  // The sum is cut to a signed byte before it is compared. With value 8, most 10 and amount 5 it
  // is 13 and is capped to 10; 100 plus 50 wraps to -106 and ends as 1.
  int8_t result = static_cast<int8_t>(value + amount);
  if (result > most)
    result = most;
  // The lower bound is applied after the cap, so a most of 0 still gives 1. A loss works the same
  // way: 3 with amount -5 is -2 and becomes 1.
  if (result <= 0)
    result = 1;
  return result;
}

}  // namespace

int32_t world_use_item_Sparkles(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Point p = next_point(args);
  effects::spawn_sparkles(rdram, 0, p.x, p.y, p.z, kSparkleSize);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C0000, world_use_item_Sparkles)

int32_t world_use_item_Effect40A(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_effect_40_at(rdram, script, 0);
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C00AC, world_use_item_Effect40A)

int32_t world_use_item_Effect40B(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_effect_40_at(rdram, script, 1);
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C016C, world_use_item_Effect40B)

int32_t world_use_item_AddHP(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t amount = args.next_int();
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = gain(stats.hp(), stats.max_hp(), amount);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C022C, world_use_item_AddHP)

int32_t world_use_item_AddFP(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t amount = args.next_int();
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.fp() = gain(stats.fp(), stats.max_fp(), amount);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C0288, world_use_item_AddFP)

int32_t world_use_item_FreezeTime(guest::Rdram rdram, ScriptInstance, bool) {
  call::set_time_freeze_mode(rdram, 2);
  // The flag is set along with the mode, and world_use_item_ResumeTime has to undo both.
  data::game_flags(rdram) |= kItemUseTimeFrozen;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C02E4, world_use_item_FreezeTime)

int32_t world_use_item_ResumeTime(guest::Rdram rdram, ScriptInstance, bool) {
  call::set_time_freeze_mode(rdram, 0);
  data::game_flags(rdram) &= ~kItemUseTimeFrozen;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C031C, world_use_item_ResumeTime)

int32_t world_use_item_GetItemValues(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The script's number is scaled straight into an address, so it must be a valid index into the
  // item table.
  const guest::addr_t item = data::kItemTable + static_cast<guest::addr_t>(args.next_int()) * kItemRecordSize;
  // Loading as a signed byte keeps a loss negative when it is widened to the script's word.
  const int32_t hp = guest::load<int8_t>(rdram, item + kItemHpValue);
  const int32_t fp = guest::load<int8_t>(rdram, item + kItemFpValue);
  script.localWords(kLocalHp) = hp;
  script.localWords(kLocalLater) = 0;
  script.localWords(kLocalFp) = fp;
  if ((guest::load<uint16_t>(rdram, item + kItemTypeFlags) & kItemFlagLater) != 0)
    script.localWords(kLocalLater) = 1;
  // HP decides first and FP counts only when HP is 0: hp 5 with fp -3 gives 0, while hp 0 with fp
  // -3 gives 1.
  script.localWords(kLocalLoses) = (hp < 0 || (hp == 0 && fp < 0)) ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C0358, world_use_item_GetItemValues)

int32_t world_use_item_RemoveItem(guest::Rdram rdram, ScriptInstance, bool) {
  call::player_remove_used_item(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFieldItemSection, 0x802C03E8, world_use_item_RemoveItem)

}  // namespace game
