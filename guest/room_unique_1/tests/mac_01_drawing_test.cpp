// Room mac_01's drawing with its section resident: the highlight's commands, the lens over
// model 47 (behind the camera, at the edges, clipped at the left), the vertex shift, the
// tint fades and the turning NPC. Stand-ins answer the highlight's matrices, the point's
// transform, the models, the vertex copy, the tints, the enemy lookup and the script
// variables; commands are compared with words worked out by hand from the drawing's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "data/system_library.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "room_test.h"
#include "room_unique_1/mac_01.h"
#include "system_library/view_matrix.h"

namespace game {
namespace mac_01_drawing_test {
namespace {

using gbi::Command;
using guest::addr_t;
using testing::room_var;
using testing::script_words;

constexpr addr_t kPool = 0x80340000, kModels = 0x80350000, kNodes = 0x80352000, kVertices = 0x80354000,
                 kEnemy = 0x80356000, kNpc = 0x80357000;
// The depth and frame buffers show up in the expected image commands as 0x00200000 and 0x00380000,
// without the top address bit, while the display lists keep their full address.
constexpr addr_t kDepth = 0x80200000, kFrame = 0x80380000, kModelList = 0x80360000, kFlipList = 0x80361000;

// What the replacements record, plus the point they are told to give. One assignment puts it all
// back to empty and zero.
struct Drawing {
  std::vector<std::string> calls;
  float point[4]{};  // what the transform gives
  std::vector<float> look_at;
  std::vector<int32_t> tint_levels;
};
Drawing drawing;

// Keeps all seventeen numbers for comparison and gives back coordinates that test the packing: -4
// has to be cut to 12 bits, and 4000 overflows them once the tile's size is added.
void highlight(guest::Rdram rdram, FloatMatrix, ViewAxisLights, HighlightCoords out, float ex, float ey, float ez,
               float ax, float ay, float az, float ux, float uy, float uz, float l1x, float l1y, float l1z, float l2x,
               float l2y, float l2z, int32_t w, int32_t h) {
  drawing.look_at = {
      ex, ey, ez, ax, ay, az, ux, uy, uz, l1x, l1y, l1z, l2x, l2y, l2z, static_cast<float>(w), static_cast<float>(h)};
  (void)rdram;
  out.x1() = 10;
  out.y1() = 20;
  out.x2() = -4;
  out.y2() = 4000;
}
// Ignores its input and returns the point the test chose, so the screen position depends only on
// that point and the camera's size.
void transform(guest::Rdram rdram, FloatMatrix, float, float, float, float, addr_t x, addr_t y, addr_t z, addr_t w) {
  guest::store<float>(rdram, x, drawing.point[0]);
  guest::store<float>(rdram, y, drawing.point[1]);
  guest::store<float>(rdram, z, drawing.point[2]);
  guest::store<float>(rdram, w, drawing.point[3]);
}
// Id and index are the same here, so model 47 below is both.
int32_t model_index(guest::Rdram, int32_t id) { return id; }
Model lookup(guest::Rdram rdram, int32_t index) {
  return Model(rdram, kModels + Model::kSize * static_cast<uint32_t>(index));
}
// Gives a source and a copy 0x100 bytes apart. Five vertices of 16 bytes take 0x50, so the two
// don't overlap.
void vertex_copy(guest::Rdram rdram, int32_t slot, addr_t source, addr_t copy, addr_t count) {
  drawing.calls.push_back("copy " + std::to_string(slot));
  guest::store<uint32_t>(rdram, source, kVertices);
  guest::store<uint32_t>(rdram, copy, kVertices + 0x100);
  guest::store<int32_t>(rdram, count, 5);
}
addr_t flip(guest::Rdram, int32_t slot) {
  drawing.calls.push_back("flip " + std::to_string(slot));
  return kFlipList;
}
// Turns the model's address back into its index, the reverse of lookup, so that the log names the
// model.
void tint_modes(guest::Rdram, Model model, int32_t unit, int32_t mode) {
  drawing.calls.push_back("modes " + std::to_string((model.address() - kModels) / Model::kSize) + " " +
                          std::to_string(unit) + " " + std::to_string(mode));
}
// Checks on every call that the colour is grey and the second colour zero, so one number is enough
// to record a level.
void tint(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t er, uint8_t eg, uint8_t eb) {
  EXPECT_TRUE(r == g && g == b && er == 0 && eg == 0 && eb == 0);
  drawing.tint_levels.push_back(r);
}
EnemyRecord enemy_of(guest::Rdram rdram, int32_t id) {
  drawing.calls.push_back("enemy " + std::to_string(id));
  return EnemyRecord(rdram, kEnemy);
}
// The host's functions work in radians and leave small errors, such as a cosine near but not
// exactly 0 at 90 degrees. The turning NPC's expected numbers include their effect.
float host_sine(guest::Rdram, float a) { return std::sin(a); }
float host_cosine(guest::Rdram, float a) { return std::cos(a); }

class Mac01Drawing : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kMac01Section.value);
    drawing = Drawing{};
    data::display_list_pool(rdram) = kPool;
    data::depth_buffer(rdram) = kDepth;
    data::drawn_frame_buffer(rdram) = kFrame;
    // The drawing looks its camera up by this id, so it must name the record filled in below.
    data::current_camera_id(rdram) = 1;
    const CameraRecord camera = cameras(rdram, 1);
    // The lens is placed and clipped against this size; the left edge test sets another width
    // after SetUp.
    camera.screen_width() = 320;
    camera.screen_height() = 240;
    camera.eye().set(1.0f, 2.0f, 3.0f);
    camera.look_at().set(4.0f, 5.0f, 6.0f);
    // Only model 47 gets a node and a list; the other models are reached by address alone.
    const Model lens = lookup(rdram, 47);
    lens.node_ptr() = kNodes;
    ModelNode(rdram, kNodes).display_data_ptr() = kNodes + 0x40;
    guest::store<uint32_t>(rdram, kNodes + 0x40, kModelList);
    using recomp::overlays::replace_function;
    replace_function(call::mtx_f_look_at_highlight.address, &guest::entry<&highlight>);
    replace_function(call::transform_point_homogeneous.address, &guest::entry<&transform>);
    replace_function(call::model_index_for_id.address, &guest::entry<&model_index>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::model_vertex_copy_get.address, &guest::entry<&vertex_copy>);
    replace_function(call::model_vertex_copy_flip.address, &guest::entry<&flip>);
    replace_function(call::model_set_tint_modes.address, &guest::entry<&tint_modes>);
    replace_function(call::set_model_tint_color_b.address, &guest::entry<&tint>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&enemy_of>);
    replace_function(call::sine_radians.address, &guest::entry<&host_sine>);
    replace_function(call::cosine_radians.address, &guest::entry<&host_cosine>);
  }
  std::vector<Command> lens_view(float x, float y, float z, float w) {
    drawing.point[0] = x;
    drawing.point[1] = y;
    drawing.point[2] = z;
    drawing.point[3] = w;
    // Winds the list back to its start, so that several views can be drawn in one test and
    // commands() returns just the last one.
    data::display_list_head(rdram) = testing::kTestList;
    call_draw(call::mac_01_draw_magnified_view.address);
    return commands();
  }
};

