// The model list: the two storage sets, lookup, subtree counts, bounding extents,
// clones and vertex block copies.

#include "entities_models/models.h"

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/model_colors.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Where each model global points in the world set and in the battle set.
struct ModelGlobalTarget {
  guest::Global<uint32_t> pointer;
  guest::addr_t world;
  guest::addr_t battle;
};
// A global that differs between world and battle needs a row here; otherwise it keeps pointing at
// the same storage after a switch.
constexpr ModelGlobalTarget kModelGlobalTargets[] = {
    {data::current_model_list, 0x80151770, 0x80151B70},
    {data::current_transform_groups, 0x80151F70, 0x80151F80},
    {data::current_custom_gfx, 0x80151F90, 0x80152010},
    {data::current_custom_gfx_builders, 0x80152090, 0x80152110},
    {data::current_model_tree_root, 0x80152214, 0x80152218},
    {data::current_vertex_copies, 0x80152190, 0x801521D0},
    {data::current_model_id_map, 0x80152220, 0x80152A20},
    {data::current_model_byte, 0x80153220, 0x80153221},
    {{fog_settings.address}, 0x80153228, 0x80153248},
};

// Redirects the pointers only. The contents of both sets stay, so the world's models are still
// there when its set is selected again.
bool select_model_set(guest::Rdram rdram) {
  const bool battle = game_status(rdram).in_battle() != 0;
  for (const ModelGlobalTarget& target : kModelGlobalTargets)
    target.pointer(rdram) = battle ? target.battle : target.world;
  return battle;
}

// Returns the slot itself rather than its value, so clone_model can both test it and assign to it.
guest::Field<uint32_t> model_slot(guest::Rdram rdram, int32_t index) {
  return guest::Field<uint32_t>(rdram, data::current_model_list(rdram) + 4u * static_cast<uint32_t>(index));
}

// The count is in 32-bit words, not bytes.
void clear_words(guest::Rdram rdram, guest::addr_t first, int32_t count) {
  for (int32_t i = count - 1; i >= 0; --i)
    guest::store<uint32_t>(rdram, first + 4u * static_cast<uint32_t>(i), 0);
}

}  // namespace

// Reads the map of the set selected at the moment, so the same position can give different entries
// in the world and in battle.
ModelIdMapEntry model_id_map_entry(guest::Rdram rdram, int32_t position) {
  return ModelIdMapEntry(rdram, data::current_model_id_map(rdram)).at(position);
}

// Selects the set for the current mode and then empties it. The selection must come first, because
// the clearing below goes through the pointers it sets.
void models_init(guest::Rdram rdram) {
  // The blend amount and colour exist once, not per set, so initialising the battle set leaves the
  // world's values alone.
  if (!select_model_set(rdram)) {
    data::model_blend_amount(rdram) = 0;
    for (int32_t i = 0; i < 3; ++i)
      data::model_blend_color(rdram, i) = 0;
  }
  // Only the pointers are cleared; the memory they named is not freed here.
  clear_words(rdram, data::current_model_list(rdram), kModelSlots);
  clear_words(rdram, data::current_transform_groups(rdram), kTransformGroupSlots);
  clear_words(rdram, data::current_custom_gfx(rdram), 2 * kCustomGfxUnits);
  clear_words(rdram, data::current_custom_gfx_builders(rdram), 2 * kCustomGfxUnits);
  guest::store<uint32_t>(rdram, data::current_model_tree_root(rdram), 0);
  for (int32_t i = 0; i < kModelIdMapEntries; ++i) {
    const ModelIdMapEntry entry = model_id_map_entry(rdram, i);
    // Zero would not do as the empty mark, because it is a valid slot in the model list.
    entry.model_index() = kNoModel;
    entry.depth() = 0;
    entry.texture_index() = 0;
  }
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 0);
  const FogSettings fog = fog_settings(rdram);
  fog.enabled() = 0;
  fog.red() = 10;
  fog.green() = 10;
  fog.blue() = 10;
  fog.alpha() = 0;
  fog.near() = 950;
  fog.far() = 1000;
  // The pan offsets are not part of either set, so they are reset for the world and the battle
  // alike.
  for (int32_t unit = 0; unit < kTexturePanUnits; ++unit) {
    data::texture_pan_u0(rdram, unit) = 0;
    data::texture_pan_v0(rdram, unit) = 0;
    data::texture_pan_u1(rdram, unit) = 0;
    data::texture_pan_v1(rdram, unit) = 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80115D44, models_init)

void models_select_lists(guest::Rdram rdram) { select_model_set(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x80115FE8, models_select_lists)

Model model_lookup(guest::Rdram rdram, int32_t index) { return Model(rdram, model_slot(rdram, index)); }
GUEST_FUNCTION(guest::kSection2, 0x8011AD30, model_lookup)

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk count_walk{"model tree", kModelIdMapEntries};
}  // namespace

