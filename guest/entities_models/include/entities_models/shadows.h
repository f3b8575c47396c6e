#pragma once

// Shadows: the dark shapes on the ground under entities, NPCs and other objects. Each
// is a Shadow record from the game heap in one of 60 slots of the current shadow table;
// its look is an entity model made from one of the game's shadow blueprints. Owners
// create a shadow, keep its id (its slot), move it and free it.

#include "entities_models/entities.h"
#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"
#include "script_interpreter/script_instance.h"
#include "system_library/matrix.h"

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

inline constexpr guest::addr_t kFieldShadowTable = 0x80151478;
inline constexpr guest::addr_t kBattleShadowTable = 0x80151568;
inline constexpr guest::Global<uint32_t> current_shadow_table{0x80151658};
inline constexpr guest::addr_t kShadowBlueprintRound = 0x802E98BC;
inline constexpr guest::addr_t kShadowBlueprintSquare = 0x802E9904;
inline constexpr guest::addr_t kShadowBlueprintThird = 0x802E98E0;

// The distance rule of entity shadows (the game's data).
inline constexpr guest::Global<double> entity_shadow_distance_offset{0x8014F940};
inline constexpr guest::Global<double> entity_shadow_distance_scale{0x8014F948};
// The distance rule of NPC shadows (the game's data).
inline constexpr guest::Global<double> npc_shadow_field_base{0x8014F968};
inline constexpr guest::Global<double> npc_shadow_battle_base{0x8014F970};
inline constexpr guest::Global<double> npc_shadow_floor{0x8014F978};
// The general rule's and the player rule's (the game's data).
inline constexpr guest::Global<double> shadow_field_base{0x8014F950};
inline constexpr guest::Global<double> shadow_battle_base{0x8014F958};
inline constexpr guest::Global<double> shadow_floor{0x8014F960};
inline constexpr guest::Global<double> player_pose_shadow_floor{0x8014F980};
inline constexpr guest::Global<double> player_shadow_floor{0x8014F988};
// Ground of this entity kind counts only where it faces straight up.
inline constexpr uint8_t kEntityTypeFlatGroundOnly = 12;

Shadow shadow_lookup(guest::Rdram rdram, int32_t id);
guest::addr_t shadow_table_for_mode(guest::Rdram rdram);
int32_t shadow_create(guest::Rdram rdram, ShadowBlueprint blueprint, float x, float y, float z);
int32_t create_shadow_type(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void shadow_free(guest::Rdram rdram, int32_t id);
void shadow_destroy(guest::Rdram rdram, int32_t id);
void shadow_update_transform(guest::Rdram rdram, Shadow shadow);
int32_t shadow_find_ground(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t rotation_x, guest::addr_t rotation_z, guest::addr_t distance);
void shadows_step_all(guest::Rdram rdram);
// Moves, scales, tilts and fades the entity's shadow after the entity.
void entity_shadow_follow(guest::Rdram rdram, Entity entity);
// The entity's height above the ground, 0 when there is none below it.
int32_t entity_ground_distance(guest::Rdram rdram, Entity entity);
// A shadow's draw set-up: black at the given alpha (low 8 bits) over its texture's alpha.
void shadow_gfx_setup(guest::Rdram rdram, uint32_t alpha);
void shadow_scale_for_npc(guest::Rdram rdram, Shadow shadow, float height, float width);
// The player's shadow scaled by its height above the floor.
void shadow_scale_by_height(guest::Rdram rdram, Shadow shadow, float height);
// The player's shadow, by its height and, in the field, by its pose.
void shadow_scale_for_player(guest::Rdram rdram, Shadow shadow, float height);
// The shadow of the entity's blueprint under it; its id, also kept by the entity.
int32_t entity_create_shadow(guest::Rdram rdram, Entity entity, float x, float y, float z);
// (on): whether the current script entity's shadow follows it every frame.
int32_t SetEntityShadowTracking(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