// The depth pass and the lens state, then the restoring block, with the lens between.
const std::vector<Command> kDepthPass = {
    {0xE3000A01, 0},          {0xE200001C, 0x0F0A4010}, {0xFF10013F, 0x00200000}, {0xFCFFFFFF, 0xFFFDFEFF},
    {0xFA000000, 0xF8F0F000}, {0xE7000000, 0},          {0xDE000000, kModelList}, {0xE7000000, 0},
    {0xFF10013F, 0x00380000}, {0xE2001D00, 4},          {0xEE000000, 0x7FDE0000}, {0xE200001C, 0x00552E10},
    {0xE3001201, 0},          {0xE3000C00, 0},          {0xD7000002, 0xFFFFFFFF}, {0xE3001001, 0},
    {0xE3000D01, 0},          {0xE3000F00, 0},          {0xE7000000, 0}};
// Sent whether or not the lens was drawn. It turns the texture off and takes depth from the pixel
// again, undoing the state the depth pass set.
const std::vector<Command> kRestore = {{0xE7000000, 0},          {0xE2001D00, 0},          {0xE200001C, 0x005049D8},
                                       {0xFCFFFFFF, 0xFFFE793C}, {0xE3000C00, 0x00080000}, {0xD7000000, 0xFFFFFFFF}};
