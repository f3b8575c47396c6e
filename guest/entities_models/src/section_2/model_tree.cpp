// The tree build: the map's model tree numbered in post-order, the group transforms
// accumulated on the way down, one model per drawn node; and the queries by position.

#include <cstdio>

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "model_list_refusals.h"
#include "system_library/matrix.h"

namespace game {

// Loads the textures first, then creates the models. Both walks count with the same tree index, so
// they must run one after the other. With no archive, only the models are made.
void model_tree_init_transforms(guest::Rdram rdram, ModelNode root, uint32_t archive_rom, uint32_t archive_size) {
  guest::Frame frame(rdram);
  const FloatMatrix identity = frame.alloc<FloatMatrix>();
  call::mtx_f_identity(rdram, identity);
  if (archive_rom != 0)
    call::texture_archive_load_for_tree(rdram, root, archive_rom, archive_size);
  // Written through the pointer that select_model_set chooses, so the world and the battle each
  // keep their own root.
  guest::store<uint32_t>(rdram, data::current_model_tree_root(rdram), root.address());
  // The texture walk leaves the index at the number of nodes it visited; numbering has to start
  // again at 0.
  data::model_tree_index(rdram) = 0;
  model_list_refusals::Refusals& refused = model_list_refusals::refusals;
  refused = {true, 0, 0};
  if (!root.is_null())
    call::model_tree_create_models(rdram, root, ModelNode(rdram, 0), identity, 0);
  if (refused.count != 0)
    std::fprintf(stderr,
                 "[WARN] The model list's %d slots are full: %d models of the map's tree are not made, the first at "
                 "tree position %d\n",
                 kModelSlots, refused.count, refused.first_position);
  // Ends the building state, so a model refused later is reported on its own.
  refused = {};
}
GUEST_FUNCTION(guest::kSection2, 0x8011AD48, model_tree_init_transforms)

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk create_walk{"model tree", kModelIdMapEntries};
}  // namespace

void model_tree_create_models(guest::Rdram rdram, ModelNode node, ModelNode parent, FloatMatrix parent_matrix,
                              int32_t depth) {
  const guest::TreeWalkNode visit(create_walk);
  if (visit.refused())
    return;
  guest::Frame frame(rdram);
  const ModelGroupData group = node.group();
  if (!group.is_null() && group.child_count() != 0) {
    // A group without a transform passes its parent's matrix on to its children as it is.
    FloatMatrix child_matrix = parent_matrix;
    if (group.transform() != 0) {
      const FloatMatrix own = frame.alloc<FloatMatrix>();
      child_matrix = frame.alloc<FloatMatrix>();
      call::mtx_fixed_to_f(rdram, own, FixedMatrix(rdram, group.transform()));
      // The group's own matrix is the left factor and the matrix accumulated so far the right one;
      // swapping them changes the result.
      call::mtx_f_multiply(rdram, own, parent_matrix, child_matrix);
    }
    const ModelNodeProperty info = call::model_node_find_property(rdram, node, kModelPropGroupInfo);
    const uint32_t info_value = info.is_null() ? 0u : info.value().get();
    // A group model whose info value is not zero is drawn as a single model and handled below.
    // Other groups with children get no model themselves, only their descendants can.
    if (node.type() != kModelNodeGroupModel || info_value == 0) {
      for (int32_t i = 0; i < group.child_count(); ++i)
        call::model_tree_create_models(rdram, ModelNode(rdram, group.child(i)), node, child_matrix, depth + 1);
      // Looked up after the children, when the index has reached the group's own position: a root
      // with two shapes has entries 0 and 1 at depth 1 and itself at 2 with depth 0.
      const ModelIdMapEntry entry = model_id_map_entry(rdram, data::model_tree_index(rdram));
      entry.model_index() = kNoModel;
      entry.depth() = static_cast<uint8_t>(depth);
      data::model_tree_index(rdram) += 1;
      return;
    }
  }

  const FixedMatrix fixed = frame.alloc<FixedMatrix>();
  // Uses the matrix from above this node; a group model's own group transform is not included
  // here.
  call::mtx_f_to_fixed(rdram, parent_matrix, fixed);
  const ModelCreateInfo info = frame.alloc<ModelCreateInfo>();
  info.flags() = 0;
  info.node_ptr() = node.address();
  info.parent_group() = parent.is_null() ? 0u : parent.group_ptr().get();
  info.transform() = fixed.address();
  if (node.type() == kModelNodeGroupModel) {
    // The nodes below a group model get no model but keep their positions, in step with the
    // texture walk. They all receive depth + 1 however deep they lie, which is enough for
    // model_subtree_range, as it only looks for a greater depth.
    const int32_t below = call::model_tree_count_descendants(rdram, node);
    for (int32_t i = 0; i < below; ++i) {
      const ModelIdMapEntry entry = model_id_map_entry(rdram, data::model_tree_index(rdram) + i);
      entry.model_index() = kNoModel;
      entry.depth() = static_cast<uint8_t>(depth + 1);
    }
    data::model_tree_index(rdram) += below;
  }
  // Runs while the tree index still names this node's position; the index moves on afterwards.
  call::model_create(rdram, info, 0);
  model_id_map_entry(rdram, data::model_tree_index(rdram)).depth() = static_cast<uint8_t>(depth);
  data::model_tree_index(rdram) += 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8011ADC8, model_tree_create_models)

