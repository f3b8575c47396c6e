// The player's sprite step (the screen side it faces, the eased half-turn when the side
// flips, the back-facing animations), its render-queue entry, the shadow on the floor
// below and the rate at which camera 0 follows the player vertically; and the facing
// queries the action updates use.

#include <cmath>
#include <utility>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/collision_probes.h"
#include "game_data/game_status.h"
#include "game_data/player_frame.h"
#include "game_data/player_stats.h"
#include "game_data/render_queue.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"
#include "hud_sprites/sprites.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"
#include "player_movement/player_record.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Degrees taken off a half-turn on each sprite step: 180 falls to 12 after six steps and to 0 on
// the seventh.
constexpr float kTurnStep = 28.0f;
constexpr uint8_t kRenderOpaque = 13, kRenderTranslucent = 17, kRenderTranslucentB = 22;

// The screen side for a yaw difference from the camera: 0, 1, or 2 while undecided.
int32_t side_of(float d) {
  // Bands of 5 degrees around 0 and around 180 decide nothing, so a player moving almost straight
  // along the camera's view keeps the side already shown instead of flickering between the two.
  // The limits themselves, such as -5, are undecided too.
  if (d > -175.0f && d < -5.0f)
    return 0;
  if (d > 5.0f && d < 175.0f)
    return 1;
  return 2;
}

// Must list the same sprites that player_back_facing_anim handles.
bool sprite_has_back_view(uint32_t anim) {
  const uint32_t sprite = (anim >> 16) & 0xFF;
  return sprite == 0x1 || sprite == 0x6 || sprite == 0xA;
}

}  // namespace

// Works from the yaw stored by the previous step, then picks the rotation and animation, advances
// the sprite and marks it ready for player_queue_render. The turn is kept per camera, but the side
// and the held facing are shared by all cameras.
void update_player_sprite(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const int32_t camera = data::current_camera_id(rdram);
  const float cy = cameras(rdram, camera).yaw();
  const float d = call::signed_angle_difference(rdram, cy, player.yaw());
  const int32_t side = side_of(d);
  const float target = side == 0   ? 0.0f
                       : side == 1 ? 180.0f
                                   : static_cast<float>(data::sprite_facing_hold(rdram).get());
  // The target jumps by 180 when the side changes, and a turn of 180 either way cancels that jump.
  // Going to side 1, the sum starts at 180 + 180 = 360, the old facing, and this step's easing
  // brings it to 332.
  if (side != 2 && side != data::sprite_flip_side(rdram)) {
    data::sprite_flip_side(rdram) = side;
    player.camera_turn(camera) = side == 1 ? 180.0f : -180.0f;
    // Either sign starts from the same picture; reversing it only makes the sprite swing round the
    // other way when the yaw is 90 degrees or more from the camera's.
    if (std::fabs(call::signed_angle_difference(rdram, cy, player.yaw())) >= 90.0f)
      player.camera_turn(camera) = -player.camera_turn(camera);
  }
  float t = player.camera_turn(camera);
  if (t < 0.0f)
    t = std::min(t + kTurnStep, 0.0f);
  else if (t > 0.0f)
    t = std::max(t - kTurnStep, 0.0f);
  // A hammer swing drops the remaining turn, so the sprite faces its new side at once.
  if ((player.flags() & PlayerRecord::kHammerSwing) != 0)
    t = 0.0f;
  player.camera_turn(camera) = t;
  const float a = call::wrap_angle_360(rdram, target);
  // Keeps the facing without the turn, so that an undecided step returns to the settled side and
  // not to a half-turned one.
  data::sprite_facing_hold(rdram) = static_cast<int32_t>(a);
  const float rotation = call::wrap_angle_360(rdram, a + t);
  const uint32_t anim = player.anim_id();
  const bool may_turn_back = (player.flags() & PlayerRecord::kAnimHeld) == 0 && sprite_has_back_view(anim);
  // This branch and the next leave sprite_rotation and yaw alone, so a rotation set by other code
  // survives the step.
  if ((player.flags() & PlayerRecord::kSpinDraw) != 0) {
    player.sprite_anim() = anim;
  } else if (player.action_state() == kActionTornadoJump || (player.flags() & PlayerRecord::kParasolPose) != 0) {
    const float current = player.sprite_rotation();
    // Here the back view is judged from the sprite's own rotation, not from the yaw, because the
    // rotation is driven independently of the heading.
    player.sprite_anim() =
        may_turn_back && current > 190.0f && current < 350.0f ? call::player_back_facing_anim(rdram, anim) : anim;
  } else {
    player.sprite_rotation() = rotation;
    // A yaw within 60 degrees of the camera's means the player is heading away from it, so the
    // back is shown.
    const bool back = may_turn_back && std::fabs(call::signed_angle_difference(rdram, cy, player.yaw())) < 60.0f;
    player.sprite_anim() = back ? call::player_back_facing_anim(rdram, anim) : anim;
    // Copied last, so the side and back tests of this step used the earlier heading, and a new
    // heading shows its effect on the next step.
    player.yaw() = player.facing_heading().get();
  }
  // The frozen test comes last, so it wins over the slowdown: with both flags set the animation
  // stands still.
  float rate = 1.0f;
  if ((player.flags() & PlayerRecord::kEncounterSlowdown) != 0)
    rate = 0.5f;
  if ((player.flags() & PlayerRecord::kAnimFrozen) != 0)
    rate = 0.0f;
  player.anim_notify() = static_cast<uint16_t>(call::player_sprite_animate(rdram, 0, player.sprite_anim(), rate));
  player.flags() |= PlayerRecord::kSpriteUpdated;
}
GUEST_FUNCTION(guest::kSection1, 0x800E0B90, update_player_sprite)

