// The NPC drawing: queueing per camera pass, the sprite's model matrix and facing, the
// mirror and reflection images and the motion trail's copies.

#include "game_states/npc_draw.h"

#include <cmath>

#include "boot_core/trigonometry.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "entities_models/model_colors.h"
#include "entities_models/render_queue.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_states/npc_imgfx.h"
#include "game_states/npc_palswap.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"
#include "system_library/rotation.h"

namespace game {

namespace {

constexpr uint32_t kNotQueued = kNpcDisabled | kNpcNoSprite | kNpcFrozen | kNpcNotDrawn;
constexpr uint32_t kFlagsFreezeFacing = 0xC000;  // in the game flags
constexpr uint32_t kPlayerSlot1 = kSpriteYawIsRelative | 1;

CameraRecord drawing_camera(guest::Rdram rdram) { return cameras(rdram, data::active_camera_index(rdram)); }

// Builds one step's matrix and puts it in front: M := step × M.
class MatrixBuilder {
 public:
  MatrixBuilder(guest::Rdram rdram, guest::Frame& frame)
      : rdram_(rdram), m_(frame.alloc<FloatMatrix>()), step_(frame.alloc<FloatMatrix>()) {}

  FloatMatrix matrix() const { return m_; }
  void start_at(float x, float y, float z) { call::mtx_f_translate(rdram_, m_, x, y, z); }
  void translate(float x, float y, float z) {
    call::mtx_f_translate(rdram_, step_, x, y, z);
    apply();
  }
  void flip_y() {
    call::make_y_flip_matrix(rdram_, step_);
    apply();
  }
  void rotate(float angle, float x, float y, float z) {
    call::mtx_f_rotate_axis(rdram_, step_, angle, x, y, z);
    apply();
  }
  void rotate_xyz(float x, float y, float z) {
    call::mtx_f_rotate_xyz(rdram_, step_, x, y, z);
    apply();
  }
  // The NPC's scale unless it comes out as 1.0 on every axis with the test factor.
  void scale(NpcRecord npc, double test, double factor) {
    const float sx = npc.scale().x(), sy = npc.scale().y() * npc.draw_scale_y(), sz = npc.scale().z();
    if (sx * test == 1.0 && sy * test == 1.0 && sz * test == 1.0)
      return;
    call::mtx_f_scale(rdram_, step_, static_cast<float>(sx * factor), static_cast<float>(sy * factor),
                      static_cast<float>(sz * factor));
    apply();
  }

 private:
  void apply() { call::mtx_f_multiply(rdram_, step_, m_, m_); }
  guest::Rdram rdram_;
  FloatMatrix m_, step_;
};

// The rotations about y, x and z, each only when it is not 0.
void rotate_each(MatrixBuilder& m, NpcRecord npc) {
  if (npc.rotation().y() != 0.0f)
    m.rotate(npc.rotation().y(), 0.0f, 1.0f, 0.0f);
  if (npc.rotation().x() != 0.0f)
    m.rotate(npc.rotation().x(), 1.0f, 0.0f, 0.0f);
  if (npc.rotation().z() != 0.0f)
    m.rotate(npc.rotation().z(), 0.0f, 0.0f, 1.0f);
}

bool any_rotation(NpcRecord npc) {
  return npc.rotation().x() != 0.0f || npc.rotation().y() != 0.0f || npc.rotation().z() != 0.0f;
}

// The mirror and reflection images and the trail's copies: the player's slot, or the
// NPC's own sprite without palettes.
void draw_plain_image(guest::Rdram rdram, NpcRecord npc, int32_t yaw, FloatMatrix m, bool needs_animation) {
  if ((npc.flags() & kNpcPlayerSprite) != 0)
    call::player_sprite_render(rdram, kPlayerSlot1, yaw, 0, 0, m.address());
  else if ((npc.flags() & kNpcNoSprite) == 0 && (!needs_animation || npc.animation() != 0))
    call::npc_sprite_render(rdram, static_cast<uint32_t>(npc.sprite_instance()), yaw, 0, 0, m.address());
}

void push(guest::Rdram rdram, int32_t mode, int32_t distance, NpcRecord npc, guest::addr_t function) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = mode;
  request.distance() = distance;
  request.argument() = npc.address();
  request.draw_function() = function;
  call::render_queue_push(rdram, request);
}

}  // namespace

