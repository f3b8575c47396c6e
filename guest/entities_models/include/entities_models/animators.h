#pragma once

// Model animators: a tree of posed parts (animator nodes) moved by a small script of
// 16-bit commands, drawn by the animator itself or driving the transforms of map models
// bound to its nodes. Sixteen animators a table, one table for the field and one for
// battle; ids made in battle carry bit 0x800.

#include "data/entities_models.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kAnimatorSlots = 16;
inline constexpr int32_t kAnimatorChildSlots = 32;
inline constexpr int32_t kAnimatorIndexEntries = 122;
// Node ids are bytes counted from 1: no animator tree has more nodes.
inline constexpr int32_t kAnimatorNodeIds = 255;
inline constexpr int32_t kDeferredFreeEntries = 96;
inline constexpr int32_t kBattleAnimatorBit = 0x800;

// Animator flags.
inline constexpr uint32_t kAnimatorCreated = 0x57;     // cameras 0 to 2, 0x10 and not yet updated
inline constexpr uint32_t kAnimatorNotUpdated = 0x40;  // not queued before its first update
inline constexpr uint32_t kAnimatorHidden = 0x80;
inline constexpr uint32_t kAnimatorBaseMatrix = 0x700;
inline constexpr uint32_t kAnimatorMirrorZ = 0x100;
inline constexpr uint32_t kAnimatorMirrorY = 0x200;
inline constexpr uint32_t kAnimatorMirrorX = 0x400;
inline constexpr uint32_t kAnimatorMesh = 0x8000;
inline constexpr uint32_t kAnimatorNoParentMatrix = 0x20000;
inline constexpr uint32_t kAnimatorPaused = 0x40000;

// Node flags.
inline constexpr uint16_t kAnimatorNodeCreated = 0x0010;
inline constexpr uint16_t kAnimatorNodeBoundToModel = 0x1000;

struct AnimatorNode : guest::Record<AnimatorNode, 0x100> {
  using Record::Record;
  GUEST_FIELD(uint32_t, display_list, 0x00);
  GUEST_ARRAY(uint32_t, child, 0x04, 32);
  GUEST_SUBRECORD(Vec3f, base_position, 0x84);
  GUEST_SUBRECORD(Vec3f, position, 0x90);
  GUEST_SUBRECORD(Vec3f, rotation, 0x9C);  // degrees
  GUEST_SUBRECORD(Vec3f, scale, 0xA8);
  GUEST_SUBRECORD(FloatMatrix, matrix, 0xB4);
  GUEST_FIELD(uint16_t, flags, 0xF4);
  GUEST_FIELD(int16_t, id, 0xF6);
  GUEST_FIELD(int16_t, first_vertex, 0xF8);  // -1: a plain display list
  GUEST_FIELD(uint32_t, key, 0xFC);          // vertex base (mesh nodes) or bound model id
};

// What animator_add_node reads: display list, base position, rotation.
struct AnimatorNodeDesc : guest::Record<AnimatorNodeDesc, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, display_list, 0x00);
  GUEST_SUBRECORD(Vec3f, base_position, 0x04);
  GUEST_SUBRECORD(Vec3f, rotation, 0x10);
};

struct ModelAnimator : guest::Record<ModelAnimator, 0x2E0> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x000);
  GUEST_FIELD(int8_t, render_mode, 0x004);
  GUEST_FIELD(uint32_t, script_position, 0x008);
  GUEST_FIELD(uint32_t, loop_start, 0x00C);
  GUEST_POINTER(AnimatorNode, root, 0x010);
  GUEST_FIELD(uint8_t, node_count, 0x014);
  // Entry k (1..122) at 0x14 + k: the node id that script index k names; 0 the newest.
  guest::Field<uint8_t> index_entry(int32_t k) const { return field<uint8_t>(0x014 + static_cast<uint32_t>(k)); }
  GUEST_FIELD(float, time_left, 0x090);
  GUEST_FIELD(float, speed, 0x094);
  GUEST_SUBRECORD(FixedMatrix, transform, 0x098);
  GUEST_FIELD(uint32_t, segment_base, 0x0D8);
  GUEST_FIELD(uint32_t, script_base, 0x0DC);
  GUEST_ARRAY(uint32_t, mesh_frame, 0x0E0, 122);
  GUEST_FIELD(uint32_t, mesh_nodes, 0x2C8);
  GUEST_FIELD(int32_t, current_mesh_frame, 0x2CC);
  GUEST_FIELD(int32_t, saved_mesh_frame, 0x2D0);
  GUEST_FIELD(uint32_t, node_callback, 0x2D4);
  GUEST_FIELD(uint32_t, node_callback_argument, 0x2D8);
};

