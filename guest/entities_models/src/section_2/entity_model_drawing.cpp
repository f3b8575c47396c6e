// Entity models in the frame: queued once per camera, with the entities' and the
// shadows' set-up callbacks installed, and drawn when the render task runs.

#include "entities_models/entity_model_drawing.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/entities_models.h"
#include "entities_models/entity_render_modes.h"
#include "entities_models/entity_update.h"
#include "entities_models/model_colors.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/render_queue.h"
#include "game_data/shadows.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The other-mode bits the entity models set in the high word: bits 4 to 21.
constexpr gbi::OtherModeField kEntityModelModeBits{4, 18};
constexpr uint64_t kEntityModelCombine = 0x00119623FF2FFFFFull;
constexpr uint64_t kEntityAlphaCombine = 0x00FFB3FFFF2CFE7Full;
constexpr uint32_t kEntityModelRenderMode = 0x0F0A7008;
constexpr uint32_t kEntityOpaqueRenderMode = 0x00552078;

// Works in whole 32-bit words, so both addresses need word alignment and FixedMatrix::kSize must
// stay a multiple of 4.
void copy_fixed_matrix(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, to + i, guest::load<uint32_t>(rdram, from + i));
}

// The frame's next matrix slot, filled with a copy of the matrix.
guest::addr_t entity_model_matrix_slot(guest::Rdram rdram, FixedMatrix matrix) {
  // The display list keeps the address of the matrix and is read later, while the mirrored pass
  // overwrites the model's transform. Each load therefore needs a slot of its own.
  const guest::addr_t at = take_matrix_slot(rdram);
  copy_fixed_matrix(rdram, matrix.address(), at);
  return at;
}

// The record a single-model queue routine may queue for the camera being drawn, or a
// null view: in battle only ids made there, live, shown, active, and for this camera.
EntityModel queueable_entity_model(guest::Rdram rdram, int32_t id, bool honour_not_queued) {
  const EntityModel none(rdram, 0);
  // The battle test needs the id as the caller gave it, with the battle bit still in place.
  if (game_status(rdram).in_battle() != 0 && (id & kBattleEntityModelBit) == 0)
    return none;
  const EntityModel model = call::entity_model_lookup(rdram, id);
  if (!model)
    return none;
  const uint32_t flags = model.flags();
  // The segment routines pass false for honour_not_queued, so a model flagged kEntityModelNotDrawn
  // can still be queued through them.
  uint32_t refused = kEntityModelHiddenUntilTick | kEntityModelStopped;
  if (honour_not_queued)
    refused |= kEntityModelNotDrawn;
  // Camera 2 tests bit 0x4. The & 31 keeps the shift within the width of the word for every index.
  if (flags == 0 || (flags & refused) != 0 || (flags & (1u << (data::active_camera_index(rdram) & 31))) == 0)
    return none;
  return model;
}

// The depth bias of the flags, and for the unmirrored routines the matrix's depth.
void push_entity_model(guest::Rdram rdram, EntityModel model, guest::addr_t matrix, bool mirrored) {
  // Bits 12 to 15 of the flags become a bias from 0 to 240 in steps of 16: flags of 0x3000 give
  // 0x30, or 48.
  const int32_t bias = static_cast<int32_t>((model.flags() >> 8) & 0xF0);
  int32_t distance = bias;
  guest::Frame frame(rdram);
  // A mirrored model is sorted by its bias alone. Otherwise the matrix's z translation is added: a
  // bias of 48 and a depth of 1000.6 give 1048.
  if (!mirrored) {
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix));
    distance = guest::trunc_w(static_cast<float>(bias) + m.m(3, 2));
  }
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = static_cast<int8_t>(model.render_mode());
  request.distance() = distance;
  // The queue receives the record's address, not a snapshot of it. Changes made to the record
  // before the draw function runs show in the drawing, and queueing the same id again beforehand
  // replaces the matrix of the first request.
  request.argument() = model.address();
  request.draw_function() = call::appendGfx_entity_model.address;
  call::render_queue_push(rdram, request);
}

void queue_entity_model(guest::Rdram rdram, int32_t id, guest::addr_t matrix, bool mirrored, bool segment,
                        int32_t segment_number, guest::addr_t segment_base) {
  const EntityModel model = queueable_entity_model(rdram, id, !segment);
  if (!model)
    return;
  // The flag outlasts this request: nothing here clears it, so a later unmirrored queueing of the
  // same record also draws the mirrored half until the flag is removed.
  if (mirrored)
    model.flags() |= kEntityModelMirroredZ;
  copy_fixed_matrix(rdram, matrix, model.transform().address());
  if (segment) {
    // The segment number is one value shared by all models, while the base is kept in each record.
    // Models queued with a segment for the same render therefore have to agree on the number.
    data::entity_model_segment_number(rdram) = segment_number;
    model.segment_base() = segment_base;
  } else if (mirrored) {
    // A zero base makes appendGfx_entity_model leave the segment table alone, so a base from an
    // earlier segment queueing is not used again.
    model.segment_base() = 0;
  }
  push_entity_model(rdram, model, matrix, mirrored);
}

