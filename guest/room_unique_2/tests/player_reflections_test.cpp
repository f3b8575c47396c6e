// The player reflections of rooms kkj_x518 and x519, called through the lookup with their
// room's section resident. The matrix routines are stand-ins that mark each matrix they
// make with a number and record the operation, so that every rotation, scale, move and
// product, its operands and their order, and the matrix each draw gets are checked.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_2.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/player_reflections.h"

namespace game {
namespace player_reflections_test {
namespace {

using guest::addr_t;

std::vector<std::string> ops;
int next_mark = 1;

std::string f(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
// The number sits in the matrix's first float, so it follows the guest memory and not the handle.
int mark(FloatMatrix m) { return static_cast<int>(guest::load<float>(m.rdram(), m.address())); }
void put_mark(FloatMatrix m, const std::string& op) {
  const int n = next_mark++;
  guest::store<float>(m.rdram(), m.address(), static_cast<float>(n));
  ops.push_back(op + "=" + std::to_string(n));
}
void rotate(guest::Rdram, FloatMatrix out, float angle, float x, float y, float z) {
  put_mark(out, "R(" + f(angle) + ";" + f(x) + "," + f(y) + "," + f(z) + ")");
}
void scale(guest::Rdram, FloatMatrix out, float x, float y, float z) {
  put_mark(out, "S(" + f(x) + "," + f(y) + "," + f(z) + ")");
}
void translate(guest::Rdram, FloatMatrix out, float x, float y, float z) {
  put_mark(out, "T(" + f(x) + "," + f(y) + "," + f(z) + ")");
}
void multiply(guest::Rdram, FloatMatrix a, FloatMatrix b, FloatMatrix out) {
  // Both operands are read before put_mark writes the result, since out may be the same matrix as
  // a or b and its old number would be lost.
  const std::string op = "M(" + std::to_string(mark(a)) + "," + std::to_string(mark(b)) + ")";
  put_mark(out, op);
}
float wrap(guest::Rdram, float a) {
  // fmod keeps the sign of its input, so a negative remainder is lifted by one turn: 400 gives 40
  // and -30 gives 330.
  const float w = std::fmod(a, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
int32_t animate(guest::Rdram, uint32_t slot, uint32_t animation, float timescale) {
  char text[64];
  std::snprintf(text, sizeof text, "A(%u,%08X,%s)", slot, animation, f(timescale).c_str());
  ops.push_back(text);
  return 0;
}
int32_t render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, addr_t palettes, addr_t matrix) {
  // The mark is read at the moment of the draw, so reusing the matrix afterwards does not change
  // what was logged.
  ops.push_back("D(" + std::to_string(sprite) + "," + std::to_string(yaw) + "," + std::to_string(alpha) + "," +
                std::to_string(palettes) + "," + std::to_string(mark(FloatMatrix(rdram, matrix))) + ")");
  return 0;
}
void imgfx(guest::Rdram, int32_t, int32_t type, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t flags) {
  ops.push_back("F(" + std::to_string(type) + "," + std::to_string(p1) + "," + std::to_string(p2) + "," +
                std::to_string(p3) + "," + std::to_string(p4) + "," + std::to_string(flags) + ")");
}

// The log prints six significant digits, so this scale is compared as 0.714286.
constexpr float k = 5.0f / 7.0f;

// The matrix build of the three, from mark `first` on: the camera-facing turn (yaw 30
// of the drawn camera), the roll 400 wrapped to 40, the turn 15, the scale and the move.
std::vector<std::string> build(int first, float scale_y, float x, float y, float z) {
  // Entry i carries mark first + i. A build makes eleven matrices, so one from 1 ends in 11 and
  // the next, from 12, ends in 22. The turns at n(0) and n(3) use the same angle about opposite
  // axes and would cancel without the roll between them, which makes the roll happen in the
  // camera's plane.
  const auto n = [&](int i) { return std::to_string(first + i); };
  return {"R(-30;0,-1,0)=" + n(0),
          "R(40;0,0,1)=" + n(1),
          "M(" + n(0) + "," + n(1) + ")=" + n(2),
          "R(-30;0,1,0)=" + n(3),
          "M(" + n(2) + "," + n(3) + ")=" + n(4),
          "R(15;0,1,0)=" + n(5),
          "M(" + n(4) + "," + n(5) + ")=" + n(6),
          "S(" + f(k) + "," + f(scale_y) + "," + f(k) + ")=" + n(7),
          "M(" + n(6) + "," + n(7) + ")=" + n(8),
          "T(" + f(x) + "," + f(y) + "," + f(z) + ")=" + n(9),
          "M(" + n(8) + "," + n(9) + ")=" + n(10)};
}

class PlayerReflections : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::mtx_f_rotate_axis.address, &guest::entry<&rotate>);
    replace_function(call::mtx_f_scale.address, &guest::entry<&scale>);
    replace_function(call::mtx_f_translate.address, &guest::entry<&translate>);
    replace_function(call::mtx_f_multiply.address, &guest::entry<&multiply>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::player_sprite_animate.address, &guest::entry<&animate>);
    replace_function(call::player_sprite_render.address, &guest::entry<&render>);
    replace_function(call::player_sprite_apply_imgfx_simple.address, &guest::entry<&imgfx>);
    // The yaw is set on camera 2 alone, so the expected turns of -30 show that the active index
    // was followed.
    data::active_camera_index(rdram) = 2;
    cameras(rdram, 2).yaw() = 30.0f;
    player.pos_x() = 10.0f, player.pos_y() = 20.0f, player.pos_z() = 30.0f;
    // More than a full turn, so the expected roll of 40 proves that the angle was wrapped.
    player.flip_rotation() = 400.0f;
    player.sprite_rotation() = 15.0f;
    player.sprite_anim() = 0x01010002;
    // Both are globals that outlive a test, and the expected marks start from 1.
    ops.clear();
    next_mark = 1;
  }
  void draw(size_t section, addr_t at) {
    ASSERT_TRUE(testing::make_room_resident(section));
    guest::call_pointer<void(PlayerRecord)>(rdram, at, player);
  }
  // A handle to the record in guest memory: it is const, but its setters still write the player's
  // fields.
  const PlayerRecord player = player_record(rdram);
};

TEST_F(PlayerReflections, TheWallReflectionsMirrorThroughZ0AndSetSlot1sAnimation) {
  struct Case {
    const char* room;
    size_t section;
    addr_t at;
    const char* animation;
  };
  // The first room passes the player's animation 01010002 on unchanged; the second expects
  // 00010002, with bit 0x01000000 cleared.
  const Case cases[] = {
      {"kkj_x518", 518, call::kkj_x518_draw_player_reflection.address, "A(1,01010002,1)"},
      {"x519, the other-facing variant", 519, call::x519_draw_player_reflection.address, "A(1,00010002,1)"}};
  for (const Case& c : cases) {
    ops.clear();
    next_mark = 1;
    draw(c.section, c.at);
    // Only z changes sign, 30 to -30; height and vertical scale stay positive, so the image is
    // upright.
    std::vector<std::string> want = build(1, k, 10.0f, 20.0f, -30.0f);
    want.push_back(c.animation);
    // The draw must follow the animation call and use mark 11, the final product.
    want.push_back("D(1,0,0,0,11)");
    EXPECT_EQ(ops, want) << c.room;
  }
}

TEST_F(PlayerReflections, TheFloorReflectionIsUpsideDownBelowY0ThenFaintInZ0) {
  draw(519, call::x519_draw_player_floor_reflection.address);
  // The negative vertical scale turns the figure over and y goes from 20 to -20, while z stays 30.
  // No animation call is expected in this function.
  std::vector<std::string> want = build(1, -k, 10.0f, -20.0f, 30.0f);
  want.push_back("D(1,0,0,0,11)");
  // The counter runs on, so the second build starts at 12. It is upright at the player's own
  // height, with z set to 0.
  for (const std::string& op : build(12, k, 10.0f, 20.0f, 0.0f))
    want.push_back(op);
  // The effect is set after the first draw and before the second, so it applies to the second
  // image only.
  want.push_back("F(7,255,255,255,20,0)");
  want.push_back("D(1,0,0,0,22)");
  want.push_back("F(0,0,0,0,0,0)");  // the effect cleared, whatever it was
  EXPECT_EQ(ops, want);
}

}  // namespace
}  // namespace player_reflections_test
}  // namespace game
