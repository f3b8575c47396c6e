// The lateral move of the frame: the push vector, the speed along the facing heading and
// a nudge from the stick, by action state, kept out of walls by the player's move tests;
// the four-way ring that pushes the player out of walls, the drift push, and the fan of
// side probes of the hazard path.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "game_data/collision_probes.h"
#include "game_data/player_frame.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// A stick strength of 64 gives a nudge of 2.0 while jumping or falling; general_move_nudge then
// scales it by state.
constexpr float kStickNudge = 0.03125f;
constexpr float kForwardProbeStep = 4.0f;

bool pushed(PlayerRecord player) {
  return player.push_x() != 0.0f || player.push_y() != 0.0f || player.push_z() != 0.0f;
}

void add_push(PlayerRecord player, bool with_y) {
  player.pos_x() += player.push_x();
  if (with_y)
    player.pos_y() += player.push_y();
  player.pos_z() += player.push_z();
}

// A copy of the position on the stack, for the tests that move a point.
struct PositionCopy {
  // The point lives in guest memory because the tests take the addresses of its three coordinates
  // and move it there. It is allocated from the caller's frame, so it must not be used after that
  // frame is gone.
  guest::Rdram rdram;
  Vec3f point;
  PositionCopy(guest::Rdram r, guest::Frame& frame, PlayerRecord player) : rdram(r), point(frame.alloc<Vec3f>()) {
    point.set(player.pos_x(), player.pos_y(), player.pos_z());
  }
  // Callers read a negative result as no wall. Calling this twice on one copy continues from
  // wherever the first test left the point.
  int32_t move_wall(PlayerRecord player, float length, float heading) const {
    return call::player_test_move_wall(rdram, player, point.x().address(), point.y().address(), point.z().address(),
                                       length, heading);
  }
  int32_t lateral(int32_t mode, PlayerRecord player, float length, float heading) const {
    return call::player_test_lateral(rdram, mode, player, point.x().address(), point.y().address(), point.z().address(),
                                     length, heading);
  }
};

// The facing test of the hammer and of the general move: the collider in front.
int32_t facing_test(guest::Rdram rdram, PlayerRecord player, float heading) {
  // Only the collider number is kept. The moved point is dropped with the frame, so this test does
  // not write the player's position. The reach is half the collision width, so a width of 20 looks
  // 10 units ahead.
  guest::Frame frame(rdram);
  const PositionCopy copy(rdram, frame, player);
  return copy.move_wall(player, static_cast<float>(player.collision_width()) * 0.5f, heading);
}

float sine_of(guest::Rdram rdram, float degrees) { return call::sine_radians(rdram, degrees_to_radians(degrees)); }
float cosine_of(guest::Rdram rdram, float degrees) { return call::cosine_radians(rdram, degrees_to_radians(degrees)); }

// How far the stick nudges the move, by the jump, the action state and the slowdown.
float general_move_nudge(PlayerRecord player, uint32_t flags, float stick_strength) {
  float n = stick_strength * kStickNudge;
  // On the ground the nudge is a quarter of the airborne one: strength 64 gives 0.5 instead of
  // 2.0, and the encounter slowdown would halve that again to 0.25.
  if ((flags & (PlayerRecord::kJumping | PlayerRecord::kFalling)) == 0)
    n = static_cast<float>(static_cast<double>(n) * 0.25);
  if (player.action_state() == kActionRiseToHeight)
    n = static_cast<float>(static_cast<double>(n) * 1.5);
  if ((flags & PlayerRecord::kEncounterSlowdown) != 0)
    n *= 0.5f;
  return n;
}

// The step of the frame: its length and heading.
struct GeneralMoveStep {
  float length = 0.0f, angle = 0.0f;
};

