// Battle area s215's colour cycles on its enemies' part 1 and its small script functions.

#include <bit>

#include "battle_unique/s215_part_colours.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace s215_part_colours {

// The sprite's image effects: a list of 20 colours on each of its ten components.
constexpr int32_t kComponents = 10, kEntries = 20;
// Kind 17 sets up a component's list and kind 12 fills one entry of it, so cycle sends 17 on the
// initial call only and 12 again whenever it repaints.
constexpr int32_t kColourListKind = 17, kColourEntryKind = 12;
constexpr int32_t kFullAlpha = 255;
constexpr int32_t kPaintedPart = 1;

// The hue: 10 degrees a frame, 25 from entry to entry; red, green and blue each a sine
// at its own phase, from 0 to 112.
constexpr int32_t kPhaseStep = 10, kTurn = 360, kEntryStep = 25;
constexpr int32_t kRedPhase = 120, kGreenPhase = 60, kBluePhase = 180;
constexpr double kChannelScale = 56.0;
// Red is the top byte and alpha the lowest, so this is opaque black.
constexpr uint32_t kBlack = 0x000000FF;

// The sine is raised by one before scaling, so no channel goes negative: 130 degrees gives about
// 0.766, then 1.766 * 56 = 98.9, cut to 98.
uint32_t channel(guest::Rdram rdram, int32_t degrees) {
  const float s = call::sine_of_int_degrees(rdram, static_cast<int16_t>(degrees));
  return static_cast<uint32_t>(guest::trunc_l((static_cast<double>(s) + 1.0) * kChannelScale)) & 0xFF;
}

void paint_entry(guest::Rdram rdram, int32_t sprite, int32_t entry, uint32_t colour) {
  for (int32_t c = 0; c < kComponents; ++c)
    call::npc_sprite_apply_imgfx(rdram, sprite, c, kColourEntryKind, entry, static_cast<int32_t>(colour), 0, kFullAlpha,
                                 0);
}

// cycle keeps its phase in word 1; words 0 and 2 are zeroed with it but are not read here.
void clear_words(ScriptInstance script) {
  script.scratch(1) = 0;
  script.scratch(2) = 0;
  script.scratch(0) = 0;
}

// Returns blocked as long as the owner is found, so the script stays on this call; a missing owner
// is the one way out. The part's flag only switches between moving colours and black.
int32_t cycle(guest::Rdram rdram, uint32_t part_flag, ScriptInstance script, bool isInitialCall) {
  const BattleActor owner = call::actor_from_id(rdram, script.ownerActorId());
  if (!owner)
    return kScriptDoneGoOn;
  const ActorPartRecord part = call::actor_part_by_index(rdram, owner, kPaintedPart);
  const int32_t sprite = part.sprite_instance();
  if (isInitialCall) {
    clear_words(script);
    for (int32_t c = 0; c < kComponents; ++c)
      call::npc_sprite_apply_imgfx(rdram, sprite, c, kColourListKind, kEntries, 0, 0, kFullAlpha, 0);
  }
  // The step is added before the phase is used, so the first call paints phase 10. Reaching 360
  // goes back to 0, which makes a full turn 36 calls.
  auto phase = static_cast<int32_t>(script.scratch(1).get()) + kPhaseStep;
  if (phase >= kTurn)
    phase %= kTurn;
  script.scratch(1) = static_cast<uint32_t>(phase);
  const auto a = static_cast<int16_t>(phase);
  uint32_t colours[kEntries];
  for (int32_t i = 0; i < kEntries; ++i) {
    // The largest angle passed to channel is 350 + 475 + 180 = 1005, so its narrowing to 16 bits
    // loses nothing; a longer list or a wider step has to stay below 32768.
    const int32_t at = a + kEntryStep * i;
    // At phase 10, entry 0 takes red at 130, green at 70 and blue at 190 degrees: about 98, 108
    // and 46, packed as 0x626C2EFF.
    colours[i] = channel(rdram, at + kRedPhase) << 24 | channel(rdram, at + kGreenPhase) << 16 |
                 channel(rdram, at + kBluePhase) << 8 | 0xFF;
  }
  // The flag is read anew on each call. While it is clear the entries are painted black; the
  // colour list itself stays on the sprite.
  const bool on = (part.flags3() & part_flag) != 0;
  for (int32_t i = 0; i < kEntries; ++i)
    paint_entry(rdram, sprite, i, on ? colours[i] : kBlack);
  // Putting the phase back to 0 makes the colours start again from phase 10, as on the initial
  // call, once the flag is set.
  if (!on)
    clear_words(script);
  return kScriptBlocked;
}

// The preset's numbers, as their bit patterns.
constexpr uint32_t kPointZeroFour = 0x3D23D70A, kOnePointEightSevenFive = 0x3FF00000, kPointZeroFive = 0x3D4CCCCD;

