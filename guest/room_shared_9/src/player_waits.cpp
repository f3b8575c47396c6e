// Waits on the player's position and action, shared by the rooms that wait for the
// player to fall, to walk on, or to stop acting on a floor.

#include "room_shared_9/player_waits.h"

#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kListedColliders = 4;
// The actions during which the player is still at work on the floor.
constexpr int8_t kFloorActions[] = {14, 16};

int32_t done_when(bool done) { return done ? kScriptDoneGoOn : kScriptBlocked; }

float player_y(guest::Rdram rdram) { return player_record(rdram).pos_y(); }
float player_x(guest::Rdram rdram) { return player_record(rdram).pos_x(); }

}  // namespace

int32_t WaitUntilPlayerBelowMinus50(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(player_y(rdram) < -50.0f);
}

int32_t WaitUntilPlayerBelowMinus10(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(player_y(rdram) < -10.0f);
}

int32_t WaitUntilPlayerAtOrBelowMinus60(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(!(player_y(rdram) > -60.0f));
}

int32_t WaitUntilPlayerAtOrBelowMinus270(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(!(player_y(rdram) > -270.0f));
}

int32_t WaitUntilPlayerXAtLeast100(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(!(player_x(rdram) < 100.0f));
}

int32_t WaitUntilPlayerXAtLeast850(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  return done_when(!(player_x(rdram) < 850.0f));
}

int32_t WaitWhileActingOnListedFloor(guest::Rdram rdram, const ListedFloorCopy& copy, ScriptInstance, bool) {
  const int32_t floor = player_contact(rdram).floor_collider();
  for (int32_t i = 0; i < kListedColliders; ++i) {
    if (guest::load<int32_t>(rdram, copy.listed_colliders + 4 * static_cast<guest::addr_t>(i)) != floor)
      continue;
    const int8_t action = player_record(rdram).action_state();
    for (const int8_t busy : kFloorActions)
      if (action == busy)
        return kScriptBlocked;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
