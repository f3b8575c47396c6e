/*
 * Builds the part of the frame's display list that draws the world through each active camera. A
 * call with 0 handles cameras 0 to 2 and first builds the models' matrices; another value handles
 * camera 3 alone, which gets an orthographic pass for HUD elements and items. For a camera, the
 * set-up comes first, then its billboard matrix and shifted viewport, then the draw calls its
 * flags allow, and last its own after-draw routine. Matrices go into per-frame pool memory that
 * the list refers to by address.
 */
#include "boot_core/world_render.h"

#include <algorithm>

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/sdk.h"

namespace game {

namespace {

uint32_t frame_buffer_physical(guest::Rdram rdram) {
  return call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram));
}

void append_standard_setup(guest::Rdram rdram, CameraRecord camera, guest::addr_t projection_slot) {
  const gbi::Command start[] = {
      gbi::viewport(camera.viewport().address()),
      gbi::geometry_mode(0xC0F9FB, 0),
      gbi::texture({}),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_other_mode_h(gbi::kPipelineMode, 0),
  };
  gfx_append(rdram, start);
  // The scissor: the camera's rectangle on screen, in quarter pixels.
  const int32_t left = camera.screen_x(), top = camera.screen_y();
  // Clamping comes before the conversion to quarter pixels. A camera at (40, 20) sized 240 by 200
  // ends at (280, 220), giving 0xA0, 0x50, 0x460 and 0x370.
  const auto [x0, y0, x1, y1] =
      clamp_to_screen({left, top, left + camera.screen_width(), top + camera.screen_height()});
  // The scissor fields are 12 bits wide with two fraction bits, hence the factor 4 and the mask.
  const auto quarter = [](int32_t v) {
    return static_cast<uint16_t>(static_cast<uint32_t>(guest::trunc_w(static_cast<float>(v) * 4.0f)) & 0xFFF);
  };
  gfx_append(rdram, gbi::set_scissor({0, quarter(x0), quarter(y0), quarter(x1), quarter(y1)}));
  constexpr gbi::Command kModes[] = {
      gbi::set_other_mode_h(gbi::kTextureLod, 0),
      gbi::set_texture_lut(gbi::TlutType::None),
      gbi::set_other_mode_h(gbi::kTextureDetail, 0),
      gbi::set_texture_perspective(true),
      gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
      gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),  // filter without conversion
      gbi::set_combine(0xFFFFFFFFFE793C),
      gbi::set_other_mode_h(gbi::kCombineKey, 0),
      gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
      gbi::set_render_mode(0x0F0A4000),
      gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)),  // colour dither off
  };
  gfx_append(rdram, kModes);
  gfx_append(rdram, gbi::clip_ratio(2));
  gfx_append(rdram, frame_color_image(frame_buffer_physical(rdram)));
  gfx_append(rdram, gbi::pipe_sync());
  // The normalisation value applies only to a perspective divide, so orthographic cameras leave it
  // out.
  if ((camera.flags() & kCameraOrthographic) == 0)
    gfx_append(rdram, gbi::perspective_normalization(camera.perspective_norm()));
  // The list command stores only the slot's address, so the matrix must stay there until the list
  // has run.
  call::mtx_f_to_fixed(rdram, camera.projection(), FixedMatrix(rdram, projection_slot));
  gfx_append(rdram, load_projection(projection_slot));
}

}  // namespace

