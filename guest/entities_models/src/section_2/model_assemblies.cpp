// Model assemblies: the models of one subtree of the map's tree moved and drawn as one
// unit. Making one finds the subtree by its post-order position; enabling hands its
// models to the assembly's transform.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The table holds 4-byte guest addresses, with 0 for a free slot. The slot is not checked here, so
// callers keep it below kTransformGroupSlots.
guest::Field<uint32_t> assembly_slot(guest::Rdram rdram, int32_t slot) {
  return guest::Field<uint32_t>(rdram, data::current_transform_groups(rdram) + 4u * static_cast<uint32_t>(slot));
}

// Such a node counts as one model, whatever hangs below it. The type alone is not enough: without
// a nonzero group info value the search walks it like a plain group.
bool is_group_model(guest::Rdram rdram, ModelNode node) {
  if (node.type() != kModelNodeGroupModel)
    return false;
  const ModelNodeProperty info = call::model_node_find_property(rdram, node, kModelPropGroupInfo);
  return !info.is_null() && info.value() != 0;
}

// Sets or clears the assembly flag of its models; models with their own transform get
// their matrix rebuilt.
void hand_over_models(guest::Rdram rdram, int32_t id, bool enable) {
  const int32_t slot = call::model_assembly_index_for_id(rdram, id);
  if (slot < 0)
    return;
  const ModelAssembly assembly(rdram, assembly_slot(rdram, slot));
  if (enable)
    assembly.flags() &= static_cast<uint16_t>(~kAssemblyDisabled);
  else
    assembly.flags() |= kAssemblyDisabled;
  // Both ends belong to the range, so an assembly of a single model has the same first and last
  // index.
  for (int32_t i = assembly.first_model(); i <= assembly.last_model(); ++i) {
    const Model model = call::model_lookup(rdram, i);
    if (model.is_null())
      continue;
    if (enable)
      model.flags() |= kModelInGroup;
    else
      model.flags() &= static_cast<uint16_t>(~kModelInGroup);
    // Needed in both directions, as the model passes from its own placement to the assembly's or
    // back.
    if (model.fixed_transform() != 0)
      model.flags() |= kModelTransformChanged;
  }
}

}  // namespace

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk search_walk{"model tree", kModelIdMapEntries};
}  // namespace

