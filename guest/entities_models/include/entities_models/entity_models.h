#pragma once

// Entity models: the small animated drawables that entities, shadows, scripts and
// battle code show, in the 256 slots of the current entity-model table. An id is the
// slot, plus 0x800 when the model was made in battle.

#include "data/entities_models.h"
#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kEntityModelSlots = 256;
inline constexpr uint32_t kEntityModelMirroredZ = 0x200;  // a second copy drawn mirrored in z
inline constexpr uint32_t kEntityModelImage = 0x400;      // display_list holds its image record
inline constexpr uint32_t kEntityModelCreated = 0x17;     // cameras 0 to 2, and bit 0x10
inline constexpr uint32_t kEntityModelCameraMask = 0xF;   // bit n: drawn for camera n
inline constexpr uint32_t kEntityModelImmediate = 0x8;    // drawn by draw_entity_model_E
inline constexpr uint32_t kEntityModelStopped = 0x20;     // neither ticked nor drawn
inline constexpr uint32_t kEntityModelNotDrawn = 0x40;
inline constexpr uint32_t kEntityModelHiddenUntilTick = 0x100;
inline constexpr uint32_t kEntityModelNoFog = 0x800;
inline constexpr uint32_t kEntityModelFrozen = 0x20000;  // not ticked
inline constexpr int32_t kBattleEntityModelBit = 0x800;
inline constexpr uint32_t kEntityModelOwnState = 0x10000;  // the set-up callback provides the render state

struct EntityModel : guest::Record<EntityModel, 0x68> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0 = dead
  GUEST_FIELD(uint8_t, render_mode, 0x04);
  GUEST_FIELD(float, time_left, 0x08);
  GUEST_FIELD(float, speed, 0x0C);
  GUEST_FIELD(uint32_t, command_position, 0x10);
  GUEST_FIELD(uint32_t, display_list, 0x14);
  GUEST_SUBRECORD(FixedMatrix, transform, 0x18);
  GUEST_FIELD(uint32_t, restart_position, 0x58);
  GUEST_FIELD(uint32_t, segment_base, 0x5C);
  GUEST_FIELD(uint32_t, setup_callback, 0x60);
  GUEST_FIELD(uint32_t, setup_argument, 0x64);
};

GUEST_DATA(guest::kNoSection, 0x80153B70, kFieldEntityModelTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80153F70, kBattleEntityModelTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80154370, current_entity_model_table, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80151318, entity_model_count, guest::Global<int32_t>)
GUEST_DATA(guest::kSection2, 0x8014C260, kDefaultEntityModelCommands, guest::addr_t)

// An image model's image (where display_list points with kEntityModelImage).
struct EntityModelImage : guest::Record<EntityModelImage, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x0);
  GUEST_FIELD(uint32_t, palette, 0x4);
  GUEST_FIELD(int32_t, width, 0x8);
  GUEST_FIELD(int32_t, height, 0xC);
};
// The two light records image models are lit by (the game's data).

// The entity models' fog.
GUEST_DATA(guest::kNoSection, 0x80154378, entity_model_fog_enabled, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8015437C, entity_model_fog_color, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(guest::kNoSection, 0x8015438C, entity_model_fog_near, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80154390, entity_model_fog_far, guest::Global<int32_t>)

int32_t entity_model_create(guest::Rdram rdram, guest::addr_t commands);
EntityModel entity_model_lookup(guest::Rdram rdram, int32_t id);
void entity_model_destroy(guest::Rdram rdram, int32_t id);
void entity_models_init(guest::Rdram rdram);
// Selects the table of the current mode again without emptying it.
void entity_models_reselect(guest::Rdram rdram);
// One frame of a model's command list (ids without 0x800 are left alone in battle).
void entity_model_tick(guest::Rdram rdram, int32_t id);
// Queues the model's draw for the camera being drawn, with the given fixed-point matrix.
void entity_model_queue_draw(guest::Rdram rdram, int32_t id, guest::addr_t matrix);
// Appends the model's commands to the display list at once.
void draw_entity_model_E(guest::Rdram rdram, int32_t id, guest::addr_t matrix);
void entity_model_fog_switch_on(guest::Rdram rdram);
void entity_model_fog_switch_off(guest::Rdram rdram);
void entity_model_fog_color_set(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a);

int32_t entity_model_create_image(guest::Rdram rdram, guest::addr_t commands);
// Runs one command of the model's list: 1 when the next one runs now.
int32_t step_entity_model_commandlist(guest::Rdram rdram, EntityModel model);
void entity_model_free_record(guest::Rdram rdram, EntityModel model);
void entity_model_set_commandlist(guest::Rdram rdram, int32_t id, guest::addr_t commands);
void entity_set_model_commandlist(guest::Rdram rdram, Entity entity, guest::addr_t commands);
void entity_model_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void entity_model_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void entity_model_or_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void entity_model_set_camera_mask(guest::Rdram rdram, int32_t id, uint32_t mask);
void entity_model_set_render_setup(guest::Rdram rdram, int32_t id, uint32_t argument, guest::addr_t callback);
void entity_model_fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far);
void entity_model_fog_distances_get(guest::Rdram rdram, guest::addr_t near, guest::addr_t far);
void entity_model_fog_color_get(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                                guest::addr_t alpha);
int32_t entity_model_fog_is_enabled(guest::Rdram rdram);

}  // namespace game
