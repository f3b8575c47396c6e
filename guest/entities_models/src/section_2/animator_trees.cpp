// Animator node trees from the static trees of the game's data: ordinary trees (with
// their nodes bound to map models), mesh trees whose frames are chains rebuilt at every
// expiry of the countdown, and the mesh animators' script interpreter.

#include <array>

#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"

namespace game {

namespace {

// Builds an animator's node tree from static nodes in guest memory and runs the scripts that pose
// mesh animators. animator_load_tree picks the kind: an ordinary tree is built at once, a mesh
// tree only has its frames recorded until reload_mesh_animator_tree builds the current one. The
// builders file each node's id under its position in the global node list, which must be set
// first, and that table becomes the animator's index entries. step_mesh_animator runs one command
// a call and finds nodes through those entries.
enum MeshOp : int16_t {
  kMeshEnd = 0,
  kMeshSkip = 1,
  kMeshLoop = 3,
  kMeshLoopStop = 4,
  kMeshSetRotation = 5,
  kMeshAddRotation = 6,
  kMeshSetPosition = 8,
  kMeshLoopStart = 10,
  kMeshSetFlags = 14,
  kMeshSetNodeFlags = 15,
  kMeshClearNodeFlags = 16,
  kMeshSetScale = 17,
  kMeshRenderMode = 18,
  kMeshNoParentMatrix = 19,
};

constexpr uint8_t kNoNodeIndex = 255;

// Stores the node's id at the static node's position in the loaded list; a node missing
// from the list's 122 entries stores nothing.
void record_node_position(guest::Rdram rdram, StaticAnimatorNode node, AnimatorNode made, guest::addr_t table) {
  // The list is a global that must be set before nodes are added. Only the first match counts, so
  // a node listed at positions 4 and 9 has its id stored at 4 alone.
  const guest::addr_t list = data::animator_tree_nodes(rdram);
  for (uint32_t k = 0; k < static_cast<uint32_t>(kAnimatorIndexEntries); ++k) {
    if (guest::load<uint32_t>(rdram, list + 4 * k) == node.address()) {
      guest::store<int32_t>(rdram, table + 4 * k, made.id());
      return;
    }
  }
}

AnimatorNode add_static_node(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t parent_id,
                             guest::addr_t constants) {
  guest::Frame frame(rdram);
  const AnimatorNodeDesc desc = frame.alloc<AnimatorNodeDesc>();
  desc.display_list() = node.display_list().get();
  desc.base_position().set(0.0f, 0.0f, 0.0f);
  desc.rotation().set(animator_scaled_angle(rdram, node.rotation(0), constants),
                      animator_scaled_angle(rdram, node.rotation(1), constants),
                      animator_scaled_angle(rdram, node.rotation(2), constants));
  return call::animator_add_node(rdram, animator, parent_id, desc);
}

}  // namespace

// Guest words are big-endian, so the low byte of an id is at offset 3: id 5, stored as 00 00 00
// 05, gives 5. Entries count from 1, so table position 0 fills entry 1.
void animator_load_index_table(guest::Rdram rdram, ModelAnimator animator, guest::addr_t list, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    animator.index_entry(i + 1) = guest::load<uint8_t>(rdram, list + 4u * static_cast<uint32_t>(i) + 3);
}
GUEST_FUNCTION(guest::kSection2, 0x8011FFB4, animator_load_index_table)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk static_tree_walk{"static tree of animator nodes", kAnimatorNodeIds};
}  // namespace

