// The mirror rooms' reflection drawing, one shared unit of the rooms.

#include "room_shared_2/reflection_drawing.h"

#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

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
  const float yaw = -cameras(rdram, active_camera_index(rdram)).yaw();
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

}  // namespace

void draw_player_floor_reflection(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
  const float turn = player.sprite_rotation();
  const bool reverse = turn >= kReverseFrom && turn < kReverseTo;
  draw_reflection(rdram, player,
                  {-kSpriteScale, player.pos_x(), -player.pos_y(), player.pos_z(),
                   reverse ? kFloorSlot | kFlipFacing : kFloorSlot});
}

void draw_player_wall_reflection(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
  draw_reflection(rdram, player,
                  {kSpriteScale, player.pos_x(), player.pos_y(), -player.pos_z() - kWallOffset, kWallSlot});
}

}  // namespace game
