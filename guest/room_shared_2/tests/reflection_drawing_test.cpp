// The mirror rooms' floor and wall reflection drawing: every copy registered at its address in its
// mirror room's section and entered through the lookup with its section resident, as the
// render-task executor enters it; the matrix calls and the sprite draw, in order and with
// their arguments (the matrices named by their role), seen by stand-ins and compared with
// the sequence the rules give.

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/reflection_drawing.h"

namespace game {
namespace reflection_drawing_test {
namespace {

using guest::addr_t;

// The matrices by the order in which they first appear: M (the roll's), R, S, T.
std::map<addr_t, std::string> roles;
// Names are handed out by position, so this order has to match the order in which a drawing first
// touches its matrices: here the first rotation, the roll's rotation, the scale and then the
// translation.
std::vector<std::string> role_names = {"R", "M", "S", "T"};
// The cast keeps the low 32 bits, so an address from a 64-bit register and one loaded from the
// stack, as the render's matrix is, find the same entry.
std::string role(uint64_t r) {
  const auto address = static_cast<addr_t>(r);
  // The right side of the assignment is evaluated before the new key is inserted, so the first
  // address sees a size of 0 and takes role_names[0]. A fifth matrix would become "?", which no
  // expected call contains.
  if (!roles.count(address))
    roles[address] = roles.size() < role_names.size() ? role_names[roles.size()] : "?";
  return roles[address];
}
// A float passed in an integer register arrives as its bits, so it is reinterpreted, not
// converted. Both overloads print six decimals through std::to_string, so the NaN turn can be
// compared as text and negative zero stays distinct as -0.000000.
std::string f(uint64_t r) { return std::to_string(std::bit_cast<float>(static_cast<uint32_t>(r))); }
std::string f(float v) { return std::to_string(v); }
// By the MIPS calling convention the first four argument words travel in r4 to r7, and the fifth
// lies 16 bytes above the stack pointer, r29.
float stack_float(uint8_t* rdram, recomp_context* ctx, addr_t offset) {
  return guest::load<float>(rdram, static_cast<addr_t>(ctx->r29) + offset);
}
std::vector<std::string> calls;
void rotate_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back("rotate " + role(ctx->r4) + " " + f(ctx->r5) + " " + f(ctx->r6) + " " + f(ctx->r7) + " " +
                  f(stack_float(rdram, ctx, 16)));
}
// Takes 360 off whatever comes in instead of wrapping it, so the result is easy to tell from the
// argument: a roll of -90 has to reach the next rotation as -450, which shows that the returned
// value is used.
void wrap_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("wrap " + f(ctx->f12.fl));
  ctx->f0.fl = ctx->f12.fl - 360.0f;
}
// Like the rotate, scale and translate recorders, this writes nothing to the matrices: the cases
// check the order and operands of the calls, not the numbers inside a matrix.
void multiply_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("multiply " + role(ctx->r4) + " " + role(ctx->r5) + " " + role(ctx->r6));
}
void scale_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("scale " + role(ctx->r4) + " " + f(ctx->r5) + " " + f(ctx->r6) + " " + f(ctx->r7));
}
void translate_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("translate " + role(ctx->r4) + " " + f(ctx->r5) + " " + f(ctx->r6) + " " + f(ctx->r7));
}
// The matrix is the fifth argument, so its address comes from the stack and is named through the
// same table as the register operands.
void render_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back("render " + std::to_string(ctx->r4) + " " + std::to_string(ctx->r5) + " " + std::to_string(ctx->r6) +
                  " " + std::to_string(ctx->r7) + " " +
                  role(guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16)));
  ctx->r2 = 1;
}

