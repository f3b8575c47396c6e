// Per frame: each model's and assembly's frame matrix (rebuilt in the frame of a change,
// held in frame-area copies for two more frames), and per camera the render tasks of
// the drawable models and the enabled assemblies.

#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/render_queue.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Upper end of a model's sort depth. models_queue_render adds 5000 to z and clamps the result to
// 0..10000, so models with z between -5000 and 5000 keep their order and those beyond share an end
// value.
constexpr int32_t kMaxModelDepth = 10000;

void copy_matrix_bytes(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, to + i, guest::load<uint32_t>(rdram, from + i));
}

// What the models and the assemblies share: the fields the frame matrix touches.
struct FrameMatrixRecord {
  // The Field members refer to guest memory, so update_frame_matrix changes the model or assembly
  // itself although it takes the record as const.
  guest::Field<uint16_t> flags;
  guest::Field<uint8_t> hold;
  guest::Field<uint32_t> frame_matrix;
  guest::addr_t stored;
  FloatMatrix transform;
  guest::addr_t own;  // 0 when it is not applied
  ModelNode node;
  Vec3f center;
};

// Picks this frame's matrix from the changed flag and the hold count. A change in frame N builds a
// new matrix and sets hold to 2; N+1 copies it to a new slot (hold 1); N+2 copies it to the stored
// matrix and to a new slot (hold 0); from N+3 on, frame_matrix points at the stored matrix. Until
// N+2 the stored matrix keeps its old contents for whatever still points at it.
void update_frame_matrix(guest::Rdram rdram, const FrameMatrixRecord& r) {
  if ((r.flags & kModelTransformChanged) != 0) {
    r.hold = 2;
    r.flags &= static_cast<uint16_t>(~kModelTransformChanged);
    const guest::addr_t slot = take_matrix_slot(rdram);
    guest::Frame frame(rdram);
    FloatMatrix f = r.transform;
    if (r.own != 0) {
      const FloatMatrix own = frame.alloc<FloatMatrix>();
      // The product gets its own matrix so that the transform stays unmultiplied for the next
      // rebuild. With no own matrix, f is just another handle on the transform.
      f = frame.alloc<FloatMatrix>();
      call::mtx_fixed_to_f(rdram, own, FixedMatrix(rdram, r.own));
      call::mtx_f_multiply(rdram, r.transform, own, f);
    }
    call::mtx_f_to_fixed(rdram, f, FixedMatrix(rdram, slot));
    r.flags &= static_cast<uint16_t>(~kModelNoMatrix);
    // Without a bounding box the centre stays as it was.
    const ModelNodeProperty box = call::model_node_find_property(rdram, r.node, kModelPropBoundingBox);
    // Entries 0 to 2 and 3 to 5 are opposite corners, so a box from 10 to 30 on one axis has its
    // middle at 20. The point goes through the fixed-point matrix, which must already be in the
    // slot.
    if (!box.is_null())
      call::mtx_transform_point(rdram, FixedMatrix(rdram, slot),
                                (box.at(0).value_float() + box.at(3).value_float()) * 0.5f,
                                (box.at(1).value_float() + box.at(4).value_float()) * 0.5f,
                                (box.at(2).value_float() + box.at(5).value_float()) * 0.5f, r.center.x().address(),
                                r.center.y().address(), r.center.z().address());
    r.frame_matrix = slot;
    return;
  }
  const uint8_t hold = r.hold;
  if (hold == 0) {
    r.frame_matrix = r.stored;
    return;
  }
  r.hold = static_cast<uint8_t>(hold - 1);
  // Both copies read the previous frame's matrix through frame_matrix, so they must come before it
  // is pointed at the new slot.
  if (hold == 1)
    copy_matrix_bytes(rdram, r.frame_matrix, r.stored);
  const guest::addr_t slot = take_matrix_slot(rdram);
  copy_matrix_bytes(rdram, r.frame_matrix, slot);
  r.frame_matrix = slot;
}

ModelAssembly assembly_slot(guest::Rdram rdram, int32_t slot) {
  return ModelAssembly(
      rdram, guest::load<uint32_t>(rdram, data::current_transform_groups(rdram) + 4u * static_cast<uint32_t>(slot)));
}

}  // namespace

