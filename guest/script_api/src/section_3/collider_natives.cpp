/*
 * Gives scripts control over collider and zone flags, collider-to-model links and the record of
 * safe ground. Colliders form trees linked by first child and next sibling, where a negative index
 * ends a link; natives change the named entry themselves and send the tree walkers into its
 * children. WatchSafeGroundColliders marks a list of colliders and remembers the last marked one
 * under the player. find_ground_return_point later turns that memory into a position, so the list
 * must stay in guest memory after it is handed over.
 */
#include "script_api/collider_natives.h"

#include "calls/audio_engine.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "game_data/collision.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Values of the script's mode argument; they pick how apply_flag_mode combines the bits.
enum FlagMode : int32_t { kFlagsOr = 0, kFlagsClear = 1, kFlagsReplace = 2, kFlagsSurface = 3 };
enum ZoneMode : int32_t { kZoneSkip = 0, kZoneCast = 1 };

// Changes one entry and does not walk the tree. An unknown mode leaves the flags as they are.
void apply_flag_mode(ColliderEntry entry, uint32_t bits, int32_t mode) {
  switch (mode) {
    case kFlagsOr:
      entry.flags() |= bits;
      break;
    case kFlagsClear:
      entry.flags() &= ~bits;
      break;
    case kFlagsReplace:
      entry.flags() = bits;
      break;
    case kFlagsSurface:
      // Replaces the low byte and keeps the upper 24 bits: flags 0x00018003 with bits 0x05 become
      // 0x00018005.
      entry.flags() = (entry.flags() & 0xFFFFFF00u) | (bits & 0xFFu);
      break;
    default:
      break;
  }
}

// Sets or clears kZoneIgnored alone, so the zone's other flags survive. Modes other than 0 and 1
// change nothing.
void apply_zone_mode(ColliderEntry zone, int32_t mode) {
  if (mode == kZoneSkip)
    zone.flags() |= kZoneIgnored;
  else if (mode == kZoneCast)
    zone.flags() &= ~kZoneIgnored;
}

// The collider's centre, in frame-local floats.
struct Centre {
  float x, y, z;
};
// The midpoint call writes to guest addresses, so the result lands in a frame and is copied out to
// host floats before the frame goes away.
Centre collider_centre(guest::Rdram rdram, int32_t collider) {
  guest::Frame frame(rdram);
  const Vec3f c = frame.alloc<Vec3f>();
  call::get_collider_midpoint(rdram, collider, c.x().address(), c.y().address(), c.z().address());
  return {c.x(), c.y(), c.z()};
}

}  // namespace

// Children first, then the later siblings, then the collider itself.
void collider_tree_apply_flags(guest::Rdram rdram, int32_t collider, uint32_t bits, int32_t mode) {
  // Siblings are included, so starting from a node also changes those after it in its parent's
  // list. To reach just one subtree, start from that node's first child.
  const ColliderEntry entry = collider_set(rdram).entry(collider);
  if (entry.first_child() >= 0)
    call::collider_tree_apply_flags(rdram, entry.first_child(), bits, mode);
  if (entry.next_sibling() >= 0)
    call::collider_tree_apply_flags(rdram, entry.next_sibling(), bits, mode);
  apply_flag_mode(entry, bits, mode);
}
GUEST_FUNCTION(guest::kSection3, 0x802C9CE8, collider_tree_apply_flags)

void zone_tree_set_ray_flag(guest::Rdram rdram, int32_t zone, int32_t mode) {
  // Same walk as collider_tree_apply_flags, over the zone set instead of the collider set.
  const ColliderEntry entry = zone_set(rdram).entry(zone);
  if (entry.first_child() >= 0)
    call::zone_tree_set_ray_flag(rdram, entry.first_child(), mode);
  if (entry.next_sibling() >= 0)
    call::zone_tree_set_ray_flag(rdram, entry.next_sibling(), mode);
  apply_zone_mode(entry, mode);
}
GUEST_FUNCTION(guest::kSection3, 0x802CA1B8, zone_tree_set_ray_flag)

