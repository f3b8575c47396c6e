// Model animators: a node tree posed by a script, its node matrices against a host
// matrix model, a map model driven by a bound node, the update's timing, queueing,
// vertex copies and their deferred release.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/models.h"
#include "entities_models/render_queue.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "system_library/rotation.h"

namespace game {
namespace animator_test {
namespace {

using guest::addr_t;
using testing::HostMatrix;

// The script area ends where the descriptor begins, which leaves room for 0x1000 bytes or 2048
// script words.
constexpr addr_t kScript = 0x80530000, kDesc = 0x80531000, kTree = 0x80500000;

// Row-vector rotations, x first: R = Rx Ry Rz.
HostMatrix host_rotation(double x, double y, double z) {
  // The signs follow from multiplying a row vector on the left: 90 degrees about y sends (1, 0, 0)
  // to (0, 0, -1).
  const double r = std::numbers::pi / 180.0;
  const double cx = std::cos(x * r), sx = std::sin(x * r), cy = std::cos(y * r), sy = std::sin(y * r);
  const double cz = std::cos(z * r), sz = std::sin(z * r);
  const HostMatrix rx{1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1};
  const HostMatrix ry{cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
  const HostMatrix rz{cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return testing::host_multiply(testing::host_multiply(rx, ry), rz);
}
HostMatrix host_scale(double x, double y, double z) { return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }
// The translation sits in the last row, elements 12 to 14, as row vectors need.
HostMatrix host_translate(double x, double y, double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }
// S R T, then the parent.
HostMatrix host_node(const HostMatrix& s, const HostMatrix& r, const HostMatrix& t, const HostMatrix& parent) {
  // The leftmost factor acts first, so a node's own scale does not stretch its own offset, while
  // the parent's scale and rotation do act on it.
  return testing::host_multiply(testing::host_multiply(testing::host_multiply(s, r), t), parent);
}

HostMatrix read_float_matrix(FloatMatrix m) {
  HostMatrix out{};
  // Both sides use the same flat order, so element 12 is the x translation in either.
  for (int i = 0; i < 16; ++i)
    out[i] = m.entry(i);
  return out;
}

class AnimatorTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    test_data::install_trigonometry_tables(rdram);
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    // Rotations in degrees as written, scales in hundredths.
    const double pairs[] = {1.0, 1.0, 1.0, 1.0, 1.0, 100.0};
    // With the last pair, 1 and 100, a script scale of 200 comes out as 2.0, while the pairs of
    // ones leave an angle of 45 at 45 degrees.
    for (uint32_t i = 0; i < 6; ++i)
      guest::store<double>(rdram, data::kAnimatorSetRotationScale + 8 * i, pairs[i]);
    for (int32_t mode = 0; mode < 64; ++mode)
      data::render_mode_depth_base(rdram, mode) = 0;
    render_queue_init(rdram);
    models_init(rdram);
    animators_init(rdram);
  }

  // Word i lands at kScript + 2 * i, which is how the tests work out script positions. Words of a
  // longer script written earlier stay behind the new one.
  void script(const std::vector<int16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int16_t>(rdram, kScript + 2 * static_cast<addr_t>(i), words[i]);
  }

  // All calls share the one descriptor at kDesc and overwrite it, so a test must change a node
  // through the returned record and not through the descriptor. The parent is a node id, with 0
  // for a top node.
  AnimatorNode add(ModelAnimator animator, int32_t parent, float bx, float by, float bz, float rx, float ry, float rz) {
    const AnimatorNodeDesc desc(rdram, kDesc);
    desc.display_list() = 0x80600000;
    desc.base_position().set(bx, by, bz);
    desc.rotation().set(rx, ry, rz);
    return animator_add_node(rdram, animator, parent, desc);
  }

  static void expect_matrix(const HostMatrix& actual, const HostMatrix& expected, const char* what) {
    // The tolerance grows with the expected value: 0.005 at 0 and about 0.5 at 100.
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(actual[i], expected[i], 5e-3 * (1.0 + std::fabs(expected[i]))) << what << " element " << i;
  }

  // Bound to address 0 only until SetUp puts the installed record here, because members are
  // initialised before SetUp runs.
  GameStatusRecord status{rdram, 0};
};

// Checks node matrices after a script step, during a wait, at the script's end and under a root
// transform. The expected matrices are built on the host from the base poses and the script's
// values.
TEST_F(AnimatorTest, AScriptStepPosesTheTreeAndTheNodeMatricesAgreeWithAHostMatrixModel) {
  // One map model, driven by the third node.
  testing::TreeWriter tree(rdram, kTree);
  model_tree_init_transforms(rdram, tree.group(1, {tree.shape()}), 0, 0);
  const Model model = model_lookup(rdram, 0);

  script({8,  1, 0,   0,   -4,  // node 1 at offset (0, 0, -4)
          5,  2, 0,   45,  0,   // node 2 rotated 45 about y
          17, 3, 200, 100, 50,  // node 3 scaled (2, 1, 0.5)
          6,  3, 15,  0,   0,   // node 3 turned 15 more about x
          1,  2,                // wait two updates
          0});
  const int32_t id = create_model_animator(rdram, kScript);
  const ModelAnimator animator = animator_lookup(rdram, id);
  const AnimatorNode n1 = add(animator, 0, 10, 0, 0, 0, 0, 0);
  const AnimatorNode n2 = add(animator, 1, 0, 5, 0, 0, 90, 0);
  const AnimatorNode n3 = add(animator, 2, 1, 2, 3, 30, 0, 0);
  EXPECT_EQ(n1.id(), 1);
  EXPECT_EQ(n3.id(), 3);
  EXPECT_EQ(n2.child(0), n3.address());
  // Flag and key together bind the node: the key is the model's index, here 0 for the model looked
  // up above. They must be set before the update that writes the model's transform.
  n3.flags() |= kAnimatorNodeBoundToModel;
  n3.key() = 0;

  update_model_animator(rdram, id);
  // The wait is reached in this update but not yet counted down, so both of its updates are still
  // left.
  EXPECT_FLOAT_EQ(animator.time_left(), 2.0f);
  EXPECT_EQ(animator.flags() & kAnimatorNotUpdated, 0u);
  const HostMatrix m1 =
      host_node(host_scale(1, 1, 1), host_rotation(0, 0, 0), host_translate(10, 0, -4), testing::host_identity());
  // The script's 45 degrees replace the 90 that the node was added with.
  const HostMatrix m2 = host_node(host_scale(1, 1, 1), host_rotation(0, 45, 0), host_translate(0, 5, 0), m1);
  // Here the script's turn is added to the node's own: 30 + 15 gives 45 degrees about x. The scale
  // words 200, 100 and 50 give 2, 1 and 0.5.
  const HostMatrix m3 = host_node(host_scale(2, 1, 0.5), host_rotation(45, 0, 0), host_translate(1, 2, 3), m2);
  expect_matrix(read_float_matrix(n1.matrix()), m1, "node 1");
  expect_matrix(read_float_matrix(n2.matrix()), m2, "node 2");
  expect_matrix(read_float_matrix(n3.matrix()), m3, "node 3");
  expect_matrix(read_float_matrix(model.transform()), m3, "bound model");
  EXPECT_NE(model.flags() & kModelTransformChanged, 0);

  // The wait: the next update only rebuilds the matrices; the one after runs the end,
  // which leaves them as they were.
  n1.base_position().x() = 20.0f;
  update_model_animator(rdram, id);
  EXPECT_NEAR(n1.matrix().m(3, 0), 20.0f, 1e-4);
  // A new base value tells the two cases apart: if the ending update rebuilt the matrices, the x
  // translation read below would be 30 instead of 20.
  n1.base_position().x() = 30.0f;
  update_model_animator(rdram, id);
  EXPECT_EQ(step_model_animator(rdram, animator), -1);
  EXPECT_NEAR(n1.matrix().m(3, 0), 20.0f, 1e-4);

  // With a root transform the bound model gets the node matrix times that transform.
  const addr_t root = 0x80532000;
  const HostMatrix lift = host_translate(0, 100, 0);
  testing::host_store_fixed(rdram, root, lift);
  // The four pose commands take 5 words each, so the wait is at word 20, byte 40. Starting there
  // avoids running the added turn again, which would take node 3 from 45 to 60 degrees.
  animator_start_script(rdram, id, kScript + 40);  // the wait
  animator_update_with_matrix(rdram, id, root);
  // This update does rebuild the matrices, so the base x of 30 that was held back above now shows.
  const HostMatrix m1b =
      host_node(host_scale(1, 1, 1), host_rotation(0, 0, 0), host_translate(30, 0, -4), testing::host_identity());
  const HostMatrix m3b =
      host_node(host_scale(2, 1, 0.5), host_rotation(45, 0, 0), host_translate(1, 2, 3),
                host_node(host_scale(1, 1, 1), host_rotation(0, 45, 0), host_translate(0, 5, 0), m1b));
  // The root transform is the last factor, so it lifts the finished pose by 100 in y whatever the
  // nodes' own rotations are.
  expect_matrix(read_float_matrix(model.transform()), testing::host_multiply(m3b, lift), "model with root");
}

// Takes one animator through queueing, speed, battle and pause in turn. Later steps depend on the
// state left by earlier ones, such as the single queue entry and the time left.
TEST_F(AnimatorTest, TimingQueueingAndBattleIds) {
  script({10, 8, 1, 0, 5, 0, 1, 2, 3});
  const int32_t id = create_model_animator(rdram, kScript);
  const ModelAnimator animator = animator_lookup(rdram, id);
  const AnimatorNode n1 = add(animator, 0, 0, 0, 0, 0, 0, 0);
  const addr_t transform = 0x80532000;
  testing::host_store_fixed(rdram, transform, testing::host_identity());

  data::active_camera_index(rdram) = 0;
  animators_queue_render(rdram, id, transform);
  EXPECT_EQ(data::render_queue_count(rdram), 0) << "not queued before its first update";
  animator.speed() = 0.5f;
  update_model_animator(rdram, id);
  EXPECT_FLOAT_EQ(n1.position().y(), 0.0f) << "speed 0.5: the first step comes on the second update";
  update_model_animator(rdram, id);
  EXPECT_FLOAT_EQ(n1.position().y(), 5.0f);
  animators_queue_render(rdram, id, transform);
  ASSERT_EQ(data::render_queue_count(rdram), 1);
  EXPECT_EQ(DrawQueueEntry(rdram, data::render_queue_buffers(rdram, 0)).argument(), animator.address());
  data::active_camera_index(rdram) = 3;
  animators_queue_render(rdram, id, transform);
  // The count stays at the 1 from the camera 0 call, so the second call added nothing.
  EXPECT_EQ(data::render_queue_count(rdram), 1) << "flags 0x57 leave out camera 3";

  // A world id is ignored while a battle runs; the paused flag freezes the countdown.
  status.in_battle() = 1;
  // Taken once and used for both checks, as neither the battle nor the pause may let the countdown
  // move.
  const float left = animator.time_left();
  update_model_animator(rdram, id);
  EXPECT_FLOAT_EQ(animator.time_left(), left);
  // The battle flag has to be cleared first, or the ignored id alone would hold the countdown and
  // the pause would go untested.
  status.in_battle() = 0;
  animator.flags() |= kAnimatorPaused;
  update_model_animator(rdram, id);
  EXPECT_FLOAT_EQ(animator.time_left(), left);

  // A relocated script, fast-forwarded: two updates step node 1 to y 5 after the loop
  // start at base + 0 (the script's offset 0x1000000 is cut to its low 24 bits).
  const int32_t based = animator_create_with_base(rdram, 0x01000000, kScript);
  const ModelAnimator relocated = animator_lookup(rdram, based);
  EXPECT_EQ(relocated.script_position(), kScript);
  const AnimatorNode r1 = add(relocated, 0, 0, 0, 0, 0, 0, 0);
  // The low 24 bits of 0x02000000 are 0 as well, so play starts again at the script's first word.
  animator_play_from(rdram, based, 0x02000000, 1);
  EXPECT_FLOAT_EQ(r1.position().y(), 5.0f);
  EXPECT_FLOAT_EQ(relocated.time_left(), 2.0f);

  // Deleting the animator frees its slot.
  delete_model_animator(rdram, animator);
  EXPECT_TRUE(animator_lookup(rdram, id).is_null());
  // Two animators were created here, so the relocated one must be the one that remains.
  EXPECT_EQ(data::animator_count(rdram), 1);
}

// Follows a vertex copy from its making, through the contents of the block, to its release after a
// countdown driven by animator updates.
TEST_F(AnimatorTest, AVertexCopyDeformsTheNodesVerticesAndIsFreedOnTheThirdUpdate) {
  script({1, 1, 3});
  const int32_t id = create_model_animator(rdram, kScript);
  const ModelAnimator animator = animator_lookup(rdram, id);
  const AnimatorNode node = add(animator, 0, 0, 0, 0, 0, 0, 0);
  const addr_t vertices = 0x80540000, positions = 0x80541000;
  // The 64 bytes run from 0x80 to 0xBF without repeating, so a byte found in the copy shows
  // exactly where it came from.
  for (uint32_t i = 0; i < 4 * 16; ++i)
    guest::store<uint8_t>(rdram, vertices + i, static_cast<uint8_t>(0x80 + i));
  node.key() = vertices;
  const int16_t moved[] = {-100, 200, 300, 7, -8, 9};
  for (uint32_t i = 0; i < 6; ++i)
    guest::store<int16_t>(rdram, positions + 2 * i, moved[i]);

  // Two vertices are copied, starting at vertex 1 of the source, so source vertex 0 must not
  // appear in the block.
  const addr_t block = animator_make_vertex_copy(rdram, animator, node, positions, 2, 1, 1);
  ASSERT_NE(block, 0u);
  for (uint32_t v = 0; v < 2; ++v) {
    // Bytes 0 to 5 of each vertex hold the position and come from the moved positions, three
    // values for each vertex.
    for (uint32_t axis = 0; axis < 3; ++axis)
      EXPECT_EQ(guest::load<int16_t>(rdram, block + 16 * v + 2 * axis), moved[3 * v + axis]);
    // The remaining ten bytes come from the source, one vertex further on: byte 6 of copied vertex
    // 0 is 0x80 + 16 + 6 = 0x96.
    for (uint32_t b = 6; b < 16; ++b)
      EXPECT_EQ(guest::load<uint8_t>(rdram, block + 16 * v + b), 0x80 + 16 * (v + 1) + b) << "vertex " << v;
  }
  EXPECT_EQ(vertex_copy_frees(rdram, 0).countdown(), 3);
  for (int update = 1; update <= 3; ++update) {
    update_model_animator(rdram, id);
    // The expected values are 2, 1 and then -1: the last update releases the block, and the entry
    // is marked -1 rather than left at 0.
    EXPECT_EQ(vertex_copy_frees(rdram, 0).countdown(), update == 3 ? -1 : 3 - update) << "update " << update;
  }
  // A second free of the same block returns 1, which proves that the third update really released
  // it and did not only reset the entry.
  EXPECT_EQ(general_heap_free(rdram, block), 1) << "the block is free already";
}

// Reads the half-open range from 'from' to 'to' in steps of 8 bytes, so passing the list head as
// 'to' takes in everything written and nothing after it.
std::vector<gbi::Command> list_between(guest::Rdram rdram, addr_t from, addr_t to) {
  std::vector<gbi::Command> out;
  for (addr_t at = from; at < to; at += 8)
    out.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
  return out;
}

// Draws an animator with a group node and a mesh node into a list at a known address and checks
// the commands word by word, then draws it again with fog on.
TEST_F(AnimatorTest, DrawingWritesTheMatrixSetUpFogAndEveryNodeWithVertexLoadsRedirected) {
  script({1, 10, 0});
  const int32_t id = create_model_animator(rdram, kScript);
  const ModelAnimator animator = animator_lookup(rdram, id);
  const AnimatorNode group = add(animator, 0, 0, 0, 0, 0, 0, 0);
  group.flags() |= 0x80;
  const AnimatorNode mesh = add(animator, 1, 0, 0, 0, 0, 0, 0);
  // The mesh node's list loads 8 vertices and then 6 more; its vertices start at 2.
  const addr_t list = 0x80542000, vertices = 0x80543000;
  gfx_store(rdram, list, gbi::vertex(0x80544000, 8, 0));
  gfx_store(rdram, list + 8, gbi::vertex(0x80544000, 6, 8));
  gfx_store(rdram, list + 16, gbi::triangle(0, 1, 2));
  gfx_store(rdram, list + 24, gbi::end_list());
  mesh.display_list() = list;
  mesh.first_vertex() = 2;
  mesh.key() = vertices;
  animator.render_mode() = 13;
  testing::host_store_fixed(rdram, animator.transform().address(), testing::host_identity());
  // The nodes' matrices are built by an update, so one has to run before the draw.
  update_model_animator(rdram, id);

  const addr_t kFrameList = 0x80548000, kPool = 0x80550000;
  data::display_list_head(rdram) = kFrameList;
  data::display_list_pool(rdram) = kPool;
  // Starting the slot count at 0 makes the slot addresses predictable: the draw's matrices take
  // slots 0 and 1, 64 bytes apart.
  data::matrix_slot_count(rdram) = 0;
  appendGfx_animator(rdram, animator);
  const std::vector<gbi::Command> out = list_between(rdram, kFrameList, data::display_list_head(rdram));
  const addr_t slot0 = kPool + kPoolMatrixSlots, slot1 = slot0 + 64;
  // The 14 are one matrix, the set-up list, the mesh node's matrix, 8 state commands, the call of
  // the mesh list and two closing commands.
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(out[0], (gbi::Command{0xDA380002, slot0}));
  EXPECT_EQ(out[1], (gbi::Command{0xDE000000, 0x8014B870}));
  // The group node writes nothing of its own: the mesh node's matrix comes next.
  EXPECT_EQ(out[2], (gbi::Command{0xDA380003, slot1}));
  const std::vector<gbi::Command> state = {{0xE7000000, 0}, {0xD7000000, 0},          {0xE3000F00, 0}, {0xE3001001, 0},
                                           {0xD9FDFFFF, 0}, {0xFCFFFFFF, 0xFFFCF279}, {0xE7000000, 0}, {0xE7000000, 0}};
  EXPECT_EQ(std::vector<gbi::Command>(out.begin() + 3, out.begin() + 11), state);
  // Only the first word is fixed here. The second is the address of the copied list, which is
  // followed further down.
  ASSERT_EQ(out[11].w0, 0xDE000000u);
  EXPECT_EQ(out[12], (gbi::Command{0xE7000000, 0}));
  EXPECT_EQ(out.back(), (gbi::Command{0xD8380002, 0x40}));

  // The copy: each load takes a fresh vertex buffer built from the positions of its
  // vertices (from vertex 2 on and then 2 + 8), the rest as it was.
  const std::vector<gbi::Command> copy = list_between(rdram, out[11].w1, out[11].w1 + 32);
  // Comparing first words alone checks that the vertex count and buffer position of each load
  // survive; the address in the second word is expected to differ.
  EXPECT_EQ(copy[0].w0, gbi::vertex(0, 8, 0).w0);
  EXPECT_EQ(copy[1].w0, gbi::vertex(0, 6, 8).w0);
  EXPECT_NE(copy[0].w1, copy[1].w1);
  // Each fresh buffer is entered for deferred release in the order of the loads, the same
  // mechanism the vertex copy test counts down.
  EXPECT_EQ(vertex_copy_frees(rdram, 0).block(), copy[0].w1);
  EXPECT_EQ(vertex_copy_frees(rdram, 1).block(), copy[1].w1);
  EXPECT_EQ(copy[2], gbi::triangle(0, 1, 2));
  EXPECT_EQ(copy[3], gbi::end_list());
  EXPECT_EQ(node_draw_frees(rdram, 0).countdown(), 3);

  // With fog: the fog set-up list, the fog colour and the range of 800 to 1000.
  animator_fog_on(rdram);
  // Rewinding the head makes the second draw overwrite the first, so the indices below count from
  // the start of the fogged list again.
  data::display_list_head(rdram) = kFrameList;
  appendGfx_animator(rdram, animator);
  const std::vector<gbi::Command> fogged = list_between(rdram, kFrameList, data::display_list_head(rdram));
  EXPECT_EQ(fogged[1], (gbi::Command{0xDE000000, 0x8014BEF0}));
  EXPECT_EQ(fogged[2], (gbi::Command{0xF8000000, 0x0A0A0A0A}));
  // The two halves follow from the range: 128000 / (1000 - 800) = 640 = 0x0280, and (500 - 800) *
  // 256 / 200 = -384 = 0xFE80 in 16 bits.
  EXPECT_EQ(fogged[3], (gbi::Command{0xDB080000, 0x0280FE80}));
}

// Loads two kinds of static tree through the same list of node addresses: one whose nodes become a
// hierarchy, and one whose child nodes become frames shown in turn by the root.
TEST_F(AnimatorTest, StaticTreesBindModelsAndMeshTreesStepThroughTheirFrames) {
  // The static and the mesh trees' angle pairs: degrees as written.
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<double>(rdram, data::kStaticTreeAngleScale + 8 * i, 1.0);
  const addr_t nodes = 0x80545000, list = 0x80546000;
  // Writes static node i and its entry in the list. Clearing the record first leaves child,
  // sibling and bound model empty unless a test sets them, and the distinct display lists identify
  // the nodes later.
  const auto node_at = [&](int i) {
    const StaticAnimatorNode n(rdram, nodes + 0x40 * static_cast<addr_t>(i));
    for (uint32_t b = 0; b < StaticAnimatorNode::kSize; b += 4)
      guest::store<uint32_t>(rdram, n.address() + b, 0);
    n.display_list() = 0x80600000 + 0x100 * static_cast<uint32_t>(i);
    guest::store<uint32_t>(rdram, list + 4 * static_cast<addr_t>(i), n.address());
    return n;
  };

  // A static tree: s0 { s1 (bound to model 4), s2 }, s0 turned 30 about y.
  const StaticAnimatorNode s0 = node_at(0), s1 = node_at(1), s2 = node_at(2);
  s0.child() = s1.address();
  s0.rotation(1) = 30;
  s1.sibling() = s2.address();
  // The field holds the model index plus one, so 5 must come out as key 4 below.
  s1.bound_model() = 5;
  // No script is needed here, since only the loaded tree is examined and no update runs.
  const int32_t id = create_model_animator(rdram, 0);
  animator_load_tree(rdram, id, list);
  const ModelAnimator animator = animator_lookup(rdram, id);
  EXPECT_EQ(animator.flags() & kAnimatorMesh, 0u);
  const AnimatorNode root = animator.root();
  EXPECT_EQ(root.display_list(), s0.display_list());
  EXPECT_FLOAT_EQ(root.rotation().y(), 30.0f);
  const AnimatorNode n1(rdram, root.child(0)), n2(rdram, root.child(1));
  EXPECT_EQ(n1.display_list(), s1.display_list());
  EXPECT_EQ(n2.display_list(), s2.display_list()) << "a sibling hangs from its sibling's parent";
  EXPECT_NE(n1.flags() & kAnimatorNodeBoundToModel, 0);
  EXPECT_EQ(n1.key(), 4u);
  EXPECT_EQ(animator_get_node_for_key(rdram, animator, 4).address(), n1.address());
  // Script numbers are list positions counted from 1. The nodes s0, s1 and s2 are added in that
  // order as ids 1, 2 and 3, so each number maps to itself.
  for (int32_t k = 1; k <= 3; ++k)
    EXPECT_EQ(animator.index_entry(k), k) << "script index " << k;

  // A mesh tree: m0 (a vertex range) over the frames m1 and m2.
  const StaticAnimatorNode m0 = node_at(3), m1 = node_at(4), m2 = node_at(5);
  guest::store<uint32_t>(rdram, list + 12, m0.address());
  guest::store<uint32_t>(rdram, list + 16, m1.address());
  guest::store<uint32_t>(rdram, list + 20, m2.address());
  // The first entry selects the root, so m0 replaces s0 there. The others keep their places, which
  // makes m1 at position 4 script number 5 and m2 number 6.
  guest::store<uint32_t>(rdram, list, m0.address());
  m0.first_vertex() = 1;
  m0.child() = m1.address();
  m1.sibling() = m2.address();
  m1.first_vertex() = 4;
  m1.vertices() = 0x80547000;
  // loop start; node 5 (m1) to y 7; node 6 (m2) to y 9; skip; back to the loop start.
  script({10, 8, 5, 0, 7, 0, 8, 6, 0, 9, 0, 1, 0, 4});
  const int32_t mesh_id = create_model_animator(rdram, kScript);
  animator_load_tree(rdram, mesh_id, list);
  const ModelAnimator mesh = animator_lookup(rdram, mesh_id);
  EXPECT_NE(mesh.flags() & kAnimatorMesh, 0u);
  EXPECT_EQ(mesh.mesh_frame(0), m1.address());
  EXPECT_EQ(mesh.mesh_frame(1), m2.address());
  // A zero entry follows the last frame.
  EXPECT_EQ(mesh.mesh_frame(2), 0u);

  update_model_animator(rdram, mesh_id);
  // The root itself takes on the display list, first vertex and vertices of the current frame, in
  // place of those given for m0.
  EXPECT_EQ(mesh.root().display_list(), m1.display_list());
  EXPECT_EQ(mesh.root().first_vertex(), 4);
  EXPECT_EQ(mesh.root().key(), 0x80547000u);
  EXPECT_FLOAT_EQ(mesh.root().position().y(), 7.0f);
  EXPECT_EQ(mesh.current_mesh_frame(), 1) << "node 6 is not in frame 0";
  // The update stopped in front of the command for node 6: one word of loop start and five for
  // node 5 make 6 words, or 12 bytes.
  EXPECT_EQ(mesh.script_position(), kScript + 12);

  update_model_animator(rdram, mesh_id);
  EXPECT_EQ(mesh.root().display_list(), m2.display_list());
  EXPECT_FLOAT_EQ(mesh.root().position().y(), 9.0f);
  // The root still shows the second frame here, while the frame number has already moved back for
  // the next update.
  EXPECT_EQ(mesh.current_mesh_frame(), 0) << "the loop goes back to its frame";
  // One word past the start of the script, just behind the loop start command.
  EXPECT_EQ(mesh.script_position(), kScript + 2);
  EXPECT_EQ(mesh.index_entry(1), 255) << "static number 1 is always skipped";
}

}  // namespace
}  // namespace animator_test
}  // namespace game