// The speed along the facing heading and the stick's nudge, a jump's step no longer than
// the run speed.
GeneralMoveStep general_move_step(guest::Rdram rdram, PlayerRecord player, uint32_t flags) {
  guest::Frame frame(rdram);
  // Eight bytes hold two floats written by the call: the stick's heading first, then its strength.
  const guest::addr_t stick = frame.bytes(8);
  call::player_get_stick_heading(rdram, stick, stick + 4);
  const float stick_angle = guest::load<float>(rdram, stick), stick_strength = guest::load<float>(rdram, stick + 4);
  const bool spin = (player.flags2() & PlayerRecord::kSpinActive) != 0;
  const float n = spin ? 0.0f : general_move_nudge(player, flags, stick_strength);
  const float s = sine_of(rdram, stick_angle), c = cosine_of(rdram, stick_angle);
  // Headings run so that 0 points to negative z and 90 to positive x, hence the sine for x and the
  // negated cosine for z. The same convention holds for the facing speed below.
  float u = n * s, w = -n * c;
  if (spin) {
    u = w = 0.0f;
  } else if (player.action_state() == kActionState20) {
    // In this state only the stronger axis of the stick survives. At a heading of 30 the sine is
    // 0.5 and the cosine about 0.87, so the x part is dropped; a tie also keeps z.
    if (std::fabs(s) > std::fabs(c))
      w = 0.0f;
    else
      u = 0.0f;
  }
  float v = player.speed();
  if ((flags & PlayerRecord::kEncounterSlowdown) != 0)
    v *= 0.5f;
  const float dx = u + v * sine_of(rdram, player.facing_heading());
  const float dz = w - v * cosine_of(rdram, player.facing_heading());
  GeneralMoveStep step;
  // The angle comes from the sum of both vectors, so the nudge can bend the step away from the
  // facing heading. Speed 4 facing 90 with a nudge of 0.5 towards 0 gives (4, -0.5), a length of
  // about 4.03.
  step.angle = call::angle_to_point(rdram, 0.0f, 0.0f, dx, dz);
  step.length = std::sqrt(dx * dx + dz * dz);
  // The cap shortens the length and leaves the angle alone. On the ground the nudge may carry the
  // step beyond the run speed.
  if ((flags & (PlayerRecord::kJumping | PlayerRecord::kFalling)) != 0 && step.length > player.run_speed())
    step.length = player.run_speed();
  return step;
}

// The wall in front; standing still against none, the wall behind the screen heading.
void general_move_facing_wall(guest::Rdram rdram, PlayerRecord player, PlayerContactRecord contact, float length) {
  const int32_t facing = facing_test(rdram, player, player.facing_heading());
  // A moving player stores the result even when it is negative, which clears the wall of an
  // earlier frame.
  if (length != 0.0f || facing >= 0) {
    contact.facing_wall() = static_cast<int16_t>(facing);
    return;
  }
  const float h = screen_facing_heading(rdram, player);
  const float w = static_cast<float>(player.collision_width());
  const float s = sine_of(rdram, h + 180.0f), c = cosine_of(rdram, h + 180.0f);
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  // The test starts half a width behind the player and runs a full width along the screen heading.
  // With a width of 20 it covers from 10 units behind to 10 units ahead.
  point.set(player.pos_x() + 0.5f * w * s, player.pos_y(), player.pos_z() - 0.5f * w * c);
  contact.facing_wall() = static_cast<int16_t>(
      call::player_test_move_wall(rdram, player, point.x().address(), point.y().address(), point.z().address(), w, h));
}