struct DeferredFreeEntry : guest::Record<DeferredFreeEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, countdown, 0x0);  // -1: free
  GUEST_FIELD(uint32_t, block, 0x4);
};

GUEST_DATA(guest::kNoSection, 0x801539C0, kFieldAnimatorTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80153A00, kBattleAnimatorTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80153A40, current_animator_table, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512D4, animator_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80153A44, animator_fog_enabled, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80153A48, animator_fog_color, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(guest::kNoSection, 0x80153A58, animator_fog_near, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80153A5C, animator_fog_far, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80153A60, animator_segment_number, guest::Global<int32_t>)
inline constexpr guest::GlobalRecordArray<DeferredFreeEntry, 96> vertex_copy_frees{0x801533C0};
inline constexpr guest::GlobalRecordArray<DeferredFreeEntry, 96> node_draw_frees{0x801536C0};
// The script of an animator created without one (the game's data).
GUEST_DATA(guest::kSection2, 0x8014C250, kDefaultAnimatorScript, guest::addr_t)
// The double pairs that scale the rotation and scale arguments of the script.
GUEST_DATA(guest::kSection2, 0x8014FEB0, kAnimatorSetRotationScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014FEC0, kAnimatorAddRotationScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014FED0, kAnimatorScaleScale, guest::addr_t)

// An angle or scale of a script or a static tree: (float)((double)(float)a * c1 / c2),
// c1 and c2 the double pair at `constants`.
inline float animator_scaled_angle(guest::Rdram rdram, int16_t a, guest::addr_t constants) {
  return static_cast<float>(static_cast<double>(static_cast<float>(a)) * guest::load<double>(rdram, constants) /
                            guest::load<double>(rdram, constants + 8));
}

void animators_init(guest::Rdram rdram);
void animators_select_table(guest::Rdram rdram);
ModelAnimator animator_lookup(guest::Rdram rdram, int32_t id);
int32_t create_model_animator(guest::Rdram rdram, guest::addr_t script);
// The script (and later script addresses) relocated as base + (address & 0xFFFFFF).
int32_t animator_create_with_base(guest::Rdram rdram, guest::addr_t script, guest::addr_t base);
void animator_flags_set(guest::Rdram rdram, int32_t id, uint32_t bits);
void animator_flags_clear(guest::Rdram rdram, int32_t id, uint32_t bits);
void animator_set_render_callback(guest::Rdram rdram, int32_t id, uint32_t argument, guest::addr_t callback);
void delete_model_animator(guest::Rdram rdram, ModelAnimator animator);
void clear_model_animator_nodes(guest::Rdram rdram, ModelAnimator animator);
void animator_node_delete_tree(guest::Rdram rdram, AnimatorNode node);
// Frees the nodes of a subtree, leaving their flags and child slots as they were.
void animator_node_free_tree(guest::Rdram rdram, AnimatorNode node);
AnimatorNode animator_add_node(guest::Rdram rdram, ModelAnimator animator, int32_t parent_id, AnimatorNodeDesc desc);
AnimatorNode animator_find_node(guest::Rdram rdram, AnimatorNode node, int32_t id);
AnimatorNode animator_find_node_by_key(guest::Rdram rdram, AnimatorNode node, int32_t key);
AnimatorNode animator_get_node_for_key(guest::Rdram rdram, ModelAnimator animator, int32_t key);
AnimatorNode animator_node_by_index(guest::Rdram rdram, ModelAnimator animator, int32_t index);

// Scripts and updates.
int32_t step_model_animator(guest::Rdram rdram, ModelAnimator animator);
void animator_start_script(guest::Rdram rdram, int32_t id, guest::addr_t script);
// Starts the script and runs `frames` updates at once.
void animator_play_from(guest::Rdram rdram, int32_t id, guest::addr_t script, int32_t frames);
void update_model_animator(guest::Rdram rdram, int32_t id);
void animator_update_with_matrix(guest::Rdram rdram, int32_t id, guest::addr_t matrix);
void update_model_animator_transforms(guest::Rdram rdram, ModelAnimator animator, guest::addr_t root_transform);
void update_animator_node_transform(guest::Rdram rdram, ModelAnimator animator, FloatMatrix parent, AnimatorNode node,
                                    guest::addr_t root_transform);
void animator_base_mtx_mirror_z(guest::Rdram rdram, FloatMatrix out);
void mtx_f_mirror_y(guest::Rdram rdram, FloatMatrix out);
void mtx_f_mirror_x(guest::Rdram rdram, FloatMatrix out);
void mtx_f_mirror_none(guest::Rdram rdram, FloatMatrix out);

// Drawing.
void animators_queue_render(guest::Rdram rdram, int32_t id, guest::addr_t transform);
void animators_queue_render_segment(guest::Rdram rdram, int32_t id, guest::addr_t transform, int32_t segment,
                                    guest::addr_t segment_base);
guest::addr_t animator_make_vertex_copy(guest::Rdram rdram, ModelAnimator animator, AnimatorNode node,
                                        guest::addr_t positions, int32_t count, int32_t extra, int32_t first);
void appendGfx_animator(guest::Rdram rdram, ModelAnimator animator);
void appendGfx_animator_node(guest::Rdram rdram, ModelAnimator animator, AnimatorNode node, FloatMatrix parent);
// Tree loading from the static trees of the game's data.
struct StaticAnimatorNode : guest::Record<StaticAnimatorNode, 0x2C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, display_list, 0x00);
  GUEST_ARRAY(int16_t, rotation, 0x04, 3);
  GUEST_FIELD(uint32_t, sibling, 0x18);
  GUEST_FIELD(uint32_t, child, 0x1C);
  GUEST_FIELD(int16_t, first_vertex, 0x20);  // non-zero in a root: a mesh tree
  GUEST_FIELD(uint32_t, vertices, 0x24);
  GUEST_FIELD(int16_t, bound_model, 0x28);  // map model id + 1, 0: none
};
// The node list of the tree being loaded (its first entry is the root).
GUEST_DATA(guest::kNoSection, 0x80153B68, animator_tree_nodes, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection2, 0x80150010, kStaticTreeAngleScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150020, kMeshTreeAngleScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150080, kMeshSetRotationScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150090, kMeshAddRotationScale, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x801500A0, kMeshScaleScale, guest::addr_t)

void animator_load_index_table(guest::Rdram rdram, ModelAnimator animator, guest::addr_t list, int32_t count);
void add_model_animator_node(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t parent_id,
                             guest::addr_t table);
void animator_load_mesh_chain(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t parent_id,
                              guest::addr_t table);
void animator_collect_mesh_frames(guest::Rdram rdram, StaticAnimatorNode node, ModelAnimator animator, int32_t first);
void animator_load_static_tree(guest::Rdram rdram, int32_t id, guest::addr_t list);
void animator_load_tree(guest::Rdram rdram, int32_t id, guest::addr_t list);
// The mesh animators' tree rebuild and script step.
void reload_mesh_animator_tree(guest::Rdram rdram, ModelAnimator animator);
int32_t step_mesh_animator(guest::Rdram rdram, ModelAnimator animator);

// The animator fog.
void animator_fog_color_set(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha);
void animator_fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far);
void animator_fog_distances_read(guest::Rdram rdram, guest::addr_t near, guest::addr_t far);
void animator_fog_on(guest::Rdram rdram);
void animator_fog_off(guest::Rdram rdram);
int32_t animator_fog_is_on(guest::Rdram rdram);
void animator_fog_get_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                            guest::addr_t alpha);

}  // namespace game
