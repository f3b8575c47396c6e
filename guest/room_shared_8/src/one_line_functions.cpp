// The one-line functions shared by the rooms that show the partner's reflection, start
// effect 0x82, read one global into a script variable or ask after their owning enemy.

#include "room_shared_8/one_line_functions.h"

#include "calls/game_states.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

constexpr int32_t kPartnerNpc = -4;
constexpr uint32_t kFloorMirror = 0x80000;  // drawn again mirrored in the plane y = 0
constexpr uint32_t kWallMirror = 0x20000;   // drawn again mirrored in the plane z = 0

void mirror_partner(guest::Rdram rdram, uint32_t mask) {
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpc);
  if (partner)
    partner.flags() = partner.flags() | mask;
}

int32_t spawn_effect_82_at_origin(guest::Rdram rdram, int32_t kind) {
  // Lifetime 0: the instance lasts until it is told to end.
  effects::spawn_effect_82(rdram, kind, 0.0f, 0.0f, 0.0f, 0, 0);
  return kScriptDoneGoOn;
}

// The first argument word names the variable, unresolved.
int32_t read_into_variable(ScriptInstance script, int32_t value) {
  ScriptArgs(script).next_var().set_int(value);
  return kScriptDoneGoOn;
}

}  // namespace

void mirror_partner_both_hook(guest::Rdram rdram, const NoCopy&) { mirror_partner(rdram, kFloorMirror | kWallMirror); }

void mirror_partner_floor_hook(guest::Rdram rdram, const NoCopy&) { mirror_partner(rdram, kFloorMirror); }

void mirror_partner_wall_hook(guest::Rdram rdram, const NoCopy&) { mirror_partner(rdram, kWallMirror); }

int32_t SpawnEffect82Kind0(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return spawn_effect_82_at_origin(rdram, 0);
}

int32_t SpawnEffect82Kind1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return spawn_effect_82_at_origin(rdram, 1);
}

int32_t ReadSelectedMove(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return read_into_variable(script, battle_record(rdram).selected_move());
}

int32_t ReadPlayerFloorCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return read_into_variable(script, player_contact(rdram).floor_collider());
}

int32_t ReadPlayerWallCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return read_into_variable(script, player_contact(rdram).shadow_floor());
}

int32_t ReadPlayerProxyNpcKind(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return read_into_variable(script, player_record(rdram).disguise());
}

int32_t ReadPartnerAbilityKind(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // The byte is read signed.
  return read_into_variable(script, static_cast<int8_t>(partner_action(rdram).partner_ability_id().get()));
}

int32_t TestOwnerIsEncounterEnemy(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const bool owner_is_enemy = static_cast<uint32_t>(script.ownerActorId()) == encounter_status(rdram).current_enemy();
  ScriptVar{script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word}.set_int(owner_is_enemy ? 1 : 0);
  return kScriptDoneGoOn;
}

}  // namespace game