// A negative id reads no map entry.
int32_t model_index_for_id(guest::Rdram rdram, int32_t id) {
  // The map is tried first, so a model from the tree wins over a clone with the same id. Clones
  // have no map entry and are found by the search below.
  if (id >= 0 && id < 256) {
    const uint8_t index = model_id_map_entry(rdram, id).model_index();
    if (index != kNoModel)
      return index;
  }
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model model = call::model_lookup(rdram, i);
    // Only the low 16 bits of the id are compared, so -1 matches a model with id 0xFFFF.
    if (!model.is_null() && model.id() == static_cast<uint16_t>(id))
      return i;
  }
  // An id that matches nothing also gives slot 0.
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011B010, model_index_for_id)

ModelRange model_subtree_range(guest::Rdram rdram, int32_t position) {
  const ModelIdMapEntry node = model_id_map_entry(rdram, position);
  if (node.model_index() != kNoModel)
    return {node.model_index(), node.model_index()};
  ModelRange range;
  // In post-order a node's descendants lie directly before it with greater depths. With depths 1,
  // 2, 2, 1, 0, position 3 takes in positions 2 and 1 and stops at 0.
  for (int32_t p = position - 1; p >= 0 && model_id_map_entry(rdram, p).depth() > node.depth(); --p) {
    const uint8_t index = model_id_map_entry(rdram, p).model_index();
    if (index == kNoModel)
      continue;
    // The walk goes backwards, so the first model met is the last of the range, and the final one
    // met stays as the first.
    if (range.last < 0)
      range.last = index;
    range.first = index;
  }
  return range;
}

// A group none of whose descendants has a model has an empty range: modes 0 and 1 change
// nothing, modes 2 and 3 every model.
void model_group_set_flags(guest::Rdram rdram, int32_t position, int32_t bits, int32_t mode) {
  const ModelRange range = model_subtree_range(rdram, position & 0xFFFF);
  const uint16_t flag_bits = static_cast<uint16_t>(bits);
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const bool inside = range.contains(i);
    const Model model = call::model_lookup(rdram, i);
    // Modes 0 and 1 set and clear the bits inside the range, modes 2 and 3 outside it. Other modes
    // change nothing.
    if (model.is_null() || inside != (mode == 0 || mode == 1))
      continue;
    if (mode == 0 || mode == 2)
      model.flags() |= flag_bits;
    else if (mode == 1 || mode == 3)
      model.flags() &= static_cast<uint16_t>(~flag_bits);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011B7C0, model_group_set_flags)

}  // namespace game