void player_render_check(guest::Rdram rdram) {
  // While frozen, nothing is queued and kSpriteUpdated stays set, so a sprite step already made
  // can still be drawn afterwards.
  if (game_status(rdram).freeze_state() == 0)
    call::player_queue_render(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E1138, player_render_check)

void player_queue_render(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // One sprite step allows one queue entry; a second call before the next step adds nothing.
  if ((player.flags() & PlayerRecord::kSpriteUpdated) == 0)
    return;
  player.flags() &= ~PlayerRecord::kSpriteUpdated;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, data::active_camera_index(rdram), player.pos_x(), player.pos_y(), player.pos_z(),
                          screen, screen + 4, screen + 8);
  const bool spin = (player.flags() & PlayerRecord::kSpinDraw) != 0;
  if (spin) {
    // Setting the applied alpha to 0 makes it differ from any non-zero alpha, so the first draw
    // after the spin picks its mode and effect anew.
    player.render_mode() = kRenderTranslucent;
    player.applied_alpha() = 0;
  } else if (player.alpha() != player.applied_alpha()) {
    // Alpha 254 and 255 both count as opaque and have the effect removed; 253 and below draw as
    // translucent.
    if (player.alpha() < 254) {
      player.render_mode() =
          (player.flags2() & PlayerRecord::kTranslucentB) != 0 ? kRenderTranslucentB : kRenderTranslucent;
      call::player_sprite_apply_imgfx(rdram, 0, -1, 7, 0, 0, 0, player.alpha(), 0);
    } else {
      player.render_mode() = kRenderOpaque;
      call::player_sprite_apply_imgfx(rdram, 0, -1, 0, 0, 0, 0, 0, 0);
    }
    player.applied_alpha() = player.alpha().get();
  }
  // Comes after the alpha work, so mode and applied alpha stay current during a disguise even
  // though the player's own sprite is not queued.
  if ((player.flags2() & PlayerRecord::kDisguised) != 0)
    return;
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = static_cast<int8_t>(player.render_mode().get());
  request.distance() = -guest::load<int32_t>(rdram, screen + 8);
  // The record's address is the argument from which both draw functions rebuild their
  // PlayerRecord. The spin choice is fixed here, when the entry is queued.
  request.argument() = player.address();
  request.draw_function() = spin ? call::player_draw_spin.address : call::player_draw.address;
  call::render_queue_push(rdram, request);
}
GUEST_FUNCTION(guest::kSection1, 0x800E1168, player_queue_render)