// Children are added before siblings, and ids follow that order. On an empty animator, a top node
// A with child B and sibling C gets ids 1, 2 and 3. C is passed parent 0 like A, but a root exists
// by then, so animator_add_node hangs it under node 1.
void add_model_animator_node(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t parent_id,
                             guest::addr_t table) {
  const guest::TreeWalkNode visit(static_tree_walk);
  if (visit.refused())
    return;
  if (node.is_null())
    return;
  const AnimatorNode made = add_static_node(rdram, node, animator, parent_id, data::kStaticTreeAngleScale);
  // The static number is one above the key, leaving 0 to mean no model: 8 gives key 7.
  if (node.bound_model() != 0) {
    made.key() = static_cast<uint32_t>(node.bound_model() - 1);
    made.flags() |= kAnimatorNodeBoundToModel;
  }
  record_node_position(rdram, node, made, table);
  if (node.child() != 0)
    call::add_model_animator_node(rdram, StaticAnimatorNode(rdram, node.child()), animator, made.id(), table);
  if (node.sibling() != 0)
    call::add_model_animator_node(rdram, StaticAnimatorNode(rdram, node.sibling()), animator, parent_id, table);
}
GUEST_FUNCTION(guest::kSection2, 0x80120234, add_model_animator_node)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk mesh_chain_walk{"mesh chain of animator nodes", kAnimatorNodeIds};
}  // namespace

// Follows child links only, since the siblings of a frame's top node are the other frames. The key
// holds the address of the vertices here, which animator_make_vertex_copy reads from.
void animator_load_mesh_chain(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t parent_id,
                              guest::addr_t table) {
  const guest::TreeWalkNode visit(mesh_chain_walk);
  if (visit.refused())
    return;
  if (node.is_null())
    return;
  const AnimatorNode made = add_static_node(rdram, node, animator, parent_id, data::kMeshTreeAngleScale);
  made.first_vertex() = node.first_vertex().get();
  made.key() = node.vertices().get();
  record_node_position(rdram, node, made, table);
  if (node.child() != 0)
    call::animator_load_mesh_chain(rdram, StaticAnimatorNode(rdram, node.child()), animator, made.id(), table);
}
GUEST_FUNCTION(guest::kSection2, 0x80120530, animator_load_mesh_chain)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk mesh_frames_walk{"mesh chain of animator nodes", kAnimatorNodeIds};
}  // namespace

// Frames past the 122 the record holds are not stored.
void animator_collect_mesh_frames(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t first) {
  const guest::TreeWalkNode visit(mesh_frames_walk);
  if (visit.refused())
    return;
  if (node.is_null())
    return;
  // Goes down first children to a node that has none. That node is frame 0 and its siblings are
  // the next frames, so a root with childless child C and C's siblings S1 and S2 gives frames C,
  // S1, S2.
  if (node.child() != 0 && first == 0) {
    call::animator_collect_mesh_frames(rdram, StaticAnimatorNode(rdram, node.child()), animator, 0);
    return;
  }
  for (int32_t n = first; !node.is_null() && n < kAnimatorIndexEntries; ++n) {
    animator.mesh_frame(n) = node.address();
    node = StaticAnimatorNode(rdram, node.sibling());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80120420, animator_collect_mesh_frames)

void animator_load_static_tree(guest::Rdram rdram, int32_t id, guest::addr_t list) {
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  if (animator.is_null() || animator.flags() == 0)
    return;
  guest::Frame frame(rdram);
  // Cleared, so that positions without a node name none.
  const guest::addr_t table = frame.bytes(4 * kAnimatorIndexEntries);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kAnimatorIndexEntries); ++i)
    guest::store<uint32_t>(rdram, table + 4 * i, 0);
  // Has to precede the build, which looks up static nodes in this list.
  data::animator_tree_nodes(rdram) = list;
  call::add_model_animator_node(rdram, StaticAnimatorNode(rdram, guest::load<uint32_t>(rdram, list)), animator, 0,
                                table);
  call::animator_load_index_table(rdram, animator, table, kAnimatorIndexEntries);
}
GUEST_FUNCTION(guest::kSection2, 0x801203AC, animator_load_static_tree)

