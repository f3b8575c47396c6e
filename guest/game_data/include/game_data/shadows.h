#pragma once

// Shadows: the dark shapes on the ground under entities, NPCs and other objects. Each
// is a Shadow record from the game heap in one of 60 slots of the current shadow table;
// its look is an entity model made from one of the game's shadow blueprints. Owners
// create a shadow, keep its id (its slot), move it and free it.
//
// This header holds the records, constants and globals; the functions are declared in
// `entities_models/shadows.h`.

#include "data/game_data.h"
#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kShadowSlots = 60;

inline constexpr uint32_t kShadowHidden = 0x00000001;
inline constexpr uint32_t kShadowAnimatorModel = 0x00000008;
inline constexpr uint32_t kShadowFixedSize = 0x00000200;
inline constexpr uint32_t kShadowFacesCamera = 0x00002000;
inline constexpr uint32_t kShadowPlaceOnce = 0x00400000;  // placed once even when its entity does not move it
inline constexpr uint32_t kShadowDark = 0x00800000;       // alpha 160 under an opaque entity, not 128
inline constexpr uint32_t kShadowFading = 0x10000000;
inline constexpr uint32_t kShadowFree = 0x20000000;       // freed in the next step
inline constexpr uint32_t kShadowSuspended = 0x40000000;  // ground above its entity: not stepped
inline constexpr uint32_t kShadowInUse = 0x80000000;

struct Shadow : guest::Record<Shadow, 0x78> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint8_t, slot, 0x04);
  GUEST_FIELD(uint8_t, alpha, 0x05);
  GUEST_FIELD(uint8_t, byte_06, 0x06);
  GUEST_FIELD(int16_t, model, 0x08);  // entity model, or model animator with kShadowAnimatorModel
  GUEST_FIELD(int16_t, segment, 0x0A);
  GUEST_FIELD(uint32_t, draw_word, 0x0C);  // the segment's base, 0 none
  GUEST_SUBRECORD(Vec3f, pos, 0x10);
  GUEST_SUBRECORD(Vec3f, scale, 0x1C);
  GUEST_SUBRECORD(Vec3f, rotation, 0x28);  // degrees about x, y and z
  GUEST_SUBRECORD(FixedMatrix, transform, 0x38);
};

// A shadow kind's blueprint (the game's data).
struct ShadowBlueprint : guest::Record<ShadowBlueprint, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(uint32_t, model_commands, 0x04);
  GUEST_FIELD(uint32_t, animator_data, 0x08);  // 0: an entity model
  GUEST_FIELD(uint32_t, init, 0x0C);
};

GUEST_DATA(guest::kNoSection, 0x80151478, kFieldShadowTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80151568, kBattleShadowTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80151658, current_shadow_table, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection5, 0x802E98BC, kShadowBlueprintRound, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802E9904, kShadowBlueprintSquare, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802E98E0, kShadowBlueprintThird, guest::addr_t)

// The distance rule of entity shadows (the game's data).
GUEST_DATA(guest::kSection2, 0x8014F940, entity_shadow_distance_offset, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F948, entity_shadow_distance_scale, guest::Global<double>)
// The distance rule of NPC shadows (the game's data).
GUEST_DATA(guest::kSection2, 0x8014F968, npc_shadow_field_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F970, npc_shadow_battle_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F978, npc_shadow_floor, guest::Global<double>)
// The general rule's and the player rule's (the game's data).
GUEST_DATA(guest::kSection2, 0x8014F950, shadow_field_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F958, shadow_battle_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F960, shadow_floor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F980, player_pose_shadow_floor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x8014F988, player_shadow_floor, guest::Global<double>)
// Ground of this entity kind counts only where it faces straight up.
inline constexpr uint8_t kEntityTypeFlatGroundOnly = 12;

}  // namespace game