// Counts all nodes below the given one, without the node itself: its direct children plus the
// count of each child. A group with three children, one of them a group of two shapes, gives 3 + 2
// = 5.
int32_t model_tree_count_descendants(guest::Rdram rdram, ModelNode node) {
  // This walk has its own guard object because it runs inside the walk of
  // model_tree_create_models, which is still holding create_walk.
  const guest::TreeWalkNode visit(count_walk);
  if (visit.refused())
    return 0;
  if (node.type() == kModelNodeShape)
    return 0;
  const ModelGroupData group = node.group();
  if (group.is_null() || group.child_count() <= 0)
    return 0;
  int32_t count = group.child_count();
  for (int32_t i = 0; i < group.child_count(); ++i)
    count += call::model_tree_count_descendants(rdram, ModelNode(rdram, group.child(i)));
  return count;
}
GUEST_FUNCTION(guest::kSection2, 0x80115CA8, model_tree_count_descendants)

void models_init_bounding_extents(guest::Rdram rdram) {
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model model = call::model_lookup(rdram, i);
    if (model.is_null())
      continue;
    // The result for each axis goes into the aux field of the first three box entries, where
    // model_bounds_center_size reads it. The corner values themselves are not changed.
    const ModelNodeProperty box = call::model_node_find_property(rdram, model.node(), kModelPropBoundingBox);
    if (!box.is_null()) {
      for (int32_t axis = 0; axis < 3; ++axis)
        box.at(axis).aux() = model_half_extent(box.at(axis).value_float(), box.at(axis + 3).value_float());
    }
    // Set with or without a box, so that models_build_frame_matrices computes the first matrix,
    // and with a box the centre too.
    model.flags() |= kModelTransformChanged;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011612C, models_init_bounding_extents)

void model_bounds_center_size(guest::Rdram rdram, uint16_t id, guest::addr_t out_cx, guest::addr_t out_cy,
                              guest::addr_t out_cz, guest::addr_t out_sx, guest::addr_t out_sy, guest::addr_t out_sz) {
  // An id without a model resolves to slot 0, so the values are then those of the model there.
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  // The centre dates from the last rebuild of the frame matrix; a transform changed since then
  // does not show yet.
  guest::store<float>(rdram, out_cx, model.center().x());
  guest::store<float>(rdram, out_cy, model.center().y());
  guest::store<float>(rdram, out_cz, model.center().z());
  const ModelNodeProperty box = call::model_node_find_property(rdram, model.node(), kModelPropBoundingBox);
  const guest::addr_t outs[] = {out_sx, out_sy, out_sz};
  // Reads what models_init_bounding_extents stored, so that must have run before. Without a box
  // the sizes are 0, but the centre is still written.
  for (int32_t axis = 0; axis < 3; ++axis)
    guest::store<float>(rdram, outs[axis], box.is_null() ? 0.0f : static_cast<float>(box.at(axis).aux().get()));
}
GUEST_FUNCTION(guest::kSection2, 0x8011B0EC, model_bounds_center_size)

// A full list has nowhere to put the copy: the calling thread stops for good, as the
// other fixed tables of this system do.
void clone_model(guest::Rdram rdram, uint16_t source_id, uint16_t new_id) {
  const Model source = call::model_lookup(rdram, call::model_index_for_id(rdram, source_id));
  int32_t slot = 0;
  // Takes the lowest free slot.
  while (slot < kModelSlots && model_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kModelSlots)
    sdk::pause_self(rdram);
  const Model copy(rdram, call::game_alloc(rdram, Model::kSize));
  model_slot(rdram, slot) = copy.address();
  // A byte-for-byte copy, so guest addresses held in the record lead to the same data for both
  // models.
  for (uint32_t i = 0; i < Model::kSize; ++i)
    guest::store<uint8_t>(rdram, copy.address() + i, guest::load<uint8_t>(rdram, source.address() + i));
  // Must follow the copy, which would overwrite it with the source's id. The id map is not
  // updated, so model_index_for_id finds the clone by searching the list.
  copy.id() = new_id;
}
GUEST_FUNCTION(guest::kSection2, 0x8011B6F0, clone_model)

void copy_vertex_block(guest::Rdram rdram, guest::addr_t source, int32_t count, guest::addr_t destination) {
  // A vertex takes 16 bytes, so a count of 4 copies 64. Bytes are copied from the lowest up, so
  // the destination must not start inside the source block.
  const uint32_t n = static_cast<uint32_t>(count) * 16u;
  for (uint32_t i = 0; i < n; ++i)
    guest::store<uint8_t>(rdram, destination + i, guest::load<uint8_t>(rdram, source + i));
}
GUEST_FUNCTION(guest::kSection2, 0x8011C130, copy_vertex_block)

}  // namespace game