void animator_load_tree(guest::Rdram rdram, int32_t id, guest::addr_t list) {
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  if (animator.is_null() || animator.flags() == 0)
    return;
  const StaticAnimatorNode root(rdram, guest::load<uint32_t>(rdram, list));
  // A root with first_vertex 0 marks an ordinary tree, any other value a mesh tree.
  if (root.first_vertex() == 0) {
    call::animator_load_static_tree(rdram, id, list);
    return;
  }
  data::animator_tree_nodes(rdram) = list;
  // Kept in the animator because loading another tree replaces the global list; each reload puts
  // it back from here.
  animator.mesh_nodes() = list;
  animator.current_mesh_frame() = 0;
  animator.saved_mesh_frame() = 0;
  // Clears frames of a longer earlier tree; an entry of 0 builds no nodes.
  for (int32_t i = 0; i < kAnimatorIndexEntries; ++i)
    animator.mesh_frame(i) = 0;
  call::animator_collect_mesh_frames(rdram, root, animator, 0);
  animator.flags() |= kAnimatorMesh;
}
GUEST_FUNCTION(guest::kSection2, 0x80120474, animator_load_tree)

void reload_mesh_animator_tree(guest::Rdram rdram, ModelAnimator animator) {
  // Frees the old frame's nodes and zeroes the node count, so the new chain is numbered from 1.
  // Pointers to the old nodes are dead after this.
  call::clear_model_animator_nodes(rdram, animator);
  data::animator_tree_nodes(rdram) = animator.mesh_nodes().get();
  guest::Frame frame(rdram);
  const guest::addr_t table = frame.bytes(4 * kAnimatorIndexEntries);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kAnimatorIndexEntries); ++i)
    guest::store<uint32_t>(rdram, table + 4 * i, 0);
  call::animator_load_mesh_chain(rdram, StaticAnimatorNode(rdram, animator.mesh_frame(animator.current_mesh_frame())),
                                 animator, 0, table);
  // Comes after the chain so that it replaces an id stored at position 0. The low byte of -1 is
  // 255, so index entry 1 becomes kNoNodeIndex and transform commands for number 1 are skipped.
  guest::store<int32_t>(rdram, table, -1);
  call::animator_load_index_table(rdram, animator, table, kAnimatorIndexEntries);
}
GUEST_FUNCTION(guest::kSection2, 0x80120678, reload_mesh_animator_tree)

namespace {

// One command of a mesh animator's script, at its position.
struct MeshCommand {
  guest::Rdram rdram;
  ModelAnimator animator;
  guest::addr_t at;

