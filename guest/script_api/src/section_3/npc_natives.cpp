/*
 * Creates, finds, removes and configures NPCs for scripts, and reads their state back into script
 * variables. The natives work in a single call: they take the arguments in order, resolve the NPC,
 * and write or read fields of its record. With a null NPC the setters change nothing and the
 * readers leave the script's variables untouched. Speed, gravity and position set here are the
 * starting values for the motions that later move the NPC.
 */
#include "script_api/npc_natives.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_data/partner_state.h"
#include "script_words.h"

namespace game {

// Turns an animation role into a real animation before storing it. A number in the partner range
// is looked up in the current partner's table, one in the enemy range in the list of the enemy
// found by this NPC's id, and any other number is stored unchanged. A looked-up result isn't
// mapped a second time. An enemy role therefore needs an NPC that has an enemy record.
void npc_set_anim_mapped(guest::Rdram rdram, NpcRecord npc, int32_t animation) {
  if (animation >= kPartnerAnimRoleFirst && animation <= kPartnerAnimRoleLast) {
    const int32_t kind = player_stats(rdram).current_partner();
    animation = static_cast<int32_t>(partner_anim_table(rdram, kind).animation(animation - kPartnerAnimRoleFirst));
  } else if (animation >= kEnemyAnimRoleFirst && animation <= kEnemyAnimRoleLast) {
    const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, npc.npc_id());
    // The list holds 4-byte words indexed from the first enemy role, so the role three above the
    // first is read at byte offset 12.
    animation = guest::load<int32_t>(
        rdram, enemy.animations() + 4 * static_cast<guest::addr_t>(animation - kEnemyAnimRoleFirst));
  }
  npc.animation() = static_cast<uint32_t>(animation);
}
GUEST_FUNCTION(guest::kSection3, 0x802CDB0C, npc_set_anim_mapped)

int32_t SpawnNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t animation = args.next_int();
  guest::Frame frame(rdram);
  // The creation record sits in temporary guest memory, so the fields are filled in explicitly.
  // The animation goes in as given, without the role mapping that PlayNpcAnim applies.
  const NpcCreateInfo blueprint = frame.alloc<NpcCreateInfo>();
  blueprint.flags() = 0;
  blueprint.animation() = static_cast<uint32_t>(animation);
  blueprint.update_callback() = 0;
  blueprint.draw_callback() = 0;
  // Creation returns a list index, not the script's id, so the record has to be fetched by that
  // index before the id can be assigned.
  const NpcRecord npc = call::npc_by_list_index(rdram, call::create_npc_basic(rdram, blueprint));
  // The id is stored as a signed byte: only -128 to 127 survive unchanged.
  npc.npc_id() = static_cast<int8_t>(id);
  call::npc_disable_shadow(rdram, npc);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDBA4, SpawnNpc)

int32_t DespawnNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  // An id that matches no NPC is ignored.
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, ScriptArgs(script).next_int());
  if (npc)
    call::delete_npc(rdram, npc);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDC1C, DespawnNpc)

