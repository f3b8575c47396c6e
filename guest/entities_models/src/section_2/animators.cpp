// The animator tables, creation and deletion, the node trees and their searches, the
// queueing for drawing, the vertex copies and the animator fog.

#include "entities_models/animators.h"

#include <utility>
#include "boot_core/heap.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "game_data/render_queue.h"
#include "guest/frame.h"
#include "guest/tree_walk.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Keeps the animators in a table of guest pointers and manages their node trees, drawing requests,
// vertex copies and fog. There are two tables, for battle and field, and lookups go through the
// one that animators_init or animators_select_table made current, so one of them must run first.
// An id is a slot number, with a battle bit that is masked off for the lookup; an empty slot
// yields a null animator. Creation fills a slot, nodes are added under a parent id and found by
// recursive search, and deletion frees the tree before the animator.
guest::Field<uint32_t> animator_slot(guest::Rdram rdram, int32_t id) {
  return guest::Field<uint32_t>(rdram,
                                data::current_animator_table(rdram) +
                                    4u * (static_cast<uint32_t>(id) & ~static_cast<uint32_t>(kBattleAnimatorBit)));
}

bool in_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() != 0; }

// The animator fog and count as every selection of a table leaves them.
void reset_animator_fog(guest::Rdram rdram) {
  for (int32_t i = 0; i < 4; ++i)
    data::animator_fog_color(rdram, i) = 10;
  data::animator_fog_near(rdram) = 800;
  data::animator_count(rdram) = 0;
  data::animator_fog_enabled(rdram) = 0;
  data::animator_fog_far(rdram) = 1000;
}

}  // namespace

void animators_init(guest::Rdram rdram) {
  // The table is chosen before the slots are cleared, since animator_slot works on the current
  // one.
  if (in_battle(rdram)) {
    data::current_animator_table(rdram) = data::kBattleAnimatorTable;
  } else {
    data::current_animator_table(rdram) = data::kFieldAnimatorTable;
    // A countdown of -1 marks an entry as unused. Setting up the battle table leaves both lists
    // alone, so blocks still waiting in them are not forgotten.
    for (int32_t i = 0; i < kDeferredFreeEntries; ++i) {
      vertex_copy_frees(rdram, i).countdown() = -1;
      node_draw_frees(rdram, i).countdown() = -1;
    }
  }
  // Only the pointers are dropped; the animators and nodes they named are not freed here.
  for (int32_t i = kAnimatorSlots - 1; i >= 0; --i)
    animator_slot(rdram, i) = 0;
  reset_animator_fog(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x8011E224, animators_init)

void animators_select_table(guest::Rdram rdram) {
  // Unlike animators_init it keeps the table's slots, so ids made in it earlier still resolve. The
  // fog and the count return to their starting values.
  data::current_animator_table(rdram) = in_battle(rdram) ? data::kBattleAnimatorTable : data::kFieldAnimatorTable;
  reset_animator_fog(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x8011E310, animators_select_table)

ModelAnimator animator_lookup(guest::Rdram rdram, int32_t id) { return ModelAnimator(rdram, animator_slot(rdram, id)); }
GUEST_FUNCTION(guest::kSection2, 0x8011FFE0, animator_lookup)

namespace {

// A new animator in the first free slot of the current table, its script not yet set;
// a full table or no memory stops the calling thread for good.
std::pair<int32_t, ModelAnimator> new_animator(guest::Rdram rdram) {
  int32_t slot = 0;
  // Takes the lowest free slot, so the id of a deleted animator is given out again: with 0, 1 and
  // 3 in use the next one gets 2.
  while (slot < kAnimatorSlots && animator_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kAnimatorSlots)
    sdk::pause_self(rdram);
  const ModelAnimator animator(rdram, call::game_alloc(rdram, ModelAnimator::kSize));
  animator_slot(rdram, slot) = animator.address();
  data::animator_count(rdram) += 1;
  if (animator.is_null())
    sdk::pause_self(rdram);
  // Nonzero flags mark the animator as live; animator_load_tree and queue_animator ignore one
  // whose flags are 0.
  animator.flags() = kAnimatorCreated;
  animator.render_mode() = 13;
  animator.time_left() = 1.0f;
  animator.speed() = 1.0f;
  animator.script_base() = 0;
  animator.segment_base() = 0;
  animator.node_callback() = 0;
  // An empty root and a count of 0 make the first animator_add_node call create the root with id
  // 1.
  animator.root_ptr() = 0;
  animator.node_count() = 0;
  // Until a tree loader fills the entries, each index stands for the node id of the same number,
  // so index 5 finds node 5.
  for (int32_t k = 1; k <= kAnimatorIndexEntries; ++k)
    animator.index_entry(k) = static_cast<uint8_t>(k);
  return {in_battle(rdram) ? slot | kBattleAnimatorBit : slot, animator};
}

}  // namespace

int32_t create_model_animator(guest::Rdram rdram, guest::addr_t script) {
  const auto [id, animator] = new_animator(rdram);
  animator.script_position() = script != 0 ? script : data::kDefaultAnimatorScript;
  animator.loop_start() = script;
  return id;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E4B8, create_model_animator)

int32_t animator_create_with_base(guest::Rdram rdram, guest::addr_t script, guest::addr_t base) {
  const auto [id, animator] = new_animator(rdram);
  animator.script_base() = base;
  // Drops the top byte and adds the offset to the base: script 0x06001234 with base 0x80200000
  // becomes 0x80201234. The loop starts at the same address.
  animator.script_position() = base + (script & 0xFFFFFF);
  animator.loop_start() = base + (script & 0xFFFFFF);
  return id;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E5E0, animator_create_with_base)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk delete_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

// Goes down before it frees: a child's address is read from its parent, so the parent goes last.
// The node must not be null, and the pointer that led to it is the caller's to clear.
void animator_node_delete_tree(guest::Rdram rdram, AnimatorNode node) {
  const guest::TreeWalkNode visit(delete_walk);
  if (visit.refused())
    return;
  node.flags() = 0;
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    if (node.child(i) == 0)
      continue;
    call::animator_node_delete_tree(rdram, AnimatorNode(rdram, node.child(i)));
    node.child(i) = 0;
  }
  call::game_free(rdram, node.address());
}
GUEST_FUNCTION(guest::kSection2, 0x8011E398, animator_node_delete_tree)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk free_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

// Frees in the same order as animator_node_delete_tree but does not clear flags or child links
// first.
void animator_node_free_tree(guest::Rdram rdram, AnimatorNode node) {
  const guest::TreeWalkNode visit(free_walk);
  if (visit.refused())
    return;
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    if (node.child(i) != 0)
      call::animator_node_free_tree(rdram, AnimatorNode(rdram, node.child(i)));
  }
  call::game_free(rdram, node.address());
}
GUEST_FUNCTION(guest::kSection2, 0x8011E1C4, animator_node_free_tree)

