// The render queue: three buffers of draw requests, sorted by depth key at each
// execute and drawn in that order, optionally a second time through a mirrored
// projection.

#include "entities_models/render_queue.h"
#include "data/game_data.h"

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/entities_models.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr int32_t kMode45 = 45;
constexpr int32_t kNearBandEnd = 800000;    // keys up to here come first, largest first
constexpr int32_t kFarBandStart = 3000000;  // keys from here come last, largest first

DrawQueueEntry entry_at(guest::Rdram rdram, int32_t index) {
  return DrawQueueEntry(
      rdram, data::render_queue_buffers(rdram, data::render_queue_buffer(rdram)) + 16u * static_cast<uint32_t>(index));
}

// Orders the indices: the near band largest first, then the middle band smallest
// first, then the far band largest first, by the exchange passes the game makes.
void sort_entries(guest::Rdram rdram, guest::addr_t order, int32_t n) {
  const auto index = [&](int32_t i) { return guest::Field<int32_t>(rdram, order + 4u * static_cast<uint32_t>(i)); };
  const auto key = [&](int32_t i) { return entry_at(rdram, index(i)).depth_key().get(); };
  const auto swap = [&](int32_t i, int32_t j) {
    const int32_t t = index(i);
    index(i) = index(j).get();
    index(j) = t;
  };
  for (int32_t i = 0; i < n - 1; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (key(j) < key(i))
        swap(i, j);
    }
  }
  for (int32_t i = 0; i < n - 1; ++i) {
    if (key(i) < kFarBandStart)
      continue;
    for (int32_t j = i + 1; j < n; ++j) {
      if (key(i) < key(j))
        swap(i, j);
    }
  }
  for (int32_t i = 0; i < n - 1 && key(i) <= kNearBandEnd; ++i) {
    for (int32_t j = i + 1; j < n && key(j) <= kNearBandEnd; ++j) {
      if (key(i) < key(j))
        swap(i, j);
    }
  }
}

}  // namespace

void render_queue_init(guest::Rdram rdram) {
  for (int32_t i = 0; i < 3; ++i)
    data::render_queue_buffers(rdram, i) =
        data::kRenderQueueBuffer0 + kRenderQueueBufferSize * static_cast<uint32_t>(i);
  data::render_queue_buffer(rdram) = 0;
  data::render_queue_count(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D890, render_queue_init)

void render_queue_clear(guest::Rdram rdram) { call::render_queue_init(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x8011D8D0, render_queue_clear)

// A 257th entry in one camera pass stops the calling thread for good.
DrawQueueEntry render_queue_push(guest::Rdram rdram, DrawQueueRequest request) {
  const int32_t count = data::render_queue_count(rdram);
  if (count >= kRenderQueueCapacity)
    sdk::pause_self(rdram);
  const DrawQueueEntry entry = entry_at(rdram, count);
  data::render_queue_count(rdram) = count + 1;
  const int32_t mode = request.render_mode();
  entry.flags() = mode == kMode45 ? kDrawQueuePushed | kDrawQueueMode45 : kDrawQueuePushed;
  entry.argument() = request.argument().get();
  entry.draw_function() = request.draw_function().get();
  entry.depth_key() = static_cast<int32_t>(static_cast<uint32_t>(data::render_mode_depth_base(rdram, mode)) -
                                           static_cast<uint32_t>(request.distance().get()));
  return entry;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D910, render_queue_push)

void render_queue_execute(guest::Rdram rdram) {
  const int32_t n = data::render_queue_count(rdram);
  if (n == 0)
    return;
  guest::Frame frame(rdram);
  const guest::addr_t order = frame.bytes(4 * kRenderQueueCapacity);
  for (int32_t i = 0; i < n; ++i)
    guest::store<int32_t>(rdram, order + 4u * static_cast<uint32_t>(i), i);
  if (n >= 2)
    sort_entries(rdram, order, n);
  data::render_task_count(rdram) = n;
  const auto entry_in_order = [&](int32_t k) {
    return entry_at(rdram, guest::load<int32_t>(rdram, order + 4u * static_cast<uint32_t>(k)));
  };
  if ((data::game_flags(rdram) & kFlagMirrorScene) == 0) {
    for (int32_t k = 0; k < n; ++k) {
      const DrawQueueEntry entry = entry_in_order(k);
      guest::call_pointer<void(uint32_t)>(rdram, entry.draw_function(), entry.argument().get());
    }
  } else {
    // The mirror: y negated ahead of the projection.
    const FloatMatrix flip = frame.alloc<FloatMatrix>();
    call::mtx_f_scale(rdram, flip, 1.0f, -1.0f, 1.0f);
    const guest::addr_t mirror = take_matrix_slot(rdram);
    call::mtx_f_to_fixed(rdram, flip, FixedMatrix(rdram, mirror));
    for (int32_t k = 0; k < n; ++k) {
      const DrawQueueEntry entry = entry_in_order(k);
      const guest::addr_t start = data::display_list_head(rdram);
      if ((entry.flags() & kDrawQueueMirrored) != 0)
        data::display_list_head(rdram) = start + 8;
      guest::call_pointer<void(uint32_t)>(rdram, entry.draw_function(), entry.argument().get());
      if ((entry.flags() & kDrawQueueMirrored) == 0)
        continue;
      // The entry's commands end in a list of their own, reached by a branch from the
      // reserved command and called twice: once as drawn, once mirrored.
      const guest::addr_t end = data::display_list_head(rdram);
      gfx_store(rdram, end, gbi::end_list());
      const guest::addr_t after = end + 8;
      gfx_store(rdram, start, gbi::branch_list(after));
      data::display_list_head(rdram) = after;
      gfx_append(rdram, gbi::call_list(start + 8));
      gfx_append(rdram, gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixNoPush, mirror));
      gfx_append(rdram, gbi::call_list(start + 8));
      gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                        64u * static_cast<uint32_t>(data::active_camera_index(rdram))));
    }
  }
  data::render_queue_buffer(rdram) =
      data::render_queue_buffer(rdram) + 1 >= 3 ? 0 : data::render_queue_buffer(rdram) + 1;
  data::render_queue_count(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D9B8, render_queue_execute)

}  // namespace game