int32_t find_ground_return_point(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z) {
  // Writes a position through the three guest addresses. Returns 1 for the remembered collider's
  // listed point, -1 for the map entry when nothing is remembered, and 0 when the collider is not
  // in the list, leaving the outputs untouched.
  const int32_t last = data::lastSafeGroundCollider(rdram);
  if (last == -1) {
    const RoomSetupRecord map = call::get_loaded_map_config(rdram);
    // Map entries are 16 bytes apart and are read through the safe-ground record's x, y and z:
    // entry 2 starts 32 bytes in.
    const SafeGroundRecord entry(rdram, map.entries() + 16u * static_cast<uint16_t>(game_status(rdram).entry()));
    guest::store<float>(rdram, x, entry.x());
    guest::store<float>(rdram, y, entry.y());
    guest::store<float>(rdram, z, entry.z());
    return -1;
  }
  // The list has no count; a record whose collider is -1 ends it.
  for (SafeGroundRecord r(rdram, data::safeGroundList(rdram)); r.collider() != -1; r = r.at(1)) {
    if (r.collider() == last) {
      guest::store<float>(rdram, x, r.x());
      guest::store<float>(rdram, y, r.y());
      guest::store<float>(rdram, z, r.z());
      return 1;
    }
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802C9FD4, find_ground_return_point)

// (mode, collider, bits): the collider and every descendant, none of its siblings.
int32_t ChangeColliderFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const int32_t collider = args.next_int();
  const auto bits = static_cast<uint32_t>(args.next_int());
  const ColliderEntry entry = collider_set(rdram).entry(collider);
  // The collider is changed directly and the walk starts at its child. Calling the walker on the
  // collider itself would spread the change to its later siblings.
  apply_flag_mode(entry, bits, mode);
  if (entry.first_child() >= 0)
    call::collider_tree_apply_flags(rdram, entry.first_child(), bits, mode);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9DCC, ChangeColliderFlags)

int32_t SetZoneRaysIgnored(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t zone = args.next_int();
  const int32_t mode = args.next_int();
  const ColliderEntry entry = zone_set(rdram).entry(zone);
  apply_zone_mode(entry, mode);
  if (entry.first_child() >= 0)
    call::zone_tree_set_ray_flag(rdram, entry.first_child(), mode);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA254, SetZoneRaysIgnored)

int32_t LinkColliderToModel(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto collider = static_cast<int16_t>(args.next_int());
  const int32_t model = args.next_int();
  // The script gives a model id, while the link takes an index, hence the lookup. The update
  // follows the link because it works from the linked model.
  call::link_collider_to_model(rdram, collider, static_cast<int16_t>(call::model_index_for_id(rdram, model)));
  call::update_collider_from_model(rdram, collider);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA114, LinkColliderToModel)

int32_t RefreshColliderFromModel(guest::Rdram rdram, ScriptInstance script, bool) {
  call::update_collider_from_model(rdram, static_cast<int16_t>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA188, RefreshColliderFromModel)

int32_t StoreColliderCentreInLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  const Centre c = collider_centre(rdram, ScriptArgs(script).next_int());
  // Locals 0 to 2 are overwritten with whole numbers, truncated toward zero: -3.7 is stored as -3.
  script.localWords(0) = guest::trunc_w(c.x);
  script.localWords(1) = guest::trunc_w(c.y);
  script.localWords(2) = guest::trunc_w(c.z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA0AC, StoreColliderCentreInLocals)

int32_t EmitSoundFromCollider(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t collider = args.next_int();
  const int32_t sound = args.next_int();
  const auto flags = static_cast<uint32_t>(args.next_int());
  const Centre c = collider_centre(rdram, collider);
  call::sound_play_positional(rdram, sound, flags, c.x, c.y, c.z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA614, EmitSoundFromCollider)

// Marks the listed colliders and their subtrees, then records each frame the marked
// collider the player stands on; runs until its script ends.
int32_t WatchSafeGroundColliders(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    const guest::addr_t list = ScriptArgs(script).next_address();
    // Keeps the address and not a copy; find_ground_return_point reads the records through it
    // later.
    data::safeGroundList(rdram) = list;
    for (SafeGroundRecord r(rdram, list); r.collider() != -1; r = r.at(1)) {
      const ColliderEntry entry = collider_set(rdram).entry(r.collider());
      entry.flags() |= kColliderSafeGround;
      // The listed collider is marked by hand and the walk starts at its child, which keeps its
      // siblings unmarked.
      if (entry.first_child() >= 0)
        call::collider_tree_apply_flags(rdram, entry.first_child(), kColliderSafeGround, kFlagsOr);
    }
    // Forgets ground remembered from an earlier list, so the map entry is the return point until
    // the player stands on a marked collider.
    data::lastSafeGroundCollider(rdram) = -1;
  }
  const auto floor = static_cast<uint16_t>(player_contact(rdram).floor_collider());
  // A floor with the entity bit set does not index the collider set, so it is passed over and the
  // remembered collider stays.
  if ((floor & kEntityColliderBit) == 0) {
    const auto id = static_cast<int16_t>(floor);
    // The signed id is checked against zero and the count before its entry is read. Standing on
    // unmarked ground also keeps the last marked collider.
    if (id >= 0 && id < collider_set(rdram).count() &&
        (collider_set(rdram).entry(id).flags() & kColliderSafeGround) != 0)
      data::lastSafeGroundCollider(rdram) = id;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9ED8, WatchSafeGroundColliders)

}  // namespace game