// The step tested against walls ahead, then on both sides, the player taken to the side
// that hit; then the ring, raised when the level one found nothing.
void general_move_forward(guest::Rdram rdram, PlayerRecord player, PlayerContactRecord contact,
                          const GeneralMoveStep& step) {
  const float length = step.length, angle = step.angle;
  guest::Frame frame(rdram);
  const PositionCopy forward(rdram, frame, player);
  int32_t r;
  // A long step is tested in two parts, and the second runs only if the first met nothing: 6.5
  // becomes 4 and then 2.5. The remainder is not split again, so 10 becomes 4 and 6.
  if (length > kForwardProbeStep) {
    r = forward.move_wall(player, kForwardProbeStep, angle);
    if (r < 0)
      r = forward.move_wall(player, length - kForwardProbeStep, angle);
  } else {
    r = forward.move_wall(player, length, angle);
  }
  contact.pushing_wall() = static_cast<int16_t>(r);
  // The side angle comes from game data and is applied on both sides of the step's angle; wrapping
  // is needed because the sum or difference can leave the 0 to 360 range.
  const double k = data::lateral_side_angle(rdram);
  const float a1 = call::wrap_angle_360(rdram, static_cast<float>(static_cast<double>(angle) - k));
  const float a2 = call::wrap_angle_360(rdram, static_cast<float>(static_cast<double>(angle) + k));
  const Vec3f side1 = frame.alloc<Vec3f>(), side2 = frame.alloc<Vec3f>();
  // Each side test gets its own copy of the point reached ahead, so that the first cannot shift
  // the start of the second.
  side1.set(forward.point);
  side2.set(forward.point);
  const int32_t r1 = call::player_test_lateral(rdram, 0, player, side1.x().address(), side1.y().address(),
                                               side1.z().address(), 0.0f, a1);
  const int32_t r2 = call::player_test_lateral(rdram, 0, player, side2.x().address(), side2.y().address(),
                                               side2.z().address(), 0.0f, a2);
  // A side that found no wall supplies the new position, the first one preferred. If both report a
  // wall, x and z are not written and the step is dropped. Height is never taken from these
  // points.
  if (!(r1 >= 0 && r2 >= 0)) {
    const Vec3f taken = r1 < 0 ? side1 : side2;
    player.pos_x() = taken.x().get();
    player.pos_z() = taken.z().get();
  }
  if (player.action_lock_count() != 0)
    return;
  // The ring at foot level runs first. Only when none of its four directions hits is it repeated
  // in mode 1 at three quarters of the height, such as 30 for a height of 40.
  if (call::collision_lateral_ring(rdram, 0, 0.0f) < 0)
    call::collision_lateral_ring(rdram, 1, static_cast<float>(player.collision_height()) * 0.75f);
}

// The general move of the ordinary states.
void general_move(guest::Rdram rdram, PlayerRecord player) {
  const PlayerContactRecord contact = player_contact(rdram);
  const uint32_t flags = player.flags();
  if ((flags & PlayerRecord::kAirborneSuppressed) != 0)
    return;
  // The length stays 0 when input is locked or input movement is off, so such a frame still gets
  // the push, the facing test and the level ring.
  GeneralMoveStep step;
  if ((flags & (PlayerRecord::kInputLocked | PlayerRecord::kNoInputMove)) == 0)
    step = general_move_step(rdram, player, flags);
  // The push comes before the wall tests because they copy the player's position. Its vertical
  // part is applied only while the count of air frames is 0.
  add_push(player, player.air_frames() == 0);
  if (pushed(player))
    copy_position_to_camera(rdram, player);
  general_move_facing_wall(rdram, player, contact, step.length);
  if ((player.flags() & PlayerRecord::kFacingOnly) != 0)
    return;
  // Without a step only the level ring runs; the raised one belongs to general_move_forward.
  if (step.length == 0.0f) {
    call::collision_lateral_ring(rdram, 0, 0.0f);
    return;
  }
  general_move_forward(rdram, player, contact, step);
}

}  // namespace

