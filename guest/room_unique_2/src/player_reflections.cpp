// The player reflections of rooms kkj_x518 and x519: one matrix build, the mirror's
// scale and place apart.

#include "room_unique_2/player_reflections.h"

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/frame.h"

namespace game {

namespace player_reflections {

constexpr float kSpriteScale = 5.0f / 7.0f;  // 0x3F36DB6E
constexpr uint32_t kReflectionSlot = 1;
constexpr uint32_t kOtherFacing = 0x1000000;
constexpr int32_t kImgfxNone = 0, kImgfxFaint = 7, kFaintAlpha = 20;

// The player's sprite turned to face the drawn camera with the player's roll and turn,
// scaled by (5/7, scale_y, 5/7) and placed at (x, y, z); `r` is scratch.
void build_matrix(guest::Rdram rdram, FloatMatrix m, FloatMatrix r, PlayerRecord player, float scale_y, float x,
                  float y, float z) {
  const float yaw = -cameras(rdram, data::active_camera_index(rdram)).yaw();
  call::mtx_f_rotate_axis(rdram, r, yaw, 0.0f, -1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, m, call::wrap_angle_360(rdram, player.flip_rotation()), 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, r, m, m);
  call::mtx_f_rotate_axis(rdram, r, yaw, 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_rotate_axis(rdram, r, player.sprite_rotation(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_scale(rdram, r, kSpriteScale, scale_y, kSpriteScale);
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_translate(rdram, r, x, y, z);
  call::mtx_f_multiply(rdram, m, r, m);
}

void render_slot_1(guest::Rdram rdram, FloatMatrix m) {
  call::player_sprite_render(rdram, kReflectionSlot, 0, 0, 0, m.address());
}

// Mirrored through the plane z = 0, slot 1 set to `animation` first.
void draw_wall_reflection(guest::Rdram rdram, PlayerRecord player, uint32_t animation) {
  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  build_matrix(rdram, m, r, player, kSpriteScale, player.pos_x(), player.pos_y(), -player.pos_z());
  call::player_sprite_animate(rdram, kReflectionSlot, animation, 1.0f);
  render_slot_1(rdram, m);
}

// Upside down below the plane y = 0, then faint in the plane z = 0.
void draw_floor_reflection(guest::Rdram rdram, PlayerRecord player) {
  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  build_matrix(rdram, m, r, player, -kSpriteScale, player.pos_x(), -player.pos_y(), player.pos_z());
  render_slot_1(rdram, m);
  build_matrix(rdram, m, r, player, kSpriteScale, player.pos_x(), player.pos_y(), 0.0f);
  call::player_sprite_apply_imgfx_simple(rdram, 0, kImgfxFaint, 255, 255, 255, kFaintAlpha, 0);
  render_slot_1(rdram, m);
  call::player_sprite_apply_imgfx_simple(rdram, 0, kImgfxNone, 0, 0, 0, 0, 0);
}

}  // namespace player_reflections

void kkj_x518_draw_player_reflection(guest::Rdram rdram, PlayerRecord player) {
  player_reflections::draw_wall_reflection(rdram, player, player.sprite_anim());
}
GUEST_FUNCTION(kKkjX518Section, 0x80240360, kkj_x518_draw_player_reflection)

void x519_draw_player_reflection(guest::Rdram rdram, PlayerRecord player) {
  player_reflections::draw_wall_reflection(rdram, player, player.sprite_anim() ^ player_reflections::kOtherFacing);
}
GUEST_FUNCTION(kX519Section, 0x80240100, x519_draw_player_reflection)

void x519_draw_player_floor_reflection(guest::Rdram rdram, PlayerRecord player) {
  player_reflections::draw_floor_reflection(rdram, player);
}
GUEST_FUNCTION(kX519Section, 0x802403B8, x519_draw_player_floor_reflection)

}  // namespace game