// A hidden or fading shadow loses 20 of its alpha per queueing; at 20 or less it is
// marked for deletion.
void fade_shadow(Shadow shadow) {
  if ((shadow.flags() & kShadowFading) == 0)
    return;
  // An alpha of 50 goes to 30 and then to 10, so the second call marks the shadow. The test uses
  // the reduced value: 40 becomes 20 and is marked at once.
  shadow.alpha() = static_cast<uint8_t>(shadow.alpha() - 20);
  if (shadow.alpha() <= 20)
    shadow.flags() |= kShadowFree;
}

// The distance and group filters of the field's visibility modes.
bool filtered_out(guest::Rdram rdram, Entity entity) {
  const int32_t mode = data::entity_visibility_mode(rdram);
  if (game_status(rdram).in_battle() != 0 || mode == 0)
    return false;
  const uint32_t flags = entity.flags();
  // This flag lifts the distance test only; the group test below still applies to the entity.
  if ((flags & kEntityNeverCulled) == 0) {
    const PlayerRecord player = player_record_ptr(rdram);
    // The distance is measured in x and z, so height does not count, and an entity exactly at the
    // limit is kept.
    if (call::planar_distance(rdram, entity.pos().x(), entity.pos().z(), player.pos_x(), player.pos_z()) >
        kEntityFilterDistance)
      return true;
  }
  // Mode 1 keeps group 1 and mode 2 keeps group 2. Any other nonzero mode filters by distance
  // alone.
  return (mode == 1 && (flags & kEntityVisibilityGroup1) == 0) || (mode == 2 && (flags & kEntityVisibilityGroup2) == 0);
}

}  // namespace

// Each visible entity first gets its set-up callback and is then queued through one of four
// routines, chosen by animator or plain model and by whether it has segment data. Shadows follow
// once all entities are done.
void entities_queue_render(guest::Rdram rdram) {
  for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
    const Entity entity = call::entity_lookup(rdram, slot);
    // The null test must come first, since filtered_out reads the entity's flags and position.
    if (!entity || filtered_out(rdram, entity) || (entity.flags() & kEntityHidden) != 0)
      continue;
    const bool animator = (entity.flags() & kEntityAnimatorModel) != 0;
    const int32_t id = entity.model_id();
    // The slot number travels as the callback's argument, so a set-up routine can find its entity
    // again at draw time.
    const auto install = [&](guest::addr_t callback) {
      if (animator)
        call::animator_set_render_callback(rdram, id, static_cast<uint32_t>(slot), callback);
      else
        call::entity_model_set_render_setup(rdram, id, static_cast<uint32_t>(slot), callback);
    };
    // A global alpha other than 255 takes precedence over the entity's own set-up. At 255 a plain
    // model is given its set-up even when that is zero, which removes a callback left from an
    // earlier frame; an animator with no set-up of its own is not touched.
    if (data::entity_alpha(rdram) != 255)
      install(call::entity_default_render_setup.address);
    else if (entity.render_setup() != 0 || !animator)
      install(entity.render_setup());
    const guest::addr_t transform = entity.transform().address();
    // A nonzero kind_data() is the base address for the segment that data_segment() numbers, and
    // the model's list can refer to it through that segment.
    if (entity.kind_data() != 0) {
      if (animator)
        call::animators_queue_render_segment(rdram, id, transform, entity.data_segment(), entity.kind_data());
      else
        call::entity_model_queue_render_segment(rdram, id, transform, entity.data_segment(), entity.kind_data());
    } else if (animator) {
      call::animators_queue_render(rdram, id, transform);
    } else {
      call::entity_model_queue_draw(rdram, id, transform);
    }
  }
  call::shadows_queue_render(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x8010FEB4, entities_queue_render)

