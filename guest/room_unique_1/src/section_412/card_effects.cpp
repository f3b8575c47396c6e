// Room dro_02's script functions: the paid card effect, the world's fades and the sounds.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "data/game_data.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "room_unique_1/dro_02.h"
#include "script_interpreter/native.h"

namespace game {

namespace dro_02_fades {

// Functions the room's scripts call to sell a battle effect, to fade the world and to play two
// sounds. The sale checks and takes coins, then writes the effect into the player's stats. The
// fades run over many calls, keep their level in the script's scratch words and block the script
// until they finish. They work as a pair: fading to black turns on the tint mode and marks the
// NPCs, and fading back relies on that and undoes it at its end.
constexpr uint32_t kFadesWithWorld = 0x800000;
constexpr int32_t kFadeStep = 8, kBlack = 255;
constexpr int32_t kActiveNpcSlots = 64;

// The NPCs that fade with the world: all but the ids 4 and -4.
void set_world_fade_flag(guest::Rdram rdram, bool on) {
  for (int32_t i = 0; i < kActiveNpcSlots; ++i) {
    const NpcRecord npc = call::npc_by_list_index(rdram, i);
    // The address is tested first because the other tests read through it.
    if (npc.address() == 0 || npc.flags() == 0 || npc.npc_id() == 4 || npc.npc_id() == -4)
      continue;
    if (on)
      npc.flags() |= kFadesWithWorld;
    else
      npc.flags() &= ~kFadesWithWorld;
  }
}
void set_blend_mode(guest::Rdram rdram, uint8_t mode) {
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), mode);
}
void blend(guest::Rdram rdram, int32_t level) {
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(level));
}

}  // namespace dro_02_fades

int32_t dro_02_BuyCardEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t option = args.next_int();
  const int32_t price = data::dro_02_offer_prices(rdram, option);
  // The count is a floor, not an addition: with an offer of 3, 1 use left becomes 3 and 5 left
  // stays 5.
  const int32_t count = data::dro_02_offer_counts(rdram, option);
  const PlayerStatsRecord stats = player_stats(rdram);
  // The script gets 1 when the coins do not reach the price, and then no stat changes; 0 means
  // bought.
  int32_t result = 1;
  if (stats.coins() >= price) {
    stats.coins() = static_cast<int16_t>(stats.coins() - price);
    // The paid effect: its uses left, its countdown (1 to 3) and its kind (1 to 4).
    if (stats.coinless_victories() < count)
      stats.coinless_victories() = static_cast<int8_t>(count);
    // Both values are drawn again on each purchase, even when the uses left were already high
    // enough to be kept.
    stats.coinless_victory_word() = static_cast<int16_t>(call::random_number(rdram, 2) + 1);
    stats.battle_bytes(1) = static_cast<uint8_t>(call::random_number(rdram, 3) + 1);
    result = 0;
  }
  args.next_var().set_int(result);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x80241394, dro_02_BuyCardEffect)

int32_t dro_02_FadeWorldToBlack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace dro_02_fades;
  // The set-up falls through to the step below, so the first call already shows level 8.
  if (isInitialCall) {
    call::all_models_set_tint_mode(rdram, 1);
    set_blend_mode(rdram, 1);
    blend(rdram, 0);
    set_world_fade_flag(rdram, true);
    script.scratch(0) = 0;
  }
  int32_t level = static_cast<int32_t>(script.scratch(0)) + kFadeStep;
  // Steps of 8 miss 255: the 31st call gives 248 and the 32nd would give 256, which would become 0
  // in the blend's 8-bit level. The clamp also makes the end test below come true.
  level = level > kBlack ? kBlack : level;
  script.scratch(0) = static_cast<uint32_t>(level);
  blend(rdram, level);
  return level == kBlack ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x802414C0, dro_02_FadeWorldToBlack)

int32_t dro_02_FadeWorldFromBlack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace dro_02_fades;
  // scratch(1) records that level 0 has been shown; it must start at 0 or the fade would end on
  // its first call.
  if (isInitialCall) {
    blend(rdram, kBlack);
    script.scratch(0) = kBlack;
    script.scratch(1) = 0;
  }
  int32_t level = static_cast<int32_t>(script.scratch(0)) - kFadeStep;
  // The 31st call reaches 7 and the 32nd would give -1, so the level is held at 0 before it is
  // stored unsigned.
  level = level < 0 ? 0 : level;
  script.scratch(0) = static_cast<uint32_t>(level);
  blend(rdram, level);
  // One frame at level 0 before the world's tint and the NPCs are restored.
  if (level == 0 && script.scratch(1) == 0) {
    script.scratch(1) = 1;
    return kScriptBlocked;
  }
  // Reached on the 33rd call, one after level 0 was first blended.
  if (script.scratch(1) == 1) {
    call::all_models_set_tint_mode(rdram, 0);
    set_blend_mode(rdram, 0);
    set_world_fade_flag(rdram, false);
    return kScriptDoneGoOn;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x802415CC, dro_02_FadeWorldFromBlack)

int32_t dro_02_PlayLeftSound(guest::Rdram rdram, ScriptInstance, bool) {
  // The pan of 24 here and the 104 of the right sound lie 40 to either side of 64.
  call::sound_start_ex(rdram, 0x202A, 0, 24, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x8024303C, dro_02_PlayLeftSound)

int32_t dro_02_PlayRightSound(guest::Rdram rdram, ScriptInstance, bool) {
  call::sound_start_ex(rdram, 0x202B, 0, 104, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x80243068, dro_02_PlayRightSound)

int32_t dro_02_DoNothing(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kDro02Section, 0x80243778, dro_02_DoNothing)

}  // namespace game