void clear_model_animator_nodes(guest::Rdram rdram, ModelAnimator animator) {
  // Reset even without a tree, so the next node gets id 1.
  animator.node_count() = 0;
  if (animator.root().is_null())
    return;
  call::animator_node_delete_tree(rdram, animator.root());
  animator.root_ptr() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E400, clear_model_animator_nodes)

// An animator without a tree stays in its slot.
void delete_model_animator(guest::Rdram rdram, ModelAnimator animator) {
  animator.node_count() = 0;
  if (animator.root().is_null())
    return;
  call::animator_node_delete_tree(rdram, animator.root());
  animator.root_ptr() = 0;
  // The id is not passed in, so the slot is found by address. The search covers the current table
  // only, which must be the one the animator was created in.
  for (int32_t i = 0; i < kAnimatorSlots; ++i) {
    if (animator_slot(rdram, i) == animator.address()) {
      animator_slot(rdram, i) = 0;
      break;
    }
  }
  call::game_free(rdram, animator.address());
  data::animator_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E438, delete_model_animator)

// No memory, a parent id no node has or a parent with all 32 child slots used stops
// the calling thread for good.
AnimatorNode animator_add_node(guest::Rdram rdram, ModelAnimator animator, int32_t parent_id, AnimatorNodeDesc desc) {
  const AnimatorNode node(rdram, call::game_alloc(rdram, AnimatorNode::kSize));
  if (node.is_null())
    sdk::pause_self(rdram);
  node.display_list() = desc.display_list().get();
  node.base_position().set(desc.base_position());
  node.rotation().set(desc.rotation());
  node.position().set(0.0f, 0.0f, 0.0f);
  node.scale().set(1.0f, 1.0f, 1.0f);
  node.flags() = kAnimatorNodeCreated;
  node.first_vertex() = -1;
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i)
    node.child(i) = 0;
  // Ids are 8 bits and count up from 1, so an animator with 4 nodes gives its next one id 5. The
  // count has to stay below 255, since 256 would narrow to 0.
  const uint8_t id = static_cast<uint8_t>(animator.node_count() + 1);
  node.id() = id;
  // Parent id 0 makes the node the root when the tree is empty and a child of node 1 afterwards.
  if (parent_id == 0 && animator.root().is_null()) {
    animator.root_ptr() = node.address();
  } else {
    const AnimatorNode parent = call::animator_find_node(rdram, animator.root(), parent_id == 0 ? 1 : parent_id);
    if (parent.is_null())
      sdk::pause_self(rdram);
    int32_t slot = 0;
    while (slot < kAnimatorChildSlots && parent.child(slot) != 0)
      ++slot;
    if (slot == kAnimatorChildSlots)
      sdk::pause_self(rdram);
    parent.child(slot) = node.address();
  }
  animator.node_count() = id;
  return node;
}
GUEST_FUNCTION(guest::kSection2, 0x8011E718, animator_add_node)

