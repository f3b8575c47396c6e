// Effect 0x0f, the ribbon shape: the entry, update, render and draw of its overlay.

#include "effect_overlays/ribbon_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/landing_dust.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

// Throws a shape from a start point towards a target and draws a ribbon along the path it has
// taken. The entry turns distance and speed into a velocity and a heading as seen by the camera;
// update moves the shape and, for kinds 2 and up, looks for the floor and bounces. The draw does
// more than draw: it advances a ring of saved matrices, stores the current placement there and
// builds the ribbon from older entries. The trail therefore grows by draws, not by updates. A
// negative end marker makes update destroy the effect.
constexpr float kSpinSpeed = 20.0f;
constexpr float kProbeBack = 32.0f, kProbeLength = 64.0f, kBounceReach = 42.0f, kStillSpeed = 0.01f;
constexpr double kGravity = 0.5;
constexpr float kBouncesToEnd = 10.0f, kDustDrop = 5.0f, kBelowPlayer = 300.0f;
constexpr int32_t kBounceSound = static_cast<int32_t>(0xB0000016u);
constexpr int32_t kRandomColourKind = 3, kBouncingKinds = 2;
constexpr uint8_t kHeadColourLevel = 0x50;
constexpr uint32_t kEnvironment = 0x7F7F7F7F;
constexpr uint32_t kHeadList = 0x09001530, kBouncingHeadList = 0x09001650;
constexpr uint32_t kTrailSetupList = 0x09001780, kRandomColourTrailSetupList = 0x090017D0;
// Two vertices of 16 bytes make one step of 0x20, so each ribbon segment starts at its own pair.
constexpr uint32_t kTrailVertices = 0x09001400, kTrailVertexStep = 0x20;
constexpr int32_t kTrailSegments = 5;

Effect0FData shape_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect0FData>(rdram, effect, 0); }

// The heading on screen of a fall at `y_speed` while moving `screen_speed` across.
float tilt_of(guest::Rdram rdram, float y_speed, float screen_speed) {
  return fxlib::atan2(rdram, 0.0f, 0.0f, -y_speed, screen_speed);
}

// The shape's placement facing the camera at its point and scale, turned by `roll` about
// the view axis, into `out`.
void place_facing(guest::Rdram rdram, Effect0FData s, float roll, FloatMatrix out) {
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, out.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, s.scale(), s.x(), s.y(), s.z());
  fxlib::mtx_rotate(rdram, turn.address(), roll, 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, turn.address(), out.address(), out.address());
}

// The floor probe of the bouncing kinds: a ray 64 long from 32 behind the shape along its
// motion; true for a hit nearer than 42.
bool floor_close(guest::Rdram rdram, Effect0FData s) {
  const float q = s.x_speed() * s.x_speed() + s.y_speed() * s.y_speed() + s.z_speed() * s.z_speed();
  // Normally the inverse of the speed, which makes the direction a unit vector. A nearly still
  // shape uses the tiny square itself and so avoids dividing by zero; at a speed of 0.1 the start
  // point then shifts by about 0.03 instead of 32.
  const float u = q > kStillSpeed ? 1.0f / fxlib::sqrtf(rdram, q) : q;
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4), pz = frame.bytes(4), length = frame.bytes(4);
  guest::store<float>(rdram, px, s.x() - s.x_speed() * u * kProbeBack);
  guest::store<float>(rdram, py, s.y() - s.y_speed() * u * kProbeBack);
  guest::store<float>(rdram, pz, s.z() - u * s.z_speed() * kProbeBack);
  // The length is passed by address and read again after the call: it goes in as the reach of the
  // ray and comes back as the distance to the hit.
  guest::store<float>(rdram, length, kProbeLength);
  if (s.bounce_armed() == 0 || !(s.y_speed() < 0.0f))
    return false;
  // The ray starts 32 behind, so for a shape falling straight down a limit of 42 means the floor
  // is less than 10 below it.
  return fxlib::raycast_down(rdram, 0, px, py, pz, length) != 0 && guest::load<float>(rdram, length) < kBounceReach;
}

void bounce(guest::Rdram rdram, Effect0FData s) {
  const double rebound = data::ribbon_shape_bounce_rebound(rdram), damping = data::ribbon_shape_bounce_damping(rdram);
  // Turns the fall into a rise. The screen speed is damped with x because the trail heading is
  // computed from it and has to keep matching the motion.
  s.y_speed() = static_cast<float>(-static_cast<double>(s.y_speed()) * rebound);
  s.x_speed() = static_cast<float>(static_cast<double>(s.x_speed()) * damping);
  s.screen_speed() = static_cast<float>(static_cast<double>(s.screen_speed()) * damping);
  s.spin_speed() = static_cast<float>(static_cast<double>(s.spin_speed()) * damping);
  s.bounce_count() = s.bounce_count() + 1.0f;
  // The dust effect is loaded before its entry is called, since that entry lives in an overlay of
  // its own.
  fxlib::load_effect(rdram, kLandingDustEffectId);
  call::landing_dust_main(rdram, 0, s.x(), s.y() - kDustDrop, s.z(), 0.0f);
  if (game_status(rdram).in_battle() == 0)
    fxlib::sound_play_positional(rdram, kBounceSound, 0, s.x(), s.y(), s.z());
  // Makes floor_close return false from now on, so the frames in which the shape is still near the
  // floor do not count as further bounces.
  s.bounce_armed() = 0;
  if (s.bounce_count() >= kBouncesToEnd)
    s.end_marker() = -1;
}

}  // namespace

