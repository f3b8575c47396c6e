// Drawing models: the display-list words of a model by its flags, fog, tint and lights,
// a textured model's set-up call, group models, the frame matrices over frames and the
// render tasks with their clamped depths.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "entities_models/model_colors.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "entities_models/render_queue.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "system_library/matrix.h"

namespace game {
namespace model_drawing_test {
namespace {

using gbi::Command;
using guest::addr_t;
using testing::Box;
using testing::HostMatrix;

// Draws models made from small trees in guest memory and compares the emitted command words, frame
// matrices and queue entries with literal expected values. SetUp fills the tables that drawing
// reads with recognisable words, so a command in the output tells which table entry was chosen. A
// test builds nodes with the tree writer, registers them through model_tree_init_transforms, finds
// the models by slot and then edits their records directly. Commands are read back from kList up
// to the list head, so the head must return to kList before a new list is drawn.
constexpr addr_t kTree = 0x80500000, kList = 0x80540000, kPool = 0x80560000, kNodeList = 0x80580000;
constexpr addr_t kFrameMatrix = 0x80590000, kCameraMatrix = 0x80590100;
// Gives list addresses 0x100 apart, so index 0x20 is 0x80702000. The tests compare these addresses
// inside call commands and write nothing there.
constexpr addr_t setup_list(uint32_t index) { return 0x80700000 + 0x100 * index; }
// The tint-1 list word is entry 0x10 of the set-up lists.
constexpr addr_t kTintOneList = setup_list(0x10);

class ModelDrawingTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    for (uint32_t i = 0; i < 0x40; ++i)
      guest::store<uint32_t>(rdram, 0x8014AFC0 + 4 * i, setup_list(i));
    // The low bits of the first word carry the entry number: an expected 0xFC000002 means entry 2
    // of the table was picked. An entry is two words, hence the stride of 8.
    for (uint32_t row = 0; row < 200; ++row) {
      guest::store<uint32_t>(rdram, data::kCombineModeTable + 8 * row, 0xFC000000 | row);
      guest::store<uint32_t>(rdram, data::kCombineModeTable + 8 * row + 4, 0);
    }
    models_init(rdram);
    data::model_blend_amount(rdram) = 0;
    // A handle whose set-up address is 0 counts as having no texture, so models take the
    // untextured path until a test fills in a handle.
    for (int32_t i = 0; i < kTextureHandles; ++i)
      texture_handles(rdram, i).setup_gfx() = 0;
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    data::active_camera_index(rdram) = 1;
    // The active camera is 1, so this address is what a model with kModelCameraMatrix must name in
    // its matrix command.
    cameras(rdram, 1).billboard_matrix() = kCameraMatrix;
  }

  // A model made from a one-shape tree, with the given flags and render mode.
  Model make_model(uint16_t flags, int8_t mode) {
    // The walk reaches the shape before its parent group, which makes the shape's model slot 0.
    // The frame matrix address is set by hand, so draw() works without a call to
    // models_build_frame_matrices.
    const ModelNode shape = tree.shape();
    shape.display_data().display_list() = kNodeList;
    model_tree_init_transforms(rdram, tree.group(1, {shape}), 0, 0);
    const Model model = model_lookup(rdram, 0);
    model.flags() = flags;
    model.render_mode() = mode;
    model.frame_matrix() = kFrameMatrix;
    return model;
  }

  // Rewinds the head, draws the model and returns the commands as word pairs. Because of the
  // rewind, index 0 is the first command of this draw, however often a test calls it.
  std::vector<Command> draw(Model model) {
    data::display_list_head(rdram) = kList;
    appendGfx_model(rdram, model);
    std::vector<Command> out;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      out.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return out;
  }