// Picks the lateral move of the frame. A timed move overrides the action state, a few states have
// short branches of their own, and the rest go to general_move.
void collision_main_lateral(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  // Cleared first because only general_move_forward sets it again, so every branch that returns
  // early leaves no pushing wall.
  contact.pushing_wall() = -1;
  if ((player.flags() & PlayerRecord::kTimedMove) != 0) {
    float d = player.speed();
    if ((player.flags() & PlayerRecord::kEncounterSlowdown) != 0)
      d *= 0.5f;
    // A timed move writes the player's x and z directly along the move heading; the push vector,
    // facing test and ring are all skipped.
    call::move_point_by_heading(rdram, player.pos_x().address(), player.pos_z().address(), d, player.move_heading());
    return;
  }
  switch (player.action_state()) {
    // These states return with the position untouched by this function, the push included.
    case kActionLaunched:
    case kActionLanding:
    case kActionStepLanding:
    case kActionTornadoJump:
    case kActionSliding:
    case kActionHazardKnockback:
    case kActionHitHazardFloor:
    case kActionParasol:
    case kActionBounceToSafePos:
      return;
    case kActionSpinJumpImpact:
    case kActionTornadoJumpImpact:
      add_push(player, true);
      if (pushed(player)) {
        copy_position_to_camera(rdram, player);
        call::collision_lateral_ring(rdram, 0, 0.0f);
      }
      return;
    case kActionHammer: {
      add_push(player, true);
      if (pushed(player))
        copy_position_to_camera(rdram, player);
      // A standing hammer swing tests along the screen-facing heading, a moving one along the
      // facing heading. The test follows the push so that it starts from the pushed position.
      const float h = player.speed() == 0.0f ? screen_facing_heading(rdram, player) : player.facing_heading().get();
      contact.facing_wall() = static_cast<int16_t>(facing_test(rdram, player, h));
      if (pushed(player))
        call::collision_lateral_ring(rdram, 0, 0.0f);
      return;
    }
    case kActionPartnerAbility:
      // With any partner other than 9 this state gets neither the push nor the ring.
      if (call::player_current_partner(rdram) != 9)
        return;
      add_push(player, true);
      if (pushed(player)) {
        copy_position_to_camera(rdram, player);
        // An alpha of 0x80 keeps the push but skips the ring that would move the player out of
        // walls.
        if (player.alpha() != 0x80)
          call::collision_lateral_ring(rdram, 0, 0.0f);
      }
      return;
    case kActionSteppingUp:
      call::collision_lateral_ring(rdram, 0, 0.0f);
      return;
    default:
      general_move(rdram, player);
      return;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E363C, collision_main_lateral)

int32_t collision_lateral_ring(guest::Rdram rdram, int32_t mode, float y_offset) {
  const PlayerRecord player = player_record_ptr(rdram);
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  int32_t result = -1;
  // The four tests use headings 0, 90, 180 and 270 with length 0. Each starts from the position
  // corrected by the one before, so their order can affect where the player ends.
  for (int32_t i = 0; i < 4; ++i) {
    point.set(player.pos_x(), player.pos_y() + y_offset, player.pos_z());
    const int32_t r = call::player_test_lateral(rdram, mode, player, point.x().address(), point.y().address(),
                                                point.z().address(), 0.0f, static_cast<float>(90 * i));
    // Only x and z are written back; the raised height belongs to the test point alone.
    player.pos_x() = point.x().get();
    player.pos_z() = point.z().get();
    // A later hit replaces an earlier one, so the result is the last wall found, or -1 when no
    // direction hit.
    if (r >= 0)
      result = r;
  }
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800E4308, collision_lateral_ring)

int32_t collision_lateral_ring_at(guest::Rdram rdram, int32_t mode, float y_offset, int32_t, guest::addr_t x,
                                  guest::addr_t y, guest::addr_t z) {
  const PlayerRecord player = player_record_ptr(rdram);
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  int32_t result = -1;
  for (int32_t i = 0; i < 4; ++i) {
    // Works like collision_lateral_ring, but reads and corrects the caller's coordinates instead
    // of the player's. The value at y is never changed, and the unnamed parameter is ignored.
    point.set(guest::load<float>(rdram, x), guest::load<float>(rdram, y) + y_offset, guest::load<float>(rdram, z));
    const int32_t r = call::player_test_lateral(rdram, mode, player, point.x().address(), point.y().address(),
                                                point.z().address(), 0.0f, static_cast<float>(90 * i));
    guest::store<float>(rdram, x, point.x());
    guest::store<float>(rdram, z, point.z());
    if (r >= 0)
      result = r;
  }
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800E4404, collision_lateral_ring_at)

int32_t collision_lateral_ring_level(guest::Rdram rdram, int32_t mode) {
  return call::collision_lateral_ring(rdram, mode, 0.0f);
}
GUEST_FUNCTION(guest::kSection1, 0x800E4AD8, collision_lateral_ring_level)

int32_t collision_lateral_ring_level_at(guest::Rdram rdram, int32_t mode, guest::addr_t x, guest::addr_t y,
                                        guest::addr_t z) {
  return call::collision_lateral_ring_at(rdram, mode, 0.0f, 0, x, y, z);
}
GUEST_FUNCTION(guest::kSection1, 0x800E4B40, collision_lateral_ring_level_at)

void collision_lateral_drift(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float d = player.drift_speed();
  if (d == 0.0f)
    return;
  guest::Frame frame(rdram);
  const PositionCopy copy(rdram, frame, player);
  // The result is ignored; what matters is the point the test leaves, which is copied back with
  // its height as well.
  copy.lateral(0, player, d, player.drift_heading());
  player.pos_x() = copy.point.x().get();
  player.pos_y() = copy.point.y().get();
  player.pos_z() = copy.point.z().get();
  // Each call takes a tenth of the run speed off the drift. With a run speed of 4, a drift of 1.0
  // goes to 0.6, 0.2 and then 0, where the clamp stops it from turning negative.
  const float decayed = static_cast<float>(d - player.run_speed() / 10.0);
  player.drift_speed() = decayed > 0.0f ? decayed : 0.0f;
}
GUEST_FUNCTION(guest::kSection1, 0x800E4508, collision_lateral_drift)

void collision_lateral_probe_fan(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & PlayerRecord::kAltCharacter) != 0) {
    call::collision_alt_character_move(rdram);
    return;
  }
  const double h = player.facing_heading();
  const double k1 = data::probe_fan_angle_1(rdram), k2 = data::probe_fan_angle_2(rdram);
  const float high = static_cast<float>(player.collision_height()) * 0.75f;
  // The raised pair is tested before the level ones. The second angle from game data is used on
  // one side only.
  const struct {
    double offset;
    float raise;
  } probes[7] = {{-30.0, high}, {30.0, high}, {-30.0, 0.0f}, {30.0, 0.0f}, {k1, 0.0f}, {-k1, 0.0f}, {k2, 0.0f}};
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  for (const auto& probe : probes) {
    // The point is rebuilt from the player each time, so every probe starts from the correction of
    // the previous one and a raise does not carry over.
    point.set(player.pos_x(), player.pos_y() + probe.raise, player.pos_z());
    const float angle = call::wrap_angle_360(rdram, static_cast<float>(h + probe.offset));
    call::player_test_lateral(rdram, 0, player, point.x().address(), point.y().address(), point.z().address(), 0.0f,
                              angle);
    player.pos_x() = point.x().get();
    player.pos_z() = point.z().get();
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E4BB8, collision_lateral_probe_fan)

void collision_alt_character_move(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const PositionCopy copy(rdram, frame, player);
  const guest::addr_t blocked = frame.bytes(4);
  // The test reports through this address, so it is zeroed first; otherwise a leftover stack value
  // could read as blocked.
  guest::store<int32_t>(rdram, blocked, 0);
  const int32_t r = call::player_test_wall_clearance(rdram, player, copy.point.x().address(), copy.point.y().address(),
                                                     copy.point.z().address(), 0.0f, player.facing_heading(), blocked);
  player.pos_x() = copy.point.x().get();
  player.pos_z() = copy.point.z().get();
  // The bump needs the blocked word set, a negative result and a nonzero speed. Excluding the
  // bumped state keeps the action from being started again while it is already running.
  if (guest::load<int32_t>(rdram, blocked) != 0 && r < 0 && player.action_state() != kActionBumped &&
      player.speed() != 0.0f)
    call::player_change_action(rdram, kActionBumped);
}
GUEST_FUNCTION(guest::kSection1, 0x800E4F10, collision_alt_character_move)

}  // namespace game
