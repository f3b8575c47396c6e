// Positional and looping sounds, shared by the rooms that keep a sound on a place, an NPC
// or a bouncing entity.

#include "room_shared_9/room_sounds.h"

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Places sounds in the room and keeps them in step with what moves. Looping sounds are moved by id
// to a point from the script's arguments or to NPC 1. An enemy's teleport and an entity's bounce
// play positional sounds where they happen. The bounce keeps its step count in script scratch word
// 0, the same word in which the looping sounds keep x, so one script cannot use both at once.
constexpr uint32_t kNpc1Loop = 0x23D;
constexpr int32_t kTrackedNpc = 1;
// The AI's sound: a looping id (top nibble 8), started where the NPC lands.
constexpr int32_t kTeleportSound = static_cast<int32_t>(0x80000011);
constexpr uint32_t kTeleportSoundFlags = 2;
constexpr int32_t kTeleportedVar = 0;
constexpr int32_t kTeleportingFlag = 0x100, kTeleportedFlag = 0x1000;
constexpr int32_t kAfterTeleportState = 15;
constexpr int32_t kBounceSound = 0x1DA;
constexpr int32_t kBounceSteps = 28;
constexpr float kBounceHeight = 25.0f;

// Keeps the point in scratch words 0 to 2 and moves the sound there.
int32_t move_loop(guest::Rdram rdram, ScriptInstance script, ScriptArgs& args, uint32_t id) {
  // The point is read as integers in the order x, y, z, and turned to floats only for the sound
  // call.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  script.scratch(0) = static_cast<uint32_t>(x);
  script.scratch(1) = static_cast<uint32_t>(y);
  script.scratch(2) = static_cast<uint32_t>(z);
  call::sound_loop_set_position(rdram, id, 0u, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}

int32_t move_loop_to_point(guest::Rdram rdram, ScriptInstance script, uint32_t id) {
  ScriptArgs args(script);
  return move_loop(rdram, script, args, id);
}

// The first argument word is tested as the script holds it, unresolved.
int32_t move_loop_if(guest::Rdram rdram, ScriptInstance script, uint32_t id) {
  ScriptArgs args(script);
  // Reading the test word moves the argument cursor on, so x, y and z are arguments two to four.
  // On zero neither the scratch words nor the sound change.
  if (args.next_raw() == 0)
    return kScriptDoneGoOn;
  return move_loop(rdram, script, args, id);
}

}  // namespace

int32_t SetLoopingSoundPosition194(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_to_point(rdram, script, 0x194);
}

int32_t SetLoopingSoundPosition52(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_to_point(rdram, script, 0x52);
}

int32_t SetLoopingSoundPosition9E(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_to_point(rdram, script, 0x9E);
}

int32_t SetLoopingSoundPositionIf185(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_if(rdram, script, 0x185);
}

int32_t SetLoopingSoundPositionIf168(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_if(rdram, script, 0x168);
}

int32_t SetLoopingSoundPositionIf4E(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return move_loop_if(rdram, script, 0x4E);
}

int32_t TrackLoopingSound23DOnNpc1(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kTrackedNpc);
  call::sound_loop_set_position(rdram, kNpc1Loop, 0u, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The height is handed back to the script in local word 0 with its fraction dropped: 40.7 gives
  // 40.
  script.localWords(0) = static_cast<int32_t>(npc.pos().y());
  return kScriptDoneGoOn;
}

// Moves the enemy's NPC onto the player and hands the AI over to state 15.
void ai_teleport_to_player_with_sound(guest::Rdram rdram, const NoCopy&, ScriptInstance script, NpcAiSettings,
                                      AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  enemy.vars(kTeleportedVar) |= kTeleportingFlag;
  const PlayerRecord player = player_record(rdram);
  // Only x and z are taken from the player; the NPC keeps its own height.
  npc.pos().x() = player.pos_x();
  npc.pos().z() = player.pos_z();
  enemy.vars(kTeleportedVar) |= kTeleportedFlag;
  // Played after the move, so the sound comes from the new place.
  call::sound_play_positional(rdram, kTeleportSound, kTeleportSoundFlags, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The timer is cleared before the state changes, so state 15 begins with a count of 0.
  npc.state_timer() = 0;
  ai_state(script) = kAfterTeleportState;
}

// Does one step of the bounce per call and returns 1 on the last step, otherwise 0. Scratch word 0
// must be 0 at the start, and local word 0 holds the resting height.
int32_t entity_bounce_step(guest::Rdram rdram, const EntityBounceCopy& copy, Entity entity, ScriptInstance script) {
  const int32_t t = static_cast<int32_t>(script.scratch(0));
  // The copy's table holds floats, one per step, so it needs 28 entries for steps 0 to 27.
  const float height = guest::load<float>(rdram, copy.bounce_table + 4 * static_cast<guest::addr_t>(t));
  // A positive entry pushes the entity down: with a base of 100 and an entry of 0.5 it sits at 100
  // - 12.5 = 87.5.
  entity.pos().y() = static_cast<float>(script.localWords(0)) - kBounceHeight * height;
  if (t == 0)
    call::sound_play_positional(rdram, kBounceSound, 0u, entity.pos().x(), entity.pos().y(), entity.pos().z());
  // The effect appears on odd steps from 5 to 27.
  if (t > 4 && t % 2 != 0)
    effects::spawn_effect_27(rdram, 1, entity.pos().x(), entity.pos().y(), entity.pos().z(), 1.0f, 20);
  script.scratch(0) = static_cast<uint32_t>(t + 1);
  // The step stored is the next one: step 27 stores 28 and returns 1. The word is not reset here,
  // so another bounce needs it cleared first.
  return t + 1 == kBounceSteps ? 1 : 0;
}

}  // namespace game