EffectObject effect_0f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_x, float target_y,
                            float target_z, float speed) {
  const EffectObject effect =
      spawn_effect(rdram, kRibbonShapeEffectId,
                   {call::effect_0f_init.address, call::effect_0f_update.address, call::effect_0f_render.address});
  const Effect0FData s = alloc_effect_parts<Effect0FData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.bounce_armed() = 1;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.bounce_count() = 0.0f;
  s.head_rotation() = 0.0f;
  s.unread() = 0.0f;
  s.kind() = kind;
  if (kind == kRandomColourKind) {
    s.scale() = 0.2f;
    const int32_t r1 = fxlib::game_rand_int(rdram, 255);
    // The second draw is limited to what the first left over and blue takes the rest, so the three
    // add up to 255: 100 and 55 leave 100.
    const int32_t r2 = fxlib::game_rand_int(rdram, 255 - r1);
    s.red() = r1;
    s.green() = r2;
    s.blue() = 255 - r2 - r1;
  } else {
    s.scale() = 0.5f;
    s.red() = 210;
    s.green() = 186;
    s.blue() = 90;
  }

  const float dx = target_x - x, dy = target_y - y, dz = target_z - z;
  const float d2 = (dx * dx + dy * dy) + dz * dz;
  float d = 0.0f, k = 0.0f;
  // When start and target coincide, d and k stay 0, which avoids the division and gives a shape
  // with no velocity.
  if (d2 != 0.0f) {
    d = fxlib::sqrtf(rdram, d2);
    k = speed / d;
  }
  const int32_t flight = guest::trunc_w(d / speed);
  const float yaw = current_camera_yaw(rdram);
  const float c = -fxlib::cos_deg(rdram, yaw);
  const float n = -fxlib::sin_deg(rdram, yaw);
  s.x_speed() = k * dx;
  s.y_speed() = k * dy;
  s.z_speed() = k * dz;
  const float across_z = n * s.z_speed(), across_x = c * s.x_speed();
  const float h2 = across_z * across_z + across_x * across_x;
  const float h = h2 != 0.0f ? fxlib::sqrtf(rdram, h2) : 0.0f;
  // The sign tells which way the motion runs across the view. At yaw 0, c is -1, so a positive x
  // speed gives a negative sum, a positive screen speed and a spin of -20.
  if (c * s.x_speed() + s.z_speed() * n < 0.0f) {
    s.screen_speed() = h;
    s.spin_speed() = -kSpinSpeed;
  } else {
    s.screen_speed() = -h;
    s.spin_speed() = kSpinSpeed;
  }
  // Head and trail start with the same heading. They part after a bounce, when the head spins
  // freely and the trail follows the fall.
  const float a = tilt_of(rdram, s.y_speed(), s.screen_speed());
  s.trail_rotation() = a;
  s.head_rotation() = a;
  // Stores the flight time in frames, but update looks at the sign alone and does not count it
  // down.
  s.end_marker() = flight;
  fxlib::mtx_translate_fixed(rdram, s.trail_matrix(0), x, y, z);
  // The ribbon reads slots that the first draws have not yet filled. Copying the start placement,
  // 64 bytes of fixed-point matrix, into the whole ring makes those segments collapse onto the
  // start point.
  for (int32_t j = 1; j < kRibbonTrailSlots; ++j) {
    for (uint32_t w = 0; w < 64; w += 4)
      guest::store<uint32_t>(rdram, s.trail_matrix(j) + w, guest::load<uint32_t>(rdram, s.trail_matrix(0) + w));
  }
  // The draw advances the index before storing, so -1 makes the first placement go into slot 0.
  s.trail_index() = -1;
  return effect;
}
GUEST_FUNCTION(kRibbonShapeSection, 0xE001E000, effect_0f_main)

void effect_0f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRibbonShapeSection, 0xE001E370, effect_0f_init)