// The instance address comes from the script's next argument; the values go into the data record
// the instance points to, not into the instance itself.
void preset(guest::Rdram rdram, ScriptInstance script) {
  const EffectObject instance(rdram, ScriptArgs(script).next_address());
  if (!instance)
    return;  // no instance to tune: nothing is written through a null record
  const PresetEffectData values(rdram, instance.data());
  // bit_cast reinterprets the word instead of converting it: 0x3FF00000 becomes 1.875, where a
  // static_cast would give a number above a billion.
  values.value_30() = std::bit_cast<float>(kPointZeroFour);
  values.value_34() = std::bit_cast<float>(kOnePointEightSevenFive);
  values.value_38() = std::bit_cast<float>(kPointZeroFour);
  values.value_3c() = std::bit_cast<float>(kPointZeroFive);
}

void store_move_counters(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  args.next_var().set_int(battle.player_effect_e_turns());
  args.next_var().set_int(battle.player_effect_f_turns());
}

constexpr int8_t kStatus10 = 10, kNotRunning = -1;
constexpr int32_t kHolds = -1;

// Status key 10 on the owner gives -1 at once; otherwise a single countdown at -1 is enough for 0.
// Countdowns 4, -1, 2 give 0, while 4, 0, 2 give -1, since zero is not the mark for not running.
void store_status_or_timers(guest::Rdram rdram, ScriptInstance script) {
  const BattleActor owner = call::actor_from_id(rdram, script.ownerActorId());
  int32_t value = kHolds;
  if (!owner || owner.status_key() != kStatus10) {  // without an owner the countdowns alone decide
    const BattleRecord battle = battle_record(rdram);
    for (int32_t i = 0; i < 3; ++i) {
      if (battle.script_countdowns(i) == kNotRunning) {
        value = 0;
        break;
      }
    }
  }
  ScriptArgs(script).next_var().set_int(value);
}

}  // namespace s215_part_colours

int32_t b_area_s215_CyclePartRainbow(guest::Rdram rdram, const PartColourCycleCopy& copy, ScriptInstance script,
                                     bool isInitialCall) {
  // The bit that switches the colours comes from the copy's values, so copies can watch different
  // bits through this one body.
  return s215_part_colours::cycle(rdram, copy.part_flag, script, isInitialCall);
}
GUEST_COPY_FAMILY(kCyclePartRainbowCopies, b_area_s215_CyclePartRainbow, 932)

int32_t CycleOwnerPartColors(guest::Rdram rdram, const PartColourCycleCopy& copy, ScriptInstance script,
                             bool isInitialCall) {
  return s215_part_colours::cycle(rdram, copy.part_flag, script, isInitialCall);
}
GUEST_COPY_FAMILY(kCycleOwnerPartColorsCopies, CycleOwnerPartColors)

int32_t b_area_s215_TuneEffectData(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  s215_part_colours::preset(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kTuneEffectDataCopies, b_area_s215_TuneEffectData, 108)

int32_t SetEffectDataPreset(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  s215_part_colours::preset(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kSetEffectDataPresetCopies, SetEffectDataPreset, 108)

int32_t b_area_s215_EndOwnerStatusIcon(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const BattleActor owner = call::actor_from_id(rdram, script.ownerActorId());
  if (!owner)
    return kScriptDoneGoOn;  // no owner, no icon to end
  const int16_t icons = owner.status_icons();
  owner.bonus_companion() = 0;
  owner.icon_group_d() = 0;
  call::status_icon_end_group_d(rdram, icons);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kEndOwnerStatusIconCopies, b_area_s215_EndOwnerStatusIcon, 48)

int32_t b_area_s215_GetBattleBytePair(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  s215_part_colours::store_move_counters(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kGetBattleBytePairCopies, b_area_s215_GetBattleBytePair, 96)

int32_t GetBattleMoveCounters(guest::Rdram rdram, ScriptInstance script, bool) {
  s215_part_colours::store_move_counters(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS215AreaSection, 0x8021C974, GetBattleMoveCounters)

int32_t b_area_s215_GetPlayerHpPercent(guest::Rdram rdram, const HpPercentCopy& copy, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Multiplying before dividing keeps the percentage in whole numbers: 7 of 15 HP is 700 / 15 = 46
  // with the fraction dropped, where 7 / 15 first would give 0.
  const int32_t percent = guest::divide_or_break<int32_t>(stats.hp() * 100, stats.max_hp(), copy.division).quotient;
  ScriptArgs(script).next_var().set_int(percent);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kGetPlayerHpPercentCopies, b_area_s215_GetPlayerHpPercent, 112)

int32_t b_area_s215_CheckSlotsFilled(guest::Rdram rdram, ScriptInstance script, bool) {
  s215_part_colours::store_status_or_timers(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS215AreaSection, 0x8021CEB8, b_area_s215_CheckSlotsFilled)

int32_t TestOwnerStatusOrTimers(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  s215_part_colours::store_status_or_timers(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kTestOwnerStatusOrTimersCopies, TestOwnerStatusOrTimers, 156)

}  // namespace game