void models_build_frame_matrices(guest::Rdram rdram) {
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model m = call::model_lookup(rdram, i);
    if (m.is_null() || m.flags() == 0 || (m.flags() & kModelNotQueued) != 0)
      continue;
    // Read before the update, because update_frame_matrix clears this flag.
    const bool changed = (m.flags() & kModelTransformChanged) != 0;
    // A model in a group passes no own matrix, so its frame matrix is the transform alone.
    const guest::addr_t own = (m.flags() & kModelInGroup) != 0 ? 0u : m.fixed_transform().get();
    update_frame_matrix(rdram, {m.flags(), m.matrix_hold(), m.frame_matrix(), m.stored_transform().address(),
                                m.transform(), own, m.node(), m.center()});
    if (changed)
      m.flags() &= static_cast<uint16_t>(~kModelSmall);
  }
  for (int32_t i = 0; i < kTransformGroupSlots; ++i) {
    const ModelAssembly a = assembly_slot(rdram, i);
    if (a.is_null() || a.flags() == 0 || (a.flags() & kAssemblyDisabled) != 0)
      continue;
    update_frame_matrix(rdram, {a.flags(), a.matrix_hold(), a.frame_matrix(), a.stored_transform().address(),
                                a.transform(), a.fixed_transform(), a.node(), a.center()});
  }
  call::custom_gfx_build_all(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80116698, models_build_frame_matrices)

void models_frame_step(guest::Rdram rdram) {
  for (int32_t i = 0; i < kModelSlots; ++i)
    (void)call::model_lookup(rdram, i);
}
GUEST_FUNCTION(guest::kSection2, 0x80116674, models_frame_step)

void models_queue_render(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  // One request is refilled for each push; the four fields set below are all rewritten each time,
  // so nothing carries over from the previous entry.
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  const guest::addr_t out = frame.bytes(16);
  const FloatMatrix view = cameras(rdram, data::current_camera_id(rdram)).projection();
  const auto transform = [&](Vec3f c) {
    call::transform_point_homogeneous(rdram, view, c.x(), c.y(), c.z(), 1.0f, out, out + 4, out + 8, out + 12);
    return std::pair{guest::load<float>(rdram, out + 8), guest::load<float>(rdram, out + 12)};
  };
  // Models in a group are left out here, though models_build_frame_matrices still gives them a
  // matrix.
  constexpr uint16_t kNotQueued = kModelNotQueued | kModelHidden | kModelNotQueued20 | kModelInGroup;
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model m = call::model_lookup(rdram, i);
    if (m.is_null() || m.flags() == 0 || (m.flags() & kNotQueued) != 0)
      continue;
    const float z = transform(m.center()).first;
    // The z used here is not divided by w. For example, 250.7 becomes 5250, -6000 is raised to 0
    // and 7000 is lowered to 10000.
    int32_t depth = guest::trunc_w(z + 5000.0f);
    depth = depth < 0 ? 0 : depth > kMaxModelDepth ? kMaxModelDepth : depth;
    request.render_mode() = m.render_mode().get();
    // The sign is flipped, so a greater depth gives a smaller distance value; assemblies do the
    // same.
    request.distance() = -depth;
    request.argument() = m.address();
    request.draw_function() =
        m.node().type() == kModelNodeGroupModel ? call::model_group_draw.address : call::appendGfx_model.address;
    call::render_queue_push(rdram, request);
  }
  for (int32_t i = 0; i < kTransformGroupSlots; ++i) {
    const ModelAssembly a = assembly_slot(rdram, i);
    if (a.is_null() || a.flags() == 0 || (a.flags() & kAssemblyDisabled) != 0)
      continue;
    auto [z, w] = transform(a.center());
    // Keeps the division below defined when the centre projects to a w of exactly zero.
    if (w == 0.0f)
      w = 1.0f;
    // Assemblies use the divided depth, with no offset or clamp: z 50 and w 100 give 5000, queued
    // as -5000.
    const int32_t depth = guest::trunc_w(z / w * 10000.0f);
    // Hiding only keeps the assembly out of the queue; its frame matrix is still updated, so it is
    // current when shown again.
    if ((a.flags() & kAssemblyHidden) != 0)
      continue;
    request.render_mode() = a.render_mode().get();
    request.distance() = -depth;
    request.argument() = a.address();
    request.draw_function() = call::model_assembly_draw.address;
    call::render_queue_push(rdram, request);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80116B90, models_queue_render)

}  // namespace game
