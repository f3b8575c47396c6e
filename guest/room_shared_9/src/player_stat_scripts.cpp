// Player stats, coins and status-bar script functions, shared by the rooms that refill
// the player, run a pay-to-play game or tell the story intro.

#include "room_shared_9/player_stat_scripts.h"

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Changes the player's stats, coins and status bar for scripts, mostly by writing the stats record
// directly. The refills go through two helpers that write the record first and sync the status bar
// last, with the public functions supplying the bar count or the byte. The two payments share
// pay_ten_coins, which spreads over ten calls and counts them in the script's scratch word; the
// other actions finish in one call. The intro function works on the game status record instead and
// ends with a different script result.
constexpr int32_t kStarPowerPerBar = 256;
constexpr int16_t kStarPowerGift = 32;
constexpr int16_t kHundredCoins = 100;
constexpr int32_t kPayFrames = 10;
constexpr int32_t kCoinSound = 529;
constexpr int kFrameCounterWord = 0;  // scratch word of the payment's frame count
constexpr uint8_t kIntroChapters = 5;

// Copies the maxima into the current values. It does not touch the status bar, so both callers
// sync it afterwards.
void refill_hp_and_fp(const PlayerStatsRecord& stats) {
  stats.hp() = stats.max_hp();
  stats.fp() = stats.max_fp();
}

int32_t refill_with_bars(guest::Rdram rdram, int32_t bars) {
  call::player_star_power_bars_set(rdram, bars);
  // The record is filled before the sync below, so that the sync finds the new values.
  refill_hp_and_fp(player_stats(rdram));
  call::status_bar_sync_values(rdram);
  return kScriptDoneGoOn;
}

int32_t refill_all(guest::Rdram rdram, uint8_t byte_292) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Keeps the bar count the player already has and fills it: 3 bars give 3 * 256 = 768. The
  // product has to fit 16 signed bits, which holds up to 127 bars.
  const int32_t bars = stats.star_power_bars();
  stats.cleared_292() = byte_292;
  refill_hp_and_fp(stats);
  stats.star_power() = static_cast<int16_t>(bars * kStarPowerPerBar);
  call::status_bar_sync_values(rdram);
  return kScriptDoneGoOn;
}

// The plays argument is a field of the stats record, so assigning to it changes the record. The
// play is counted on the first call, before a coin is taken, and once for the whole payment.
int32_t pay_ten_coins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, guest::Field<int16_t> plays) {
  if (isInitialCall) {
    plays = static_cast<int16_t>(plays + 1);
    // The scratch word must start at 0: the payment ends on an exact match below, and a leftover
    // count above 9 would pass it by.
    script.scratch(kFrameCounterWord) = 0;
  }
  // One coin and one sound on each call, the first and last included, which makes ten of both.
  call::player_coins_add(rdram, -1);
  call::sound_start(rdram, kCoinSound);
  // The count is read before it is raised, so it runs 0 to 9 over the ten calls and the call that
  // reads 9 finishes.
  const uint32_t frame = script.scratch(kFrameCounterWord);
  script.scratch(kFrameCounterWord) = frame + 1;
  return frame == kPayFrames - 1 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace

int32_t RefillAndSetStarPowerBars1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 1);
}
int32_t RefillAndSetStarPowerBars2(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 2);
}
int32_t RefillAndSetStarPowerBars3(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 3);
}
int32_t RefillAndSetStarPowerBars4(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 4);
}
int32_t RefillAndSetStarPowerBars5(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 5);
}
int32_t RefillAndSetStarPowerBars6(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 6);
}
int32_t RefillAndSetStarPowerBars7(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_with_bars(rdram, 7);
}

int32_t RefillAllAndSetByte292To2(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_all(rdram, 2);
}
int32_t RefillAllAndSetByte292To1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return refill_all(rdram, 1);
}

int32_t ReleaseStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_unpin(rdram);
  call::status_bar_sync_values(rdram);
  return kScriptDoneGoOn;
}

int32_t SetGlobalFlag40000HideStatusBar(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  constexpr uint32_t kGlobalFlag40000 = 0x40000;
  // The bit is added with OR, so the other game flags keep their values.
  data::game_flags(rdram) |= kGlobalFlag40000;
  // Pinned first, then hidden; the two release functions use the matching unpin.
  call::status_bar_pin(rdram);
  call::status_bar_hide(rdram);
  return kScriptDoneGoOn;
}

// Differs from ReleaseStatusBar in its second step: after the unpin it asks for a timed showing
// instead of a sync of the values.
int32_t ReleaseStatusBarTimed(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_unpin(rdram);
  call::status_bar_show_timed(rdram);
  return kScriptDoneGoOn;
}

int32_t BlinkHpAndFp(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_blink_hp_start(rdram);
  call::status_bar_blink_a_start(rdram);
  return kScriptDoneGoOn;
}

// The counterpart of BlinkHpAndFp: it stops the same two blinks that function starts, so a script
// uses them as a pair.
int32_t StopBlinkHpAndFp(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_blink_hp_stop(rdram);
  call::status_bar_blink_a_stop(rdram);
  return kScriptDoneGoOn;
}

int32_t AddStarPower32(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // 32 is an eighth of the 256 that refill_all counts for a bar. The sum goes to the record as it
  // is, without comparing it to the bar count.
  stats.star_power() = static_cast<int16_t>(stats.star_power() + kStarPowerGift);
  return kScriptDoneGoOn;
}

int32_t TakeHundredCoins(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Takes the whole sum at once, without the sound and the call-by-call count of pay_ten_coins.
  // The script is expected to know that 100 coins are there: 130 become 30.
  stats.coins() = static_cast<int16_t>(stats.coins() - kHundredCoins);
  return kScriptDoneGoOn;
}

int32_t PayTenCoinsCountPlayA(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return pay_ten_coins(rdram, script, isInitialCall, player_stats(rdram).play_counter_a());
}
int32_t PayTenCoinsCountPlayB(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return pay_ten_coins(rdram, script, isInitialCall, player_stats(rdram).play_counter_b());
}

int32_t AdvanceIntroPage(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  const GameStatusRecord status = game_status(rdram);
  // The chapter is a signed byte compared as unsigned, so a negative value such as -1 counts as
  // 255 and does not advance. Values 0 to 4 go up by one; at 5 the function just ends the script.
  if (static_cast<uint8_t>(status.intro_chapter().get()) < kIntroChapters) {
    status.intro_chapter() = static_cast<int8_t>(status.intro_chapter() + 1);
    // Called after the chapter is raised, so the intro is set up with the new number.
    call::state_init_intro(rdram);
  }
  return kScriptDone;
}

}  // namespace game
