// The animator scripts and the per-frame update: the time countdown, the script
// interpreter, the node matrices of the tree and the ageing of the deferred frees.

#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/tree_walk.h"
#include "system_library/matrix.h"
#include "system_library/rotation.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Runs animator scripts and turns the resulting node poses into matrices. update_animator counts
// down the animator's time and, once it runs out, steps the script until a command waits or ends;
// it then rebuilds the tree's matrices and ages the deferred frees. Script commands change only
// the pose, flags and timing held in the animator and its nodes, and
// update_animator_node_transform combines these with the parent matrices, writing to the bound map
// models too. Starting a script resets its position, loop point and time, so its first command
// runs in a later update.
enum AnimatorOp : int16_t {
  kOpEnd = 0,
  kOpWait = 1,
  kOpLoop = 3,
  kOpSetRotation = 5,
  kOpAddRotation = 6,
  kOpSetPosition = 8,
  kOpLoopStart = 10,
  kOpSetFlags = 14,
  kOpSetNodeFlags = 15,
  kOpClearNodeFlags = 16,
  kOpSetScale = 17,
  kOpRenderMode = 18,
  kOpNoParentMatrix = 19,
};

// Again makes update_animator run the next command at once. Stop ends the stepping but still lets
// the matrices be built, while Ended skips both the matrices and the ageing of the frees.
constexpr int32_t kStepAgain = 1, kStepStop = 0, kStepEnded = -1;

void age_deferred_frees(guest::Rdram rdram, const guest::GlobalRecordArray<DeferredFreeEntry, 96>& list) {
  for (int32_t i = 0; i < kDeferredFreeEntries; ++i) {
    const DeferredFreeEntry entry = list(rdram, i);
    if (entry.countdown() < 0)
      continue;
    // A countdown of 3 frees the block on the third pass. An entry found at 0 drops to -1 and
    // becomes free without a heap call.
    entry.countdown() -= 1;
    if (entry.countdown() == 0) {
      entry.countdown() = -1;
      call::general_heap_free(rdram, entry.block());
    }
  }
}

// The update of both entry points; the root transform reaches model-bound nodes.
void update_animator(guest::Rdram rdram, int32_t id, guest::addr_t root_transform) {
  // In battle only ids with the battle bit are updated; outside battle the bit is not tested.
  if (game_status(rdram).in_battle() != 0 && (id & kBattleAnimatorBit) == 0)
    return;
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  if (animator.is_null())
    return;
  const uint32_t flags = animator.flags();
  if (flags == 0 || (flags & kAnimatorPaused) != 0)
    return;
  // Time falls by the speed, and any overshoot is lost when a wait stores a new time: a wait of 5
  // at speed 2 goes 3, 1, -1 and steps on the third update.
  const float time = animator.time_left() - animator.speed();
  animator.flags() = flags & ~kAnimatorNotUpdated;
  animator.time_left() = time;
  int32_t result = 0;
  if (time <= 0.0f) {
    if ((flags & kAnimatorMesh) != 0) {
      // Set before the steps, so a mesh script that stores no time of its own is stepped again
      // after one unit of time.
      animator.time_left() = 1.0f;
      call::reload_mesh_animator_tree(rdram, animator);
      do
        result = call::step_mesh_animator(rdram, animator);
      while (result > 0);
    } else {
      do
        result = call::step_model_animator(rdram, animator);
      while (result > 0);
    }
  }
  // The end command does not move the script position, so later updates meet it again and the
  // nodes keep their last matrices.
  if (result == kStepEnded)
    return;
  call::update_model_animator_transforms(rdram, animator, root_transform);
  // Both tables are shared by the animators, so the countdowns measure completed animator updates,
  // not frames.
  age_deferred_frees(rdram, vertex_copy_frees);
  age_deferred_frees(rdram, node_draw_frees);
}

}  // namespace