void make_y_flip_matrix(guest::Rdram rdram, FloatMatrix m) {
  call::mtx_f_identity(rdram, m);
  m.m(0, 0) = 1.0f;
  m.m(1, 1) = -1.0f;
  m.m(2, 2) = 1.0f;
  m.m(3, 3) = 1.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x80038478, make_y_flip_matrix)

// An NPC whose clip w lies inside the band is not queued and keeps its frame alpha.
void queue_npc_draws(guest::Rdram rdram) {
  const CameraRecord camera = drawing_camera(rdram);
  for (const auto [slot, npc] : active_npcs(rdram)) {
    if ((npc.flags() & kNotQueued) != 0)
      continue;
    guest::Frame frame(rdram);
    const guest::addr_t clip = frame.bytes(16);
    call::transform_point_homogeneous(rdram, camera.projection(), npc.pos().x(), npc.pos().y(), npc.pos().z(), 1.0f,
                                      clip, clip + 4, clip + 8, clip + 12);
    const float z = guest::load<float>(rdram, clip + 8), w = guest::load<float>(rdram, clip + 12);
    if (static_cast<double>(w) > data::npc_clip_w_lower(rdram) &&
        static_cast<double>(w) < data::npc_clip_w_upper(rdram))
      continue;
    float depth = 5000.0f * z / w + 5000.0f;
    depth = depth < 0.0f ? 0.0f : depth > 10000.0f ? 10000.0f : depth;
    const int32_t distance = -guest::trunc_w(depth);
    uint8_t alpha = 255;
    if ((npc.flags() & kNpcBlendAlpha) != 0) {
      const guest::addr_t color = frame.bytes(4);
      call::get_model_blend_color(rdram, color, color + 1, color + 2, color + 3);
      alpha = static_cast<uint8_t>(255 - guest::load<uint8_t>(rdram, color + 3));
    }
    npc.frame_alpha() = alpha;
    if (alpha != 0)
      push(rdram, npc.render_mode(), distance, npc, call::draw_queued_npc.address);
    if ((npc.flags() & kNpcMotionTrail) != 0)
      push(rdram, kNpcTrailRenderMode, distance, npc, call::draw_queued_npc_trail.address);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003A7F0, queue_npc_draws)

// In the row-vector convention of these matrices the step put in front last is applied
// first to the sprite: scale, extra offset, the rotations about the pivot, the flip, the
// position.
void draw_queued_npc(guest::Rdram rdram, NpcRecord npc) {
  const float yaw_degrees = call::npc_compute_facing_yaw(rdram, npc);
  const int32_t yaw = guest::trunc_w(yaw_degrees);
  const float x = npc.pos().x(), y = npc.pos().y() + static_cast<float>(npc.draw_offset_y().get()), z = npc.pos().z();
  const uint32_t flags = npc.flags();
  guest::Frame frame(rdram);
  MatrixBuilder m(rdram, frame);
  m.start_at(x, y, z);
  if ((flags & kNpcUpsideDown) != 0)
    m.flip_y();
  const float pivot = npc.pivot_height();
  if (pivot != 0.0f)
    m.translate(0.0f, pivot, 0.0f);
  rotate_each(m, npc);
  if (pivot != 0.0f)
    m.translate(0.0f, -pivot, 0.0f);
  if (npc.draw_offset_x2() != 0.0f || npc.draw_offset_y2() != 0.0f)
    m.translate(npc.draw_offset_x2(), npc.draw_offset_y2(), 0.0f);
  m.scale(npc, data::npc_scale_factors(rdram, 0), data::npc_scale_factors(rdram, 1));

  if ((flags & kNpcPlayerSprite) != 0) {
    call::npc_draw_with_palswap(rdram, npc, yaw, m.matrix().address());
    npc.sprite_signal() = call::player_sprite_get_signal(rdram, 1);
  } else if ((flags & kNpcNoSprite) == 0 && npc.animation() != 0 && npc.sprite_instance() >= 0) {
    call::npc_draw_with_palswap(rdram, npc, yaw, m.matrix().address());
    npc.sprite_signal() = call::npc_sprite_get_signal(rdram, npc.sprite_instance());
  }

  // The mirror image through the plane z = 0, and the reflection upside down through
  // y = 0.
  const auto image = [&](float iy, float iz, bool flip, double test, double factor) {
    m.start_at(x, iy, iz);
    if (flip)
      m.flip_y();
    if (any_rotation(npc))
      m.rotate_xyz(npc.rotation().x(), npc.rotation().y(), npc.rotation().z());
    m.scale(npc, test, factor);
    draw_plain_image(rdram, npc, yaw, m.matrix(), true);
  };
  if ((flags & kNpcMirroredZ) != 0)
    image(y, -z, (flags & kNpcUpsideDown) != 0, data::npc_mirror_scale_factors(rdram, 0),
          data::npc_mirror_scale_factors(rdram, 1));
  if ((flags & kNpcReflectedY) != 0)
    image(-y, z, true, data::npc_reflection_scale_factors(rdram, 0), data::npc_reflection_scale_factors(rdram, 1));

  guest::call_pointer<void(NpcRecord)>(rdram, npc.draw_callback(), npc);
}
GUEST_FUNCTION(guest::kMainSection, 0x80039FD0, draw_queued_npc)

// Three copies 3, 6 and 9 positions back in the ring, fading from alpha 100 to 60; the
// NPC's own image effect is applied again afterwards. An NPC on the player's sprite has
// no sprite instance to give the copies' effect to, so its copies are drawn plain.
void draw_queued_npc_trail(guest::Rdram rdram, NpcRecord npc) {
  const NpcTrailBuffer trail(rdram, npc.trail_buffer());
  const int32_t write = trail.write_index();
  const int32_t yaw = guest::trunc_w(npc.drawn_yaw().get());
  const bool own_instance = (npc.flags() & (kNpcPlayerSprite | kNpcNoSprite)) == 0;
  const double factor = data::npc_trail_scale_factor(rdram);
  int32_t copies = 0;
  for (int32_t back = 1, i = write; copies < 3; ++back) {
    i = i == 0 ? kNpcTrailLength - 1 : i - 1;
    if (i == write)
      break;
    if (back % 3 != 0)
      continue;
    ++copies;
    if (own_instance)
      call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), 7, 255, 255, 255, 120 - 20 * copies, 0);
    guest::Frame frame(rdram);
    MatrixBuilder m(rdram, frame);
    m.start_at(trail.x(i), trail.y(i), trail.z(i));
    rotate_each(m, npc);
    m.scale(npc, factor, factor);
    draw_plain_image(rdram, npc, yaw, m.matrix(), false);
  }
  if (own_instance)
    call::npc_imgfx_update(rdram, npc);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003AE38, draw_queued_npc_trail)