void shadows_queue_render(guest::Rdram rdram) {
  for (int32_t slot = 0; slot < kShadowSlots; ++slot) {
    const Shadow shadow = call::shadow_lookup(rdram, slot);
    if (!shadow)
      continue;
    // A hidden shadow is not queued, but if it is fading its alpha goes on falling, so it still
    // reaches the point of being marked.
    if ((shadow.flags() & kShadowHidden) != 0) {
      fade_shadow(shadow);
      continue;
    }
    const guest::addr_t transform = shadow.transform().address();
    const uint32_t base = shadow.draw_word();
    // A visible animator shadow neither fades here nor receives the shadow set-up callback.
    if ((shadow.flags() & kShadowAnimatorModel) != 0) {
      if (base != 0)
        call::animators_queue_render_segment(rdram, shadow.model(), transform, shadow.segment(), base);
      else
        call::animators_queue_render(rdram, shadow.model(), transform);
      continue;
    }
    // The fade comes before the set-up so that the reduced alpha is the one handed over: a fading
    // shadow at 128 is drawn with 108. One that gets marked in this call is still queued this
    // time.
    fade_shadow(shadow);
    call::entity_model_set_render_setup(rdram, shadow.model(), shadow.alpha(), call::shadow_gfx_setup.address);
    if (base != 0)
      call::entity_model_queue_render_segment(rdram, shadow.model(), transform, shadow.segment(), base);
    else
      call::entity_model_queue_draw(rdram, shadow.model(), transform);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801100CC, shadows_queue_render)

void entity_model_queue_render_segment(guest::Rdram rdram, int32_t id, guest::addr_t matrix, int32_t segment,
                                       guest::addr_t segment_base) {
  queue_entity_model(rdram, id, matrix, false, true, segment, segment_base);
}
GUEST_FUNCTION(guest::kSection2, 0x80121EB8, entity_model_queue_render_segment)

void entity_model_queue_render_mirrored(guest::Rdram rdram, int32_t id, guest::addr_t matrix) {
  // The two zeros are placeholders: without a segment, queue_entity_model does not read them and
  // clears the record's base itself.
  queue_entity_model(rdram, id, matrix, true, false, 0, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80122088, entity_model_queue_render_mirrored)

void entity_model_queue_render_mirrored_segment(guest::Rdram rdram, int32_t id, guest::addr_t matrix, int32_t segment,
                                                guest::addr_t segment_base) {
  queue_entity_model(rdram, id, matrix, true, true, segment, segment_base);
}
GUEST_FUNCTION(guest::kSection2, 0x80122188, entity_model_queue_render_mirrored_segment)

void appendGfx_entity_model(guest::Rdram rdram, EntityModel model) {
  // Every matrix load in this routine is matched by a pop_matrix(1) before it returns, which keeps
  // the matrix stack at the caller's depth.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, entity_model_matrix_slot(rdram, model.transform())));
  // The flag decides what display_list() points to: a display list for this branch, an
  // EntityModelImage for the code after it.
  if ((model.flags() & kEntityModelImage) == 0) {
    const bool fog = data::entity_model_fog_enabled(rdram) != 0 && (model.flags() & kEntityModelNoFog) == 0;
    // A model with its own state skips this whole block, fog colour and range included. The
    // segment and the set-up callback below still apply to it.
    if ((model.flags() & kEntityModelOwnState) == 0) {
      gfx_append(rdram, gbi::pipe_sync());
      gfx_append(rdram, gbi::set_render_mode(kEntityModelRenderMode));
      gfx_append(rdram, gbi::set_prim_color(0xFFFFFFFFu));
      gfx_append(rdram, gbi::set_combine(kEntityModelCombine));
      gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
      gfx_append(rdram, gbi::set_other_mode_h(kEntityModelModeBits, 0xCF0));
      // The mode's list comes after the defaults so that it can replace them. A zero address means
      // the mode has none.
      if (const guest::addr_t list = entity_render_modes::mode_list(model.render_mode(), fog); list != 0)
        gfx_append(rdram, gbi::call_list(list));
      if (fog) {
        const auto low = [&](int32_t i) {
          // Each component is stored as a full int, and the mask keeps it out of its neighbours:
          // 300 becomes 44. Components 16, 32, 48 and 255 pack to 0x102030FF.
          return static_cast<uint32_t>(data::entity_model_fog_color(rdram, i)) & 0xFF;
        };
        gfx_append(rdram, gbi::set_fog_color(low(0) << 24 | low(1) << 16 | low(2) << 8 | low(3)));
        gfx_append(rdram, fog_range(data::entity_model_fog_near(rdram), data::entity_model_fog_far(rdram)));
      }
      gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryLighting));
      // Being last, this combine replaces both kEntityModelCombine and one set by the mode's list;
      // only the set-up callback can still change it before the model is drawn.
      gfx_append(rdram, gbi::set_combine(fog ? entity_render_modes::kFogCombine : entity_render_modes::kShadeCombine));
    }
    if (model.segment_base() != 0) {
      // The segment table has 4-byte entries, so segment 13 is written at offset 52. It takes a
      // physical address, hence gfx_physical.
      gfx_append(rdram, gbi::move_word(
                            gbi::kMoveWordSegment,
                            static_cast<uint16_t>(static_cast<uint32_t>(data::entity_model_segment_number(rdram)) * 4),
                            gfx_physical(model.segment_base())));
    }
    gfx_append(rdram, gbi::pipe_sync());
    // The callback runs after the common state and right before the model's list, so what it
    // appends, such as a combine for translucency, wins over the state above.
    if (model.setup_callback() != 0)
      guest::call_pointer<void(uint32_t)>(rdram, model.setup_callback(), model.setup_argument().get());
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, gbi::call_list(model.display_list()));
    gfx_append(rdram, gbi::pop_matrix(1));
    gfx_append(rdram, gbi::pipe_sync());
    // The second pass draws the same list through a matrix flipped in z. The render state and the
    // callback's commands are not sent again; it relies on what the first pass left in force.
    if ((model.flags() & kEntityModelMirroredZ) != 0) {
      guest::Frame frame(rdram);
      const FloatMatrix local = frame.alloc<FloatMatrix>(), mirror = frame.alloc<FloatMatrix>();
      call::mtx_fixed_to_f(rdram, local, model.transform());
      call::mtx_f_mirror_z(rdram, mirror);
      // The product is written over its first operand, so mtx_f_multiply has to accept an output
      // that is also an input.
      call::mtx_f_multiply(rdram, local, mirror, local);
      // The record now holds the mirrored matrix. Running this routine again without a fresh
      // matrix would flip it back, so each queueing copies the matrix in anew.
      call::mtx_f_to_fixed(rdram, local, model.transform());
      gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, entity_model_matrix_slot(rdram, model.transform())));
      gfx_append(rdram, gbi::call_list(model.display_list()));
      gfx_append(rdram, gbi::pop_matrix(1));
      gfx_append(rdram, gbi::pipe_sync());
    }
    return;
  }
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::geometry_mode(0xC0F9FA, 0));
  gfx_append(rdram, gbi::set_geometry_mode(0x220005));
  gfx_append(rdram, gbi::light_count(1));
  gfx_append(rdram, gbi::light(1, data::kEntityImageLight1));
  gfx_append(rdram, gbi::light(2, data::kEntityImageLight2));
  gfx_append(rdram, gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}));
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::set_other_mode_h(kEntityModelModeBits, 0x82CF0));
  const EntityModelImage image(rdram, model.display_list());
  guest::Frame frame(rdram);
  // This block has the fields that draw_image_model fills through ImgFxImage: raster, palette,
  // width, height, x, y and alpha, so the offsets must stay in step with that type.
  const guest::addr_t raster = frame.bytes(0x14);
  guest::store<uint32_t>(rdram, raster + 0x00, image.raster());
  guest::store<uint32_t>(rdram, raster + 0x04, image.palette());
  guest::store<uint16_t>(rdram, raster + 0x08, static_cast<uint16_t>(image.width()));
  guest::store<uint16_t>(rdram, raster + 0x0A, static_cast<uint16_t>(image.height()));
  // The offsets centre the picture on the model's origin: 32 by 48 gives x = -16 and y = 24. Odd
  // sizes round toward zero, so a width of 33 also gives -16.
  guest::store<int16_t>(rdram, raster + 0x0C, static_cast<int16_t>(-(image.width() / 2)));
  guest::store<int16_t>(rdram, raster + 0x0E, static_cast<int16_t>(image.height() / 2));
  guest::store<uint8_t>(rdram, raster + 0x10, 255);
  const FloatMatrix local = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, local, model.transform());
  call::imgfx_render_image(rdram, 0, raster, 0, local.address());
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x80121184, appendGfx_entity_model)

