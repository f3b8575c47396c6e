// Room flo_x606's reflection with its section resident: the screen rectangle of model
// 48's footprint through a camera matrix whose projection is worked out by hand, the
// commands of the stamp and of the bands decoded word by word, and the helper's clamps
// and skips. Stand-ins find model 48.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "data/boot_core.h"
#include "data/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/models.h"
#include "gbi/commands.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/flo_x606_reflection.h"

namespace game {
namespace flo_x606_reflection_test {
namespace {

using gbi::Command;
using guest::addr_t;

constexpr addr_t kList = 0x80320000, kModel = 0x80330000, kNode = 0x80330100, kDisplay = 0x80330200,
                 kProperties = 0x80330300;
constexpr addr_t kFrameBuffer = 0x80380000, kDepthBuffer = 0x803A0000, kModelList = 0x80345670;
constexpr int32_t kModelIndex = 5;

int32_t index_for_id(guest::Rdram, int32_t id) {
  EXPECT_EQ(id, 48);
  return kModelIndex;
}
// The game's sine table is not in this test's memory: the host's sine stands in.
float sine(guest::Rdram, float degrees) { return static_cast<float>(std::sin(degrees * 3.14159265358979 / 180.0)); }
Model lookup(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, kModelIndex);
  return Model(rdram, kModel);
}

class FloX606Reflection : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kFloX606Section.value));
    using recomp::overlays::replace_function;
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    data::display_list_head(rdram) = kList;
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
    data::depth_buffer(rdram) = kDepthBuffer;
    data::flo_x606_wave_phase(rdram) = 85;
    data::current_camera_id(rdram) = 2;
    // x' = x / 128, y' = z / 128, w' = 1: X = x / 128, Y = -z / 128.
    const CameraRecord camera = cameras(rdram, 2);
    for (int i = 0; i < 16; ++i)
      camera.projection().entry(i) = 0.0f;
    camera.projection().m(0, 0) = 1.0f / 128.0f;
    camera.projection().m(2, 1) = 1.0f / 128.0f;
    camera.projection().m(3, 3) = 1.0f;
    camera.screen_width() = 320;
    camera.screen_height() = 240;
    // Model 48 about (0, 7, -64), half extents 32 and 32.
    const Model model(rdram, kModel);
    model.node_ptr() = kNode;
    model.center().x() = 0.0f;
    model.center().y() = 7.0f;
    model.center().z() = -64.0f;
    ModelNode(rdram, kNode).display_data_ptr() = kDisplay;
    ModelNode(rdram, kNode).properties() = kProperties;
    ModelDisplayData(rdram, kDisplay).display_list() = kModelList;
    const ModelNodeProperty extents(rdram, kProperties);
    extents.at(0).aux() = 32;
    extents.at(1).aux() = 99;
    extents.at(2).aux() = 32;
  }
  std::vector<Command> commands() {
    std::vector<Command> out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  void draw() { guest::call_pointer<void()>(rdram, call::flo_x606_draw_reflection.address); }
  void bands(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    guest::call_pointer<void(int32_t, int32_t, int32_t, int32_t)>(rdram, call::flo_x606_emit_reflection_bands.address,
                                                                  x0, y0, x1, y1);
  }
};

constexpr uint32_t kFrame = kFrameBuffer & 0x1FFFFFFF, kDepth = kDepthBuffer & 0x1FFFFFFF;