// Finds a node by counting in post-order, with the running position in model_tree_index. A visit
// leaves it at the node's own position; the parent compares it with the target and then steps on.
// For a group of two shapes starting at 0, the shapes are 0 and 1 and the group itself is 2. Only
// children are compared, so the root is never found.
void model_tree_find_node(guest::Rdram rdram, ModelNode node) {
  const guest::TreeWalkNode visit(search_walk);
  if (visit.refused())
    return;
  if (node.type() == kModelNodeShape) {
    // The last model seen is noted at each visit, so when a subtree is found this holds the last
    // model inside it.
    data::tree_search_last_model(rdram) = static_cast<uint16_t>(data::model_tree_index(rdram));
    return;
  }
  if (is_group_model(rdram, node)) {
    // The descendants are not visited but still take up positions, so the count jumps over them to
    // the node itself, which is the model here.
    data::model_tree_index(rdram) += call::model_tree_count_descendants(rdram, node);
    data::tree_search_last_model(rdram) = static_cast<uint16_t>(data::model_tree_index(rdram));
    return;
  }
  const ModelGroupData group = node.group();
  if (group.is_null() || group.child_count() <= 0)
    return;
  for (int32_t i = 0; i < group.child_count(); ++i) {
    const ModelNode child(rdram, group.child(i));
    // In post-order a subtree starts with its deepest first node, so its first position is the
    // count before the visit. A group model has no separate models below it: at count 5 with 3
    // descendants, both first and last become 8.
    uint16_t first = static_cast<uint16_t>(data::model_tree_index(rdram));
    if (is_group_model(rdram, child))
      first = static_cast<uint16_t>(first + call::model_tree_count_descendants(rdram, child));
    call::model_tree_find_node(rdram, child);
    // A deeper level has found the node; returning at once keeps the count and the noted range
    // from moving on.
    if (data::tree_search_found(rdram) != 0)
      return;
    // The count now stands at the child's own position. Both sides are compared as 16-bit values.
    if (data::tree_search_target(rdram) == static_cast<uint16_t>(data::model_tree_index(rdram))) {
      data::tree_search_found(rdram) = child.address();
      data::tree_search_first(rdram) = first;
      return;
    }
    // Moves on to the next sibling's subtree or, after the last child, to this group's own
    // position.
    data::model_tree_index(rdram) += 1;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011B1D8, model_tree_find_node)

// A fifth assembly has no slot: nothing is made.
void model_assembly_make(guest::Rdram rdram, int32_t position) {
  // The position cut to 16 bits is also the assembly's id, by which it is enabled and looked up
  // later.
  const uint16_t pos = static_cast<uint16_t>(position);
  // The search keeps its state in these shared words, so they must be reset first; a leftover
  // found address would end it at the first child.
  data::model_tree_index(rdram) = 0;
  data::tree_search_found(rdram) = 0;
  data::tree_search_target(rdram) = pos;
  data::tree_search_first(rdram) = 0;
  data::tree_search_last_model(rdram) = 0;
  call::model_tree_find_node(rdram,
                             ModelNode(rdram, guest::load<uint32_t>(rdram, data::current_model_tree_root(rdram))));
  const ModelNode node(rdram, data::tree_search_found(rdram));
  // Nothing has been allocated yet, so a position that is not found leaves no trace.
  if (node.is_null())
    return;
  int32_t slot = 0;
  while (slot < kTransformGroupSlots && assembly_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kTransformGroupSlots)
    return;
  const ModelAssembly assembly(rdram, call::game_alloc(rdram, ModelAssembly::kSize));
  // The slot has to be filled before the enabling at the end, which finds the assembly through
  // this table.
  assembly_slot(rdram, slot) = assembly.address();
  assembly.flags() = kAssemblyInUse;
  assembly.id() = pos;
  // The search yields tree positions, while the assembly keeps indices into the model list, each
  // in one byte.
  assembly.first_model() = static_cast<uint8_t>(call::model_index_for_id(rdram, data::tree_search_first(rdram)));
  assembly.last_model() = static_cast<uint8_t>(call::model_index_for_id(rdram, data::tree_search_last_model(rdram)));
  assembly.matrix_hold() = 0;
  assembly.fixed_transform() = 0;
  assembly.node_ptr() = node.address();
  call::mtx_identity(rdram, assembly.stored_transform());
  assembly.flags() |= kAssemblyNoMatrix;
  call::mtx_f_identity(rdram, assembly.transform());
  // A group model carries its render mode in the second entry of its group info, a plain group in
  // a property of its own. Without the property the mode is 1.
  const ModelNodeProperty mode = node.type() == kModelNodeGroupModel
                                     ? call::model_node_find_property(rdram, node, kModelPropGroupInfo)
                                     : call::model_node_find_property(rdram, node, kModelPropRenderMode);
  if (mode.is_null())
    assembly.render_mode() = 1;
  else
    assembly.render_mode() = (node.type() == kModelNodeGroupModel ? mode.at(1) : mode).value_low_byte().get();
  const ModelNodeProperty box = call::model_node_find_property(rdram, node, kModelPropBoundingBox);
  if (box.is_null())
    assembly.center().set(0.0f, 0.0f, 0.0f);
  else
    assembly.center().set((box.at(0).value_float() + box.at(3).value_float()) * 0.5f,
                          (box.at(1).value_float() + box.at(4).value_float()) * 0.5f,
                          (box.at(2).value_float() + box.at(5).value_float()) * 0.5f);
  // Relies on the slot, the id and the model range being set above, and marks the models in that
  // range as belonging to the assembly.
  call::model_assembly_enable(rdram, pos);
}
GUEST_FUNCTION(guest::kSection2, 0x8011B37C, model_assembly_make)

// An id no assembly has changes nothing.
void model_assembly_enable(guest::Rdram rdram, int32_t id) { hand_over_models(rdram, id & 0xFFFF, true); }
GUEST_FUNCTION(guest::kSection2, 0x8011B5D0, model_assembly_enable)

void model_assembly_disable(guest::Rdram rdram, int32_t id) { hand_over_models(rdram, id & 0xFFFF, false); }
GUEST_FUNCTION(guest::kSection2, 0x8011B660, model_assembly_disable)

int32_t model_assembly_index_for_id(guest::Rdram rdram, int32_t id) {
  // The lowest slot wins if two assemblies were made for the same position.
  for (int32_t slot = 0; slot < kTransformGroupSlots; ++slot) {
    const ModelAssembly assembly(rdram, assembly_slot(rdram, slot));
    if (!assembly.is_null() && assembly.id() == static_cast<uint16_t>(id))
      return slot;
  }
  return -1;
}
GUEST_FUNCTION(guest::kSection2, 0x8011B090, model_assembly_index_for_id)

ModelAssembly model_assembly_lookup(guest::Rdram rdram, int32_t slot) {
  // An empty slot gives a null assembly, which the caller has to test for.
  return ModelAssembly(rdram, assembly_slot(rdram, slot));
}
GUEST_FUNCTION(guest::kSection2, 0x8011B1C0, model_assembly_lookup)

void models_clear_frame_transform_flags(guest::Rdram rdram) {
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model model = call::model_lookup(rdram, i);
    if (!model.is_null())
      model.flags() &= static_cast<uint16_t>(~kModelUserTransform);
  }
  for (int32_t slot = 0; slot < kTransformGroupSlots; ++slot) {
    const ModelAssembly assembly = call::model_assembly_lookup(rdram, slot);
    // Assemblies are cleared with the same flag constant as models, so the bit must keep one
    // meaning in both flag words.
    if (!assembly.is_null())
      assembly.flags() &= static_cast<uint16_t>(~kModelUserTransform);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011BAE8, models_clear_frame_transform_flags)

}  // namespace game