void render_cameras(guest::Rdram rdram, int32_t which) {
  if (which == 0) {
    // The index is set to camera 0 before the matrices are built, since a previous call may have
    // left it at another camera.
    data::active_camera_index(rdram) = 0;
    call::models_build_frame_matrices(rdram);
  }
  const int32_t first = which == 0 ? 0 : 3;
  const int32_t last = which == 0 ? 2 : 3;
  for (int32_t i = first; i <= last; ++i) {
    const CameraRecord camera = cameras(rdram, i);
    const uint16_t flags = camera.flags();
    // Flags of 0 mark a camera that is not in use.
    if (flags == 0 || (flags & (kCameraDisabled | kCameraNotDrawn)) != 0)
      continue;
    data::active_camera_index(rdram) = static_cast<int16_t>(i);
    const guest::addr_t pool = data::display_list_pool(rdram);
    // A fixed-point matrix takes 64 bytes, so camera 2's slot starts 128 bytes after camera 0's.
    // Separate slots keep one camera from overwriting a matrix that another's commands still point
    // to.
    const guest::addr_t projection_slot = pool + kPoolCameraProjection + 64 * static_cast<guest::addr_t>(i);
    // A camera's own routine replaces the whole standard set-up, including viewport, scissor and
    // projection load, so it has to append whatever of these it needs.
    if (const uint32_t setup = camera.setup_routine(); setup != 0)
      guest::call_pointer<void(guest::addr_t)>(rdram, setup, camera.address());
    else
      append_standard_setup(rdram, camera, projection_slot);

    // The billboard matrix: a rotation by the negated mode yaw about the vertical axis.
    const guest::addr_t billboard = take_matrix_slot(rdram);
    camera.billboard_matrix() = billboard;
    call::mtx_rotate_axis(rdram, FixedMatrix(rdram, billboard), -camera.mode_yaw(), 0.0f, 1.0f, 0.0f);

    const GameStatusRecord status = game_status(rdram);
    // Adds the screen offset to a second viewport and leaves the camera's own one as it was, so
    // offsets do not build up from frame to frame.
    camera.shaken_viewport().translation(0) =
        static_cast<int16_t>(camera.viewport().translation(0) + status.screen_offset_x());
    camera.shaken_viewport().translation(1) =
        static_cast<int16_t>(camera.viewport().translation(1) + status.screen_offset_y());

    // Read again because the set-up routine was handed the camera and may have changed its flags.
    const uint16_t pass_flags = camera.flags();
    if ((pass_flags & kCameraOrthographic) != 0) {
      call::render_hooks_draw_world(rdram);
      call::render_queue_execute(rdram);
    } else if (i == 3) {
      // Replaces camera 3's projection with one unit per pixel: x runs from 0 to 320 and y from
      // -240 to 0, so screen positions down from the top are negative y. It reuses the same slot,
      // so a load already queued from it also finds this matrix when the list runs.
      call::mtx_f_ortho(rdram, camera.projection(), 0.0f, 320.0f, -240.0f, 0.0f, -1000.0f, 1000.0f, 1.0f);
      call::mtx_f_to_fixed(rdram, camera.projection(), FixedMatrix(rdram, projection_slot));
      gfx_append(rdram, load_projection(projection_slot));
      call::hud_elements_draw_3d_pass(rdram);
      call::draw_item_entities_ortho(rdram);
    } else {
      if ((pass_flags & kCameraSkipEntities) == 0)
        call::entities_queue_render(rdram);
      if ((pass_flags & kCameraSkipModels) == 0)
        call::models_queue_render(rdram);
      call::player_render_check(rdram);
      call::queue_npc_draws(rdram);
      call::render_hooks_draw_world(rdram);
      call::draw_effects_world(rdram);
      // The queue is executed only after the entity, model, player, NPC, hook and effect calls
      // have had their turn to add to it; the HUD's 3D pass follows.
      call::render_queue_execute(rdram);
      call::hud_elements_draw_3d_pass(rdram);
    }
    if (const uint32_t after = camera.after_draw_routine(); after != 0)
      guest::call_pointer<void(guest::addr_t)>(rdram, after, camera.address());
    // Points drawing back at the frame buffer in case the camera's routines chose another colour
    // image. The syncs let pending drawing finish before the target changes.
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, frame_color_image(frame_buffer_physical(rdram)));
    gfx_append(rdram, gbi::pipe_sync());
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002D73C, render_cameras)

}  // namespace game