// Takes its first list by value, so the shared constant isn't changed by the appending. An empty
// lens gives the list expected when the lens is left out.
std::vector<Command> joined(std::vector<Command> a, const std::vector<Command>& lens) {
  a.insert(a.end(), lens.begin(), lens.end());
  a.insert(a.end(), kRestore.begin(), kRestore.end());
  return a;
}

TEST_F(Mac01Drawing, TheHighlightSetsItsTilesFromTheHighlightRecordAndCountsItsFrames) {
  // Starting from 6 shows that the counter goes up by one and isn't set to a fixed value.
  data::mac_01_highlight_frames(rdram) = 6;
  call_draw(call::mac_01_gfx_highlight_begin.address);
  EXPECT_EQ(data::mac_01_highlight_frames(rdram), 7);
  // The camera's eye and target, the up vector (0, 1, 0), two light directions and a highlight
  // size of 64 by 64.
  EXPECT_EQ(drawing.look_at, (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 1, 0, -50, 63, 95, 31, 63, 95, 64, 64}));
  // x1 10, y1 20: F2 00A 014, 106 110. x2 -4 (0xFFC), y2 4000 (0xFA0): F2 FFC FA0, 01 0F8 09C.
  EXPECT_EQ(commands(), (std::vector<Command>{{0xDC08000A, kPool},
                                              {0xDC08030A, kPool + 0x10},
                                              {0xF200A014, 0x00106110},
                                              {0xF2FFCFA0, 0x010F809C},
                                              {0xD7000002, 0x10001000},
                                              {0xD9FFFFFF, 0x00040000}}));
  data::display_list_head(rdram) = testing::kTestList;
  call_draw(call::mac_01_gfx_highlight_end.address);
  // The mask 0xFBFFFF clears the geometry bit 0x00040000 that the begin function set; the second
  // command ends the list.
  EXPECT_EQ(commands(), (std::vector<Command>{{0xD9FBFFFF, 0}, {0xDF000000, 0}}));
}

TEST_F(Mac01Drawing, TheLensIsDrawnAroundTheModelsScreenPoint) {
  // The centre of the screen: (160, 120), corner (152, 112). Block F4 260 1C0, 07 2DC 23C;
  // rectangle E4 2C0 220, 240 1A0; s = 4864 & 0x3E0 = 0x300, t = 3584 & 0x3E0 = 0x200.
  EXPECT_EQ(lens_view(0.0f, 0.0f, 0.0f, 1.0f), joined(kDepthPass, {{0xFD10013F, 0x00380000},
                                                                   {0xF5101000, 0x07014050},
                                                                   {0xE6000000, 0},
                                                                   {0xF42601C0, 0x072DC23C},
                                                                   {0xE7000000, 0},
                                                                   {0xF5101000, 0x00014050},
                                                                   {0xF22601C0, 0x002DC23C},
                                                                   {0xFCFFFFFF, 0xFFFCFE7F},
                                                                   {0xE42C0220, 0x002401A0},
                                                                   {0xE1000000, 0x03000200},
                                                                   {0xF1000000, 0x02BC02BC}}));
}

