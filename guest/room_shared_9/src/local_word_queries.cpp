// Local-word queries and transfers, shared by the rooms whose scripts test the world
// through their local words.

#include "room_shared_9/local_word_queries.h"

#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Script functions that each answer one question about the player, partner or game state by
// writing an integer into a fixed local word of the calling script, plus a few that carry a value
// the other way, from the script or the play clock into a record. Most answers go through
// answer(), which stores the word and ends the call, and small helpers hold the tests that several
// functions share. The word number is built into each function, so a script must keep nothing it
// still needs in that word. The play-time stamps must be set before IsWithinMinutesOfStampA means
// anything.
constexpr uint32_t kButtonA = 0x8000, kButtonB = 0x4000;
constexpr int8_t kBusyActions[] = {14, 16};
constexpr int32_t kPlayTimePerMinute = 3600;  // the clock counts 1/60 s
// The limit is squared, 3600, because ArePointsWithin60 compares a sum of squares and takes no
// square root.
constexpr float kPointsNear = 60.0f * 60.0f;
constexpr int32_t kCounterWrap = 720;

int32_t answer(ScriptInstance script, int word, int32_t value) {
  script.localWords(word) = value;
  return kScriptDoneGoOn;
}

// The kind of partner ability in use, or -1 when none is.
int32_t ability_in_use(guest::Rdram rdram) {
  const PartnerActionRecord action = partner_action(rdram);
  // Without the active check, an ability that has ended would still be reported, since the id byte
  // stays behind.
  return action.partner_ability_active() != 0 ? static_cast<int8_t>(action.partner_ability_id().get()) : -1;
}

// The kind byte alone: it keeps the last kind after the ability ends.
int32_t ability_kind(guest::Rdram rdram) {
  return static_cast<int8_t>(partner_action(rdram).partner_ability_id().get());
}

// Local word 10 is cleared first, so a 1 from an earlier call cannot survive. Either collider
// matching is then enough for a 1.
int32_t floor_or_takeoff_is(guest::Rdram rdram, ScriptInstance script, int16_t collider) {
  script.localWords(10) = 0;
  if (player_contact(rdram).floor_collider() == collider)
    script.localWords(10) = 1;
  if (player_contact(rdram).takeoff_collider() == collider)
    script.localWords(10) = 1;
  return kScriptDoneGoOn;
}

// The two masks are tested separately and either one gives 1; with neither bit set the word stays
// at the 0 written first.
int32_t a_or_b_held(guest::Rdram rdram, ScriptInstance script, int word) {
  script.localWords(word) = 0;
  if ((game_status(rdram).buttons_pressed(0) & kButtonA) != 0)
    script.localWords(word) = 1;
  if ((game_status(rdram).buttons_pressed(0) & kButtonB) != 0)
    script.localWords(word) = 1;
  return kScriptDoneGoOn;
}

}  // namespace

int32_t GetFloorCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, player_contact(rdram).floor_collider());
}

int32_t GetCoinCount(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, player_stats(rdram).coins());
}

int32_t GetCoinCountToLocal10(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // The value goes through the interpreter's own store, with local word 10 encoded as a script
  // variable, instead of through localWords().
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 10).word,
                      player_stats(rdram).coins());
  return kScriptDoneGoOn;
}

// Local word 1 is written only when the marker is zero or above. Otherwise it keeps its old value,
// so the script has to clear it before the call to be able to read a "no".
int32_t TestCollisionSlot18(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  if (player_contact(rdram).blast_marker() >= 0)
    script.localWords(1) = 1;
  return kScriptDoneGoOn;
}

int32_t TestFloorOrSlot4For64(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return floor_or_takeoff_is(rdram, script, 64);
}

int32_t TestFloorOrSlot4For28(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return floor_or_takeoff_is(rdram, script, 28);
}

int32_t GetAbilityKindToLocal9(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 9, ability_in_use(rdram));
}

int32_t GetAbilityKind(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, ability_in_use(rdram));
}

// This asks for an ability in use, so it turns back to 0 once the ability ends, unlike the tests
// built on ability_kind().
int32_t IsAbilityKind3InUse(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, ability_in_use(rdram) == 3 ? 1 : 0);
}

// Built on the kind byte alone, so the answer stays 1 after an ability of kind 8 ends, until
// another kind replaces it.
int32_t IsAbilityKind8ToLocal9(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 9, ability_kind(rdram) == 8 ? 1 : 0);
}

