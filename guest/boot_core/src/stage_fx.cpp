/*
 * Draws a stage overlay from two eased values: a sets the size of a shape and whether it is drawn,
 * b sets how dark it is. Setters change only a target, or the value and target together, and
 * stage_fx_draw moves the values towards their targets before using them. After the shape it calls
 * an optional extra routine, then adds a pulsing marker under certain game states. Everything
 * drawn here is appended to the frame's display list, while the values persist in game data
 * between calls.
 */
#include "boot_core/stage_fx.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/rotation.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Static lists of the game's data.
GUEST_DATA(guest::kMainSection, 0x800760C0, kSetupList, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80076078, kShapeList, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077140, kMarkerSetupList, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x800771E8, kMarkerList, guest::addr_t)

// One easing step; values that are equal (bit for bit) stay as they are.
void ease(guest::Rdram rdram, guest::Global<float> current, guest::Global<float> target, guest::Global<double> k) {
  const float c = current(rdram), t = target(rdram);
  if (t != c || t != t || c != c) {
    const float d = t - c;
    // Covers the fraction k of the remaining distance, so steps shrink as the target nears: with k
    // at 0.25, going from 2.0 to 0.0 gives 1.5, then 1.125. The product is taken in double and
    // narrowed once.
    current(rdram) = static_cast<float>(static_cast<double>(c) + static_cast<double>(d) * k(rdram));
  }
}

}  // namespace

void stage_fx_set_target_a(guest::Rdram rdram, float value) { data::stage_fx_target_a(rdram) = value; }
GUEST_FUNCTION(guest::kMainSection, 0x8002BEDC, stage_fx_set_target_a)

void stage_fx_set_a_now(guest::Rdram rdram, float value) {
  // Writing both leaves the next ease with no difference to work on, so the value holds at once.
  data::stage_fx_target_a(rdram) = value;
  data::stage_fx_a(rdram) = value;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BEEC, stage_fx_set_a_now)

void stage_fx_set_draw_routine(guest::Rdram rdram, guest::addr_t routine) {
  data::stage_fx_draw_routine(rdram) = routine;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BF04, stage_fx_set_draw_routine)

void stage_fx_set_target_b(guest::Rdram rdram, float value) { data::stage_fx_target_b(rdram) = value; }
GUEST_FUNCTION(guest::kMainSection, 0x8002BF14, stage_fx_set_target_b)

void stage_fx_set_b_now(guest::Rdram rdram, float value) {
  data::stage_fx_target_b(rdram) = value;
  data::stage_fx_b(rdram) = value;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BF24, stage_fx_set_b_now)

void stage_fx_reset(guest::Rdram rdram) {
  data::stage_fx_a(rdram) = 2.0f;
  data::stage_fx_target_a(rdram) = 2.0f;
  data::stage_fx_b(rdram) = 0.0f;
  data::stage_fx_target_b(rdram) = 0.0f;
  data::stage_fx_draw_routine(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BA40, stage_fx_reset)

void stage_fx_draw(guest::Rdram rdram) {
  // Easing runs on every call, even when the shape is not drawn; otherwise a could never come back
  // under the visibility limit.
  ease(rdram, data::stage_fx_a, data::stage_fx_target_a, data::stage_fx_ease_a);
  ease(rdram, data::stage_fx_b, data::stage_fx_target_b, data::stage_fx_ease_b);
  const float a = data::stage_fx_a(rdram);
  if (data::stage_fx_visible_below(rdram) > static_cast<double>(a)) {
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
    gfx_append(rdram, gbi::call_list(data::kSetupList));
    guest::Frame frame(rdram);
    const FloatMatrix temporary = frame.alloc<FloatMatrix>();
    // At the near plane, 160 away, the view is 160 by 120 units. The model sits at z -320, twice
    // as far, where it spans 320 by 240, so one unit there matches one pixel of a 320 by 240
    // screen.
    call::mtx_f_frustum(rdram, temporary, -80.0f, 80.0f, -60.0f, 60.0f, 160.0f, 640.0f, 1.0f);
    // The temporary is used again for the model matrix, so the projection must be converted to its
    // own fixed-point record first.
    call::mtx_f_to_fixed(rdram, temporary, FixedMatrix(rdram, data::kStageFxProjection));
    gfx_append(rdram, load_projection(data::kStageFxProjection));
    float s = static_cast<float>(static_cast<double>(a) - data::stage_fx_scale_offset(rdram));
    // Keeps the scale from falling below the scale factor itself: once a minus the offset drops
    // under 1, the shape stops shrinking.
    if (1.0f > s)
      s = 1.0f;
    const float scale = static_cast<float>(static_cast<double>(s) * data::stage_fx_scale_factor(rdram));
    call::mtx_f_rotate_euler(rdram, temporary, 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f, -320.0f);
    call::mtx_f_to_fixed(rdram, temporary, FixedMatrix(rdram, data::kStageFxModel));
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, data::kStageFxModel));  // model-view, pushed
    // Grey level from b: 0 gives 255 (white), 0.5 gives 127 after truncation, 1 gives 0 (black).
    // The mask keeps the level to one byte, so it does not spill into the neighbouring colour
    // fields.
    const uint32_t g = static_cast<uint32_t>(guest::trunc_w(255.0f - 255.0f * data::stage_fx_b(rdram))) & 0xFF;
    gfx_append(rdram, gbi::set_prim_color(g << 24 | g << 16 | g << 8 | 0xFF));
    gfx_append(rdram, gbi::call_list(data::kShapeList));
    gfx_append(rdram, gbi::pop_matrix(1));
    gfx_append(rdram, gbi::pipe_sync());
  }
  // Runs whether or not the shape was drawn; 0 means no routine is set.
  if (const uint32_t routine = data::stage_fx_draw_routine(rdram); routine != 0)
    guest::call_pointer<void()>(rdram, routine);
  const GameStatusRecord status = game_status(rdram);
  if ((status.controller_bits() & 1) == 0 &&
      (call::get_game_mode(rdram) == 16 || call::get_game_mode(rdram) == 2 || status.demo_state() != 0)) {
    // A 24-step cycle: alpha climbs 0, 32 up to 224 over the first eight steps, then holds 255 for
    // sixteen. Step 27 gives n = 3 and alpha 96. At n = 8 the product would be 256, which no
    // longer fits the alpha byte.
    const uint32_t n = status.step_counter() % 24;
    const uint32_t alpha = n < 8 ? n * 32 : 255;
    // The set-up list is called again because the shape's block may have been skipped and the
    // extra routine may have changed the state.
    gfx_append(rdram, gbi::call_list(data::kSetupList));
    gfx_append(rdram, gbi::call_list(data::kMarkerSetupList));
    gfx_append(rdram, gbi::set_prim_color(0xFF201000 | alpha));
    gfx_append(rdram, gbi::call_list(data::kMarkerList));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BA80, stage_fx_draw)

}  // namespace game