namespace {

constexpr float kSpriteScale = 5.0f / 7.0f;  // 0.71428573

// Builds a matrix applied left to right (row vectors: the first factor acts first).
class MatrixChain {
 public:
  // The three matrices live in the caller's frame, so the frame must outlast the chain and any
  // matrix taken from it. Starting from the identity lets the first step be multiplied like the
  // rest.
  MatrixChain(guest::Rdram rdram, guest::Frame& frame)
      : rdram_(rdram),
        acc_(frame.alloc<FloatMatrix>()),
        step_(frame.alloc<FloatMatrix>()),
        out_(frame.alloc<FloatMatrix>()) {
    call::mtx_f_identity(rdram_, acc_);
  }
  MatrixChain& translate(float x, float y, float z) {
    call::mtx_f_translate(rdram_, step_, x, y, z);
    return then();
  }
  MatrixChain& rotate(float angle, float x, float y, float z) {
    call::mtx_f_rotate_axis(rdram_, step_, angle, x, y, z);
    return then();
  }
  MatrixChain& scale(float s) {
    call::mtx_f_scale(rdram_, step_, s, s, s);
    return then();
  }
  // Take the matrix after the last step: the accumulator changes buffers at each one.
  FloatMatrix matrix() const { return acc_; }

 private:
  MatrixChain& then() {
    // The product goes into a third matrix, so neither factor is overwritten while it is being
    // read. The swap makes it the accumulator and frees the old one for the next product.
    call::mtx_f_multiply(rdram_, acc_, step_, out_);
    std::swap(acc_, out_);
    return *this;
  }
  guest::Rdram rdram_;
  FloatMatrix acc_, step_, out_;
};

// The draw argument of slot 0: while the sprite faces the other side its components'
// depth stretch is reversed, so that they layer as the mirrored sprite shows them.
uint32_t mirror_flags(PlayerRecord player) {
  // A rotation of 90 up to but not including 270 counts as the other side; the shadow code uses
  // the same range.
  const float rotation = player.sprite_rotation();
  return rotation >= 90.0f && rotation < 270.0f ? kSpriteReverseDepth : 0u;
}

float drawing_camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::active_camera_index(rdram)).yaw(); }

}  // namespace

