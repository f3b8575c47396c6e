// An entity model's frame: its tick, the queueing of its draw with a matrix, its
// immediate drawing, and the entity-model fog switches.

#include <cstdio>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/entities_models.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_render_modes.h"
#include "entities_models/model_colors.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/render_queue.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr uint32_t kNoLightingClear = gbi::kGeometryLighting;

// The image models' render state: z-buffer, shade, lighting and smooth shading on;
// culling, fog, texture generation and level of detail off; one light; texturing on at
// full scale, no alpha compare; one cycle, perspective-corrected bilinear texturing
// without palette or dither.
constexpr uint32_t kImageGeometryOff = gbi::kGeometryCullFront | gbi::kGeometryCullBack | gbi::kGeometryFog |
                                       gbi::kGeometryTextureGen | gbi::kGeometryTextureGenLinear | gbi::kGeometryLod |
                                       gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryLighting |
                                       gbi::kGeometryShadingSmooth;
// These four bits are also in kImageGeometryOff, so the clear has to be sent before the set.
constexpr uint32_t kImageGeometryOn =
    gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryLighting | gbi::kGeometryShadingSmooth;
// The field starts at bit 4 and is 18 bits long, so kImageOtherModes replaces bits 4 to 21 in one
// command and leaves the rest of the high word as it was.
constexpr gbi::OtherModeField kImageOtherModeRange{4, 18};
constexpr uint32_t kImageOtherModes = 0x00082CF0;

// Far more commands than any model's list runs in one tick.
constexpr int32_t kModelCommandsPerTick = 10000;

bool in_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() != 0; }

// The model of an id (with or without the battle bit); a null view for ids of no slot,
// which the game does not test for.
EntityModel model_of(guest::Rdram rdram, int32_t id) {
  // Without the battle bit the id is the slot number, so an id with the bit and one without it
  // name the same slot. Callers that care about the difference must test the id before calling
  // this.
  id &= ~kBattleEntityModelBit;
  return id >= 0 && id < kEntityModelSlots ? call::entity_model_lookup(rdram, id) : EntityModel(rdram, 0);
}

// Holds the tests common to queueing and immediate drawing. The camera bit is not among them:
// entity_model_queue_draw adds that test, and draw_entity_model_E asks for the immediate flag
// instead.
bool drawable(EntityModel model) {
  return !model.is_null() && model.flags() != 0 &&
         (model.flags() & (kEntityModelHiddenUntilTick | kEntityModelStopped | kEntityModelNotDrawn)) == 0;
}

void copy_matrix(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, to + i, guest::load<uint32_t>(rdram, from + i));
}

// Loads the model's matrix into the frame's next slot with a push.
void push_model_matrix(guest::Rdram rdram, EntityModel model) {
  // A fresh slot per call keeps the first pass's matrix intact when the mirrored pass pushes a
  // second one.
  const guest::addr_t slot = take_matrix_slot(rdram);
  copy_matrix(rdram, model.transform().address(), slot);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot));
}

// Expects the model's matrix to be pushed already and leaves it there; draw_entity_model_E pops it
// afterwards.
void draw_image_model(guest::Rdram rdram, EntityModel model) {
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::clear_geometry_mode(kImageGeometryOff));
  gfx_append(rdram, gbi::set_geometry_mode(kImageGeometryOn));
  gfx_append(rdram, gbi::light_count(1));
  gfx_append(rdram, gbi::light(1, data::kEntityImageLight1));
  gfx_append(rdram, gbi::light(2, data::kEntityImageLight2));
  gfx_append(rdram, gbi::texture({.on = 1, .scale_s = 0xFFFF, .scale_t = 0xFFFF}));
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::set_other_mode_h(kImageOtherModeRange, kImageOtherModes));
  // An image model's display_list() is the address of its picture descriptor, the same one opcode
  // 7 of the command list rewrites.
  const EntityModelImage source(rdram, model.display_list());
  guest::Frame frame(rdram);
  const ImgFxImage image = frame.alloc<ImgFxImage>();
  const FloatMatrix matrix = frame.alloc<FloatMatrix>();
  image.raster() = source.raster();
  image.palette() = source.palette();
  image.width() = static_cast<uint16_t>(source.width());
  image.height() = static_cast<uint16_t>(source.height());
  image.x() = static_cast<int16_t>(-(source.width() / 2));
  image.y() = static_cast<int16_t>(source.height() / 2);
  image.alpha() = 255;
  call::mtx_fixed_to_f(rdram, matrix, model.transform());
  call::imgfx_render_image(rdram, 0, image.address(), 0u, matrix.address());
}

// The immediate counterpart of the display-list branch in appendGfx_entity_model. It does not look
// at the own-state flag, the segment base or the set-up callback, so those have no effect on
// models drawn this way.
void draw_display_list_model(guest::Rdram rdram, EntityModel model) {
  const bool fog = data::entity_model_fog_enabled(rdram) != 0 && (model.flags() & kEntityModelNoFog) == 0;
  if (const guest::addr_t list = entity_render_modes::mode_list(model.render_mode(), fog); list != 0)
    gfx_append(rdram, gbi::call_list(list));
  if (fog) {
    const auto low = [&](int32_t i) { return static_cast<uint32_t>(data::entity_model_fog_color(rdram, i)) & 0xFF; };
    gfx_append(rdram, gbi::set_fog_color(low(0) << 24 | low(1) << 16 | low(2) << 8 | low(3)));
    gfx_append(rdram, fog_range(data::entity_model_fog_near(rdram), data::entity_model_fog_far(rdram)));
  }
  gfx_append(rdram, gbi::clear_geometry_mode(kNoLightingClear));
  // Sent after the mode's list, so it overrides a combine chosen there.
  gfx_append(rdram, gbi::set_combine(fog ? entity_render_modes::kFogCombine : entity_render_modes::kShadeCombine));
  gfx_append(rdram, gbi::call_list(model.display_list()));
  // This pops the matrix that draw_entity_model_E pushed, so an unmirrored model leaves the stack
  // balanced here.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
  if ((model.flags() & kEntityModelMirroredZ) == 0)
    return;
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), mirror = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, model.transform());
  call::mtx_f_mirror_z(rdram, mirror);
  call::mtx_f_multiply(rdram, m, mirror, m);
  call::mtx_f_to_fixed(rdram, m, model.transform());
  // The mirrored matrix is still on the stack when this function returns, and the caller pops it.
  // Adding a pop here would take one matrix too many.
  push_model_matrix(rdram, model);
  gfx_append(rdram, gbi::call_list(model.display_list()));
}

}  // namespace

