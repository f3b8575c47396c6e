// One Model from one node of the model tree, and the property lookup every model
// operation uses.

#include <cstdio>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "model_list_refusals.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// A box side must be strictly shorter than this on all three axes for kModelSmall, so a side of
// exactly 100 does not qualify.
constexpr float kSmallModelExtent = 100.0f;

// The render mode: a group model's is in the entry after its group-info property, a
// shape's in its render-mode property; 1 without.
int8_t node_render_mode(guest::Rdram rdram, ModelNode node) {
  // A group model's mode is read from the entry straight after the group-info one, without a look
  // at that entry's key, so the two must stay adjacent in the node's property list.
  if (node.type() == kModelNodeGroupModel) {
    const ModelNodeProperty info = call::model_node_find_property(rdram, node, kModelPropGroupInfo);
    return info.is_null() ? int8_t{1} : static_cast<int8_t>(info.at(1).value_low_byte().get());
  }
  const ModelNodeProperty mode = call::model_node_find_property(rdram, node, kModelPropRenderMode);
  return mode.is_null() ? int8_t{1} : static_cast<int8_t>(mode.value_low_byte().get());
}

// Copies in 32-bit words, which relies on the matrix size being a multiple of 4.
void copy_matrix(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, to + i, guest::load<uint32_t>(rdram, from + i));
}

}  // namespace

ModelNodeProperty model_node_find_property(guest::Rdram rdram, ModelNode node, int32_t key) {
  const ModelNodeProperty first(rdram, node.properties());
  // Linear search in list order: with duplicate keys the first entry wins. No match gives a
  // property at address 0, which callers test with is_null.
  for (int32_t i = 0; i < node.property_count(); ++i) {
    if (first.at(i).key() == key)
      return first.at(i);
  }
  return ModelNodeProperty(rdram, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80115B0C, model_node_find_property)

int32_t mtx_is_identity(guest::Rdram rdram, guest::addr_t matrix) {
  // A null matrix counts as identity, so model_create takes its no-matrix branch for a node
  // without a transform.
  if (matrix == 0)
    return 1;
  const guest::addr_t identity = fixed_identity_matrix(rdram).address();
  // The comparison is of raw words, not of values within a tolerance: one differing bit makes the
  // matrix a real transform.
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4) {
    if (guest::load<uint32_t>(rdram, matrix + i) != guest::load<uint32_t>(rdram, identity + i))
      return 0;
  }
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BE14, mtx_is_identity)