// A node index that names no node stops the calling thread for good.
int32_t step_model_animator(guest::Rdram rdram, ModelAnimator animator) {
  // Commands are 16-bit words, the opcode first. at stays fixed for the whole step, so arg and
  // advance both count from the opcode even after the position has moved.
  const guest::addr_t at = animator.script_position();
  const auto arg = [&](uint32_t i) { return guest::load<int16_t>(rdram, at + 2 + 2 * i); };
  const auto node_of = [&](int16_t k) {
    // The script's number is a position in the animator's index table; the entry there is what the
    // tree is searched for.
    const AnimatorNode node = call::animator_find_node(rdram, animator.root(), animator.index_entry(k));
    if (node.is_null())
      sdk::pause_self(rdram);
    return node;
  };
  const auto advance = [&](uint32_t bytes) { animator.script_position() = at + bytes; };
  switch (guest::load<int16_t>(rdram, at)) {
    case kOpEnd:
      return kStepEnded;
    case kOpWait:
      // At speed 1 a wait of 5 lets the next command run on the fifth update after this one.
      animator.time_left() = static_cast<float>(arg(0));
      advance(4);
      return kStepStop;
    case kOpLoop:
      // There is one loop point, so loops do not nest. A loop body needs a wait or an end, because
      // this returns Again and update_animator would otherwise never leave its stepping loop.
      animator.script_position() = animator.loop_start().get();
      return kStepAgain;
    case kOpSetRotation:
    case kOpAddRotation:
    case kOpSetScale: {
      const int16_t op = guest::load<int16_t>(rdram, at);
      const AnimatorNode node = node_of(arg(0));
      // The three commands share one layout and differ in the scale factor and in whether the
      // values replace or add to the node's.
      const guest::addr_t scale = op == kOpSetRotation   ? data::kAnimatorSetRotationScale
                                  : op == kOpAddRotation ? data::kAnimatorAddRotationScale
                                                         : data::kAnimatorScaleScale;
      const float x = animator_scaled_angle(rdram, arg(1), scale), y = animator_scaled_angle(rdram, arg(2), scale),
                  z = animator_scaled_angle(rdram, arg(3), scale);
      if (op == kOpSetRotation)
        node.rotation().set(x, y, z);
      else if (op == kOpAddRotation)
        node.rotation().set(node.rotation().x() + x, node.rotation().y() + y, node.rotation().z() + z);
      else
        node.scale().set(x, y, z);
      // Ten bytes: the opcode, the node number and three values.
      advance(10);
      return kStepAgain;
    }
    case kOpSetPosition: {
      const AnimatorNode node = node_of(arg(0));
      // Replaces the offset in whole units; the node's base position is kept apart and added when
      // the matrix is built.
      node.position().set(static_cast<float>(arg(1)), static_cast<float>(arg(2)), static_cast<float>(arg(3)));
      advance(10);
      return kStepAgain;
    }
    case kOpLoopStart:
      // The loop point is the command after this one, so going round does not run the loop start
      // again.
      animator.loop_start() = at + 2;
      advance(2);
      return kStepAgain;
    case kOpSetFlags:
      // The cast prevents sign extension: the word 0x8000 would otherwise also set the upper 16
      // flag bits.
      animator.flags() |= static_cast<uint16_t>(arg(0));
      advance(4);
      return kStepAgain;
    case kOpSetNodeFlags:
    case kOpClearNodeFlags: {
      // Looked up without node_of, which would pause the thread for an unknown node.
      const AnimatorNode node = call::animator_find_node(rdram, animator.root(), animator.index_entry(arg(0)));
      // Moved on before the null check, or an unknown node would make the same command repeat
      // without end.
      advance(6);
      if (node.is_null())
        return kStepAgain;  // a number that names no node changes nothing
      const auto bits = static_cast<uint16_t>(arg(1));
      if (guest::load<int16_t>(rdram, at) == kOpSetNodeFlags)
        node.flags() |= bits;
      else
        node.flags() &= static_cast<uint16_t>(~bits);
      return kStepAgain;
    }
    case kOpRenderMode:
      animator.render_mode() = static_cast<int8_t>(arg(0) & 0xFF);
      advance(4);
      return kStepAgain;
    case kOpNoParentMatrix:
      // Leaves the node matrices relative to their parents, whose matrices appendGfx_animator_node
      // multiplies in while drawing.
      animator.flags() |= kAnimatorNoParentMatrix;
      advance(2);
      return kStepAgain;
    default:
      // An unknown opcode leaves both position and time alone, so the script stays on it while the
      // matrices are still built on each update.
      return kStepStop;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011EBF0, step_model_animator)

void animator_start_script(guest::Rdram rdram, int32_t id, guest::addr_t script) {
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  // With a script base, the low 24 bits of the address are an offset: base 0x80200000 and script
  // 0x06001234 give 0x80201234.
  if (animator.script_base() != 0)
    script = animator.script_base() + (script & 0xFFFFFF);
  animator.script_position() = script;
  // A loop command met before any loop start goes back to the beginning of the script.
  animator.loop_start() = script;
  animator.current_mesh_frame() = 0;
  animator.time_left() = 1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x80120148, animator_start_script)

void animator_play_from(guest::Rdram rdram, int32_t id, guest::addr_t script, int32_t frames) {
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  if (animator.script_base() != 0)
    script = animator.script_base() + (script & 0xFFFFFF);
  animator.script_position() = script;
  animator.loop_start() = script;
  animator.current_mesh_frame() = 0;
  animator.time_left() = 1.0f;
  // Outside battle, three updates of an unpaused model script at speed 1 that opens with a wait of
  // 10 run the wait in the first and leave 8 after the third. A count of 0 or less only restarts
  // the script.
  for (int32_t i = 0; i < frames; ++i)
    call::update_model_animator(rdram, id & ~kBattleAnimatorBit);
}
GUEST_FUNCTION(guest::kSection2, 0x80120198, animator_play_from)

// Without a root transform a model-bound node takes its node matrix alone.
void update_model_animator(guest::Rdram rdram, int32_t id) { update_animator(rdram, id, 0); }
GUEST_FUNCTION(guest::kSection2, 0x8011E8BC, update_model_animator)

void animator_update_with_matrix(guest::Rdram rdram, int32_t id, guest::addr_t matrix) {
  // matrix is the address of a fixed-point matrix; 0 has the same effect as update_model_animator.
  update_animator(rdram, id, matrix);
}
GUEST_FUNCTION(guest::kSection2, 0x8011EA54, animator_update_with_matrix)

void animator_base_mtx_mirror_z(guest::Rdram rdram, FloatMatrix out) {
  call::mtx_f_identity(rdram, out);
  // A negative diagonal entry mirrors that axis: z = 5 becomes -5, while x and y stay.
  out.m(2, 2) = -1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x8011DFD0, animator_base_mtx_mirror_z)

void mtx_f_mirror_y(guest::Rdram rdram, FloatMatrix out) {
  call::mtx_f_identity(rdram, out);
  out.m(1, 1) = -1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E014, mtx_f_mirror_y)

void mtx_f_mirror_x(guest::Rdram rdram, FloatMatrix out) {
  call::mtx_f_identity(rdram, out);
  out.m(0, 0) = -1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E058, mtx_f_mirror_x)

void mtx_f_mirror_none(guest::Rdram rdram, FloatMatrix out) { call::mtx_f_identity(rdram, out); }
GUEST_FUNCTION(guest::kSection2, 0x8011E09C, mtx_f_mirror_none)

void update_model_animator_transforms(guest::Rdram rdram, ModelAnimator animator, guest::addr_t root_transform) {
  if (animator.root().is_null())
    return;
  guest::Frame frame(rdram);
  const FloatMatrix base = frame.alloc<FloatMatrix>();
  // The masked bits are compared as one value, so a value equal to none of the three mirror
  // constants gives the identity.
  switch (animator.flags() & kAnimatorBaseMatrix) {
    case kAnimatorMirrorZ:
      call::animator_base_mtx_mirror_z(rdram, base);
      break;
    case kAnimatorMirrorY:
      call::mtx_f_mirror_y(rdram, base);
      break;
    case kAnimatorMirrorX:
      call::mtx_f_mirror_x(rdram, base);
      break;
    default:
      call::mtx_f_mirror_none(rdram, base);
      break;
  }
  // The base matrix stands in as the root's parent, which mirrors the whole tree; with
  // kAnimatorNoParentMatrix set it is not applied.
  call::update_animator_node_transform(rdram, animator, base, animator.root(), root_transform);
}
GUEST_FUNCTION(guest::kSection2, 0x8011F058, update_model_animator_transforms)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk transform_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

void update_animator_node_transform(guest::Rdram rdram, ModelAnimator animator, FloatMatrix parent, AnimatorNode node,
                                    guest::addr_t root_transform) {
  const guest::TreeWalkNode visit(transform_walk);
  if (visit.refused())
    return;
  guest::Frame frame(rdram);
  const FloatMatrix rotation = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
  const FloatMatrix translation = frame.alloc<FloatMatrix>(), product = frame.alloc<FloatMatrix>();
  const FloatMatrix local = frame.alloc<FloatMatrix>();
  // Add-rotation commands accumulate without wrapping, so the angles are brought into one turn
  // here.
  call::mtx_f_rotate_xyz(rdram, rotation, call::wrap_angle_360(rdram, node.rotation().x()),
                         call::wrap_angle_360(rdram, node.rotation().y()),
                         call::wrap_angle_360(rdram, node.rotation().z()));
  call::mtx_f_scale(rdram, scale, node.scale().x(), node.scale().y(), node.scale().z());
  call::mtx_f_translate(rdram, translation, node.base_position().x() + node.position().x(),
                        node.base_position().y() + node.position().y(), node.base_position().z() + node.position().z());
  // Scale, then rotation, then translation: the node's own scale and rotation do not affect its
  // position.
  call::mtx_f_multiply(rdram, scale, rotation, product);
  call::mtx_f_multiply(rdram, product, translation, local);
  if ((animator.flags() & kAnimatorNoParentMatrix) == 0) {
    // local is an operand as well as the destination, so the result goes through product.
    call::mtx_f_multiply(rdram, local, parent, product);
    call::copy_matrix_f(rdram, product, local);
  }
  call::copy_matrix_f(rdram, local, node.matrix());
  if ((node.flags() & kAnimatorNodeBoundToModel) != 0) {
    // The key has to be the id of a model in the current list: model_index_for_id answers 0,
    // itself a valid index, for an id it does not find.
    const Model model =
        call::model_lookup(rdram, call::model_index_for_id(rdram, static_cast<int32_t>(node.key().get())));
    call::copy_matrix_f(rdram, local, model.transform());
    // From here local holds the root transform or the identity, no longer the node's matrix, and
    // that is what the children of a bound node receive as their parent.
    if (root_transform != 0)
      call::mtx_fixed_to_f(rdram, local, FixedMatrix(rdram, root_transform));
    else
      call::mtx_f_identity(rdram, local);
    call::mtx_f_multiply(rdram, model.transform(), local, product);
    call::copy_matrix_f(rdram, product, model.transform());
    model.flags() |= kModelTransformChanged;
  }
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    // Empty slots are skipped rather than ending the loop, so children need not fill the slots
    // from the front.
    if (node.child(i) != 0)
      call::update_animator_node_transform(rdram, animator, local, AnimatorNode(rdram, node.child(i)), root_transform);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011F118, update_animator_node_transform)

}  // namespace game