// An empty tree has no node.
namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk find_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

// Looks at the node before its children and goes through them in slot order. Ids start at 1, so a
// search for 0 ends in a null node.
AnimatorNode animator_find_node(guest::Rdram rdram, AnimatorNode node, int32_t id) {
  const guest::TreeWalkNode visit(find_walk);
  if (visit.refused())
    return AnimatorNode(rdram, 0);
  if (node.is_null())
    return node;
  if (node.id() == id)
    return node;
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    if (node.child(i) == 0)
      continue;
    const AnimatorNode found = call::animator_find_node(rdram, AnimatorNode(rdram, node.child(i)), id);
    if (!found.is_null())
      return found;
  }
  return AnimatorNode(rdram, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x8011E0DC, animator_find_node)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk find_by_key_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

// Keys need not be unique: the first match in the order of animator_find_node wins. In ordinary
// trees a key is a bound model's number, in mesh trees the address of the vertices.
AnimatorNode animator_find_node_by_key(guest::Rdram rdram, AnimatorNode node, int32_t key) {
  const guest::TreeWalkNode visit(find_by_key_walk);
  if (visit.refused())
    return AnimatorNode(rdram, 0);
  if (node.is_null())
    return node;
  if (node.key() == static_cast<uint32_t>(key))
    return node;
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    if (node.child(i) == 0)
      continue;
    const AnimatorNode found = call::animator_find_node_by_key(rdram, AnimatorNode(rdram, node.child(i)), key);
    if (!found.is_null())
      return found;
  }
  return AnimatorNode(rdram, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x8011E150, animator_find_node_by_key)

AnimatorNode animator_get_node_for_key(guest::Rdram rdram, ModelAnimator animator, int32_t key) {
  return call::animator_find_node_by_key(rdram, animator.root(), key);
}
GUEST_FUNCTION(guest::kSection2, 0x8011FF98, animator_get_node_for_key)

AnimatorNode animator_node_by_index(guest::Rdram rdram, ModelAnimator animator, int32_t index) {
  // Translates a static number to a node id first. After a tree is loaded, entry k belongs to the
  // static node at list position k - 1; an entry of 0 finds nothing.
  return call::animator_find_node(rdram, animator.root(), animator.index_entry(index));
}
GUEST_FUNCTION(guest::kSection2, 0x8011FF74, animator_node_by_index)

namespace {

void queue_animator(guest::Rdram rdram, int32_t id, guest::addr_t transform, bool segment, int32_t number,
                    guest::addr_t base) {
  // During a battle, ids without the battle bit are turned away, as they belong to the field
  // table.
  if (in_battle(rdram) && (id & kBattleAnimatorBit) == 0)
    return;
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  if (animator.is_null() || animator.flags() == 0 || (animator.flags() & kAnimatorNotUpdated) != 0)
    return;
  // One flag bit per camera decides where the animator is drawn: camera 2 tests bit value 4.
  if ((animator.flags() & (1u << data::active_camera_index(rdram))) == 0 || (animator.flags() & kAnimatorHidden) != 0)
    return;
  // Copies the matrix into the animator, so the caller's may change before the queue is drawn.
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, animator.transform().address() + i, guest::load<uint32_t>(rdram, transform + i));
  if (segment)
    data::animator_segment_number(rdram) = number;
  // Cleared for a plain request, or animator_make_vertex_copy would still use the base of an
  // earlier segment request.
  animator.segment_base() = segment ? base : 0u;
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = animator.render_mode().get();
  request.distance() = 0;
  // The request holds the animator's address and not a copy, so the animator has to exist until it
  // is drawn.
  request.argument() = animator.address();
  request.draw_function() = call::appendGfx_animator.address;
  call::render_queue_push(rdram, request);
}

}  // namespace