void player_draw(guest::Rdram rdram, uint32_t argument) {
  const PlayerRecord player(rdram, argument);
  const float cy = drawing_camera_yaw(rdram);
  // Half the body height is the pivot of the flip: the sprite is lowered by it, turned, and raised
  // again, so it tumbles about its middle and not its feet.
  const float half = static_cast<float>(player.collision_height()) * 0.5f;
  guest::Frame frame(rdram);
  MatrixChain m(rdram, frame);
  // A sliding player has no flip or depth reversal and is drawn one unit lower. The early return
  // also skips the effect handling below, so a pending request waits and a running count pauses
  // until the slide ends.
  if (player.action_state() == kActionSliding) {
    m.scale(kSpriteScale)
        .rotate(-cy, 0.0f, 1.0f, 0.0f)
        .rotate(player.sprite_rotation(), 0.0f, 1.0f, 0.0f)
        .translate(player.pos_x(), player.pos_y() - 1.0f, player.pos_z());
    call::player_sprite_render(rdram, 0, 0, 0, 0, m.matrix().address());
    return;
  }
  // The first rotation is about the negative y axis and the third about the positive one, by the
  // same angle. They cancel when the flip is 0 and otherwise turn the flip's axis with the camera.
  // The position comes after the scale, so it is not shrunk.
  m.translate(0.0f, -half, 0.0f)
      .rotate(-cy, 0.0f, -1.0f, 0.0f)
      .rotate(call::wrap_angle_360(rdram, player.flip_rotation()), 0.0f, 0.0f, 1.0f)
      .rotate(-cy, 0.0f, 1.0f, 0.0f)
      .rotate(player.sprite_rotation(), 0.0f, 1.0f, 0.0f)
      .translate(0.0f, half, 0.0f)
      .scale(kSpriteScale)
      .translate(player.pos_x(), player.pos_y(), player.pos_z());
  // The request is used once: its flag is cleared and any older effect removed before the new one
  // starts.
  if ((player.flags2() & PlayerRecord::kImgfxRequest) != 0) {
    player.flags2() &= ~PlayerRecord::kImgfxRequest;
    player.imgfx_frames() = 22;
    call::player_sprite_apply_imgfx(rdram, 0, -1, 0, 0, 0, 0, 0, 0);
    call::player_sprite_apply_imgfx_simple(rdram, static_cast<int32_t>(player.anim_id().get()), 5, 1, 1, 1, 0, 0);
  }
  // Counted in draws, starting with the draw that set it: 22 drops to 21 at once, and the
  // twenty-second draw reaches 0 and removes the effect before rendering.
  if (player.imgfx_frames() != 0) {
    player.imgfx_frames() -= 1;
    if (player.imgfx_frames() == 0)
      call::player_sprite_apply_imgfx(rdram, 0, -1, 0, 0, 0, 0, 0, 0);
  }
  call::player_sprite_render(rdram, mirror_flags(player), 0, 0, 0, m.matrix().address());
}
GUEST_FUNCTION(guest::kSection1, 0x800E12F4, player_draw)

