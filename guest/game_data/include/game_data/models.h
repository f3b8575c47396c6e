#pragma once

// The map models: the model tree a map brings from the cartridge, the Model records made
// from its nodes, the model list of 256 slots and the id map that numbers the tree's
// nodes in post-order. Every model global points into one of two storage sets, the
// world's and the battle's, chosen by models_init and models_select_lists.
//
// This header holds the records, constants and globals; the functions are declared in
// `entities_models/models.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kModelSlots = 256;
// The id map has one entry for each node of a tree: a tree has at most this many nodes.
inline constexpr int32_t kModelIdMapEntries = 512;

// Model flags.
inline constexpr uint16_t kModelInUse = 0x0001;
inline constexpr uint16_t kModelHidden = 0x0002;
inline constexpr uint16_t kModelNotQueued = 0x0004;
inline constexpr uint16_t kModelInGroup = 0x0008;  // drawn by its enabled transform group
inline constexpr uint16_t kModelCustomGfx = 0x0010;
inline constexpr uint16_t kModelNotQueued20 = 0x0020;
inline constexpr uint16_t kModelNoFog = 0x0040;
inline constexpr uint16_t kModelNoOwnList = 0x0080;
inline constexpr uint16_t kModelCameraMatrix = 0x0100;
inline constexpr uint16_t kModelSmall = 0x0200;
inline constexpr uint16_t kModelUserTransform = 0x0400;
inline constexpr uint16_t kModelTexturePan = 0x0800;
inline constexpr uint16_t kModelTransformChanged = 0x1000;
inline constexpr uint16_t kModelNoMatrix = 0x2000;

// Node types: a shape has geometry; a type-5 group whose group-info property is non-zero
// is one model for its whole subtree; every other type is a plain group.
inline constexpr int32_t kModelNodeShape = 2;
inline constexpr int32_t kModelNodeGroupModel = 5;

// Property keys.
inline constexpr int32_t kModelPropRenderMode = 0x5C;
inline constexpr int32_t kModelPropTextureName = 0x5E;
inline constexpr int32_t kModelPropSpecial = 0x5F;  // texture-pan unit, tile parameters, effect replacement
inline constexpr int32_t kModelPropGroupInfo = 0x60;
inline constexpr int32_t kModelPropBoundingBox = 0x61;

struct ModelNodeProperty : guest::Record<ModelNodeProperty, 0xC> {
  using Record::Record;
  GUEST_FIELD(int32_t, key, 0x0);
  GUEST_FIELD(int32_t, aux, 0x4);  // the type word; the box's first three receive the half extents
  GUEST_FIELD(uint32_t, value, 0x8);
  GUEST_FIELD(float, value_float, 0x8);
  GUEST_FIELD(uint8_t, value_low_byte, 0xB);
};

struct ModelDisplayData : guest::Record<ModelDisplayData, 0x4> {
  using Record::Record;
  GUEST_FIELD(uint32_t, display_list, 0x0);
};

// A group's data: its transform, the lights of its children (an 8-byte ambient light,
// then 16-byte directional lights) and its children.
struct ModelGroupData : guest::Record<ModelGroupData, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, transform, 0x0);  // a 16.16 matrix, or 0
  GUEST_FIELD(uint32_t, lights, 0x4);
  GUEST_FIELD(uint32_t, light_count, 0x8);
  GUEST_FIELD(int32_t, child_count, 0xC);
  GUEST_FIELD(uint32_t, children, 0x10);  // child node addresses, first to last
  guest::addr_t child(int32_t i) const {
    return guest::load<uint32_t>(rdram(), children() + 4u * static_cast<uint32_t>(i));
  }
};

struct ModelNode : guest::Record<ModelNode, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x0);
  GUEST_POINTER(ModelDisplayData, display_data, 0x4);
  GUEST_FIELD(int32_t, property_count, 0x8);
  GUEST_FIELD(uint32_t, properties, 0xC);
  GUEST_POINTER(ModelGroupData, group, 0x10);
};

struct Model : guest::Record<Model, 0xB0> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(uint16_t, id, 0x02);
  GUEST_FIELD(uint32_t, fixed_transform, 0x04);  // the model's own 16.16 transform, or 0
  GUEST_POINTER(ModelNode, node, 0x08);
  GUEST_POINTER(ModelGroupData, lights, 0x0C);  // the parent's group data, or 0
  GUEST_FIELD(uint32_t, frame_matrix, 0x10);
  GUEST_SUBRECORD(FixedMatrix, stored_transform, 0x18);
  GUEST_SUBRECORD(FloatMatrix, transform, 0x58);  // the user transform
  GUEST_SUBRECORD(Vec3f, center, 0x98);
  GUEST_FIELD(uint8_t, texture_pan_unit, 0xA4);
  GUEST_FIELD(uint8_t, selectors, 0xA5);  // low nibble custom-list unit, high nibble tint mode
  GUEST_FIELD(int8_t, render_mode, 0xA6);
  GUEST_FIELD(uint8_t, matrix_hold, 0xA7);
  GUEST_FIELD(uint8_t, texture_index, 0xA8);
  GUEST_FIELD(int8_t, texture_variant, 0xA9);
};

