#pragma once

// The frame every effect overlay stands on, written once for all of them.
//
// An overlay of effect n lies at 0xE0000000 + 0x2000 n: its functions, then its
// read-only data. Its roles, in the order they lie there:
//   entry (<stem>_main)   the effect's own arguments; spawns the instance from a
//                         descriptor (EffectDescriptor) of the functions below, stores
//                         the part count and the part records' block, fills the records;
//   init                  called by the engine inside the spawn, before the entry has
//                         set the part count and the block;
//   update                once a frame for every live instance of the current mode;
//                         the update that sees the end destroys the instance and
//                         touches it no more;
//   render                once a frame from the first update on: queues the draw task
//                         (a DrawQueueRequest on its stack) and returns the entry;
//   draw (<stem>_appendGfx)  called by the render queue's executor with the instance;
//                         appends commands at the frame's display-list head.
// The roles' signatures are the EffectRole types below. An instance lives until its own
// update destroys it: by its life, or on the end request (kEffectEndRequest in the
// instance's flags) that whoever holds the instance may set.
//
// Draw conventions: a pipe sync and segment 9 bound to the slot's graphics buffer
// (open_effect_gfx); the graphics' lists called at 0x09xxxxxx; a float matrix made on
// the stack with the library's matrix stubs and converted into the frame's next matrix
// slot (fix_into_next_slot), or a record's own fixed-point matrix copied there
// (copy_into_next_slot), the command naming the slot's guest address; a matrix pushed
// is popped with pop_matrix(1).

#include "effect_overlays/effect_library.h"
#include "entities_models/render_queue.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/matrix.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "system_library/sdk.h"

namespace game {

// The signatures of an overlay's roles (the entry's are the effect's own).
using EffectInitRole = void(guest::Rdram, EffectObject);
using EffectUpdateRole = void(guest::Rdram, EffectObject);
using EffectRenderRole = DrawQueueEntry(guest::Rdram, EffectObject);
using EffectDrawRole = void(guest::Rdram, EffectObject);

// The functions an entry's descriptor names; a UI render only where one is given.
struct EffectRoles {
  guest::addr_t init = 0, update = 0, render = 0, render_ui = 0;
};

// Segment 9 addresses the effect's graphics (display lists, textures, vertices).
inline constexpr uint32_t kEffectGraphicsSegment = 9;
// The render modes of the effects' draw tasks.
inline constexpr int32_t kEffectRenderMode = 40;        // the effects drawn in the world's own order
inline constexpr int32_t kFacingEffectRenderMode = 45;  // camera-facing pictures

// A new instance of effect `id` from a descriptor of its roles, spawned through the
// effect library; the engine calls the init before this returns.
inline EffectObject spawn_effect(guest::Rdram rdram, int32_t id, const EffectRoles& roles) {
  guest::Frame frame(rdram);
  const EffectDescriptor descriptor = frame.alloc<EffectDescriptor>();
  guest::store<uint32_t>(rdram, descriptor.address(), 0);
  descriptor.effect_id() = id;
  descriptor.init() = roles.init;
  descriptor.update() = roles.update;
  descriptor.render_world() = roles.render;
  descriptor.render_ui() = roles.render_ui;
  return fxlib::spawn_instance(rdram, descriptor);
}

// Whether an entry zeroes its block after the allocation.
enum class EffectBlock { kAsAllocated, kCleared };

// The entry's block of `count` records of `Data`: the part count and the block stored in
// the instance; no block parks the thread for good. Answers part 0.
template <class Data>
Data alloc_effect_parts(guest::Rdram rdram, EffectObject effect, int32_t count, EffectBlock block) {
  effect.part_count() = count;
  const uint32_t size = static_cast<uint32_t>(count) * Data::kSize;
  const guest::addr_t data = fxlib::heap_alloc(rdram, size);
  effect.data() = data;
  if (data == 0)
    sdk::pause_self(rdram);
  if (block == EffectBlock::kCleared)
    fxlib::mem_clear(rdram, data, size);
  return Data(rdram, data);
}

// Part record `i` of the instance's block.
template <class Data>
Data effect_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return Data(rdram, effect.data() + static_cast<uint32_t>(i) * Data::kSize);
}