// Indexing from r4 relies on recomp_context holding r4 to r7 side by side. The signed casts let an
// argument of -1 print as -1, and four more words follow from stack offsets 16 to 28.
void imgfx_stand_in(uint8_t* rdram, recomp_context* ctx) {
  std::string text = "imgfx";
  for (size_t i = 0; i < 4; ++i)
    text += " " + std::to_string(static_cast<int32_t>((&ctx->r4)[i]));
  for (addr_t i = 0; i < 4; ++i)
    text += " " + std::to_string(guest::load<int32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16 + 4 * i));
  calls.push_back(text);
}
// A replacement is a plain function with no captures, so the afterimage test hands it each case's
// values through these two globals.
int32_t history_height = 0;
float history_angle = 0.0f;
// The position goes out through the addresses in r5 to r7 and the angle comes back in f0. The
// expected calls contain neither 111 nor 222, so an afterimage placed at the recorded x or z, not
// at the player's own, fails the comparison.
void history_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back("history " + std::to_string(ctx->r4));
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r5), 111);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r6), history_height);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r7), 222);
  ctx->f0.fl = history_angle;
}

class ReflectionDrawing : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::mtx_f_rotate_axis.address, rotate_stand_in);
    replace_function(call::wrap_angle_360.address, wrap_stand_in);
    replace_function(call::mtx_f_multiply.address, multiply_stand_in);
    replace_function(call::mtx_f_scale.address, scale_stand_in);
    replace_function(call::mtx_f_translate.address, translate_stand_in);
    replace_function(call::player_sprite_render.address, render_stand_in);
    replace_function(call::player_sprite_apply_imgfx.address, imgfx_stand_in);
    replace_function(call::player_get_position_history.address, history_stand_in);
    // The names are a global that the afterimage test reorders, so each test starts from the
    // default order again.
    role_names = {"R", "M", "S", "T"};
  }
};

TEST_F(ReflectionDrawing, EveryCopyDrawsItsSlotTurnedScaledAndMirroredThroughItsPlane) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int16_t camera;
      float yaw, roll, turn, x, y, z;
      bool flipped;  // the floor's facing flip: a turn from 90.0 up to 270.0
    };
    // The turns sit on both edges of the flip: 89.9 stays unflipped, 90.0 and 269.9 flip, 270.0
    // does not. A turn of 500 is not folded first, since 500 - 360 = 140 would flip, and NaN is
    // expected to stay unflipped.
    const Case cases[] = {{0, 30.0f, 370.0f, 45.0f, 10.0f, 20.0f, 40.0f, false},
                          {2, 0.0f, 0.0f, 90.0f, -5.5f, 0.0f, 0.0f, true},
                          {1, 10.0f, -90.0f, 270.0f, 0.0f, 12.0f, 1.0f, false},
                          {3, 359.0f, 720.5f, 269.9f, 1.0f, -2.0f, -1.5f, true},
                          {0, 90.0f, 5.0f, 89.9f, 1.0f, 2.0f, 3.0f, false},
                          {0, 90.0f, 5.0f, 500.0f, 1.0f, 2.0f, 3.0f, false},
                          {0, 90.0f, 5.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f, 3.0f, false}};
    struct Family {
      const char* name;
      std::span<const guest::CopyRow<guest::NoCopyValues>> rows;
      recomp_func_t* entry;
      bool floor;
    };
    const Family families[] = {
        {"floor", kDrawPlayerFloorReflectionCopies, &guest::copy_entry<&draw_player_floor_reflection>, true},
        {"wall", kDrawPlayerWallReflectionCopies, &guest::copy_entry<&draw_player_wall_reflection>, false},
    };
    const float s = 5.0f / 7.0f;
    for (const Family& fam : families) {
      const auto sections = guest::testing::bind_copy_sections(fam.rows);
      for (const auto& row : fam.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(fam.entry, row, sections));
        for (const Case& c : cases) {
          const std::string where =
              std::string(fam.name) + " turn " + std::to_string(c.turn) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          // The other cameras get yaws from 1000 up, so reading a camera that is not the active
          // one shows in the first rotation.
          for (int32_t i = 0; i < 4; ++i)
            cameras(rdram, i).yaw() = i == c.camera ? c.yaw : 1000.0f + static_cast<float>(i);
          data::active_camera_index(rdram) = c.camera;
          const PlayerRecord player = player_record(rdram);
          player.flip_rotation() = c.roll;
          player.sprite_rotation() = c.turn;
          player.pos_x() = c.x;
          player.pos_y() = c.y;
          player.pos_z() = c.z;
          calls.clear();
          // Names depend on first sight within one call. Addresses left from an earlier case would
          // keep their names or use up the four places.
          roles.clear();
          guest::call_pointer<void(uint32_t)>(rdram, row.address, player.address());
          // Turning by -yaw about (0, -1, 0) equals turning by +yaw about (0, 1, 0), so the two
          // yaw rotations are opposite and enclose the roll. For a yaw of 30 the roll lies between
          // a turn of +30 and one of -30.
          const float n = -c.yaw;
          // The floor mirrors through y = 0 by a negative y scale; the wall keeps all three scales
          // positive.
          const std::string scale =
              fam.floor ? "scale S " + f(s) + " " + f(-s) + " " + f(s) : "scale S " + f(s) + " " + f(s) + " " + f(s);
          // The floor negates the height. The wall negates z and moves 3 further: z 40 becomes
          // -43, and z -1.5 becomes 1.5 - 3 = -1.5.
          const std::string translate = fam.floor ? "translate T " + f(c.x) + " " + f(-c.y) + " " + f(c.z)
                                                  : "translate T " + f(c.x) + " " + f(c.y) + " " + f(-c.z - 3.0f);
          // The floor draws slot 1 and adds 0x10000000 when flipped. The wall draws slot 2 without
          // that bit, even at turns that flip the floor.
          const uint32_t sprite = fam.floor ? (c.flipped ? 0x10000001u : 1u) : 2u;
          const std::vector<std::string> want = {
              "rotate R " + f(n) + " " + f(0.0f) + " " + f(-1.0f) + " " + f(0.0f),
              "wrap " + f(c.roll),
              "rotate M " + f(c.roll - 360.0f) + " " + f(0.0f) + " " + f(0.0f) + " " + f(1.0f),
              "multiply R M M",
              "rotate R " + f(n) + " " + f(0.0f) + " " + f(1.0f) + " " + f(0.0f),
              "multiply M R M",
              "rotate R " + f(c.turn) + " " + f(0.0f) + " " + f(1.0f) + " " + f(0.0f),
              "multiply M R M",
              scale,
              "multiply M S M",
              translate,
              "multiply M T M",
              "render " + std::to_string(sprite) + " 0 0 0 M",
          };
          EXPECT_EQ(calls, want) << where;
        }
      }
    }
    // The recorded text carries six decimals, so this pins the exact bits of the scale used in the
    // expectations.
    EXPECT_EQ(std::bit_cast<uint32_t>(5.0f / 7.0f), 0x3F36DB6Eu);
  });
}