void mtx_f_mirror_z(guest::Rdram rdram, FloatMatrix out) {
  call::mtx_f_identity(rdram, out);
  // Row and column 2 carry z, so this matrix turns (x, y, z) into (x, y, -z).
  out.m(2, 2) = -1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x80121140, mtx_f_mirror_z)

void entity_default_render_setup(guest::Rdram rdram, uint32_t) {
  // The argument, a slot number, is not needed because the alpha is global. It is read at draw
  // time, so a value that has returned to 255 since queueing takes the opaque path.
  call::entity_emit_alpha_render_state(rdram, 0, data::entity_alpha(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x8010FE44, entity_default_render_setup)

void entity_emit_alpha_render_state(guest::Rdram rdram, uint32_t, int32_t alpha) {
  // Only the opaque branch sets a render mode. Below 255 the one already in force, from the
  // model's mode list for instance, stays, and just the combine and primitive colour change.
  if (alpha >= 255) {
    gfx_append(rdram, gbi::set_render_mode(kEntityOpaqueRenderMode));
    gfx_append(rdram, gbi::set_combine(entity_render_modes::kShadeCombine));
  } else {
    gfx_append(rdram, gbi::set_combine(kEntityAlphaCombine));
    // Alpha is the lowest byte of the colour word and the other three are zero: 128 gives
    // 0x00000080.
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8010FD98, entity_emit_alpha_render_state)

}  // namespace game