TEST_F(Mac01Drawing, NearTheLeftEdgeTheLensIsClippedAndItsTextureStartGrows) {
  // A viewport 256 wide: x = -29/32 gives (256 x + 256) / 2 = 12, corner (4, 112). Its left
  // edge 4 (4 - 8) = -16 becomes 0 and s = 128 - (-16 x 175 >> 5) = 128 + 88 = 216.
  cameras(rdram, 1).screen_width() = 256;
  // (-232 + 256) / 2 = 12, and the corner lies 8 further left, at 4.
  const std::vector<Command> got = lens_view(-29.0f / 32.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(got.size(), kDepthPass.size() + 11 + kRestore.size());
  // The texels are loaded from the corner itself, 4 to 35, and aren't clipped; 0x010 and 0x08C are
  // those numbers times four.
  EXPECT_EQ(got[kDepthPass.size() + 3], (Command{0xF40101C0, 0x0708C23C}));
  // The right edge stays at 4 + 24 = 28 pixels, 0x070, while the left one is held at 0 instead of
  // -4.
  EXPECT_EQ(got[kDepthPass.size() + 8], (Command{0xE4070220, 0x000001A0}));
  // 175 is the step 700 for a quarter pixel. The shift rounds down, so -2800 >> 5 is -88, not -87,
  // and 88 is added. Without this the picture in the lens would slide as the edge cuts it.
  EXPECT_EQ(got[kDepthPass.size() + 9], (Command{0xE1000000, 216u << 16 | 0x200}));
}

TEST_F(Mac01Drawing, TheLensIsLeftOutBehindTheCameraAndAtTheEdges) {
  // Here nothing is drawn at all, not even the depth pass, unlike the edge cases below.
  EXPECT_TRUE(lens_view(0.0f, 0.0f, -3.0f, 1.0f).empty());  // depth (-3 + 1) / 2 below 0
  // At the edges the model's depth pass and the restoring block remain and only the eleven lens
  // commands are dropped.
  const std::vector<Command> no_lens = joined(kDepthPass, {});
  EXPECT_EQ(lens_view(1.0f, 0.0f, 0.0f, 1.0f), no_lens);                       // x 320 clamped to 315: corner 307
  EXPECT_EQ(lens_view(0.0f, 2.0f, 0.0f, 1.0f), no_lens);                       // y -120 clamped to 0: corner -8
  EXPECT_EQ(lens_view(0.0f, -0.75f, 0.0f, 1.0f), no_lens);                     // y 210: corner 202, 202 + 40 >= 240
  // A point near the corner of the screen that still fits, to show that the limits don't reject
  // too much: 172 + 40 = 212 is below 240.
  EXPECT_EQ(lens_view(-0.9f, -0.5f, 0.0f, 1.0f).size(), no_lens.size() + 11);  // (16, 180): 8 and 172 fit
}

TEST_F(Mac01Drawing, TheVertexShiftMovesTheTwoColumnsApartByAQuarterOfRoomVariableZero) {
  // Vertices (x, y): (-78, 0) (-16, 10) (5, 0) (-78, -3) (-16, 0); room variable 0 = -9, so
  // d = -2: 0 - d = 2, 10 + d = 8, the third untouched, -3 + d = -5, 0 - d = 2.
  const int16_t xs[] = {-78, -16, 5, -78, -16}, ys[] = {0, 10, 0, -3, 0};
  // Vertices are 16 bytes apart with x at offset 0 and y at offset 2.
  for (uint32_t i = 0; i < 5; ++i) {
    guest::store<int16_t>(rdram, kVertices + 16 * i, xs[i]);
    guest::store<int16_t>(rdram, kVertices + 16 * i + 2, ys[i]);
    // Filled beforehand, so a vertex the function skips, such as the one at x 5, can be seen to
    // keep 0x777.
    guest::store<int16_t>(rdram, kVertices + 0x100 + 16 * i + 2, 0x777);
  }
  // -9 / 4 cuts towards zero to -2; a shift would round down to -3 and change every moved vertex.
  // In both columns the vertices at y 0 move by -d and the others by +d.
  script_words.values[room_var(0)] = -9;
  call_draw(call::mac_01_gfx_shift_vertices.address);
  const int16_t expected[] = {2, 8, 0x777, -5, 2};
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(guest::load<int16_t>(rdram, kVertices + 0x100 + 16 * i + 2), expected[i]) << i;
  EXPECT_EQ(commands(), (std::vector<Command>{{0xDE000000, kFlipList}}));
  // The copy is fetched and changed before the flip supplies the list that is called.
  EXPECT_EQ(drawing.calls, (std::vector<std::string>{"copy 0", "flip 0"}));
}

TEST_F(Mac01Drawing, TheTintFadesStepByFourBetween255And64) {
  // Counts the calls that returned 0. The call that ends the loop isn't counted, which is why the
  // checks add one. The limit of 100 keeps a fade that never ends from hanging the test.
  int calls = 1;
  EXPECT_EQ(run_native(call::mac_01_DimModelTint.address, true), 0);
  while (run_native(call::mac_01_DimModelTint.address, false) == 0 && calls < 100)
    ++calls;
  EXPECT_EQ(calls + 1, 48);
  // The first call records two levels, 255 and then 251, so 48 calls leave 49.
  ASSERT_EQ(drawing.tint_levels.size(), 49u);  // the full tint first
  EXPECT_EQ(drawing.tint_levels[0], 255);
  EXPECT_EQ(drawing.tint_levels[1], 251);
  EXPECT_EQ(drawing.tint_levels[47], 67);
  // 255 - 4 x 48 would be 63, so the last step is held at 64.
  EXPECT_EQ(drawing.tint_levels[48], 64);
  // The modes are set once for the three models, on the first call; the later calls change the
  // colour alone.
  EXPECT_EQ(drawing.calls, (std::vector<std::string>{"modes 43 -1 3", "modes 42 -1 3", "modes 41 -1 3"}));

  // The log still holds the dimming, so it is emptied before the restoring fade is counted.
  drawing = Drawing{};
  calls = 1;
  EXPECT_EQ(run_native(call::mac_01_RestoreModelTint.address, true), 0);
  while (run_native(call::mac_01_RestoreModelTint.address, false) == 0 && calls < 100)
    ++calls;
  EXPECT_EQ(calls + 1, 48);
  // No starting level is sent this time: the first call goes straight to 64 + 4 = 68. The last
  // step would reach 256 and is held at 255.
  ASSERT_EQ(drawing.tint_levels.size(), 48u);
  EXPECT_EQ(drawing.tint_levels[0], 68);
  EXPECT_EQ(drawing.tint_levels[46], 252);
  EXPECT_EQ(drawing.tint_levels[47], 255);
  EXPECT_EQ(drawing.calls, (std::vector<std::string>{"modes 43 -1 0", "modes 42 -1 0", "modes 41 -1 0"}));
}

TEST_F(Mac01Drawing, TheTurningNpcIsPlacedOnItsTurnedOffsetAndAnimatedByTheAngle) {
  const NpcRecord npc(rdram, kNpc);
  const EnemyRecord enemy(rdram, kEnemy);
  struct Case {
    int32_t turn, flagged;
    int32_t x4, z4;
    uint32_t animation, enemy_flags, npc_flags;
  };
  // Offset (100, 50) about (1000, 2000). Turn 0: unturned. Room variable 1 = 90: a = -90,
  // cos 0 (3e-7), sin -1: x' = 100 c + 50 = 50, z' = -100 + 50 c = -99.99998, cut to -99.
  // 60: a = -60 mirrors; cos 0.5, sin -0.866: x' = 50 + 43.3, z' = -86.6 + 25 = -61.6. Room variable 0 set: the
  // animation of the flag.
  const Case cases[] = {
      {0, 0, 1100, 2050, 0x00A70001, 0x1, 0x10},
      {90, 0, 1050, 1901, 0x00A70002, 0x08000001, 0x10},
      {60, 0, 1093, 1939, 0x00A70002, 0x08000001, 0x12},
      {0, 1, 1100, 2050, 0x00A70006, 0x1, 0x10},
  };
  for (const Case& c : cases) {
    // The function changes both flag words, so they are set again for each case.
    enemy.flags() = 0x08000001;
    npc.flags() = 0x12;
    // This case must set bit 0x2, so it starts with the bit clear; the others start with it set
    // and must clear it.
    if (c.turn == 60)
      npc.flags() = 0x10;
    script.localWords(0) = 100;
    script.localWords(1) = 50;
    script.localWords(2) = 1000;
    script.localWords(3) = 2000;
    // Local 7 carries the NPC's address, and the function writes the animation and flags through
    // it.
    script.localWords(7) = static_cast<int32_t>(kNpc);
    script_words.values[room_var(1)] = c.turn;
    script_words.values[room_var(0)] = c.flagged;
    EXPECT_EQ(run_native(call::mac_01_PlaceTurningNpc.address), 2);
    EXPECT_EQ(script.localWords(4), c.x4) << c.turn;
    // The offset is cut towards zero before the centre is added: -61.6 becomes -61 and gives 1939,
    // where cutting the sum 1938.4 would give 1938. In the same way -99.99998 becomes -99 and
    // gives 1901.
    EXPECT_EQ(script.localWords(5), c.z4) << c.turn;
    EXPECT_EQ(npc.animation(), c.animation) << c.turn;
    // Bit 0x08000000 stays for a turned NPC and is cleared when the turn is 0; the low bit must
    // survive in both.
    EXPECT_EQ(enemy.flags(), c.enemy_flags) << c.turn;
    EXPECT_EQ(npc.flags(), c.npc_flags) << c.turn;
  }
  EXPECT_EQ(drawing.calls.front(), "enemy 2");
}

}  // namespace
}  // namespace mac_01_drawing_test
}  // namespace game