TEST_F(ReflectionDrawing, EveryAfterimageCopyDrawsTheGreyReflectionAndThenItsAfterimage) {
  EXPECT_CHILD_OK([&] {
    // Here the translation to mid-height comes before the scale, so T is seen ahead of S.
    role_names = {"R", "M", "T", "S"};  // in the order the passes first use them
    struct Case {
      float turn;
      float folded;
      int32_t grey;
      uint32_t sprite;
      int32_t history_height;  // 0x80000000: none recorded
      float py;                // the afterimage's height
    };
    constexpr int32_t kNone = static_cast<int32_t>(0x80000000u);
    // A turn from 90 to 270 folds to its distance from 180 (100 gives 80, 200 gives 20), 300 folds
    // to 360 - 300 = 60, and 400 and -10 stay as they are. The greys fit 375 - 4 * folded held
    // within 100 to 255: 45 gives 195, 80 gives 55 and is raised to 100, 20 gives 295 and is
    // lowered to 255. A recorded height of 0 counts as a height; kNone falls back to the player's
    // 20.
    const Case cases[] = {
        {45.0f, 45.0f, 195, 1, kNone, 20.0f},
        {100.0f, 80.0f, 100, 0x10000001, 37, 37.0f},
        {200.0f, 20.0f, 255, 0x10000001, kNone, 20.0f},
        {300.0f, 60.0f, 135, 1, -4, -4.0f},
        {400.0f, 400.0f, 100, 1, kNone, 20.0f},
        {270.0f, 90.0f, 100, 1, kNone, 20.0f},
        {-10.0f, -10.0f, 255, 1, 0, 0.0f},
    };
    const float s = 5.0f / 7.0f;
    // An odd height makes the half 18.5, so an integer division, giving 18, would be noticed.
    constexpr int16_t kHeight = 37;
    constexpr float kYaw = 30.0f, kRoll = 370.0f;
    const auto sections =
        guest::testing::bind_copy_sections<guest::NoCopyValues>(kDrawPlayerFloorReflectionWithAfterimageCopies);
    for (const auto& row : kDrawPlayerFloorReflectionWithAfterimageCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&draw_player_floor_reflection_with_afterimage>(
          row, sections, kDrawPlayerFloorReflectionWithAfterimageSize));
      for (const Case& c : cases) {
        const std::string where = "turn " + std::to_string(c.turn) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        for (int32_t i = 0; i < 4; ++i)
          cameras(rdram, i).yaw() = i == 1 ? kYaw : 1000.0f;
        data::active_camera_index(rdram) = 1;
        const PlayerRecord player = player_record(rdram);
        player.flip_rotation() = kRoll;
        player.sprite_rotation() = c.turn;
        player.collision_height() = kHeight;
        player.pos_x() = 10.0f;
        player.pos_y() = 20.0f;
        player.pos_z() = 40.0f;
        history_height = c.history_height;
        history_angle = 12.5f;
        calls.clear();
        roles.clear();
        guest::call_pointer<void(uint32_t)>(rdram, row.address, player.address());
        // The steps both passes share: move down by half the height, turn, move back up, mirror
        // and draw. The roles are not cleared between the passes, so the second must reuse the
        // same four matrices to match.
        const auto common = [&](float theta, float py) {
          return std::vector<std::string>{
              "translate T " + f(0.0f) + " " + f(-18.5f) + " " + f(0.0f),
              "multiply T M M",
              "rotate R " + f(theta) + " " + f(0.0f) + " " + f(1.0f) + " " + f(0.0f),
              "multiply M R M",
              "rotate R " + f(c.turn) + " " + f(0.0f) + " " + f(1.0f) + " " + f(0.0f),
              "multiply M R M",
              "translate T " + f(0.0f) + " " + f(18.5f) + " " + f(0.0f),
              "multiply M T M",
              "scale S " + f(s) + " " + f(-s) + " " + f(s),
              "multiply M S M",
              "translate T " + f(10.0f) + " " + f(-py) + " " + f(40.0f),
              "multiply M T M",
              "render " + std::to_string(c.sprite) + " 0 0 0 M",
          };
        };
        const std::string g = std::to_string(c.grey);
        // The first pass turns by the folded angle where the plain floor drawing uses the camera's
        // yaw, so kYaw appears in the second pass alone.
        std::vector<std::string> want = {
            "imgfx 1 -1 6 " + g + " " + g + " " + g + " 255 0",
            "rotate R " + f(c.folded) + " " + f(0.0f) + " " + f(-1.0f) + " " + f(0.0f),
            "wrap " + f(kRoll),
            "rotate M " + f(kRoll - 360.0f) + " " + f(0.0f) + " " + f(0.0f) + " " + f(1.0f),
            "multiply R M M",
        };
        const std::vector<std::string> first = common(c.folded, 20.0f);
        want.insert(want.end(), first.begin(), first.end());
        // The second pass takes its angle from the history without wrapping it, and turns about
        // the y axis where the first pass rolls about z.
        const std::vector<std::string> after = {
            "history 1",
            "imgfx 1 -1 7 0 0 0 64 0",
            "rotate R " + f(-kYaw) + " " + f(0.0f) + " " + f(-1.0f) + " " + f(0.0f),
            "rotate M " + f(12.5f) + " " + f(0.0f) + " " + f(1.0f) + " " + f(0.0f),
            "multiply R M M",
        };
        want.insert(want.end(), after.begin(), after.end());
        const std::vector<std::string> second = common(-kYaw, c.py);
        want.insert(want.end(), second.begin(), second.end());
        EXPECT_EQ(calls, want) << where;
      }
    }
  });
}

}  // namespace
}  // namespace reflection_drawing_test
}  // namespace game
