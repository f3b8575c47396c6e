#pragma once

// The entities (the interactive world objects of a room or battle stage): their
// records in the 30 slots of the current entity table, the lookup, and the reset of
// the tables at a game-state or room set-up.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr int32_t kEntitySlots = 30;

// An entity kind's blueprint (the game's data).
struct EntityKindDescriptor : guest::Record<EntityKindDescriptor, 0x24> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);  // 0x8: split kind data
  GUEST_FIELD(uint32_t, model_commands, 0x04);
  GUEST_FIELD(uint32_t, node_list_offset, 0x08);  // split kinds: inside range B
  GUEST_FIELD(uint32_t, collision_handler, 0x14);
  GUEST_FIELD(uint32_t, kind_data_start, 0x18);  // split kinds: their location record
  GUEST_FIELD(uint32_t, kind_data_end, 0x1C);
  GUEST_FIELD(uint8_t, type, 0x20);
};

// The fields other subsystems read so far.
struct Entity : guest::Record<Entity, 0xF8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint8_t, slot, 0x04);
  GUEST_FIELD(uint8_t, collision_bits, 0x06);      // this frame's contacts
  GUEST_FIELD(uint8_t, collision_cooldown, 0x07);  // frames
  GUEST_FIELD(uint8_t, wait_counter, 0x09);        // frames until the command list steps again
  GUEST_FIELD(int16_t, box_size_x, 0x0C);          // the collision box, in the entity's own axes
  GUEST_FIELD(int16_t, box_height, 0x0E);
  GUEST_FIELD(int16_t, box_size_z, 0x10);
  GUEST_FIELD(int16_t, segment, 0x12);   // the segment the kind data is drawn through
  GUEST_FIELD(int16_t, model_id, 0x14);  // entity model, or model animator with kEntityAnimatorModel
  GUEST_FIELD(int16_t, shadow_index, 0x16);
  GUEST_FIELD(uint32_t, command_position, 0x18);  // 0: no command list
  GUEST_FIELD(uint32_t, update_callback, 0x1C);
  GUEST_FIELD(uint32_t, bound_script_instance, 0x24);
  GUEST_FIELD(uint32_t, bound_script, 0x28);  // bytecode, 0 none
  GUEST_POINTER(EntityKindDescriptor, blueprint, 0x38);
  GUEST_FIELD(uint32_t, render_setup, 0x3C);  // called with the slot while the model draws
  GUEST_FIELD(uint32_t, data_buffer, 0x40);
  GUEST_FIELD(uint32_t, kind_data, 0x44);  // the kind's loaded data, 0 none
  GUEST_SUBRECORD(Vec3f, pos, 0x48);
  GUEST_SUBRECORD(Vec3f, rotation, 0x60);                // degrees about x, y and z
  GUEST_SUBRECORD(FloatMatrix, inverse_rotation, 0x70);  // undoes the rotation, no translation
  GUEST_FIELD(float, bounding_radius, 0xB0);
  GUEST_SUBRECORD(FixedMatrix, transform, 0xB8);
};

// Entities left out of the ray casts.
inline constexpr uint32_t kEntityNoRaycast = 0x20 | 0x40000000;

inline constexpr guest::addr_t kFieldEntityTable = 0x80151380;
inline constexpr guest::addr_t kBattleEntityTable = 0x801513F8;
inline constexpr guest::Global<uint32_t> current_entity_table{0x80151470};

// Bookkeeping entities_init resets.
inline constexpr guest::Global<int32_t> entities_flag_16fc{0x801516FC};
inline constexpr guest::Global<int32_t> entity_step_count{0x801512C0};
inline constexpr guest::Global<int32_t> shadow_step_count{0x80151324};
inline constexpr guest::Global<int32_t> entity_step_counter{0x80151330};
inline constexpr guest::Global<uint32_t> entities_word_1304{0x80151304};
inline constexpr guest::Global<int32_t> entity_visibility_mode{0x80151310};
inline constexpr guest::Global<int32_t> entity_kind_code_loaded{0x8015132C};
inline constexpr guest::Global<uint32_t> entities_word_1344{0x80151344};
inline constexpr guest::Global<int32_t> entity_alpha{0x8014AFB0};
inline constexpr guest::addr_t kEntitySharedBytes = 0x8015A578;
inline constexpr guest::Global<int32_t> field_kind_words_used{0x8015165C};
inline constexpr guest::Global<int32_t> battle_kind_words_used{0x80151660};
inline constexpr guest::Global<uint32_t> entity_data_area_start{0x80151300};
inline constexpr guest::Global<uint32_t> entity_data_area_end{0x801512C4};

// The Entity in slot id & 0xFFF of the current table, or a null view.
Entity entity_lookup(guest::Rdram rdram, int32_t id);
// The kind number of the entity with that id.
int32_t entity_type_of(guest::Rdram rdram, int32_t id);
GUEST_PENDING(guest::kSection2, 0x801106A4, entity_type_of)
guest::addr_t entity_table_for_mode(guest::Rdram rdram);
void entities_init(guest::Rdram rdram, int32_t keep);
// Selects the tables of the current mode again without emptying them.
void entity_tables_select(guest::Rdram rdram);

}  // namespace game