// A full model list refuses the model with a warning (once for a whole tree build, see
// model_list_refusals.h): the node keeps no model, as one an effect replaces; a node without a bounding box gets a zero
// centre and no extents.
void model_create(guest::Rdram rdram, ModelCreateInfo info, uint32_t) {
  const ModelNode node = info.node();
  const ModelNodeProperty special = call::model_node_find_property(rdram, node, kModelPropSpecial);
  const ModelNodeProperty box = call::model_node_find_property(rdram, node, kModelPropBoundingBox);
  // The byte holds two nibbles. With a box, 0x35 spawns the effect with argument 2 (3 - 1) and
  // makes no model; 0x05 makes a model with pan unit 5. Without a box, 0x35 also makes a model,
  // again with pan unit 5.
  const uint8_t special_byte = special.is_null() ? uint8_t{0} : special.value_low_byte().get();
  if ((special_byte >> 4) != 0 && !box.is_null()) {
    guest::Frame frame(rdram);
    const guest::addr_t instance = frame.bytes(4);
    // Entries 0 to 2 are one corner's x, y and z, entries 3 to 5 the opposite corner's. The effect
    // is centred in x and z but takes its y from the first corner.
    const float x = (box.at(0).value_float() + box.at(3).value_float()) * 0.5f;
    const float z = (box.at(2).value_float() + box.at(5).value_float()) * 0.5f;
    effects::spawn_effect_20(rdram, (special_byte >> 4) - 1, x, box.at(1).value_float().get(), z, 1.0f, instance);
    return;
  }

  int32_t slot = 0;
  // Takes the lowest free slot. The bound is tested first, so the lookup is not asked for slot
  // kModelSlots.
  while (slot < kModelSlots && call::model_lookup(rdram, slot).address() != 0)
    ++slot;
  if (slot == kModelSlots) {
    model_list_refusals::Refusals& refused = model_list_refusals::refusals;
    if (!refused.building) {
      std::fprintf(stderr, "[WARN] The model list's %d slots are full: the model of tree position %d is not made\n",
                   kModelSlots, data::model_tree_index(rdram).get());
    } else if (refused.count++ == 0) {
      refused.first_position = data::model_tree_index(rdram);
    }
    return;
  }
  const Model model(rdram, call::game_alloc(rdram, Model::kSize));
  guest::store<uint32_t>(rdram, data::current_model_list(rdram) + 4u * static_cast<uint32_t>(slot), model.address());
  // The tree index is read here and not advanced, so it must already stand on this node: it
  // becomes the model's id and selects the map entry that supplies the texture and receives the
  // slot.
  const int32_t position = data::model_tree_index(rdram);
  const ModelIdMapEntry entry = model_id_map_entry(rdram, position);

  model.flags() = static_cast<uint16_t>(info.flags() | kModelInUse);
  model.id() = static_cast<uint16_t>(position);
  model.node_ptr() = node.address();
  model.lights_ptr() = info.parent_group().get();
  model.matrix_hold() = 0;
  model.texture_pan_unit() = static_cast<uint8_t>(special_byte & 0xF);
  model.selectors() = 0;
  model.render_mode() = node_render_mode(rdram, node);
  model.texture_variant() = 0;
  model.texture_index() = entry.texture_index().get();

  if (call::mtx_is_identity(rdram, info.transform()) != 0) {
    model.fixed_transform() = 0;
    call::mtx_identity(rdram, model.stored_transform());
    model.flags() |= kModelNoMatrix;
  } else {
    // The model gets its own allocation as well as the copy inside the model, so neither depends
    // on the caller's transform afterwards.
    const guest::addr_t own = call::game_alloc(rdram, FixedMatrix::kSize);
    model.fixed_transform() = own;
    copy_matrix(rdram, info.transform(), own);
    copy_matrix(rdram, info.transform(), model.stored_transform().address());
  }
  call::mtx_f_identity(rdram, model.transform());
  model.frame_matrix() = 0;

  const Vec3f center = model.center();
  if (box.is_null()) {
    center.set(0.0f, 0.0f, 0.0f);
  } else {
    center.set((box.at(0).value_float() + box.at(3).value_float()) * 0.5f,
               (box.at(1).value_float() + box.at(4).value_float()) * 0.5f,
               (box.at(2).value_float() + box.at(5).value_float()) * 0.5f);
    // The centre is both input and output: it is computed in the box's space, then moved by the
    // fixed transform.
    if (model.fixed_transform() != 0)
      call::mtx_transform_point(rdram, FixedMatrix(rdram, model.fixed_transform()), center.x(), center.y(), center.z(),
                                center.x().address(), center.y().address(), center.z().address());
    // The sides are measured before any transform, so a model with a fixed transform is never
    // marked small.
    bool small = model.fixed_transform() == 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
      const float size = box.at(axis + 3).value_float() - box.at(axis).value_float();
      // The half extents go into the aux fields of the node's first three box entries, not into
      // the model.
      box.at(axis).aux() = model_half_extent(box.at(axis).value_float(), box.at(axis + 3).value_float());
      small = small && size < kSmallModelExtent;
    }
    if (small)
      model.flags() |= kModelSmall;
  }
  // Written last: the effect and full-list paths have returned by now and leave the map entry as
  // it was.
  entry.model_index() = static_cast<uint8_t>(slot);
}
GUEST_FUNCTION(guest::kSection2, 0x8011620C, model_create)

}  // namespace game
