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

constexpr float kWallScale = 5.0f / 7.0f;  // 0x3F36DB6E
constexpr float kWallOffset = 3.0f;        // twice the distance of the mirror plane z = -1.5
constexpr uint32_t kWallSlot = 2;

}  // namespace

void draw_player_wall_reflection(guest::Rdram rdram, const guest::NoCopyValues&, PlayerRecord player) {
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
  call::mtx_f_scale(rdram, s, kWallScale, kWallScale, kWallScale);
  call::mtx_f_multiply(rdram, m, s, m);
  call::mtx_f_translate(rdram, t, player.pos_x(), player.pos_y(), -player.pos_z() - kWallOffset);
  call::mtx_f_multiply(rdram, m, t, m);
  call::player_sprite_render(rdram, kWallSlot, 0, 0, 0, m.address());
}

}  // namespace game