// The end request, taken: true when it was set, and it is then cleared.
inline bool take_end_request(EffectObject effect) {
  if ((effect.flags() & kEffectEndRequest) == 0)
    return false;
  effect.flags() &= ~kEffectEndRequest;
  return true;
}

// The life step many updates open with: the end request sets the life to `end_life`, a
// life below `held_life` counts down a frame (one at or above it holds), and the age
// counts up. False once the life is spent: the instance is then destroyed.
template <class Header>
bool step_effect_life(guest::Rdram rdram, EffectObject effect, const Header& h, int32_t end_life, int32_t held_life) {
  if (take_end_request(effect))
    h.life() = end_life;
  if (h.life() < held_life)
    h.life() = h.life() - 1;
  h.age() = h.age() + 1;
  if (h.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return false;
  }
  return true;
}

// What a render queues: the draw task's mode, depth offset and draw function, and
// whether the returned entry is marked to be drawn again in the mirror image.
struct EffectDrawTask {
  int32_t render_mode;
  int32_t depth;
  guest::addr_t draw;
  bool mirrored = true;
};

// The render role's common form: the task, with the instance as the draw's argument,
// queued through the library.
inline DrawQueueEntry queue_effect_draw(guest::Rdram rdram, EffectObject effect, const EffectDrawTask& task) {
  DrawQueueEntry entry(rdram, 0);
  {
    guest::Frame frame(rdram);
    const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
    request.render_mode() = task.render_mode;
    request.distance() = task.depth;
    request.argument() = effect.address();
    request.draw_function() = task.draw;
    entry = fxlib::enqueue_draw(rdram, request);
  }
  if (task.mirrored)
    entry.flags() |= kDrawQueueMirrored;
  return entry;
}

// Row `index` of one of the overlay's tables by kind, where the kind is the caller's: a
// kind the table has no row for (negative or past its end) takes the last row, where the
// read past the table would reach memory the overlay may not have.
constexpr int32_t kind_index(int32_t index, uint32_t count) {
  return static_cast<uint32_t>(index) < count ? index : static_cast<int32_t>(count) - 1;
}
template <class T, uint32_t Count>
guest::Field<T> kind_row(guest::Rdram rdram, const guest::GlobalArray<T, Count>& table, int32_t index) {
  return table(rdram, kind_index(index, Count));
}
template <class View, uint32_t Count>
View kind_row(guest::Rdram rdram, const guest::GlobalRecordArray<View, Count>& table, int32_t index) {
  return table(rdram, kind_index(index, Count));
}

// Three bytes of a colour table from `at` as a colour command's red, green and blue (its
// alpha byte 0).
template <uint32_t Count>
uint32_t colour_row(guest::Rdram rdram, const guest::GlobalArray<uint8_t, Count>& table, int32_t at) {
  return uint32_t{table(rdram, at).get()} << 24 | uint32_t{table(rdram, at + 1).get()} << 16 |
         uint32_t{table(rdram, at + 2).get()} << 8;
}

// A texture coordinate in quarter texels as a tile command's 12-bit field keeps it.
constexpr uint16_t tile_field(uint32_t quarters) { return static_cast<uint16_t>(quarters & 0xFFF); }

// The pipe sync and the segment of the instance's graphics buffer, as a physical address.
inline void open_effect_gfx(guest::Rdram rdram, EffectObject effect) {
  const EffectCodeSlot slot(rdram, effect.code_slot());
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
}

// A rotation by the negated yaw of the current camera about the vertical axis.
inline void face_current_camera(guest::Rdram rdram, FloatMatrix out) {
  fxlib::mtx_rotate(rdram, out.address(), -current_camera_yaw(rdram), 0.0f, 1.0f, 0.0f);
}

// The matrix in the frame's next slot; the slot's guest address, for the matrix command.
inline guest::addr_t fix_into_next_slot(guest::Rdram rdram, FloatMatrix matrix) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  fxlib::mtx_to_fixed(rdram, matrix.address(), slot);
  return slot;
}

// A fixed-point matrix a record keeps, copied word by word into the frame's next slot.
inline guest::addr_t copy_into_next_slot(guest::Rdram rdram, guest::addr_t fixed) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  for (uint32_t k = 0; k < 64; k += 4)
    guest::store<uint32_t>(rdram, slot + k, guest::load<uint32_t>(rdram, fixed + k));
  return slot;
}

}  // namespace game