void animators_queue_render(guest::Rdram rdram, int32_t id, guest::addr_t transform) {
  queue_animator(rdram, id, transform, false, 0, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x8011F304, animators_queue_render)

void animators_queue_render_segment(guest::Rdram rdram, int32_t id, guest::addr_t transform, int32_t segment,
                                    guest::addr_t segment_base) {
  queue_animator(rdram, id, transform, true, segment, segment_base);
}
GUEST_FUNCTION(guest::kSection2, 0x8011F3E8, animators_queue_render_segment)

// A full first deferred-free list or no memory stops the calling thread for good.
guest::addr_t animator_make_vertex_copy(guest::Rdram rdram, ModelAnimator animator, AnimatorNode node,
                                        guest::addr_t positions, int32_t count, int32_t extra, int32_t first) {
  int32_t entry = 0;
  // A countdown of 0 still counts as in use; only a negative one marks a free entry.
  while (entry < kDeferredFreeEntries && vertex_copy_frees(rdram, entry).countdown() >= 0)
    ++entry;
  if (entry == kDeferredFreeEntries)
    sdk::pause_self(rdram);
  const DeferredFreeEntry slot = vertex_copy_frees(rdram, entry);
  // Vertices take 16 bytes: count 8 and extra 4 ask for 192, of which the first 128 are filled
  // below and the rest is left for the caller.
  const guest::addr_t block = call::general_heap_alloc(rdram, static_cast<uint32_t>(count + extra) * 16u);
  slot.block() = block;
  if (block == 0)
    sdk::pause_self(rdram);
  slot.countdown() = 3;
  const guest::addr_t source = node.key() + static_cast<uint32_t>(first) * 16u;
  // A segment base turns the offset in the low 24 bits into an address; without one, positions is
  // used as it is.
  if (animator.segment_base() != 0)
    positions = animator.segment_base() + (positions & 0xFFFFFF);
  for (int32_t i = 0; i < count; ++i) {
    const guest::addr_t to = block + 16u * static_cast<uint32_t>(i), from = source + 16u * static_cast<uint32_t>(i);
    // The whole vertex comes first and its three leading 16-bit coordinates are then replaced; the
    // other way round the copy would undo them. Vertex 2 is written at block + 32 with the
    // position at positions + 12.
    for (uint32_t b = 0; b < 16; b += 4)
      guest::store<uint32_t>(rdram, to + b, guest::load<uint32_t>(rdram, from + b));
    for (uint32_t axis = 0; axis < 3; ++axis)
      guest::store<int16_t>(rdram, to + 2 * axis,
                            guest::load<int16_t>(rdram, positions + 6u * static_cast<uint32_t>(i) + 2 * axis));
  }
  return block;
}
GUEST_FUNCTION(guest::kSection2, 0x8011DE80, animator_make_vertex_copy)

void animator_flags_set(guest::Rdram rdram, int32_t id, uint32_t bits) {
  // The id must name a filled slot of the current table.
  call::animator_lookup(rdram, id).flags() |= bits;
}
GUEST_FUNCTION(guest::kSection2, 0x801200EC, animator_flags_set)

void animator_flags_clear(guest::Rdram rdram, int32_t id, uint32_t bits) {
  call::animator_lookup(rdram, id).flags() &= ~bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80120118, animator_flags_clear)

void animator_set_render_callback(guest::Rdram rdram, int32_t id, uint32_t argument, guest::addr_t callback) {
  const ModelAnimator animator = call::animator_lookup(rdram, id);
  animator.node_callback() = callback;
  animator.node_callback_argument() = argument;
}
GUEST_FUNCTION(guest::kSection2, 0x80120000, animator_set_render_callback)

void animator_fog_color_set(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  const int32_t color[] = {red, green, blue, alpha};
  for (int32_t i = 0; i < 4; ++i)
    data::animator_fog_color(rdram, i) = color[i];
}
GUEST_FUNCTION(guest::kSection2, 0x80120064, animator_fog_color_set)

void animator_fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far) {
  data::animator_fog_near(rdram) = near;
  data::animator_fog_far(rdram) = far;
}
GUEST_FUNCTION(guest::kSection2, 0x8012004C, animator_fog_distances_set)

void animator_fog_distances_read(guest::Rdram rdram, guest::addr_t near, guest::addr_t far) {
  // Both are guest addresses, each receiving one 32-bit value.
  guest::store<int32_t>(rdram, near, data::animator_fog_near(rdram));
  guest::store<int32_t>(rdram, far, data::animator_fog_far(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x8012009C, animator_fog_distances_read)

void animator_fog_on(guest::Rdram rdram) { data::animator_fog_enabled(rdram) = 1; }
GUEST_FUNCTION(guest::kSection2, 0x80120028, animator_fog_on)

void animator_fog_off(guest::Rdram rdram) { data::animator_fog_enabled(rdram) = 0; }
GUEST_FUNCTION(guest::kSection2, 0x8012003C, animator_fog_off)

int32_t animator_fog_is_on(guest::Rdram rdram) { return data::animator_fog_enabled(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x8012008C, animator_fog_is_on)

void animator_fog_get_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                            guest::addr_t alpha) {
  const guest::addr_t outs[] = {red, green, blue, alpha};
  for (int32_t i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, outs[i], data::animator_fog_color(rdram, i));
}
GUEST_FUNCTION(guest::kSection2, 0x801200B8, animator_fog_get_color)

}  // namespace game