// A subtree of models that moves and draws as one unit under its own transform.
struct ModelAssembly : guest::Record<ModelAssembly, 0xA0> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(uint16_t, id, 0x02);
  GUEST_FIELD(uint32_t, fixed_transform, 0x04);
  GUEST_POINTER(ModelNode, node, 0x08);
  GUEST_FIELD(uint32_t, frame_matrix, 0x0C);
  GUEST_SUBRECORD(FixedMatrix, stored_transform, 0x10);
  GUEST_SUBRECORD(FloatMatrix, transform, 0x50);
  GUEST_SUBRECORD(Vec3f, center, 0x90);
  GUEST_FIELD(uint8_t, first_model, 0x9C);
  GUEST_FIELD(uint8_t, last_model, 0x9D);
  GUEST_FIELD(uint8_t, render_mode, 0x9E);
  GUEST_FIELD(uint8_t, matrix_hold, 0x9F);
};
inline constexpr uint16_t kAssemblyInUse = 0x0001;
inline constexpr uint16_t kAssemblyHidden = 0x0002;
inline constexpr uint16_t kAssemblyDisabled = 0x0004;
inline constexpr uint16_t kAssemblyUserTransform = 0x0400;     // the script transforms multiply onto it
inline constexpr uint16_t kAssemblyTransformChanged = 0x1000;  // as a model's
inline constexpr uint16_t kAssemblyNoMatrix = 0x2000;

inline constexpr uint8_t kNoModel = 255;

struct ModelIdMapEntry : guest::Record<ModelIdMapEntry, 0x4> {
  using Record::Record;
  GUEST_FIELD(uint8_t, model_index, 0x0);  // kNoModel for a node without a model
  GUEST_FIELD(uint8_t, depth, 0x1);
  GUEST_FIELD(uint8_t, texture_index, 0x2);
};

// What the tree walk hands model_create for one node.
struct ModelCreateInfo : guest::Record<ModelCreateInfo, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x0);
  GUEST_POINTER(ModelNode, node, 0x4);
  GUEST_FIELD(uint32_t, parent_group, 0x8);
  GUEST_FIELD(uint32_t, transform, 0xC);  // the accumulated 16.16 matrix, or 0
};

// The model globals: pointers into the current storage set.
GUEST_DATA(guest::kNoSection, 0x801512CC, current_model_list, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512E0, current_transform_groups, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512E8, current_custom_gfx, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512B8, current_custom_gfx_builders, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512FC, current_model_tree_root, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80152210, current_vertex_copies, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5F4, current_model_id_map, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512F0, current_model_byte, guest::Global<uint32_t>)
// The fog record pointer (0x80153264) is fog_settings, with the render settings.

// The running post-order tree position of the walks over the tree.
GUEST_DATA(guest::kNoSection, 0x80153224, model_tree_index, guest::Global<int32_t>)
// The list index of the next model an assembly's walk draws.
GUEST_DATA(guest::kNoSection, 0x8015336C, assembly_model_counter, guest::Global<uint16_t>)
// The search of model_tree_find_node: the position sought, the node found (0: none),
// the first position of its subtree and the position of the last model node met.
GUEST_DATA(guest::kNoSection, 0x8015336E, tree_search_target, guest::Global<uint16_t>)
GUEST_DATA(guest::kNoSection, 0x80153370, tree_search_found, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80153374, tree_search_first, guest::Global<uint16_t>)
GUEST_DATA(guest::kNoSection, 0x80153376, tree_search_last_model, guest::Global<uint16_t>)
// The 16.16 identity in the game's data.
inline constexpr guest::GlobalRecord<FixedMatrix> fixed_identity_matrix{0x8014B768};

inline constexpr int32_t kTransformGroupSlots = 4;
inline constexpr int32_t kCustomGfxUnits = 16;
inline constexpr int32_t kTexturePanUnits = 16;
// The four texture-pan tables of 16 words: main u, main v, aux u, aux v.
GUEST_DATA(guest::kNoSection, 0x80153268, texture_pan_u0, guest::GlobalArray<int32_t, 16>)
GUEST_DATA(guest::kNoSection, 0x801532A8, texture_pan_v0, guest::GlobalArray<int32_t, 16>)
GUEST_DATA(guest::kNoSection, 0x801532E8, texture_pan_u1, guest::GlobalArray<int32_t, 16>)
GUEST_DATA(guest::kNoSection, 0x80153328, texture_pan_v1, guest::GlobalArray<int32_t, 16>)

// The half extent of one axis of a bounding box: the difference in single precision,
// halved in double precision and truncated toward zero.
inline int32_t model_half_extent(float min, float max) {
  return static_cast<int32_t>(static_cast<double>(max - min) * 0.5);
}

// The list indices of the models of the node at a tree position (its own, or for a group
// its descendants'): from the lowest to the highest, empty when it has none.
struct ModelRange {
  int32_t first = kModelSlots;
  int32_t last = -1;
  bool contains(int32_t index) const { return index >= first && index <= last; }
};
}  // namespace game