void entity_model_tick(guest::Rdram rdram, int32_t id) {
  // Tested before the battle bit is stripped, since afterwards the two kinds of id look alike.
  if (in_battle(rdram) && (id & kBattleEntityModelBit) == 0)
    return;
  id &= ~kBattleEntityModelBit;
  const EntityModel model = model_of(rdram, id);
  // A stopped or frozen model returns before its time is touched, so it later resumes with the
  // same time left.
  if (model.is_null() || model.flags() == 0 || (model.flags() & (kEntityModelStopped | kEntityModelFrozen)) != 0)
    return;
  // The first tick that gets this far makes a new model drawable, even if its wait has not run
  // out.
  model.flags() &= ~kEntityModelHiddenUntilTick;
  // The speed scales the wait: 3 units last six ticks at 0.5 and two at 2.0. The second case ends
  // at -1, and that excess is lost because the next wait assigns the time instead of adding to it.
  model.time_left() = model.time_left() - model.speed();
  if (model.time_left() > 0.0f)
    return;
  // Runs commands until one returns 0. The limit catches lists that loop without waiting; the
  // command position is kept, so the next tick goes on from there.
  for (int32_t n = 1; call::step_entity_model_commandlist(rdram, model) != 0; ++n) {
    if (n == kModelCommandsPerTick) {
      std::fprintf(stderr, "[WARN] Entity model %d: its command list ran %d commands in one tick; it stops there\n", id,
                   kModelCommandsPerTick);
      return;
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80120F04, entity_model_tick)

void entity_model_queue_draw(guest::Rdram rdram, int32_t id, guest::addr_t matrix) {
  if (in_battle(rdram) && (id & kBattleEntityModelBit) == 0)
    return;
  const EntityModel model = model_of(rdram, id);
  // On top of the common tests, the flags must hold the bit of the camera being drawn, so the same
  // call can queue a model for one camera and skip it for another.
  if (!drawable(model) || (model.flags() & (1u << (data::active_camera_index(rdram) & 31))) == 0)
    return;
  copy_matrix(rdram, matrix, model.transform().address());
  // Drops a base left by an earlier segment queueing, which the draw function would otherwise
  // still load.
  model.segment_base() = 0;
  // Read from the record, so the matrix must have been copied in first.
  const float z = model.transform().element(3, 2);
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = static_cast<int8_t>(model.render_mode());
  // The flags' bias is added before the fraction is cut off: a bias of 32 and a z of -100.5 give
  // -68.5, stored as -68.
  request.distance() = guest::trunc_w(static_cast<float>((model.flags() >> 8) & 0xF0) + z);
  request.argument() = model.address();
  request.draw_function() = call::appendGfx_entity_model.address;
  call::render_queue_push(rdram, request);
}
GUEST_FUNCTION(guest::kSection2, 0x80121CE8, entity_model_queue_draw)

void draw_entity_model_E(guest::Rdram rdram, int32_t id, guest::addr_t matrix) {
  // Appends the model's commands at once instead of queueing them. Neither the battle rule nor the
  // camera bit is checked, so the caller decides when the model may appear.
  const EntityModel model = model_of(rdram, id);
  if (!drawable(model) || (model.flags() & kEntityModelImmediate) == 0)
    return;
  copy_matrix(rdram, matrix, model.transform().address());
  model.segment_base() = 0;
  // Must follow the copy above, because the pushed slot is filled from the record's transform.
  push_model_matrix(rdram, model);
  if ((model.flags() & kEntityModelImage) != 0) {
    draw_image_model(rdram, model);
  } else {
    draw_display_list_model(rdram, model);
    // An unmirrored display list has already popped its matrix. Images and mirrored models still
    // have one on the stack, which the code below removes.
    if ((model.flags() & kEntityModelMirroredZ) == 0)
      return;
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x80122288, draw_entity_model_E)

void entity_model_fog_switch_on(guest::Rdram rdram) { data::entity_model_fog_enabled(rdram) = 1; }
GUEST_FUNCTION(guest::kSection2, 0x80122FEC, entity_model_fog_switch_on)

void entity_model_fog_switch_off(guest::Rdram rdram) { data::entity_model_fog_enabled(rdram) = 0; }
GUEST_FUNCTION(guest::kSection2, 0x80123000, entity_model_fog_switch_off)

void entity_model_fog_color_set(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a) {
  // The values are kept as given, so entity_model_fog_color_get returns 300 for 300 even though
  // drawing uses only the low 8 bits, here 44.
  data::entity_model_fog_color(rdram, 0) = r;
  data::entity_model_fog_color(rdram, 1) = g;
  data::entity_model_fog_color(rdram, 2) = b;
  data::entity_model_fog_color(rdram, 3) = a;
}
GUEST_FUNCTION(guest::kSection2, 0x80123028, entity_model_fog_color_set)

}  // namespace game