  // Signed 16-bit values follow the 2-byte opcode: argument 3 is at offset 8, so a command with
  // four arguments takes 10 bytes.
  int16_t arg(uint32_t i) const { return guest::load<int16_t>(rdram, at + 2 + 2 * i); }
  std::array<float, 3> angles(guest::addr_t constants) const {
    return std::array<float, 3>{animator_scaled_angle(rdram, arg(1), constants),
                                animator_scaled_angle(rdram, arg(2), constants),
                                animator_scaled_angle(rdram, arg(3), constants)};
  }
};

// The node of static number k: 255 skips the command; a node the current frame lacks
// moves on to the next frame and tries the command again then.
template <typename Apply>
int32_t step_mesh_with_node(const MeshCommand& cmd, Apply&& apply) {
  cmd.animator.script_position() = cmd.at + 10;
  const uint8_t index = cmd.animator.index_entry(cmd.arg(0));
  if (index == kNoNodeIndex)
    return 1;
  const AnimatorNode node = call::animator_find_node(cmd.rdram, cmd.animator.root(), index);
  if (node.is_null()) {
    // The tree is not rebuilt here, so 0 has to end the step: trying again before a reload would
    // miss the same node and skip another frame.
    cmd.animator.script_position() = cmd.at;
    cmd.animator.current_mesh_frame() += 1;
    return 0;
  }
  apply(node);
  return 1;
}

// The commands that set a node's rotation, position or scale or turn it further.
int32_t step_mesh_transform(const MeshCommand& cmd, int16_t op) {
  switch (op) {
    case kMeshSetRotation:
      return step_mesh_with_node(cmd, [&](AnimatorNode node) {
        const auto a = cmd.angles(data::kMeshSetRotationScale);
        node.rotation().set(a[0], a[1], a[2]);
      });
    case kMeshAddRotation:
      return step_mesh_with_node(cmd, [&](AnimatorNode node) {
        // Builds on the current rotation, so repeats add up until a set command or a rebuilt tree
        // replaces it.
        const auto a = cmd.angles(data::kMeshAddRotationScale);
        node.rotation().set(node.rotation().x() + a[0], node.rotation().y() + a[1], node.rotation().z() + a[2]);
      });
    case kMeshSetPosition:
      return step_mesh_with_node(cmd, [&](AnimatorNode node) {
        node.position().set(static_cast<float>(cmd.arg(1)), static_cast<float>(cmd.arg(2)),
                            static_cast<float>(cmd.arg(3)));
      });
    default:  // kMeshSetScale
      return step_mesh_with_node(cmd, [&](AnimatorNode node) {
        const auto a = cmd.angles(data::kMeshScaleScale);
        node.scale().set(a[0], a[1], a[2]);
      });
  }
}

// Back to the loop's start and its frame; the loop that stops ends the step there, the
// other rebuilds the tree of that frame.
int32_t step_mesh_loop(const MeshCommand& cmd, int16_t op) {
  // The start lies just after the kMeshLoopStart command, so passes do not save the frame again.
  cmd.animator.script_position() = cmd.animator.loop_start().get();
  cmd.animator.current_mesh_frame() = cmd.animator.saved_mesh_frame().get();
  if (op == kMeshLoopStop)
    return 0;
  call::reload_mesh_animator_tree(cmd.rdram, cmd.animator);
  return 1;
}

int32_t step_mesh_node_flags(const MeshCommand& cmd, int16_t op) {
  // Moves on before the lookup, so unlike the transforms a missing node neither repeats the
  // command nor changes the frame.
  cmd.animator.script_position() = cmd.at + 6;
  const AnimatorNode node =
      call::animator_find_node(cmd.rdram, cmd.animator.root(), cmd.animator.index_entry(cmd.arg(0)));
  if (node.is_null())
    return 1;  // a number that names no node of this frame changes nothing
  const auto bits = static_cast<uint16_t>(cmd.arg(1));
  if (op == kMeshSetNodeFlags)
    node.flags() |= bits;
  else
    node.flags() &= static_cast<uint16_t>(~bits);
  return 1;
}

}  // namespace

// Returns 1 when the next command can follow at once, 0 when the step is over and -1 at the
// script's end. The end and unlisted opcodes leave the position where it is.
int32_t step_mesh_animator(guest::Rdram rdram, ModelAnimator animator) {
  const guest::addr_t at = animator.script_position();
  const int16_t op = guest::load<int16_t>(rdram, at);
  const MeshCommand cmd{rdram, animator, at};
  switch (op) {
    case kMeshEnd:
      return -1;
    case kMeshSkip:
      animator.script_position() = at + 4;
      return 1;
    case kMeshLoop:
    case kMeshLoopStop:
      return step_mesh_loop(cmd, op);
    case kMeshSetRotation:
    case kMeshAddRotation:
    case kMeshSetPosition:
    case kMeshSetScale:
      return step_mesh_transform(cmd, op);
    case kMeshLoopStart:
      // Place and frame are saved together because the loop's commands need the nodes of the frame
      // they started with.
      animator.loop_start() = at + 2;
      animator.script_position() = at + 2;
      animator.saved_mesh_frame() = animator.current_mesh_frame().get();
      return 1;
    case kMeshSetFlags:
      // The cast prevents sign extension: argument 0x8000 sets bit 15 alone, not the 16 bits above
      // it as well.
      animator.flags() |= static_cast<uint16_t>(cmd.arg(0));
      animator.script_position() = at + 4;
      return 1;
    case kMeshSetNodeFlags:
    case kMeshClearNodeFlags:
      return step_mesh_node_flags(cmd, op);
    case kMeshRenderMode:
      animator.render_mode() = static_cast<int8_t>(cmd.arg(0) & 0xFF);
      animator.script_position() = at + 4;
      return 1;
    case kMeshNoParentMatrix:
      animator.flags() |= kAnimatorNoParentMatrix;
      animator.script_position() = at + 2;
      return 1;
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801206F8, step_mesh_animator)

}  // namespace game