TEST_F(FloX606Reflection, TheFootprintsRectangleGetsTheStampAndTenWobblingBands) {
  draw();
  // Corners X = -0.25, 0.25 and Y = 0.25, 0.75: x from (320 - 80) / 2 = 120 to 200, y from
  // (240 + 60) / 2 = 150 to 210. 60 rows: ten bands, none left over.
  const std::vector<Command> c = commands();
  ASSERT_EQ(c.size(), 20u + 10u * 11u + 3u);
  const std::vector<Command> head = {
      {0xE3000A01, 0},          {0xE200001C, 0x0F0A4010}, {0xFF10013F, kDepth},     {0xFCFFFFFF, 0xFFFDFEFF},
      {0xFA000000, 0xF8F0F000}, {0xE7000000, 0},          {0xDE000000, kModelList}, {0xE7000000, 0},
      {0xFF10013F, kFrame},     {0xE2001D00, 4},          {0xEE000000, 0x7FDE0000}, {0xE200001C, 0x00504E50},
      {0xE3001201, 0},          {0xE3000C00, 0},          {0xD7000002, 0xFFFFFFFF}, {0xE3001001, 0},
      {0xE3000D01, 0},          {0xE3000F00, 0},          {0xFCFFFFFF, 0xFFFCF67B}, {0xE7000000, 0}};
  EXPECT_EQ(std::vector<Command>(c.begin(), c.begin() + 20), head);
  // Band 0: rows 144..149 out to 150..155, columns 120..203 (xe 204); 84 texels a row make
  // (168 + 7) >> 3 = 21 words; alpha min(288, 255); phase 90: sin 1, no wobble.
  const std::vector<Command> band0 = {{0xFA000000, 0xFFFFFFFF}, {0xFD10013F, kFrame},     {0xF5102A00, 0x07000090},
                                      {0xE6000000, 0},          {0xF41E0240, 0x0732C254}, {0xE7000000, 0},
                                      {0xF5102A00, 0x00000090}, {0xF21E0240, 0x0032C254}, {0xE4330270, 0x001E0258},
                                      {0xE1000000, 0x0F0012C0}, {0xF1000000, 0x04000000}};
  EXPECT_EQ(std::vector<Command>(c.begin() + 20, c.begin() + 31), band0);
  // Band 1 at phase 120: trunc(500 sin 120) - 500 = 433 - 500 = -67; band 3 at 180: -500.
  EXPECT_EQ(c[20 + 11 + 10], (Command{0xF1000000, 0x0400FFBD}));
  EXPECT_EQ(c[20 + 33 + 10], (Command{0xF1000000, 0x0400FE0C}));
  // Band 9: source rows 90..95 (s = 96), out at 204, alpha 180.
  EXPECT_EQ(c[20 + 99], (Command{0xFA000000, 0xFFFFFFB4}));
  EXPECT_EQ(c[20 + 99 + 8], (Command{0xE4000000 | (816 << 12) | 840, (480 << 12) | 816}));
  const std::vector<Command> tail = {{0xE7000000, 0}, {0xE3000A01, 0x00100000}, {0xE2001D00, 0}};
  EXPECT_EQ(std::vector<Command>(c.end() - 3, c.end()), tail);
  EXPECT_EQ(data::flo_x606_wave_phase(rdram), 90);
}

TEST_F(FloX606Reflection, CornersBehindTheCameraOrOnOnePoint) {
  // w' = -1 everywhere: the left corners go to (0, 1), the right ones to (1, 1): a
  // rectangle from x 160 to 320 of no height, so the helper draws nothing but counts on.
  cameras(rdram, 2).projection().m(3, 3) = -1.0f;
  draw();
  EXPECT_EQ(commands().size(), 23u);
  EXPECT_EQ(data::flo_x606_wave_phase(rdram), 90);
  // Everything projected to the centre: nothing at all, and the phase stays.
  data::display_list_head(rdram) = kList;
  cameras(rdram, 2).projection().m(0, 0) = 0.0f;
  cameras(rdram, 2).projection().m(2, 1) = 0.0f;
  cameras(rdram, 2).projection().m(3, 3) = 1.0f;
  draw();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(data::flo_x606_wave_phase(rdram), 90);
}

TEST_F(FloX606Reflection, TheHelperClampsSkipsAndEndsWithAPlainBand) {
  struct Case {
    int32_t x0, y0, x1, y1;
    size_t commands;
  };
  const Case cases[] = {
      {-50, -50, -10, -10, 0},  // clamped to nothing
      {10, 10, 10, 20, 0},      // no width
      {10, 20, 30, 20, 0},      // no height
      {0, 3, 8, 15, 0},         // mirror line above row 6: both bands skipped
      {0, 230, 8, 300, 22},     // y1 clamped to 239: one band and 3 rows
      {0, 20, 400, 26, 11},     // one band, x1 clamped to 319
  };
  int32_t phase = 85;
  for (const Case& k : cases) {
    data::display_list_head(rdram) = kList;
    bands(k.x0, k.y0, k.x1, k.y1);
    EXPECT_EQ(commands().size(), k.commands) << k.x0 << " " << k.y0;
    EXPECT_EQ(data::flo_x606_wave_phase(rdram), phase += 5);
  }
  // Three rows only: source rows 7..9 out to 10..12, columns 0..11, alpha 8, one row back
  // exactly a row.
  data::display_list_head(rdram) = kList;
  bands(0, 10, 8, 13);
  const std::vector<Command> last = {{0xFA000000, 0xFFFFFF08}, {0xFD10013F, kFrame},     {0xF5100600, 0x07000090},
                                     {0xE6000000, 0},          {0xF400001C, 0x0702C024}, {0xE7000000, 0},
                                     {0xF5100600, 0x00000090}, {0xF200001C, 0x0002C024}, {0xE4030034, 0x00000028},
                                     {0xE1000000, 0x00000140}, {0xF1000000, 0x0400FC00}};
  EXPECT_EQ(commands(), last);
}

}  // namespace
}  // namespace flo_x606_reflection_test
}  // namespace game