int32_t IsAbilityKind9(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, ability_kind(rdram) == 9 ? 1 : 0);
}

int32_t IsAbilityKind6ToLocal1(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 1, ability_kind(rdram) == 6 ? 1 : 0);
}

int32_t IsAbilityKind6ToLocal9(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 9, ability_kind(rdram) == 6 ? 1 : 0);
}

int32_t IsCurrentPartner3(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, player_stats(rdram).current_partner() == 3 ? 1 : 0);
}

int32_t TestButtons8000Or4000(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return a_or_b_held(rdram, script, 0);
}

int32_t TestButtons8000Or4000ToLocal8(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return a_or_b_held(rdram, script, 8);
}

int32_t IsPlayerAction14Or16(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int8_t action = player_record(rdram).action_state();
  int32_t busy = 0;
  for (const int8_t a : kBusyActions)
    busy |= action == a ? 1 : 0;
  return answer(script, 0, busy);
}

int32_t GetEntryId(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return answer(script, 0, game_status(rdram).entry());
}

int32_t GetOverlayWord(guest::Rdram rdram, const OverlayWordCopy& copy, ScriptInstance script, bool) {
  // The address comes from the copy's values, so each placement reads the word of its own overlay.
  return answer(script, 0, guest::load<int32_t>(rdram, copy.overlay_word));
}

int32_t SetPlayerCameraHeadingFromLocal(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // The heading relative to the camera, which the player's code turns into a world heading.
  player_record(rdram).sprite_rotation() = static_cast<float>(script.localWords(0).get());
  return kScriptDoneGoOn;
}

int32_t SetPlayerMotionParams(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  const uint32_t flags = player.flags();
  player.slide_params() = static_cast<uint32_t>(script.localWords(0).get());
  // The flags are written back with one bit added and the others as they were read, so setting the
  // slide parameters does not disturb the player's other states.
  player.flags() = flags | PlayerRecord::kFlag10;
  return kScriptDoneGoOn;
}

int32_t StampPlayTimeA(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // This is the starting point that IsWithinMinutesOfStampA measures from; stamp B is a separate
  // field, so setting one leaves the other running.
  player_stats(rdram).play_time_stamp_a() = player_stats(rdram).play_time().get();
  return kScriptDoneGoOn;
}

int32_t StampPlayTimeB(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  player_stats(rdram).play_time_stamp_b() = player_stats(rdram).play_time().get();
  return kScriptDoneGoOn;
}

int32_t IsWithinMinutesOfStampA(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const uint32_t elapsed = static_cast<uint32_t>(stats.play_time()) - static_cast<uint32_t>(stats.play_time_stamp_a());
  // The division drops the unfinished minute: 7199 ticks give 1 and 7200 give 2, so a limit of 2
  // answers 1 up to 7199 ticks. A limit of zero or less always answers 0.
  const uint32_t minutes = elapsed / kPlayTimePerMinute;
  // The limit in minutes is local word 0 itself, replaced by the answer.
  return answer(script, 0, static_cast<int32_t>(minutes) < script.localWords(0) ? 1 : 0);
}

int32_t ArePointsWithin60(guest::Rdram, const NoCopy&, ScriptInstance script, bool) {
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // Words 0 to 2 hold one point and words 3 to 5 the other. Subtracting as unsigned makes an
    // extreme difference wrap instead of overflowing a signed integer.
    const auto d = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(script.localWords(axis)) -
                                                           static_cast<uint32_t>(script.localWords(axis + 3))));
    sum += d * d;
  }
  // The comparison is strict, so points exactly 60 apart give 3600 and answer 0. The answer
  // replaces the first point's first coordinate, so a script that repeats the test must load it
  // again.
  return answer(script, 0, sum < kPointsNear ? 1 : 0);
}

int32_t WrapCounter720AndScale(guest::Rdram, const NoCopy&, ScriptInstance script, bool) {
  // Only values above 720 go back to 0. A counter of 720 still gives 4320 and 360, while 721 gives
  // 0 and 0. Advancing the counter is left to the script, as nothing here adds to it.
  if (script.localWords(15) > kCounterWrap)
    script.localWords(15) = 0;
  const int32_t counter = script.localWords(15);
  script.localWords(0) = counter * 6;
  script.localWords(1) = counter / 2;
  return kScriptDoneGoOn;
}

}  // namespace game
