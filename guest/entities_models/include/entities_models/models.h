#pragma once

// The functions over the records of game_data/models.h.

#include "game_data/models.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

ModelIdMapEntry model_id_map_entry(guest::Rdram rdram, int32_t position);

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
ModelRange model_subtree_range(guest::Rdram rdram, int32_t position);
void model_group_set_flags(guest::Rdram rdram, int32_t position, int32_t bits, int32_t mode);

}  // namespace game