  GameStatusRecord status{rdram, 0};
  // GoogleTest builds a new fixture object for each test, so the bump cursor starts again at kTree
  // every time.
  testing::TreeWriter tree{rdram, kTree};
};

const Command kPipe{0xE7000000, 0};
// Texturing off, a combine command and two other-mode commands with value 0: the four commands
// that stand where a textured model has one call to its handle's set-up list.
const Command kUntextured[] = {{0xD7000000, 0}, {0xFCFFFFFF, 0xFFFE793C}, {0xE3001801, 0}, {0xE3001A01, 0}};

// Concatenates the parts in order. An empty part adds nothing, which lets a case leave out its
// matrices or its pop.
std::vector<Command> join(std::initializer_list<std::vector<Command>> parts) {
  std::vector<Command> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}
const std::vector<Command> kUntexturedSetup(std::begin(kUntextured), std::end(kUntextured));

// The low bits of a 0xDA command are the matrix flags, with the push bit stored inverted: 2 is
// load with push, 0 is multiply with push and 1 is multiply without push. So a model in a group
// multiplies onto its parent's matrix, and a camera matrix that follows a frame matrix reuses the
// level already pushed. That is why one pop of 0x40 bytes, a single matrix, is enough even for two
// matrix commands.
TEST_F(ModelDrawingTest, TheMatrixCommandsFollowTheFlags) {
  struct Case {
    uint16_t flags;
    std::vector<Command> matrices;  // between the set-up call and the node's list
    bool pop;
  };
  const Case cases[] = {
      {kModelInUse, {{0xDA380002, kFrameMatrix}}, true},
      {kModelInUse | kModelNoMatrix, {}, false},
      {kModelInUse | kModelInGroup, {{0xDA380000, kFrameMatrix}}, true},
      {kModelInUse | kModelInGroup | kModelCameraMatrix,
       {{0xDA380000, kFrameMatrix}, {0xDA380001, kCameraMatrix}},
       true},
      {kModelInUse | kModelNoMatrix | kModelCameraMatrix, {{0xDA380002, kCameraMatrix}}, true},
  };
  // One model serves all the cases; the loop replaces its whole flags field, so nothing carries
  // over from the case before.
  const Model model = make_model(0, 1);
  for (const Case& c : cases) {
    model.flags() = c.flags;
    const std::vector<Command> expected =
        join({{kPipe},
              kUntexturedSetup,
              {{0xDE000000, setup_list(0)}},
              c.matrices,
              {{0xDE000000, kNodeList}},
              c.pop ? std::vector<Command>{{0xD8380002, 0x40}} : std::vector<Command>{},
              {kPipe}});
    EXPECT_EQ(draw(model), expected) << "flags 0x" << std::hex << c.flags;
  }
}

TEST_F(ModelDrawingTest, FogTintsAndLights) {
  const Model model = make_model(kModelInUse | kModelNoMatrix, 3);
  const FogSettings fog = fog_settings(rdram);
  fog.enabled() = 1;
  // The colour shows up packed as one byte per channel: 200, 100, 50, 255 is 0xC86432FF.
  fog_color_set(rdram, 200, 100, 50, 255);
  // Fog: combine row 0 state 1, the fog column's list, the colour and the range.
  EXPECT_EQ(draw(model), join({{kPipe},
                               kUntexturedSetup,
                               {{0xFC000001, 0},
                                {0xDE000000, setup_list(0x20)},
                                {0xF8000000, 0xC86432FF},
                                {0xDB080000, 0x0A00F700},
                                {0xDE000000, kNodeList},
                                kPipe}}));
  // Command 5 is the first after the pipe sync and the four untextured commands. With fog it was
  // the combine command, so finding the mode's list there also shows that the combine command is
  // gone.
  model.flags() |= kModelNoFog;
  EXPECT_EQ(draw(model)[5], (Command{0xDE000000, setup_list(0x01)})) << "no fog: the plain column";
  // Assigning the flags afresh drops kModelNoFog while fog is still enabled, so it is the render
  // mode that keeps the fog out here.
  model.render_mode() = 17;
  model.flags() = kModelInUse | kModelNoMatrix;
  EXPECT_EQ(draw(model)[5], (Command{0xDE000000, setup_list(0x08)})) << "untextured mode 17 is never fogged";

  // Tint mode 1 with the full blend amount stops after the combine command.
  fog.enabled() = 0;
  model.render_mode() = 1;
  model_set_tint_modes(rdram, model, -1, 1);
  set_model_blend_color(rdram, 1, 2, 3, 255);
  EXPECT_EQ(draw(model), join({{kPipe}, kUntexturedSetup, {{0xFC000002, 0}}}));
  // With an amount below 255 the draw goes on to the node's list. The fog colour command keeps the
  // fog's red, green and blue but takes the blend amount as its alpha, 0xC86432 with 0x40, and the
  // tint itself goes into the blend colour.
  set_model_blend_color(rdram, 1, 2, 3, 0x40);
  EXPECT_EQ(draw(model), join({{kPipe},
                               kUntexturedSetup,
                               {{0xFC000002, 0},
                                {0xDE000000, kTintOneList},
                                {0xE200001C, 0x84112078},
                                {0xF8000000, 0xC8643240},
                                {0xF9000000, 0x010203FF},
                                {0xDB080000, 0x10AAF056},
                                {0xDE000000, kNodeList},
                                kPipe}}));

  // Tint mode 3 sets its colours first and draws through the tiled column.
  model_set_tint_modes(rdram, model, -1, 3);
  // The tint mode sits in the upper four bits: 3 << 4 is 0x30.
  EXPECT_EQ(model.selectors(), 0x30);
  // Six bytes in a row hold two colours: 0A 0B 0C for the first and 0D 0E 0F for the second, which
  // starts in the last byte of the word. Both are sent with alpha 0xFF. These two commands come
  // before the pipe sync, so the mode's list moves to index 8.
  guest::store<uint32_t>(rdram, 0x8014B760, 0x0A0B0C0D);
  guest::store<uint16_t>(rdram, 0x8014B764, 0x0E0F);
  const std::vector<Command> tint3 = draw(model);
  EXPECT_EQ(tint3[0], (Command{0xFA000000, 0x0A0B0CFF}));
  EXPECT_EQ(tint3[1], (Command{0xFB000000, 0x0D0E0FFF}));
  EXPECT_EQ(tint3[8], (Command{0xDE000000, setup_list(0x10)}));

  // Lights: a count of 0 is one light; 8 or more sends none.
  model_set_tint_modes(rdram, model, -1, 0);
  const ModelGroupData lights(rdram, tree.take(ModelGroupData::kSize));
  lights.lights() = 0x805A0000;
  model.lights_ptr() = lights.address();
  // The count command holds 24 bytes per light. The ambient colour takes the first 8 bytes of the
  // light data and the 16-byte lights follow, so light 1 is at 0x805A0008 and light 2 at
  // 0x805A0018. The ambient entry is sent last, to the slot after the final light, so its command
  // changes from 0xDC08090A to 0xDC080C0A with a second light.
  lights.light_count() = 0;
  std::vector<Command> lit = draw(model);
  EXPECT_EQ(std::vector<Command>(lit.begin() + 1, lit.begin() + 4),
            (std::vector<Command>{{0xDB020000, 24}, {0xDC08060A, 0x805A0008}, {0xDC08090A, 0x805A0000}}));
  lights.light_count() = 2;
  lit = draw(model);
  EXPECT_EQ(lit[3], (Command{0xDC08090A, 0x805A0018}));
  EXPECT_EQ(lit[4], (Command{0xDC080C0A, 0x805A0000}));
  lights.light_count() = 8;
  // With no light commands, the untextured set-up follows the pipe sync directly.
  EXPECT_EQ(draw(model)[1], kUntexturedSetup[0]);
}

TEST_F(ModelDrawingTest, ATexturedModelCallsItsHandlesSetupListAndPansItsTile) {
  const Model model = make_model(kModelInUse | kModelNoMatrix | kModelTexturePan, 1);
  // Handle 4 is texture index 3 plus variant 1.
  const TextureHandle handle = texture_handles(rdram, 4);
  handle.setup_gfx() = 0x80712340;
  handle.header().tile_mode() = kTextureSingle;
  handle.header().main_width() = 32;
  handle.header().main_height() = 16;
  model.texture_index() = 3;
  model.texture_variant() = 1;
  model.texture_pan_unit() = 2;
  // The pan offsets are divided by 256 to give tile coordinates in quarter texels: 0x1000 becomes
  // 0x10, and -0x800 becomes -8, which is 0xFF8 in the 12-bit field. The lower right corner is the
  // offset plus 4 * (size - 1), so the height of 16 gives -8 + 60 = 52.
  tex_pan_unit_set_u0(rdram, 2, 0x1000);
  tex_pan_unit_set_v0(rdram, 2, -0x800);
  const std::vector<Command> list = draw(model);
  EXPECT_EQ(list[1], (Command{0xDE000000, 0x80712340}));
  EXPECT_EQ(list[2], (Command{0xDE000000, setup_list(0x00)}));
  const gbi::TileFields pan = gbi::decode_tile(list[3]);
  EXPECT_EQ(pan.uls, 0x10);
  EXPECT_EQ(pan.ult, 0xFF8);
  EXPECT_EQ(pan.lrs, 0x10 + 4 * 31);
  EXPECT_EQ(pan.lrt, (-8 + 4 * 16 - 4) & 0xFFF);
}

TEST_F(ModelDrawingTest, AGroupModelDrawsEachShapeOfItsSubtreeWithTheShapesTextureAndMode) {
  const ModelNode a = tree.shape({{kModelPropRenderMode, 5}}), b = tree.shape();
  a.display_data().display_list() = 0x80581000;
  b.display_data().display_list() = 0x80582000;
  const ModelNode group = tree.group(kModelNodeGroupModel, {a, b}, nullptr, {{kModelPropGroupInfo, 1}, {0, 7}});
  // Shape positions count on through the tree: the first shape is 0, a is 1 and b is 2. Model
  // slots differ from them, because the group model takes one slot, number 1, for its whole
  // subtree.
  model_tree_init_transforms(rdram, tree.group(1, {tree.shape(), group}), 0, 0);
  const Model model = model_lookup(rdram, 1);
  ASSERT_EQ(model.node().address(), group.address());
  model.flags() = kModelInUse | kModelNoMatrix;
  // Map entry 2 belongs to b, so b alone calls the set-up list of handle 6. The render mode 5 of a
  // picks list 2 and does not carry over to b, which draws through list 0.
  model_id_map_entry(rdram, 2).texture_index() = 6;
  texture_handles(rdram, 6).setup_gfx() = 0x80766000;
  data::display_list_head(rdram) = kList;
  model_group_draw(rdram, model);
  std::vector<addr_t> calls;
  for (addr_t at = kList; at < data::display_list_head(rdram); at += 8) {
    if (guest::load<uint32_t>(rdram, at) == 0xDE000000)
      calls.push_back(guest::load<uint32_t>(rdram, at + 4));
  }
  EXPECT_EQ(calls, (std::vector<addr_t>{setup_list(0x02), 0x80581000, 0x80766000, setup_list(0x00), 0x80582000}));
  EXPECT_EQ(data::model_tree_index(rdram), 3);
}

TEST_F(ModelDrawingTest, AChangedModelDrawsFromFrameCopiesForThreeFramesThenFromItsStoredMatrix) {
  const Box box{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  const ModelNode shape = tree.shape({}, &box);
  model_tree_init_transforms(rdram, tree.group(1, {shape}), 0, 0);
  const Model model = model_lookup(rdram, 0);
  EXPECT_EQ(model.frame_matrix(), 0u);
  models_build_frame_matrices(rdram);
  EXPECT_EQ(model.frame_matrix(), model.stored_transform().address()) << "the first frame draws the stored identity";

  // The new matrix goes into the model's own transform; the flag tells the frame builder to take
  // it up.
  mtx_f_translate(rdram, model.transform(), 5.0f, 6.0f, 7.0f);
  model.flags() |= kModelTransformChanged;
  const HostMatrix moved = testing::host_scale_translate(1.0, 5.0, 6.0, 7.0);
  const addr_t slots = kPool + kPoolMatrixSlots;
  for (int frame = 0; frame < 4; ++frame) {
    data::display_list_head(rdram) = kList;
    // Resetting the count makes the first pool slot the expected address in each frame that needs
    // a copy, and leaves the count at 0 in the frame that needs none.
    data::matrix_slot_count(rdram) = 0;
    models_build_frame_matrices(rdram);
    if (frame < 3) {
      EXPECT_EQ(model.frame_matrix(), slots) << "frame " << frame;
      EXPECT_EQ(data::matrix_slot_count(rdram), 1) << "frame " << frame;
    } else {
      EXPECT_EQ(model.frame_matrix(), model.stored_transform().address());
      EXPECT_EQ(data::matrix_slot_count(rdram), 0);
    }
    const HostMatrix drawn = testing::host_load_fixed(rdram, model.frame_matrix());
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(drawn[i], moved[i], 1e-4) << "frame " << frame << " element " << i;
    // The changed flag is already clear after the first pass, so the copies in the next two frames
    // do not depend on it.
    EXPECT_EQ(model.flags() & (kModelNoMatrix | kModelTransformChanged | kModelSmall), 0);
  }
  // The box is symmetric about the origin, so its centre moves to the translation itself.
  EXPECT_FLOAT_EQ(model.center().x(), 5.0f);
  EXPECT_FLOAT_EQ(model.center().z(), 7.0f);
  // No builder: the custom lists are one branch over nothing.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDE010000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kList + 8);
}

TEST_F(ModelDrawingTest, RenderTasksTakeTheClampedDepthAndTheirDrawFunction) {
  // Zero bases leave the depth alone in the sort keys.
  for (int32_t mode = 0; mode < 64; ++mode)
    data::render_mode_depth_base(rdram, mode) = 0;
  render_queue_init(rdram);
  data::current_camera_id(rdram) = 2;
  // With an identity projection w is 1 and z passes through unchanged, so the centres set below
  // are the depths themselves.
  mtx_f_identity(rdram, cameras(rdram, 2).projection());
  const float depths[] = {-6000.0f, 20000.0f, 4999.9f, 0.0f};
  std::vector<ModelNode> shapes;
  for (int i = 0; i < 4; ++i)
    shapes.push_back(tree.shape());
  shapes.push_back(tree.group(kModelNodeGroupModel, {tree.shape()}, nullptr, {{kModelPropGroupInfo, 1}, {0, 9}}));
  model_tree_init_transforms(rdram, tree.group(1, shapes), 0, 0);
  for (int i = 0; i < 4; ++i)
    model_lookup(rdram, i).center().set(0.0f, 0.0f, depths[i]);
  model_lookup(rdram, 3).flags() |= kModelHidden;
  models_queue_render(rdram);
  ASSERT_EQ(data::render_queue_count(rdram), 4);
  // A model's key is its depth plus 5000, kept within 0 to 10000 and cut to an integer: -6000
  // gives 0, 20000 gives 10000 and 4999.9 gives 9999. Slot 3 is hidden, so the fourth entry is the
  // group model in slot 4, whose depth 0 gives 5000.
  const int32_t keys[] = {0, 10000, 9999, 5000};
  const addr_t functions[] = {call::appendGfx_model.address, call::appendGfx_model.address,
                              call::appendGfx_model.address, call::model_group_draw.address};
  const int32_t slots[] = {0, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    const DrawQueueEntry entry(rdram, data::render_queue_buffers(rdram, 0) + 16u * static_cast<uint32_t>(i));
    EXPECT_EQ(entry.depth_key(), keys[i]) << i;
    EXPECT_EQ(entry.draw_function(), functions[i]) << i;
    EXPECT_EQ(entry.argument(), model_lookup(rdram, slots[i]).address()) << i;
  }

  // Assemblies come after the models with the depth z / w * 10000, unclamped; a hidden
  // one pushes nothing and a disabled one is skipped.
  render_queue_init(rdram);
  // Hiding the five models leaves the assemblies as the sole source of entries in this second
  // pass.
  for (int32_t i = 0; i < 5; ++i)
    model_lookup(rdram, i).flags() |= kModelHidden;
  const addr_t table = data::current_transform_groups(rdram);
  const float zs[] = {-0.25f, 3.0f, 0.5f};
  const uint16_t flags[] = {kAssemblyInUse, kAssemblyInUse, kAssemblyInUse | kAssemblyHidden};
  for (uint32_t i = 0; i < 3; ++i) {
    const ModelAssembly a(rdram, tree.take(ModelAssembly::kSize));
    a.flags() = flags[i];
    a.render_mode() = 0xFF;
    a.center().set(0.0f, 0.0f, zs[i]);
    guest::store<uint32_t>(rdram, table + 4 * i, a.address());
  }
  data::render_mode_depth_base(rdram, 255) = 0;  // the byte is unsigned: mode 255, not -1
  // A signed read of the mode byte 0xFF would land on this entry and bring 777 into the keys.
  data::render_mode_depth_base(rdram, -1) = 777;
  models_queue_render(rdram);
  ASSERT_EQ(data::render_queue_count(rdram), 2);
  // -0.25 * 10000 is -2500 and 3.0 * 10000 is 30000, both outside the range that model keys are
  // held to. The third assembly is hidden.
  const int32_t assembly_keys[] = {-2500, 30000};
  for (int i = 0; i < 2; ++i) {
    const DrawQueueEntry entry(rdram, data::render_queue_buffers(rdram, 0) + 16u * static_cast<uint32_t>(i));
    EXPECT_EQ(entry.depth_key(), assembly_keys[i]) << i;
    EXPECT_EQ(entry.draw_function(), call::model_assembly_draw.address) << i;
  }
}

}  // namespace
}  // namespace model_drawing_test
}  // namespace game