int32_t FindNpcRecord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  // The script receives the record's guest address as an integer, or 0 when no NPC has the id.
  args.next_var().set_int(static_cast<int32_t>(call::find_npc_by_id_or_null(rdram, id).address()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDC58, FindNpcRecord)

int32_t PlaceNpc(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  if (!npc)
    return kScriptDoneGoOn;
  npc.pos().set(x, y, z);
  // The previous position is set too, so the placement doesn't look like a movement from the old
  // spot.
  npc.previous_pos().set(x, y, z);
  npc.flags() |= kNpcShadowRayDue;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDCB0, PlaceNpc)

int32_t OrientNpc(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  // Read as floats, unlike the integer coordinates of PlaceNpc.
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  if (npc)
    npc.rotation().set(x, y, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDDB0, OrientNpc)

int32_t SetNpcPivotHeight(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const float height = args.next_float();
  if (npc)
    npc.pivot_height() = height;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDE68, SetNpcPivotHeight)

int32_t ResizeNpc(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  // Only the scale changes; the collision size is set separately by SetNpcBodySize.
  if (npc)
    npc.scale().set(x, y, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDED4, ResizeNpc)

// (NPC, height, diameter).
int32_t SetNpcBodySize(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const int32_t height = args.next_int();
  const int32_t diameter = args.next_int();
  if (npc) {
    // Both sizes are narrowed to 16 bits, so values above 32767 don't survive.
    npc.collision_height() = static_cast<int16_t>(height);
    npc.collision_diameter() = static_cast<int16_t>(diameter);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CDF8C, SetNpcBodySize)

int32_t SetNpcMoveSpeed(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const float speed = args.next_float();
  // WalkNpcTo, the hops and GlideNpcTo use this speed when their frame count is 0. With a nonzero
  // count they overwrite it with a speed of their own.
  if (npc)
    npc.move_speed() = speed;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE01C, SetNpcMoveSpeed)

int32_t SetNpcGravity(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const float gravity = args.next_float();
  // A hop subtracts this from its vertical speed in each call and also derives its launch speed
  // from it. For a level hop of 20 frames, 1 gives a launch speed of 10 and 2 gives 20, so a
  // larger value makes the hop higher, not shorter.
  if (npc)
    npc.jump_scale() = gravity;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE088, SetNpcGravity)

int32_t PlayNpcAnim(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const int32_t animation = args.next_int();
  if (npc)
    call::npc_set_anim_mapped(rdram, npc, animation);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE0F4, PlayNpcAnim)

int32_t ReadNpcAnim(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const ScriptVar result = args.next_var();
  if (npc)
    result.set_int(static_cast<int32_t>(npc.animation().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE160, ReadNpcAnim)

int32_t SetNpcAnimRate(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const float rate = args.next_float();
  if (npc)
    npc.animation_speed() = rate;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE1C0, SetNpcAnimRate)

int32_t ReadNpcYaw(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const ScriptVar result = args.next_var();
  // The wrapped value goes only to the script and the NPC's yaw stays as it is. The fraction is
  // cut off, so 359.9 reads as 359.
  if (npc)
    result.set_int(guest::trunc_w(call::wrap_angle_360(rdram, npc.yaw())));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CEA10, ReadNpcYaw)

int32_t SetNpcFacingAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const int32_t angle = args.next_int();
  if (npc)
    call::npc_set_angle_and_facing(rdram, npc, static_cast<float>(angle));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CEA84, SetNpcFacingAngle)

// (NPC, mask, set): the mask word is taken as written.
int32_t ChangeNpcFlags(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const auto mask = static_cast<uint32_t>(args.next_raw());
  const bool set = args.next_bool();
  if (!npc)
    return kScriptDoneGoOn;
  // Bits outside the mask keep their state: with flags 0x5 and mask 0x4, clearing leaves 0x1 and
  // setting leaves 0x5.
  if (set)
    npc.flags() |= mask;
  else
    npc.flags() &= ~mask;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF060, ChangeNpcFlags)

int32_t ReadNpcPosition(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  if (!npc)
    return kScriptDoneGoOn;
  // Truncation is towards zero, so -3.7 reads as -3 and 3.7 as 3.
  x.set_int(guest::trunc_w(npc.pos().x().get()));
  y.set_int(guest::trunc_w(npc.pos().y().get()));
  z.set_int(guest::trunc_w(npc.pos().z().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF0F4, ReadNpcPosition)

int32_t SetNpcCollisionMask(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const auto mask = static_cast<uint32_t>(args.next_raw());
  // Replaces the whole mask, where ChangeNpcFlags only alters the chosen bits.
  if (npc)
    npc.collision_mask() = mask;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF1B4, SetNpcCollisionMask)

int32_t StoreNpcHomePosition(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  if (!npc)
    return kScriptDoneGoOn;
  // The home position holds whole 16-bit numbers: the fraction is dropped first, then the value is
  // narrowed, so only coordinates from -32768 to 32767 are kept correctly.
  npc.home_pos(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x().get()));
  npc.home_pos(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y().get()));
  npc.home_pos(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF3BC, StoreNpcHomePosition)

}  // namespace game