void effect_0f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect0FData s = shape_of(rdram, effect);
  if (s.kind() >= kBouncingKinds) {
    if (floor_close(rdram, s))
      bounce(rdram, s);
    // Before the first bounce there is no gravity and the flight is a straight line. The bounce is
    // handled just above, so gravity already acts in that same update.
    if (s.bounce_count() != 0.0f) {
      s.y_speed() = static_cast<float>(static_cast<double>(s.y_speed()) - kGravity);
      s.head_rotation() = s.head_rotation() + s.spin_speed();
      s.trail_rotation() = tilt_of(rdram, s.y_speed(), s.screen_speed());
    }
  }
  // Ends a shape that has dropped more than 300 below the player. For kinds below 2, which skip
  // the bounce code, this is the one place in update that sets the marker.
  if (player_record(rdram).pos_y() - s.y() > kBelowPlayer)
    s.end_marker() = -1;
  s.x() = s.x() + s.x_speed();
  s.y() = s.y() + s.y_speed();
  s.z() = s.z() + s.z_speed();
  // Tested last, so a marker set by a bounce or by the height test takes effect in the same
  // update.
  if (s.end_marker() < 0)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kRibbonShapeSection, 0xE001E378, effect_0f_update)

DrawQueueEntry effect_0f_render(guest::Rdram rdram, EffectObject effect) {
  const int32_t mode = shape_of(rdram, effect).kind() == 0 ? 0 : kFacingEffectRenderMode;
  return queue_effect_draw(rdram, effect, {mode, 0, call::effect_0f_appendGfx.address, false});
}
GUEST_FUNCTION(kRibbonShapeSection, 0xE001E6E8, effect_0f_render)

void effect_0f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect0FData s = shape_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>();
  place_facing(rdram, s, s.head_rotation(), placed);
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  // Green and blue are masked so that stray high bits cannot spill into a neighbour; for red the
  // shift already drops them. The fixed colour 210, 186, 90 packs to 0xD2BA5AFF.
  const uint32_t colour = static_cast<uint32_t>(s.red()) << 24 | (static_cast<uint32_t>(s.green()) & 0xFF) << 16 |
                          (static_cast<uint32_t>(s.blue()) & 0xFF) << 8 | 0xFF;
  const int32_t kind = s.kind();
  // The head's matrix is popped before the trail set-up, because the ribbon vertices use saved
  // matrices of their own.
  const gbi::Command head[] = {
      gbi::set_prim_color({0, kHeadColourLevel, colour}),
      gbi::set_env_color(kEnvironment),
      gbi::call_list(kind < kBouncingKinds ? kHeadList : kBouncingHeadList),
      gbi::pop_matrix(1),
      gbi::pipe_sync(),
      gbi::call_list(kind == kRandomColourKind ? kRandomColourTrailSetupList : kTrailSetupList),
  };
  gfx_append(rdram, head);
  // The index moves on even when the ribbon is skipped below, wrapping to 0 after the last slot.
  const int32_t next = s.trail_index() + 1;
  s.trail_index() = next == kRibbonTrailSlots ? 0 : next;
  // From the second counted bounce on, the head is drawn without a ribbon and no new placement is
  // saved.
  if (s.bounce_count() > 1.0f)
    return;

  place_facing(rdram, s, s.trail_rotation(), placed);
  const int32_t newest = s.trail_index();
  fxlib::mtx_to_fixed(rdram, placed.address(), s.trail_matrix(newest));
  // The ribbon runs through the matrices of 3 to 7 frames ago, two vertices each.
  for (int32_t t = 0; t < kTrailSegments; ++t) {
    // Adding 5 - t and wrapping steps backwards in time: t = 4 lands on newest + 1, the oldest
    // slot. In a ring of eight with newest at 6, the slots are 3, 2, 1, 0 and 7.
    const int32_t j = (newest + kTrailSegments - t) % kRibbonTrailSlots;
    gfx_append(rdram, gbi::matrix(0, copy_into_next_slot(rdram, s.trail_matrix(j))));
    // Vertices are transformed as they are loaded, so the matrix can be popped at once and the
    // triangles below can join pairs placed by different matrices.
    gfx_append(rdram, gbi::vertex(kTrailVertices + kTrailVertexStep * static_cast<uint32_t>(t), 2,
                                  2 * static_cast<uint32_t>(t)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Five pairs give vertices 0 to 9, and each neighbouring two pairs form a quad of two triangles,
  // four quads in total.
  const gbi::Command ribbon[] = {
      gbi::two_triangles({0, 1, 2}, {3, 2, 1}),
      gbi::two_triangles({4, 2, 3}, {4, 3, 5}),
      gbi::two_triangles({6, 4, 5}, {6, 5, 7}),
      gbi::two_triangles({8, 6, 7}, {8, 7, 9}),
      gbi::pipe_sync(),
  };
  gfx_append(rdram, ribbon);
}
GUEST_FUNCTION(kRibbonShapeSection, 0xE001E730, effect_0f_appendGfx)

}  // namespace game
