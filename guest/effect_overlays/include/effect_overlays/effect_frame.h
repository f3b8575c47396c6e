#pragma once

// What the effects share: the spawn of an instance from its descriptor, the draw task that queues them, the opening
// that binds segment 9 to the effect's graphics, the rotation that turns an object to the current camera, and the
// conversion of a float matrix into the frame's next matrix slot.

#include "boot_core/camera.h"
#include "boot_core/display_list.h"
#include "effect_overlays/effect_library.h"
#include "effects_maps/effects.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

// Segment 9 addresses the effect's graphics (display lists, textures, vertices).
inline constexpr uint32_t kEffectGraphicsSegment = 9;
// The render mode of the draw tasks of the camera-facing effects.
inline constexpr int32_t kFacingEffectRenderMode = 45;

// A new instance of effect `id` from a descriptor of its own functions (a UI draw only
// where one is given), spawned through the effect library.
inline EffectObject spawn_effect(guest::Rdram rdram, int32_t id, guest::addr_t init, guest::addr_t update,
                                 guest::addr_t render_world, guest::addr_t render_ui = 0) {
  guest::Frame frame(rdram);
  const EffectDescriptor descriptor = frame.alloc<EffectDescriptor>();
  guest::store<uint32_t>(rdram, descriptor.address(), 0);
  descriptor.effect_id() = id;
  descriptor.init() = init;
  descriptor.update() = update;
  descriptor.render_world() = render_world;
  descriptor.render_ui() = render_ui;
  return fxlib::spawn_instance(rdram, descriptor);
}

// Queues `draw_function` on the effect as a camera-facing draw task at distance 0.
inline DrawQueueEntry queue_facing_effect_draw(guest::Rdram rdram, EffectObject effect, guest::addr_t draw_function) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = kFacingEffectRenderMode;
  request.distance() = 0;
  request.argument() = effect.address();
  request.draw_function() = draw_function;
  return fxlib::enqueue_draw(rdram, request);
}

// The pipe sync and the segment of the instance's graphics buffer, as a physical address.
inline void open_effect_gfx(guest::Rdram rdram, EffectObject effect) {
  const EffectCodeSlot slot(rdram, effect.code_slot());
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
}

// A rotation by the negated yaw of the current camera about the vertical axis.
inline void face_current_camera(guest::Rdram rdram, FloatMatrix out) {
  const float yaw = cameras(rdram, current_camera_id(rdram)).yaw();
  fxlib::mtx_rotate(rdram, out.address(), -yaw, 0.0f, 1.0f, 0.0f);
}

// The matrix in the frame's next slot; the slot's guest address, for the matrix command.
inline guest::addr_t fix_into_next_slot(guest::Rdram rdram, FloatMatrix matrix) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  fxlib::mtx_to_fixed(rdram, matrix.address(), slot);
  return slot;
}

}  // namespace game