// The sprite faces one of two sides of the camera: away from it within 5 degrees either
// way it keeps its side. A change of side turns the sprite through 180 degrees, 20 a
// frame, unless the NPC turns without the flip.
float npc_compute_facing_yaw(guest::Rdram rdram, NpcRecord npc) {
  if ((data::game_flags(rdram) & kFlagsFreezeFacing) != 0)
    return npc.drawn_yaw();
  const float camera_yaw = drawing_camera(rdram).yaw();
  const float d = call::signed_angle_difference(rdram, camera_yaw, npc.yaw());
  int32_t side = 2;
  float target = static_cast<float>(npc.facing_target().get());
  if (d > -175.0f && d < -5.0f) {
    side = 0;
    target = 0.0f;
  } else if (d > 5.0f && d < 175.0f) {
    side = 1;
    target = 180.0f;
  }
  target = call::wrap_angle_360(rdram, target);
  npc.facing_target() = static_cast<int16_t>(guest::trunc_w(target));
  if ((npc.flags() & kNpcKeepFacing) != 0)
    return npc.drawn_yaw();
  if (side != 2 && side != npc.facing_side()) {
    npc.facing_side() = static_cast<int16_t>(side);
    int16_t turn = side == 1 ? 180 : -180;
    if (std::fabs(call::signed_angle_difference(rdram, camera_yaw, npc.yaw())) >= 90.0f)
      turn = static_cast<int16_t>(-turn);
    npc.turn_angle() = turn;
  }
  if (npc.turn_angle() < 0)
    npc.turn_angle() += 20;
  if (npc.turn_angle() > 0)
    npc.turn_angle() -= 20;
  if ((npc.flags() & kNpcTurnWithoutFlip) != 0)
    npc.turn_angle() = 0;
  const float drawn = call::wrap_angle_360(
      rdram, call::wrap_angle_360(rdram, static_cast<float>(npc.turn_angle().get()) + target) - camera_yaw);
  npc.drawn_yaw() = drawn;
  return drawn;
}
GUEST_FUNCTION(guest::kMainSection, 0x80039DA4, npc_compute_facing_yaw)

}  // namespace game
