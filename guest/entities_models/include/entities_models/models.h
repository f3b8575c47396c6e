#pragma once

// The map models: the model tree a map brings from the cartridge, the Model records made
// from its nodes, the model list of 256 slots and the id map that numbers the tree's
// nodes in post-order. Every model global points into one of two storage sets, the
// world's and the battle's, chosen by models_init and models_select_lists.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr int32_t kModelSlots = 256;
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
inline constexpr guest::Global<uint32_t> current_model_list{0x801512CC};
inline constexpr guest::Global<uint32_t> current_transform_groups{0x801512E0};
inline constexpr guest::Global<uint32_t> current_custom_gfx{0x801512E8};
inline constexpr guest::Global<uint32_t> current_custom_gfx_builders{0x801512B8};
inline constexpr guest::Global<uint32_t> current_model_tree_root{0x801512FC};
inline constexpr guest::Global<uint32_t> current_vertex_copies{0x80152210};
inline constexpr guest::Global<uint32_t> current_model_id_map{0x8009A5F4};
inline constexpr guest::Global<uint32_t> current_model_byte{0x801512F0};
// The fog record pointer (0x80153264) is fog_settings, with the render settings.

// The running post-order tree position of the walks over the tree.
inline constexpr guest::Global<int32_t> model_tree_index{0x80153224};
// The list index of the next model an assembly's walk draws.
inline constexpr guest::Global<uint16_t> assembly_model_counter{0x8015336C};
// The search of model_tree_find_node: the position sought, the node found (0: none),
// the first position of its subtree and the position of the last model node met.
inline constexpr guest::Global<uint16_t> tree_search_target{0x8015336E};
inline constexpr guest::Global<uint32_t> tree_search_found{0x80153370};
inline constexpr guest::Global<uint16_t> tree_search_first{0x80153374};
inline constexpr guest::Global<uint16_t> tree_search_last_model{0x80153376};
// The 16.16 identity in the game's data.
inline constexpr guest::GlobalRecord<FixedMatrix> fixed_identity_matrix{0x8014B768};

inline constexpr int32_t kTransformGroupSlots = 4;
inline constexpr int32_t kCustomGfxUnits = 16;
inline constexpr int32_t kTexturePanUnits = 16;
// The four texture-pan tables of 16 words: main u, main v, aux u, aux v.
inline constexpr guest::GlobalArray<int32_t, 16> texture_pan_u0{0x80153268};
inline constexpr guest::GlobalArray<int32_t, 16> texture_pan_v0{0x801532A8};
inline constexpr guest::GlobalArray<int32_t, 16> texture_pan_u1{0x801532E8};
inline constexpr guest::GlobalArray<int32_t, 16> texture_pan_v1{0x80153328};

ModelIdMapEntry model_id_map_entry(guest::Rdram rdram, int32_t position);

// The half extent of one axis of a bounding box: the difference in single precision,
// halved in double precision and truncated toward zero.
inline int32_t model_half_extent(float min, float max) {
  return static_cast<int32_t>(static_cast<double>(max - min) * 0.5);
}

// Model list (selection, lookup, extents, copies).
void models_init(guest::Rdram rdram);
void models_select_lists(guest::Rdram rdram);
// The model in a slot of the current list (a null view for a free slot); the index is
// not checked.
Model model_lookup(guest::Rdram rdram, int32_t index);
int32_t model_tree_count_descendants(guest::Rdram rdram, ModelNode node);
void models_init_bounding_extents(guest::Rdram rdram);
void model_bounds_center_size(guest::Rdram rdram, uint16_t id, guest::addr_t out_cx, guest::addr_t out_cy,
                              guest::addr_t out_cz, guest::addr_t out_sx, guest::addr_t out_sy, guest::addr_t out_sz);
void clone_model(guest::Rdram rdram, uint16_t source_id, uint16_t new_id);
void copy_vertex_block(guest::Rdram rdram, guest::addr_t source, int32_t count, guest::addr_t destination);

// Model assemblies.
void model_tree_find_node(guest::Rdram rdram, ModelNode node);
void model_assembly_make(guest::Rdram rdram, int32_t position);
void model_assembly_enable(guest::Rdram rdram, int32_t id);
void model_assembly_disable(guest::Rdram rdram, int32_t id);
int32_t model_assembly_index_for_id(guest::Rdram rdram, int32_t id);
ModelAssembly model_assembly_lookup(guest::Rdram rdram, int32_t slot);
// Clears every model's and assembly's transform-set-this-frame bit.
void models_clear_frame_transform_flags(guest::Rdram rdram);

// Drawing, queueing and the frame matrices.
void appendGfx_model(guest::Rdram rdram, Model model);
void appendGfx_model_subtree(guest::Rdram rdram, Model group);
void model_group_draw(guest::Rdram rdram, Model model);
void model_assembly_draw(guest::Rdram rdram, ModelAssembly assembly);
void model_assembly_draw_node(guest::Rdram rdram, ModelNode node);
void models_queue_render(guest::Rdram rdram);
void models_build_frame_matrices(guest::Rdram rdram);
void models_frame_step(guest::Rdram rdram);

// Model creation.
ModelNodeProperty model_node_find_property(guest::Rdram rdram, ModelNode node, int32_t key);
void model_create(guest::Rdram rdram, ModelCreateInfo info, uint32_t unused);
int32_t mtx_is_identity(guest::Rdram rdram, guest::addr_t matrix);

// The tree build and the queries by tree position.
void model_tree_init_transforms(guest::Rdram rdram, ModelNode root, uint32_t archive_rom, uint32_t archive_size);
void model_tree_create_models(guest::Rdram rdram, ModelNode node, ModelNode parent, FloatMatrix parent_matrix,
                              int32_t depth);
// The list index of the model with id `id`: through the id map for an id from 0 to
// 255 that it names, else the first filled slot whose model has the id (as 16 bits);
// 0 (also a valid index) when no model has it.
int32_t model_index_for_id(guest::Rdram rdram, int32_t id);
// The list indices of the models of the node at a tree position (its own, or for a group
// its descendants'): from the lowest to the highest, empty when it has none.
struct ModelRange {
  int32_t first = kModelSlots;
  int32_t last = -1;
  bool contains(int32_t index) const { return index >= first && index <= last; }
};
ModelRange model_subtree_range(guest::Rdram rdram, int32_t position);
void model_group_set_flags(guest::Rdram rdram, int32_t position, int32_t bits, int32_t mode);

}  // namespace game
