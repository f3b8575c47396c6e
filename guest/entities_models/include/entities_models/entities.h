#pragma once

// The entities (the interactive world objects of a room or battle stage): their
// records in the 30 slots of the current entity table, the lookup, and the reset of
// the tables at a game-state or room set-up.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr int32_t kEntitySlots = 30;

// The fields other subsystems read so far.
struct Entity : guest::Record<Entity, 0xF8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(int16_t, box_size_x, 0x0C);  // the collision box, in the entity's own axes
  GUEST_FIELD(int16_t, box_height, 0x0E);
  GUEST_FIELD(int16_t, box_size_z, 0x10);
  GUEST_FIELD(int16_t, shadow_index, 0x16);
  GUEST_SUBRECORD(Vec3f, pos, 0x48);
  GUEST_SUBRECORD(Vec3f, rotation, 0x60);                  // degrees about x, y and z
  GUEST_SUBRECORD(FloatMatrix, inverse_rotation, 0x70);    // undoes the rotation, no translation
  GUEST_FIELD(float, bounding_radius, 0xB0);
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
