// The mirror rooms' reflection drawing, one shared unit of the rooms.

#include "room_shared_2/reflection_drawing.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "player_movement/player_actions.h"
#include "reflection_tasks.h"

namespace game {

namespace {

constexpr float kSpriteScale = 5.0f / 7.0f;  // 0x3F36DB6E, the player sprite's world scale
constexpr float kWallOffset = 3.0f;          // twice the distance of the wall's plane z = -1.5
constexpr uint32_t kFloorSlot = 1, kWallSlot = 2;
constexpr uint32_t kFlipFacing = 0x10000000;
constexpr float kReverseFrom = 90.0f, kReverseTo = 270.0f;

// Where and how a reflection stands: its y scale (negative upside down), its origin and
// the first argument of the sprite draw (the slot and its flags).
struct Mirror {
  float scale_y;
  float x, y, z;
  uint32_t sprite;
};

// The player's sprite turned toward the drawn camera with the player's roll and turn,
// scaled and moved to the mirror's origin.
void draw_reflection(guest::Rdram rdram, PlayerRecord player, const Mirror& mirror) {
  const float yaw = -cameras(rdram, data::active_camera_index(rdram)).yaw();
  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>(),
             t = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, r, yaw, 0.0f, -1.0f, 0.0f);
  const float roll = call::wrap_angle_360(rdram, player.flip_rotation());
  call::mtx_f_rotate_axis(rdram, m, roll, 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, r, m, m);
  call::mtx_f_rotate_axis(rdram, r, yaw, 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_rotate_axis(rdram, r, player.sprite_rotation(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_scale(rdram, s, kSpriteScale, mirror.scale_y, kSpriteScale);
  call::mtx_f_multiply(rdram, m, s, m);
  call::mtx_f_translate(rdram, t, mirror.x, mirror.y, mirror.z);
  call::mtx_f_multiply(rdram, m, t, m);
  call::player_sprite_render(rdram, mirror.sprite, 0, 0, 0, m.address());
}

// The afterimage's passes: the reflection tinted grey by how far the turn is from facing
// the camera, then the afterimage in black at alpha 64.
constexpr float kHalfTurn = 180.0f, kQuarterTurn = 90.0f, kThreeQuarterTurn = 270.0f, kFullTurn = 360.0f;
constexpr float kGreyStepDegrees = 25.0f;
constexpr int32_t kFullGrey = 255, kGreyStep = 60, kLeastGrey = 100;
constexpr int32_t kAfterimageAlpha = 64, kOpaque = 255;
constexpr float kHalf = 0.5f;

// The turn folded to its distance from the nearest of 0, 180 and 360 degrees.
float folded_turn(float turn) {
  if (turn > kQuarterTurn && turn <= kHalfTurn)
    return kHalfTurn - turn;
  if (turn > kHalfTurn && turn <= kThreeQuarterTurn)
    return turn - kHalfTurn;
  if (turn > kThreeQuarterTurn && turn <= kFullTurn)
    return kFullTurn - turn;
  return turn;
}

uint32_t floor_sprite(float turn) {
  return turn >= kReverseFrom && turn < kReverseTo ? kFloorSlot | kFlipFacing : kFloorSlot;
}

}  // namespace

void draw_player_floor_reflection_with_afterimage(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>(),
             t = frame.alloc<FloatMatrix>();
  const guest::addr_t recorded = frame.bytes(12);  // the history entry's x, y and z
  for (int pass = 0; pass < 2; ++pass) {
    float theta = -cameras(rdram, data::active_camera_index(rdram)).yaw();
    const float turn = player.sprite_rotation();
    float px = player.pos_x(), py = player.pos_y(), pz = player.pos_z();
    if (pass == 0) {
      theta = folded_turn(turn);
      const int32_t grey = std::max(kFullGrey - kGreyStep * guest::trunc_w(theta / kGreyStepDegrees), kLeastGrey);
      call::player_sprite_apply_imgfx(rdram, static_cast<int32_t>(kFloorSlot), kEveryComponent, kImgfxTint, grey, grey,
                                      grey, kOpaque, 0);
      call::mtx_f_rotate_axis(rdram, r, theta, 0.0f, -1.0f, 0.0f);
      const float roll = call::wrap_angle_360(rdram, player.flip_rotation());
      call::mtx_f_rotate_axis(rdram, m, roll, 0.0f, 0.0f, 1.0f);
    } else {
      const float angle = call::player_get_position_history(rdram, 1, recorded, recorded + 4, recorded + 8);
      const auto height = guest::load<int32_t>(rdram, recorded + 4);
      py = height == kPositionHistoryEmpty ? player.pos_y() : static_cast<float>(height);
      px = player.pos_x();
      pz = player.pos_z();
      call::player_sprite_apply_imgfx(rdram, static_cast<int32_t>(kFloorSlot), kEveryComponent, kImgfxOpacity, 0, 0, 0,
                                      kAfterimageAlpha, 0);
      call::mtx_f_rotate_axis(rdram, r, theta, 0.0f, -1.0f, 0.0f);
      call::mtx_f_rotate_axis(rdram, m, angle, 0.0f, 1.0f, 0.0f);
    }
    call::mtx_f_multiply(rdram, r, m, m);
    // Turned about the point half the player's height above the feet.
    const int32_t height = player.collision_height();
    call::mtx_f_translate(rdram, t, 0.0f, static_cast<float>(-height) * kHalf, 0.0f);
    call::mtx_f_multiply(rdram, t, m, m);
    call::mtx_f_rotate_axis(rdram, r, theta, 0.0f, 1.0f, 0.0f);
    call::mtx_f_multiply(rdram, m, r, m);
    call::mtx_f_rotate_axis(rdram, r, turn, 0.0f, 1.0f, 0.0f);
    call::mtx_f_multiply(rdram, m, r, m);
    call::mtx_f_translate(rdram, t, 0.0f, static_cast<float>(height) * kHalf, 0.0f);
    call::mtx_f_multiply(rdram, m, t, m);
    call::mtx_f_scale(rdram, s, kSpriteScale, -kSpriteScale, kSpriteScale);
    call::mtx_f_multiply(rdram, m, s, m);
    call::mtx_f_translate(rdram, t, px, -py, pz);
    call::mtx_f_multiply(rdram, m, t, m);
    call::player_sprite_render(rdram, floor_sprite(turn), 0, 0, 0, m.address());
  }
}

void draw_player_floor_reflection(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
  draw_reflection(
      rdram, player,
      {-kSpriteScale, player.pos_x(), -player.pos_y(), player.pos_z(), floor_sprite(player.sprite_rotation())});
}

void draw_player_wall_reflection(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
  draw_reflection(rdram, player,
                  {kSpriteScale, player.pos_x(), player.pos_y(), -player.pos_z() - kWallOffset, kWallSlot});
}

}  // namespace game