// Drawn twice: the spinning sprite, then its after-image at the last history entry.
void player_draw_spin(guest::Rdram rdram, uint32_t argument) {
  const PlayerRecord player(rdram, argument);
  const float cy = drawing_camera_yaw(rdram);
  const float half = static_cast<float>(player.collision_height()) * 0.5f;
  for (int32_t pass = 0; pass < 2; ++pass) {
    // Frame and matrices are built anew for each pass, so the after-image starts again from the
    // identity.
    guest::Frame frame(rdram);
    MatrixChain m(rdram, frame);
    float y = player.pos_y();
    m.translate(0.0f, -half, 0.0f).rotate(-cy, 0.0f, -1.0f, 0.0f);
    if (pass == 0) {
      // Folds the rotation into 0 to 90, the angle by which the sprite is turned from flat: 120
      // gives 60, 200 gives 20 and 300 gives 60.
      float q = player.sprite_rotation();
      if (q > 90.0f && q <= 180.0f)
        q = 180.0f - q;
      else if (q > 180.0f && q <= 270.0f)
        q = q - 180.0f;
      else if (q > 270.0f && q <= 360.0f)
        q = 360.0f - q;
      // Darkens in steps of 60 for each full 25 degrees, with 100 as the floor: an angle of 60
      // gives 255 - 120 = 135, while 80 would give 75 and is raised to 100.
      const int32_t shade = std::max(255 - 60 * static_cast<int32_t>(q / 25.0f), 100);
      call::player_sprite_apply_imgfx_simple(rdram, 0, 6, shade, shade, shade, 255, 0);
      m.rotate(call::wrap_angle_360(rdram, player.flip_rotation()), 0.0f, 0.0f, 1.0f);
    } else {
      const guest::addr_t history = frame.bytes(12);
      // Only the angle and the height of the history entry are used; x and z stay those of the
      // player. The after-image is drawn with alpha 64, about a quarter.
      const float angle = call::player_get_position_history(rdram, 1, history, history + 4, history + 8);
      call::player_sprite_apply_imgfx(rdram, 0, -1, 7, 0, 0, 0, 64, 0);
      m.rotate(angle, 0.0f, 1.0f, 0.0f);
      const int32_t hy = guest::load<int32_t>(rdram, history + 4);
      // An empty entry holds a marker instead of a height, so the player's current height is kept.
      if (hy != kPositionHistoryEmpty)
        y = static_cast<float>(hy);
    }
    m.rotate(-cy, 0.0f, 1.0f, 0.0f)
        .rotate(player.sprite_rotation(), 0.0f, 1.0f, 0.0f)
        .translate(0.0f, half, 0.0f)
        .scale(kSpriteScale)
        .translate(player.pos_x(), y, player.pos_z());
    call::player_sprite_render(rdram, mirror_flags(player), 0, 0, 0, m.matrix().address());
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E1704, player_draw_spin)

void update_player_shadow(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  const float rotation = player.sprite_rotation();
  const float side = rotation >= 90.0f && rotation < 270.0f ? 180.0f : 0.0f;
  const float cy = current_camera_yaw(rdram);
  shadow.pos().x() = player.pos_x().get();
  shadow.pos().z() = player.pos_z().get();
  guest::Frame frame(rdram);
  // The first four values are both input and output: they hold the start point and the greatest
  // length before the floor test, and the hit point and measured length after it.
  const guest::addr_t out = frame.bytes(4 * 8);
  const guest::addr_t x = out, y = out + 4, z = out + 8, length = out + 12, tilt_a = out + 16, tilt_b = out + 20;
  const float h = static_cast<float>(player.collision_height());
  guest::store<float>(rdram, x, player.pos_x());
  // The test starts a little above the feet, 37 / 3.5 or about 10.6 units for the smaller body, so
  // that a floor level with the feet is not missed.
  guest::store<float>(rdram, y, player.pos_y() + h / 3.5f);
  guest::store<float>(rdram, z, player.pos_z());
  guest::store<float>(rdram, length, 1024.0f);
  player_contact(rdram).shadow_floor() = static_cast<int16_t>(
      call::test_floor_five_rays(rdram, side - 90.0f + cy, static_cast<float>(player.collision_width()), x, y, z,
                                 length, tilt_a, tilt_b, out + 24, out + 28));
  const float ta = guest::load<float>(rdram, tilt_a), tb = guest::load<float>(rdram, tilt_b);
  shadow.rotation().x() = ta;
  shadow.rotation().z() = tb;
  shadow.rotation().y() = call::wrap_angle_360(rdram, -cy);
  float hit_y = guest::load<float>(rdram, y);
  // A tilt of exactly -180 on both axes skips the slope correction, and the hit height is used as
  // it is.
  if (ta + 180.0f != 0.0f || tb + 180.0f != 0.0f) {
    const float hx = guest::load<float>(rdram, x), hz = guest::load<float>(rdram, z);
    // Distance and, below, the angle are cut to whole numbers, so the correction moves in small
    // steps.
    const float dist =
        static_cast<float>(static_cast<int32_t>(call::planar_distance(rdram, hx, hz, player.pos_x(), player.pos_z())));
    const float ang =
        call::wrap_angle_360(rdram, -90.0f - call::angle_to_point(rdram, player.pos_x(), player.pos_z(), hx, hz) +
                                        call::floor_normal_heading(rdram));
    const GameStatusRecord status = game_status(rdram);
    const float nx = status.floor_normal_x(), ny = status.floor_normal_y(), nz = status.floor_normal_z();
    // The hit may lie beside the player, so its height is carried along the slope to the player's
    // x and z. The root over ny is the slope's steepness: a normal of (0.6, 0.8, 0) gives 0.75,
    // and 4 units with a sine of 1 lower the shadow by 3. A zero ny would divide by zero.
    if (ny != 0.0f)
      hit_y -= (std::sqrt(nx * nx + nz * nz) / ny) * dist *
               call::sine_degrees(rdram, static_cast<float>(static_cast<int32_t>(ang)));
  }
  shadow.pos().y() = hit_y;
  // The shadow has half the player's alpha, cut to a whole number: 255 gives 127.
  shadow.alpha() = static_cast<uint8_t>(static_cast<int32_t>(player.alpha() * 0.5f));
  if ((game_status(rdram).character_flags() & 0x1) != 0)
    call::shadow_scale_for_player(rdram, shadow, guest::load<float>(rdram, length));
  else
    call::shadow_scale_by_height(rdram, shadow, guest::load<float>(rdram, length));
}
GUEST_FUNCTION(guest::kSection1, 0x800E1BC4, update_player_shadow)

void calculate_camera_yinterp_rate(guest::Rdram rdram) {
  // The slope is read from the shadow's rotation, so update_player_shadow must have run for the
  // current position or an older tilt is used.
  const PlayerRecord player = player_record(rdram);
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  const double offset = data::shadow_tilt_offset(rdram);
  // The sum is narrowed to float before the comparison, so a difference too small for a float does
  // not count as a tilt.
  const bool tilted = static_cast<float>(shadow.rotation().x() + offset) != 0.0f ||
                      static_cast<float>(shadow.rotation().z() + offset) != 0.0f;
  const CameraRecord camera = cameras(rdram, 0);
  const guest::Field<float> rate = camera.follow_rate();
  const int32_t state = player.action_state();
  // Lowers the rate by 2 a call but not below 3: 7.2 goes to 5.2, 3.2 and then 3.
  const auto ease_down = [&] { rate = std::max(rate - 2.0f, 3.0f); };
  // On level ground the rate is set outright, with no easing, and the slope counter keeps its
  // value.
  if (!tilted) {
    const bool moving =
        state == kActionWalking || state == kActionRunning || state == kActionJumping || state == kActionSliding;
    rate = moving ? 7.2f : 24.0f;
    return;
  }
  switch (state) {
    case kActionWalking:
    case kActionRunning: {
      if (camera.focus_on_screen(1) < 130) {
        rate = 3.0f;
        break;
      }
      // The first eleven calls, reading 0 to 10, leave the rate alone. The twelfth reads 11, eases
      // and puts back 10, so from then on the rate falls on every second call.
      const int32_t counter = data::slope_rate_counter(rdram);
      data::slope_rate_counter(rdram) = counter + 1;
      if (counter >= 11) {
        ease_down();
        data::slope_rate_counter(rdram) = 10;
      }
      break;
    }
    case kActionJumping:
    case kActionFalling:
      rate = 32.0f;
      break;
    case kActionSliding:
      rate = 3.0f;
      break;
    default:
      // Any other state eases on each call and restarts the walking delay.
      ease_down();
      data::slope_rate_counter(rdram) = 0;
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E24F8, calculate_camera_yinterp_rate)

float player_calc_sprite_yaw(guest::Rdram rdram) {
  // Repeats the side choice of update_player_sprite without storing it, so asking does not start a
  // half-turn. With a camera yaw of 30, side 0 gives -60, wrapped to 300, and side 1 gives 120.
  const float cy = current_camera_yaw(rdram);
  const float d = call::signed_angle_difference(rdram, cy, player_record(rdram).yaw());
  const int32_t side = side_of(d);
  const float s = side == 0 ? 0.0f : side == 1 ? 180.0f : static_cast<float>(data::sprite_facing_hold(rdram).get());
  return call::wrap_angle_360(rdram, (s - 90.0f) + cy);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5348, player_calc_sprite_yaw)

float player_camera_side_yaw(guest::Rdram rdram) {
  // Takes the side from the rotation actually drawn, half-turn included, and always from camera 0.
  // With that camera's yaw at 30, a rotation of 0 gives 120 and one of 200 gives 300, opposite to
  // player_calc_sprite_yaw for the same side.
  const float rotation = player_record(rdram).sprite_rotation();
  const float s = rotation >= 90.0f && rotation < 270.0f ? 180.0f : 0.0f;
  return call::wrap_angle_360(rdram, (cameras(rdram, 0).yaw() + s) + 90.0f);
}
GUEST_FUNCTION(guest::kSection1, 0x800E546C, player_camera_side_yaw)

int32_t player_current_partner(guest::Rdram rdram) { return player_stats(rdram).current_partner(); }
GUEST_FUNCTION(guest::kSection1, 0x800E5088, player_current_partner)

}  // namespace game
