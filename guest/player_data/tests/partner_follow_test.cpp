// The partner's following over frames: a walking and a flying partner after a player
// who walks a recorded path, compared frame by frame with a small model of the follow
// rules written here from them; the take-out hop frame by frame; and the trail's
// recorder, reset and setters.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision_probes.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/partner_follow.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"
#include "recomp/overlays.h"

namespace game {
namespace partner_follow_test {
namespace {

using guest::addr_t;

// Runs the partner's follow, hop and trail routines on guest memory and compares them with
// expectations worked out on the host. The fixture replaces the floor, wall and effect calls with
// simple functions, so the partner moves over a flat floor at height 0 by its trail and follow
// state alone. In the long runs a test moves the player, records the trail, runs the follow and
// advances its host model, in that order. Follow state, sub-state and trail indices live in guest
// globals and carry over from call to call, so tests set them before stepping.
constexpr double kPi = 3.14159265358979323846;

// The rules' geometry on the host: angles in degrees, 0 toward -z and 90 toward +x.
double angle_to(double x1, double z1, double x2, double z2) {
  // The z difference is negated because heading 0 points toward -z. A target straight toward -x
  // gives -90 here, which the next line turns into 270, so headings lie from 0 up to 360.
  double a = std::atan2(x2 - x1, -(z2 - z1)) * 180.0 / kPi;
  return a < 0 ? a + 360.0 : a;
}
double ground_distance(double x1, double z1, double x2, double z2) { return std::hypot(x2 - x1, z2 - z1); }
double angle_difference(double from, double to) {
  // The remainder keeps its sign and can lie anywhere between -360 and 360; the two corrections
  // bring it above -180 and up to 180. From 350 to 10 the remainder is -340, which becomes a turn
  // of +20.
  double d = std::fmod(to - from, 360.0);
  if (d > 180.0)
    d -= 360.0;
  if (d <= -180.0)
    d += 360.0;
  return d;
}
void step_along(double& x, double& z, double distance, double heading) {
  // Both coordinates are changed in place. Heading 90 adds the whole distance to x and heading 0
  // takes it from z, matching the headings angle_to gives.
  x += distance * std::sin(heading * kPi / 180.0);
  z -= distance * std::cos(heading * kPi / 180.0);
}

// The world of these tests: a flat floor at y = 0 under everything, no walls.
constexpr float kFloorY = 0.0f;
void flat_floor(uint8_t* rdram, recomp_context* ctx) {
  // Words 2 and 4 are guest pointers that serve as input and output: the start height and reach go
  // in, the floor height and the drop come out.
  const addr_t y = guest::abi::read_word(rdram, ctx, 2), length = guest::abi::read_word(rdram, ctx, 4);
  const float start = guest::load<float>(rdram, y), reach = guest::load<float>(rdram, length);
  ctx->r2 = 0;
  // A start below the floor or a drop longer than the reach is a miss and leaves both values as
  // they were. A start at 10 with a reach of 16 is a hit that stores height 0 and length 10.
  if (start >= kFloorY && start - kFloorY <= reach) {
    guest::store<float>(rdram, y, kFloorY);
    guest::store<float>(rdram, length, start - kFloorY);
    ctx->r2 = 1;
  }
}
// Nothing overhead, nothing to push against.
void nothing_hit(uint8_t*, recomp_context* ctx) { ctx->r2 = 0; }
// The floor holds an NPC whose feet are within 3 + |extra| above it: snapped onto it.
void drop_to_flat_floor(uint8_t* rdram, recomp_context* ctx) {
  const NpcRecord npc(rdram, static_cast<uint32_t>(ctx->r4));
  // The absolute value lets a caller pass a downward speed as it stands: -6 extends the reach to
  // 9.
  const float extra = std::fabs(std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 1)));
  ctx->r2 = 0;
  // There is no lower bound, so an NPC already under the floor is lifted onto it as well.
  if (npc.pos().y() - kFloorY <= 3.0f + extra) {
    npc.pos().y() = kFloorY;
    ctx->r2 = 1;
  }
}
// Kept at file scope because a replacement function is a plain pointer and cannot carry a
// reference to the fixture. Tests clear it before the calls whose effects they check.
std::vector<int32_t> surface_fx;
void record_surface_fx(uint8_t* rdram, recomp_context* ctx) {
  surface_fx.push_back(static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 1)));
}
void no_effect(uint8_t*, recomp_context*) {}
// The player faces +x on screen.
void facing_east(uint8_t*, recomp_context* ctx) { ctx->f0.fl = 90.0f; }

struct StandIn {
  addr_t address;
  recomp_func_t* function;
};
const StandIn kStandIns[] = {
    {call::test_floor_three_rays.address, flat_floor},     {call::collision_ray_test.address, nothing_hit},
    {call::npc_drop_to_floor.address, drop_to_flat_floor}, {call::npc_surface_spawn_fx.address, record_surface_fx},
    {call::npc_resolve_wall_contacts.address, no_effect},  {call::player_calc_sprite_yaw.address, facing_east},
};

constexpr addr_t kNpc = 0x80300000;
constexpr addr_t kDescriptor = 0x80301000;
constexpr int32_t kPartner = 3;
constexpr uint32_t kIdle = 0x300014, kWalk = 0x300018, kJump = 0x300008, kFall = 0x30000C, kLand = 0x300010;

// Sets up a walking partner on the floor with an empty trail, and a player standing at the origin.
// Tests of a flying partner switch the descriptor's flag before they call a flying routine.
class PartnerFollowTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    general_heap_init(rdram);  // the put-away hop's motion trail
    for (const StandIn& s : kStandIns) {
      // The current function has to be looked up before it is replaced, or the tear-down would put
      // the replacement back.
      originals.push_back({s.address, get_function(static_cast<int32_t>(s.address))});
      recomp::overlays::replace_function(s.address, s.function);
    }
    surface_fx.clear();
    for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kNpc + i, 0);
    npc.flags() = kNpcInUse | kNpcOnFloor;
    npc.collision_diameter() = 24;
    npc.collision_height() = 20;
    npc.floor_collider() = -1;
    npc.wall_collider() = -1;
    data::last_collider_hit(rdram) = -1;
    data::partner_npc(rdram) = kNpc;
    data::partner_current(rdram) = kPartner;
    data::partner_descriptor(rdram) = kDescriptor;
    PartnerDescriptor(rdram, kDescriptor).is_flying() = 0;
    // Each pose gets its own id, so a check of the animation also tells which branch the follow
    // code took.
    const PartnerAnimRow anims = partner_anim_table(rdram, kPartner);
    anims.idle() = kIdle;
    anims.walk() = kWalk;
    anims.slow_walk() = 0x300004;
    anims.jump() = kJump;
    anims.fall() = kFall;
    anims.land() = kLand;
    data::partner_entry_mode(rdram) = 0;
    partner_action(rdram).lock_count() = 0;
    data::partner_follow_distance(rdram) = kDefaultFollowDistance;
    data::partner_follow_state(rdram) = kFollowTrail;
    data::partner_follow_substate(rdram) = 0;
    data::partner_move_step(rdram) = 0;
    data::partner_trail_read(rdram) = 0;
    data::partner_trail_write(rdram) = 0;
    data::partner_blocked_frames(rdram) = 0;
    data::partner_ceiling_hit(rdram) = 0;
    data::current_camera_id(rdram) = 0;
    cameras(rdram, 0).yaw() = 0.0f;
    player.flags() = 0;
    player.flags2() = 0;
    player.action_state() = 0;
    player.collision_height() = 38;
    player.collision_width() = 24;
    player.sprite_rotation() = 0.0f;
    player.speed() = 0.0f;
    place_player(0.0f, 0.0f, 0.0f);
  }
  void TearDown() override {
    // Restores from the list taken at set-up, so a test may replace one of these functions again,
    // as the ceiling test does, without cleaning up itself.
    for (const auto& [address, function] : originals)
      recomp::overlays::replace_function(address, function);
    GuestTest::TearDown();
  }
  void place_player(float x, float y, float z) {
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
  }

  PlayerRecord player = player_record(rdram);
  NpcRecord npc{rdram, kNpc};
  std::vector<std::pair<addr_t, recomp_func_t*>> originals;
};

// The player's recorded walk: east at 3 a frame, north at 6 a frame (running), then
// standing still.
struct PathStep {
  int frames;
  double dx, dz;
};
// The legs cover 75 units east and 150 north, then leave 40 frames in which the partner can close
// up and come to rest.
constexpr PathStep kPath[] = {{25, 3.0, 0.0}, {25, 0.0, -6.0}, {40, 0.0, 0.0}};

// The walking follow's trail rules (states 0 and 5) on a flat floor without walls.
struct WalkingModel {
  struct Point {
    double x, z;
  };
  // A ring: write is the newest point and read the one being walked to, and equal indices mean the
  // partner has caught up.
  Point trail[40];
  int write = 0, read = 0;
  double x, z, yaw = 0.0, speed = 0.0;
  int state = 0;
  bool idle = true;  // the idle animation, else the walk
  double follow_distance = 40.0;

  void record(double px, double pz) {
    // Exact comparison is enough here, because a standing player passes the very same numbers
    // again.
    if (trail[write].x == px && trail[write].z == pz)
      return;
    const int next = (write + 1) % 40;
    // Advancing onto read would make a full ring look empty, so the new point is dropped and at
    // most 39 points can lie ahead.
    if (next == read)
      return;
    write = next;
    trail[write] = {px, pz};
  }
  // One frame; true when the partner walked (a step, maybe of length 0) this frame.
  bool frame(double px, double pz) {
    // Measured once, before any movement, so every decision of this frame uses the same distance.
    const double to_player = ground_distance(x, z, px, pz);
    if (state == 5) {
      if (to_player <= follow_distance) {
        speed = 0.0;
        idle = true;
        return false;
      }
      // Skip points behind, as seen toward the player, then follow again.
      while (read != write &&
             std::fabs(angle_difference(angle_to(x, z, px, pz), angle_to(x, z, trail[read].x, trail[read].z))) >= 90.0)
        read = (read + 1) % 40;
      // Leaving the wait takes the frame: the state changes without a step, and walking starts on
      // the next call.
      state = 0;
      return false;
    }
    // From 50 units away the partner hurries at 5 a frame; nearer, it starts from 3 and may be
    // slowed below.
    speed = to_player >= 50.0 ? 5.0 : 3.0;
    idle = false;
    double heading = yaw;
    while (true) {
      heading = angle_to(x, z, trail[read].x, trail[read].z);
      // Only a point farther away than one step is worth walking to; a nearer one is passed over
      // so the partner does not overshoot and turn back.
      if (ground_distance(x, z, trail[read].x, trail[read].z) > speed) {
        if (to_player >= 50.0)
          break;
        // Close to the follow distance the speed follows what is left over: at 41.5 units from the
        // player, 1.5 remains and the speed is 2.5.
        const double beyond = to_player - follow_distance;
        if (beyond > 0.0) {
          speed = beyond > 3.0 ? 3.0 : 1.0 + beyond;
          break;
        }
        speed = 0.0;
        // Inside the follow distance the partner turns to the player and stands, but the loop goes
        // on. It keeps using up points at speed 0 until the trail is empty or the next point lies
        // behind this new yaw.
        heading = yaw = angle_to(x, z, px, pz);
      }
      // With no point left the old yaw is kept, so the partner does not turn as it comes to rest,
      // and state 5 takes over from the next frame.
      if (read == write) {
        heading = yaw;
        speed = 0.0;
        idle = true;
        state = 5;
        break;
      }
      read = (read + 1) % 40;
      // The next point is more than a quarter turn away, so the partner stops following. This
      // frame's step still goes toward the point just passed, with the heading and speed already
      // chosen.
      if (std::fabs(angle_difference(yaw, angle_to(x, z, trail[read].x, trail[read].z))) > 90.0) {
        state = 5;
        break;
      }
    }
    yaw = heading;
    step_along(x, z, speed, heading);
    return true;
  }
};

TEST_F(PartnerFollowTest, AWalkingPartnerFollowsTheRecordedTrailAsTheRulesSay) {
  // The init takes the partner's position from here, so it has to be set first; the x of -30
  // checked below shows that it was used.
  partner_saved_pos(rdram).set(-30.0f, 0.0f, 0.0f);
  call::partner_walking_init(rdram, npc, 0);
  EXPECT_EQ(npc.pos().x(), -30.0f);
  EXPECT_EQ(data::partner_follow_distance(rdram), 40.0f);
  EXPECT_EQ(data::partner_move_frames(rdram), 16);
  EXPECT_EQ(npc.animation(), kIdle);
  EXPECT_EQ(npc.jump_scale(), 1.8f);
  EXPECT_EQ(npc.collision_mask(), 0x10000u);
  EXPECT_EQ(npc.flags() & 0x00400300u, 0x00400300u);
  EXPECT_EQ(npc.flags() & 0x02007800u, 0u);
  npc.flags() |= kNpcOnFloor;  // as the NPC's floor contact finds it on the flat floor

  WalkingModel model;
  // A walking partner's trail starts filled with the player's position, here the origin, while the
  // partner itself stands 30 units to the west.
  for (auto& p : model.trail)
    p = {0.0, 0.0};
  model.x = -30.0;
  model.z = 0.0;
  double px = 0.0, pz = 0.0;
  int frame = 0, waits = 0, steps = 0;
  for (const PathStep& leg : kPath) {
    for (int i = 0; i < leg.frames; ++i, ++frame) {
      SCOPED_TRACE(frame);
      px += leg.dx;
      pz += leg.dz;
      place_player(static_cast<float>(px), 0.0f, static_cast<float>(pz));
      // The point is recorded before the follow runs, so the partner can already react to this
      // frame's position. The model keeps the same order, or the indices would differ by one.
      call::partner_walking_record_trail(rdram);
      model.record(px, pz);
      surface_fx.clear();
      call::partner_walking_follow_player(rdram, npc);
      const bool walked = model.frame(px, pz);
      ASSERT_EQ(data::partner_follow_state(rdram), model.state);
      ASSERT_EQ(data::partner_trail_write(rdram), model.write);
      ASSERT_EQ(data::partner_trail_read(rdram), model.read);
      // The guest works with floats and sine tables and the model with doubles, so positions get a
      // tolerance while states and indices must match exactly.
      ASSERT_NEAR(npc.pos().x(), model.x, 0.05);
      ASSERT_NEAR(npc.pos().z(), model.z, 0.05);
      ASSERT_EQ(npc.animation(), model.idle ? kIdle : kWalk);
      if (walked) {
        ASSERT_NEAR(npc.move_speed(), model.speed, 0.01);  // 1 + e follows the positions
        // A frame that walks asks for exactly one surface effect: kind 1 from speed 4 up and kind
        // 0 below it, even when the step has length 0.
        ASSERT_EQ(surface_fx, std::vector<int32_t>{model.speed >= 4.0 ? 1 : 0});
        ++steps;
      } else {
        ASSERT_TRUE(surface_fx.empty());
      }
      waits += model.state == 5 ? 1 : 0;
    }
  }
  EXPECT_GT(waits, 10) << "the path ends with the partner waiting near the player";
  EXPECT_GT(steps, 40);
  // The partner ends inside the follow distance of 40, which is the condition for staying in the
  // wait.
  EXPECT_LE(ground_distance(npc.pos().x(), npc.pos().z(), px, pz), 40.0 + 1e-3);
}

// The flying follow's trail state on its own: the height it floats at and its speed.
TEST_F(PartnerFollowTest, AFlyingPartnerFloatsAlongTheTrailAsTheRulesSay) {
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;
  partner_saved_pos(rdram).set(-60.0f, 30.0f, 0.0f);
  call::partner_flying_init(rdram, npc, 0);
  // Of these two bits a flying partner gets only the lower one, while the walking init sets both.
  EXPECT_EQ(npc.flags() & 0x300u, 0x100u);
  EXPECT_EQ(partner_trail(rdram, 17).x(), -60.0f) << "a flying partner's trail starts where it is";

  double x = -60.0, y = 30.0, z = 0.0, yaw = 0.0;
  struct Point {
    double x, y, z;
  };
  Point trail[40];
  // All 40 points start at the partner's own position, unlike the walking trail, which starts at
  // the player's.
  for (auto& p : trail)
    p = {-60.0, 30.0, 0.0};
  int write = 0, read = 0;
  double px = 0.0;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    // 4 units a frame is faster than the base speed of 3, so the distance grows until the faster
    // rule takes over.
    px += 4.0;
    place_player(static_cast<float>(px), 0.0f, 0.0f);
    call::partner_flying_record_trail(rdram, npc);
    if (!(trail[write].x == px && trail[write].y == 0.0 && trail[write].z == 0.0) && (write + 1) % 40 != read) {
      write = (write + 1) % 40;
      trail[write] = {px, 0.0, 0.0};
    }
    call::partner_flying_follow_player(rdram, npc);
    // State 0: the height, the speed by distance and height, then along the trail.
    y += (trail[read].y + 20.0 - y) * 0.125;
    // The height has just moved an eighth of the way to 20 above the current point: on the first
    // frame from 30 toward 50, which gives 32.5. The distance is then 64, so the rule below starts
    // with a speed of 64 / 4 = 16.
    const double to_player = ground_distance(x, z, px, 0.0);
    double speed = 3.0;
    if (to_player >= 50.0)
      speed = y >= 0.0 ? to_player * 0.25 : 8.0;
    double heading = angle_to(x, z, trail[read].x, trail[read].z);
    double d = ground_distance(x, z, trail[read].x, trail[read].z);
    bool resting = false;
    // Points within one step are skipped, as when walking. The partner rests when no point is left
    // or the player is within 40, and then keeps its old yaw.
    while (d <= speed) {
      if (read == write || to_player <= 40.0) {
        speed = 0.0;
        heading = yaw;
        resting = true;
        break;
      }
      read = (read + 1) % 40;
      heading = angle_to(x, z, trail[read].x, trail[read].z);
      d = ground_distance(x, z, trail[read].x, trail[read].z);
    }
    if (!resting)
      speed = y >= 0.0 ? (speed >= d * 0.25 ? d * 0.25 : speed + d * 0.0625) : (speed > 6.0 ? 6.0 : speed + 1.0);
    // The speed was first cut to a quarter of the way to the point, or raised by a sixteenth of it
    // when below that quarter. On the first frame point 1 is 64 away, so 16 stays 16.
    yaw = heading;
    step_along(x, z, speed, heading);
    ASSERT_EQ(data::partner_follow_state(rdram), 0);
    ASSERT_EQ(data::partner_trail_read(rdram), read);
    ASSERT_NEAR(npc.pos().y(), y, 1e-3);
    ASSERT_NEAR(npc.move_speed(), speed, 1e-3);
    ASSERT_NEAR(npc.pos().x(), x, 0.05);
    ASSERT_NEAR(npc.pos().z(), z, 0.05);
    ASSERT_EQ(partner_saved_pos(rdram).z(), npc.pos().z()) << "saved before the move, one frame behind";
  }
  EXPECT_GT(npc.pos().x(), 20.0f);
}

TEST_F(PartnerFollowTest, AWalkingJumpIsPlannedFromItsDistance) {
  struct Case {
    float distance, rise;
    int state_after;  // 2 in flight, 0 cancelled
    int16_t frames;
    float speed, vertical_speed;
  } cases[] = {
      {45.0f, 0.0f, 2, 10, 4.5f, 15.0f},    // 45 / 6 is raised to 10 frames: (0 + 150) / 10
      {45.0f, 80.0f, 2, 10, 4.5f, 20.0f},   // capped at 20
      {45.0f, -200.0f, 2, 10, 4.5f, 0.0f},  // never downward
      {90.0f, 10.0f, 2, 10, 5.0f, 16.0f},   // capped at 50 units: (10 + 150) / 10
      {30.0f, 0.0f, 0, 0, 6.0f, 0.0f},      // nearer than the follow distance: cancelled
  };
  // The upward speed is (rise + 0.5 * 3 * 10 * 10) / 10 over 10 frames. A rise of 80 gives 23,
  // which is cut to 20, and -200 gives -5, which is raised to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    npc.pos().set(0.0f, 100.0f, 0.0f);
    npc.flags() = kNpcInUse | kNpcOnFloor;
    place_player(0.0f, 100.0f, -200.0f);
    // The jump start moves read on by one, so point 5 is where the jump aims, and write at 6 keeps
    // the trail from counting as empty.
    data::partner_trail_read(rdram) = 4;
    data::partner_trail_write(rdram) = 6;
    const FollowTrailPoint target = partner_trail(rdram, 5);
    target.x() = c.distance;
    target.y() = 100.0f + c.rise;
    target.z() = 0.0f;
    data::partner_follow_state(rdram) = kFollowJumpStart;
    data::partner_follow_distance(rdram) = 40.0f;
    call::partner_walking_follow_player(rdram, npc);
    EXPECT_EQ(data::partner_trail_read(rdram), 5);
    EXPECT_EQ(data::partner_follow_state(rdram), c.state_after);
    if (c.state_after == 2) {
      EXPECT_EQ(npc.state_timer(), c.frames);
      EXPECT_NEAR(npc.move_speed(), c.speed, 1e-5);
      // Mode 2 ran once in the same frame: gravity 3 is already taken off.
      EXPECT_NEAR(npc.vertical_speed(), c.vertical_speed - 3.0f, 1e-4);
      EXPECT_NEAR(npc.pos().y(), 100.0f + c.vertical_speed - 3.0f, 1e-4);
      EXPECT_EQ(npc.target().x(), 0.0f) << "the origin replaces the target";
      EXPECT_NE(npc.flags() & 0x800u, 0u);
      // The pose follows the speed left after the first frame of gravity, so a jump planned at 0
      // shows the fall at once.
      EXPECT_EQ(npc.animation(), c.vertical_speed - 3.0f <= 0.0f ? kFall : kJump);
    } else {
      EXPECT_EQ(npc.vertical_speed(), 0.0f);
      // The player stands straight toward -z, which is heading 0.
      EXPECT_NEAR(npc.yaw(), 0.0f, 0.1f) << "turned to the player";
    }
  }
}

// Flying jumps end at the height they started from; their plan by the larger of the
// distance and the rise.
TEST_F(PartnerFollowTest, AFlyingJumpIsPlannedByDistanceAndRise) {
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;
  struct Case {
    int16_t state;
    float distance, rise, speed_before;
    int16_t state_after;
    float speed, vertical_speed;
  } cases[] = {
      // Full jump: T = 45 / 6 = 7 raised to 10; speed 4.5; (0 + 0.5 * 1.3 * 100) / 10.
      {kFollowJumpStart, 45.0f, 0.0f, 0.0f, kFollowJumping, 4.5f, 6.5f},
      // The rise decides: L = 120, T = 20, speed 30 / 20; (120 + 260) / 20.
      {kFollowJumpStart, 30.0f, 120.0f, 0.0f, kFollowJumping, 1.5f, 19.0f},
      // L = 200, T = 33: (200 + 0.65 * 1089) / 33 is capped at 20.
      {kFollowJumpStart, 10.0f, 200.0f, 0.0f, kFollowJumping, 10.0f / 33.0f, 20.0f},
      // Too short either way: cancelled into waiting.
      {kFollowJumpStart, 30.0f, 10.0f, 0.0f, kFollowWait, 6.0f, 0.0f},
      // A downward jump keeps its negative vertical speed.
      {kFollowJumpStart, 48.0f, -100.0f, 0.0f, kFollowJumping, 4.8f, -3.5f},
      // The short jump keeps its speed and plans over 10 frames whatever the distance.
      {kFollowShortJumpStart, 5.0f, 0.0f, 2.5f, kFollowJumping, 2.5f, 6.5f},
  };
  // The rise enters the comparison with its sign. For -100 the distance of 48 is the larger, 48 /
  // 6 = 8 is raised to 10 frames, and (-100 + 65) / 10 gives -3.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rise);
    npc.pos().set(0.0f, 50.0f, 0.0f);
    npc.move_speed() = c.speed_before;
    // Starts at a value no case expects, so the 0 of the cancelled jump shows that the speed was
    // cleared.
    npc.vertical_speed() = 1.0f;
    place_player(0.0f, 0.0f, -300.0f);
    data::partner_trail_read(rdram) = 0;
    data::partner_trail_write(rdram) = 3;
    const FollowTrailPoint target = partner_trail(rdram, 1);
    target.x() = c.distance;
    target.y() = 50.0f + c.rise;
    target.z() = 0.0f;
    data::partner_follow_state(rdram) = c.state;
    call::partner_flying_follow_player(rdram, npc);
    EXPECT_EQ(data::partner_follow_state(rdram), c.state_after);
    EXPECT_NEAR(npc.move_speed(), c.speed, 1e-5);
    // This is the planned value itself: unlike the walking jump, the flying one does not apply
    // gravity in the frame that plans it.
    EXPECT_NEAR(npc.vertical_speed(), c.vertical_speed, 1e-4);
    if (c.state_after == kFollowJumping) {
      EXPECT_EQ(npc.target().y(), 50.0f) << "the origin";
    }
  }

  // In flight: down past the origin's height it lands; near its origin it steps behind
  // the player.
  npc.pos().set(0.0f, 50.5f, 0.0f);
  // The target holds the take-off point. Gravity 1.3 would bring the partner from 50.5 to 49.2,
  // below the 50 it started from, so the jump ends at 50. With the origin only 10 units away it
  // counts as having gone nowhere.
  npc.target().set(10.0f, 50.0f, 0.0f);
  npc.vertical_speed() = 0.0f;
  npc.jump_scale() = 1.3f;
  npc.move_speed() = 1.0f;
  npc.yaw() = 90.0f;
  data::partner_follow_state(rdram) = kFollowJumping;
  call::partner_flying_follow_player(rdram, npc);
  EXPECT_EQ(npc.pos().y(), 50.0f);
  EXPECT_EQ(npc.animation(), kLand);
  EXPECT_EQ(data::partner_follow_state(rdram), kFollowStepBehind);
}

// A walking jump in flight lands on the floor, or, landing where it began, beside the
// player.
TEST_F(PartnerFollowTest, AWalkingJumpLandsOnTheFloor) {
  struct Case {
    float origin_x;
    int16_t state_after;
  } cases[] = {{-40.0f, kFollowTrail}, {2.0f, kFollowWait}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin_x);
    place_player(100.0f, 0.0f, 0.0f);
    player.sprite_rotation() = 0.0f;
    // At 4 above the floor and falling at 1 or more, the partner is within the probe's reach of 3
    // plus the fall speed, so it lands in this one call.
    npc.pos().set(0.0f, 4.0f, 0.0f);
    // Landing 40 units from the take-off point resumes the trail. Landing 2 units from it means
    // the jump gained nothing, so the partner is placed next to the player.
    npc.target().set(c.origin_x, 0.0f, 0.0f);
    npc.flags() = kNpcInUse | 0x800;
    npc.vertical_speed() = -1.0f;
    npc.jump_scale() = 3.0f;
    npc.move_speed() = 4.0f;
    surface_fx.clear();
    data::partner_follow_state(rdram) = kFollowJumping;
    call::partner_walking_follow_player(rdram, npc);
    EXPECT_EQ(data::partner_follow_state(rdram), c.state_after);
    EXPECT_EQ(npc.flags() & 0x800u, 0u);
    EXPECT_EQ(npc.vertical_speed(), 0.0f);
    EXPECT_EQ(npc.animation(), kLand);
    EXPECT_EQ(surface_fx, std::vector<int32_t>{2});
    if (c.state_after == kFollowTrail) {
      EXPECT_EQ(npc.pos().x(), 0.0f) << "no move on the landing frame";
      EXPECT_NEAR(npc.yaw(), 90.0f, 0.1f);
    } else {
      EXPECT_NEAR(npc.pos().x(), 105.0f, 1e-3) << "5 along camera yaw + 90 from the player";
    }
  }
  // Fallen out of the world: back on the player.
  npc.pos().set(0.0f, -1990.0f, 0.0f);
  npc.vertical_speed() = -20.0f;
  data::partner_follow_state(rdram) = kFollowJumping;
  call::partner_walking_follow_player(rdram, npc);
  // Exactly the player's x, not the 105 of a landing beside the player. The drop probe would lift
  // any NPC under the floor, so the fall out of the world has to be handled ahead of it.
  EXPECT_EQ(npc.pos().x(), 100.0f);
  EXPECT_EQ(data::partner_follow_state(rdram), kFollowWait);
}

// State 15: 16 frames to the spot behind the player, then 30 frames standing, then the
// trail again.
TEST_F(PartnerFollowTest, StepBehindThePlayerTakesItsFramesAndThenRests) {
  place_player(0.0f, 0.0f, 0.0f);
  player.collision_width() = 24;
  player.sprite_rotation() = 40.0f;
  cameras(rdram, 0).yaw() = 10.0f;
  npc.pos().set(-60.0f, 0.0f, 30.0f);
  npc.flags() = kNpcInUse | kNpcOnFloor;
  npc.jump_scale() = 0.0f;
  data::partner_move_frames(rdram) = 16;
  data::partner_move_step(rdram) = 0;
  data::partner_follow_state(rdram) = kFollowStepBehind;
  data::partner_follow_substate(rdram) = 2;
  // The player's sprite yaw is replaced by 90, so behind is toward -x, and the width of 24 puts
  // the spot at (-24, 0). The way there is (36, -30), about 46.9 long or 2.93 a frame, which is
  // under 4 and calls for the slow walk.
  const double speed = ground_distance(-60.0, 30.0, -24.0, 0.0) / 16.0;
  // Calls 1 to 16 walk, call 17 settles the partner, 18 to 47 are the rest of 30 frames, and call
  // 48 returns to the trail.
  for (int frame = 1; frame <= 48; ++frame) {
    SCOPED_TRACE(frame);
    call::partner_walking_follow_player(rdram, npc);
    if (frame <= 16) {
      ASSERT_NEAR(npc.move_speed(), speed, 1e-4);
      ASSERT_EQ(npc.animation(), speed >= 4.0 ? kWalk : 0x300004u);
      ASSERT_EQ(data::partner_move_frames(rdram), 16 - frame);
    } else if (frame == 17) {
      EXPECT_NEAR(npc.pos().x(), -24.0f, 0.05f);
      EXPECT_NEAR(npc.pos().z(), 0.0f, 0.05f);
      EXPECT_EQ(npc.move_speed(), 0.0f);
      EXPECT_EQ(npc.animation(), kIdle);
      // 10 + 270 - 40 = 240.
      EXPECT_NEAR(npc.yaw(), 240.0f, 1e-4) << "camera yaw + 270 - facing";
      // The whole trail is refilled with the resting spot, so old points cannot draw the partner
      // away when following resumes.
      EXPECT_EQ(partner_trail(rdram, 20).x(), npc.pos().x());
      EXPECT_EQ(data::partner_move_step(rdram), 2);
    }
    ASSERT_EQ(data::partner_follow_state(rdram), frame < 48 ? kFollowStepBehind : kFollowTrail);
  }
  // Both counters go back to 0 because later states share them and start from step 0.
  EXPECT_EQ(data::partner_follow_substate(rdram), 0);
  EXPECT_EQ(data::partner_move_step(rdram), 0);
}

// Waiting with a sub-state: the walk to the spot beside the player, or giving up against
// a wall after 11 blocked frames.
TEST_F(PartnerFollowTest, WaitingWithASubStateWalksToThePlayersSide) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    place_player(0.0f, 0.0f, 0.0f);
    player.sprite_rotation() = 0.0f;  // the side is camera yaw + 90: +x
    player.facing_heading() = 33.0f;
    // The spot is 30 units toward +x, so the way is (30, 10), about 31.6 long.
    npc.pos().set(0.0f, 0.0f, -10.0f);
    // The wall contact call is replaced by one that does nothing, so a wall bit set here stays set
    // and each blocked frame adds one to the counter.
    npc.flags() = kNpcInUse | kNpcOnFloor | (blocked ? kNpcFrontWallHit : 0u);
    data::partner_follow_state(rdram) = kFollowWait;
    data::partner_follow_substate(rdram) = 2;
    data::partner_blocked_frames(rdram) = 0;
    data::partner_follow_distance(rdram) = 40.0f;
    const int last = blocked ? 11 : 16;  // 15 steps of 2 leave 1.6 of the 31.6 to the spot
    for (int frame = 1; frame <= last; ++frame) {
      SCOPED_TRACE(frame);
      call::partner_walking_follow_player(rdram, npc);
      if (frame < last) {
        // A blocked partner keeps its walking speed and pose while the frames are counted, and
        // gives up only on the eleventh.
        ASSERT_EQ(npc.move_speed(), 2.0f);
        ASSERT_EQ(npc.animation(), kWalk);
        ASSERT_EQ(data::partner_follow_substate(rdram), 2);
      }
    }
    EXPECT_EQ(npc.move_speed(), 0.0f);
    EXPECT_EQ(npc.animation(), kIdle);
    EXPECT_EQ(data::partner_follow_substate(rdram), 0);
    EXPECT_EQ(data::partner_follow_state(rdram), kFollowWait);
    if (blocked) {
      EXPECT_EQ(data::partner_blocked_frames(rdram), 11);
      EXPECT_EQ(npc.yaw(), 33.0f) << "the player's heading";
    } else {
      EXPECT_NEAR(npc.pos().x(), 30.0f, 2.0f);
      EXPECT_NEAR(npc.yaw(), 270.0f, 5.0f) << "turned to the player";
    }
  }
}

// State 40 drops the partner at gravity 3 until the landing probe finds the floor.
TEST_F(PartnerFollowTest, DropAndStopFallsOntoTheFloorAndRests) {
  place_player(0.0f, 0.0f, 50.0f);
  npc.pos().set(0.0f, 10.0f, 0.0f);
  npc.flags() = kNpcInUse;
  npc.vertical_speed() = 0.0f;
  surface_fx.clear();
  data::partner_follow_state(rdram) = kFollowDropAndStop;
  // Gravity builds up before each move: 10 - 3 = 7, then 7 - 6 = 1. The third frame finds the
  // floor within reach and snaps the partner to 0.
  const float heights[] = {7.0f, 1.0f, 0.0f};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    call::partner_walking_follow_player(rdram, npc);
    EXPECT_EQ(npc.pos().y(), heights[frame]);
    EXPECT_EQ(data::partner_follow_state(rdram), frame < 2 ? kFollowDropAndStop : kFollowSuspended);
  }
  EXPECT_EQ(npc.animation(), kIdle);
  EXPECT_EQ(npc.vertical_speed(), 0.0f);
  // The player is 50 units toward +z, which is heading 180.
  EXPECT_NEAR(npc.yaw(), 180.0f, 0.1f) << "toward the player";
  EXPECT_EQ(surface_fx, std::vector<int32_t>{2});

  // Standing on an ordinary floor it just rests.
  npc.flags() = kNpcInUse | kNpcOnFloor;
  // The floor bit lets one call finish the state, without a fall.
  data::partner_follow_state(rdram) = kFollowDropAndStop;
  call::partner_walking_follow_player(rdram, npc);
  EXPECT_EQ(data::partner_follow_state(rdram), kFollowSuspended);
}

// A flying partner's height each frame, by where it is against the floor and the player.
TEST_F(PartnerFollowTest, AFlyingPartnerKeepsItsHoverHeight) {
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;
  struct Case {
    float y, player_y, player_speed, step;
  } cases[] = {
      {4.0f, 0.0f, 0.0f, 1.5f},        // low, the player standing: (0 + 10 - 4) / 4
      {4.0f, 0.0f, 1.0f, 1.0f},        // low, the player moving: (10 + 0 + 2 - 4) / 8
      {30.0f, 0.0f, 0.0f, 0.8125f},    // above, the floor under the player's head: (38 + 5 - 30) / 16
      {30.0f, -100.0f, 0.0f, -1.25f},  // the floor above the player's head: (0 + 20 - 30) / 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    place_player(0.0f, c.player_y, 0.0f);
    player.speed() = c.player_speed;
    // 100 units to the side keeps the partner clear of the push away from the player, so only the
    // height changes.
    npc.pos().set(100.0f, c.y, 0.0f);
    data::partner_follow_state(rdram) = kFollowDropAndStop;  // the follow machine only sets the idle pose
    call::partner_flying_update(rdram, npc);
    EXPECT_EQ(data::partner_ceiling_hit(rdram), 0);
    EXPECT_NEAR(data::partner_vertical_step(rdram), c.step, 1e-5);
    EXPECT_NEAR(npc.pos().y(), c.y + c.step, 1e-5);
    // The saved position is taken after the height change, so it matches the new height.
    EXPECT_EQ(partner_saved_pos(rdram).y(), npc.pos().y());
  }
  data::partner_follow_state(rdram) = kFollowSuspended;
  npc.pos().y() = 4.0f;
  call::partner_flying_update(rdram, npc);
  EXPECT_EQ(npc.pos().y(), 4.0f) << "no height change while following is suspended";
}

void ceiling_hit(uint8_t*, recomp_context* ctx) { ctx->r2 = 1; }

// A ceiling over a flying partner stops its push and its height for the frame, and the
// next frame's follow still runs while the player is held.
TEST_F(PartnerFollowTest, AFlyingPartnerUnderACeilingHoldsItsHeight) {
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;
  // Replaces the fixture's function that finds nothing overhead, so that every ceiling test now
  // hits.
  recomp::overlays::replace_function(call::collision_ray_test.address, ceiling_hit);
  place_player(0.0f, 0.0f, 0.0f);
  npc.pos().set(100.0f, 4.0f, 0.0f);
  data::partner_follow_state(rdram) = kFollowDropAndStop;
  // 0 is none of the poses in the table, so the idle id can only come back if the follow machine
  // ran.
  npc.animation() = 0;
  call::partner_flying_update(rdram, npc);
  EXPECT_EQ(data::partner_ceiling_hit(rdram), 1);
  EXPECT_EQ(npc.pos().y(), 4.0f);
  EXPECT_EQ(partner_saved_pos(rdram).x(), 100.0f);
  EXPECT_EQ(npc.animation(), kIdle) << "the follow machine ran";

  // Held (player flag 0x800 in the second word): with the ceiling hit left from the last
  // frame the follow machine does not run.
  player.flags2() = 0x800;
  npc.animation() = 0;
  // The follow decision reads the ceiling result of the previous call before this call makes its
  // own test, so a change overhead takes effect one frame late.
  call::partner_flying_update(rdram, npc);
  EXPECT_EQ(npc.animation(), 0u);
  recomp::overlays::replace_function(call::collision_ray_test.address, nothing_hit);
  call::partner_flying_update(rdram, npc);  // this frame's follow still saw last frame's hit
  EXPECT_EQ(npc.animation(), 0u);
  // The call before this one found no ceiling and cleared the result, so the follow runs again
  // although the player is still held.
  call::partner_flying_update(rdram, npc);
  EXPECT_EQ(npc.animation(), kIdle);
}

TEST_F(PartnerFollowTest, AFlyingPartnersTrailRisesAboveAHoldingPlayer) {
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;
  partner_trail(rdram, 0).x() = 0.0f;
  for (const int8_t action : {int8_t{0x15}, int8_t{0x17}, int8_t{3}}) {
    SCOPED_TRACE(action);
    player.action_state() = action;
    player.safe_pos_y() = 50;
    player.flags() = 0x2;  // airborne is never recorded for a flying partner
    // The action doubles as the x coordinate, so every pass has a new position and the recorder
    // does not drop it as a repeat.
    place_player(static_cast<float>(action), 7.0f, 0.0f);
    call::partner_flying_record_trail(rdram, npc);
    const FollowTrailPoint newest = partner_trail(rdram, data::partner_trail_write(rdram));
    EXPECT_EQ(newest.x(), static_cast<float>(action));
    // 50 + 20 + 5 = 75; the player's own height of 7 is used only when the action is not one of
    // the two holding ones.
    EXPECT_EQ(newest.y(), action == 3 ? 7.0f : 75.0f) << "held: +0x18 + NPC height + 5";
    EXPECT_EQ(newest.airborne(), 0);
  }
}

// The push that keeps the partner from covering the player on screen.
TEST_F(PartnerFollowTest, ThePartnerStepsAsideWhereItCoversThePlayer) {
  const FloatMatrix view = cameras(rdram, 0).projection();
  // Fills the diagonal, since i % 5 is 0 for elements 0, 5, 10 and 15. With this identity matrix
  // the screen positions equal the world positions.
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<float>(rdram, view.address() + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  place_player(0.0f, 0.0f, 0.0f);
  struct Case {
    float x, z;
    bool pushed;
  } cases[] = {{5.0f, 0.0f, true}, {44.0f, 0.0f, false}, {5.0f, 4.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    npc.pos().set(c.x, 0.0f, c.z);
    call::partner_avoid_player(rdram, npc);
    // The first case moves from (5, 0) to (6, -2). The second is too far to the side and the third
    // too far along z to cover the player, so both stay.
    EXPECT_NEAR(npc.pos().x(), c.pushed ? c.x + 1.0f : c.x, 1e-3);
    EXPECT_NEAR(npc.pos().z(), c.pushed ? c.z - 2.0f : c.z, 1e-3);
  }
}

TEST_F(PartnerFollowTest, ModeOneWithAnEmptyTrailWaitsAndHigherStatesDoNothing) {
  npc.pos().set(5.0f, 0.0f, 5.0f);
  // Equal indices mean there is no next point, so a jump start has nothing to aim at and is left
  // pending, with the state and read index unchanged.
  data::partner_trail_read(rdram) = 9;
  data::partner_trail_write(rdram) = 9;
  for (const int16_t state : {kFollowJumpStart, kFollowSuspended, int16_t{60}}) {
    data::partner_follow_state(rdram) = state;
    call::partner_walking_follow_player(rdram, npc);
    EXPECT_EQ(data::partner_follow_state(rdram), state);
    EXPECT_EQ(npc.pos().x(), 5.0f);
    EXPECT_EQ(data::partner_trail_read(rdram), 9);
  }
}

// The take-out hop, against the hop's rules worked out here frame by frame.
TEST_F(PartnerFollowTest, TheTakeOutHopGrowsThePartnerOnItsWayToThePlayersSide) {
  struct Case {
    int16_t side_distance;
    int frames;
    float speed;
  } cases[] = {{24, 10, 2.4f}, {60, 15, 4.0f}, {42, 10, 4.0f}};
  // The frame count is the distance divided by 4, at least 10: 24 is raised to 10 frames at 2.4
  // and 60 takes 15. For 42 the division gives 10 whole frames, and the speed stays at 4 instead
  // of 4.2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side_distance);
    player.collision_width() = c.side_distance;
    // An odd height: half of 37 is cut to 18, the starting height checked below.
    player.collision_height() = 37;
    player.sprite_rotation() = 100.0f;  // facing right: the partner lands at camera yaw + 90
    place_player(0.0f, 0.0f, 0.0f);
    npc.flags() = kNpcInUse;
    npc.scale().set(0.0f, 0.0f, 0.0f);
    call::partner_emerge_begin(rdram, npc);
    EXPECT_EQ(npc.collision_mask(), 0x10000u);
    EXPECT_NE(npc.flags() & kNpcNoPush, 0u);

    // The first step only places the partner and plans the hop, so the flight starts with the next
    // call.
    EXPECT_EQ(call::partner_emerge_step(rdram, npc), 0);
    EXPECT_EQ(npc.pos().y(), 18.0f) << "from the middle of the player's body";
    EXPECT_EQ(npc.state_timer(), c.frames);
    EXPECT_NEAR(npc.move_speed(), c.speed, 1e-5);
    EXPECT_NEAR(npc.target().x(), static_cast<float>(c.side_distance), 1e-3);
    const double t = c.frames, gravity = 1.2;
    // The speed that brings the partner from 18 down to 0 in t frames: with 10 frames it is (-18 +
    // 60) / 10 = 4.2.
    double vy = (0.0 - 18.0 + 0.5 * gravity * t * t) / t;
    EXPECT_NEAR(npc.vertical_speed(), vy, 1e-4);
    EXPECT_EQ(npc.animation(), kJump);

    double y = 18.0, x = 0.0;
    int left = c.frames, frames = 0;
    while (true) {
      ++frames;
      ASSERT_LT(frames, 40);
      const int result = call::partner_emerge_step(rdram, npc);
      // The floor is looked for before the move and only while falling, or the partner would be
      // caught as soon as it left the ground. In that frame it does not move along x.
      if (vy < 0.0 && y - kFloorY <= 3.0 + std::fabs(vy)) {
        // Dropped onto the floor: the next call lands.
        EXPECT_EQ(result, 0);
        break;
      }
      vy -= gravity;
      y += vy;
      x += c.speed;
      // Growth is tied to the last ten frames: with 15 frames the partner stays at size 0 for the
      // first six flight calls, then gains a tenth with each.
      const double f = std::min(left, 10);
      EXPECT_NEAR(npc.scale().x(), (10.0 - f) / 10.0, 1e-6);
      EXPECT_NEAR(npc.pos().y(), y, 1e-3);
      EXPECT_NEAR(npc.pos().x(), x, 1e-3);
      EXPECT_EQ(result, 0);
      if (--left < 0)
        break;
    }
    EXPECT_EQ(data::partner_follow_state(rdram), 2);
    EXPECT_EQ(call::partner_emerge_step(rdram, npc), 1);
    // The landing sets the full size, so a flight cut short by the floor does not leave a small
    // partner.
    EXPECT_EQ(npc.scale().y(), 1.0f);
    EXPECT_EQ(npc.vertical_speed(), 0.0f);
    EXPECT_EQ(partner_trail(rdram, 39).x(), npc.pos().x());
    EXPECT_EQ(partner_trail(rdram, 39).y(), 0.0f) << "the trail lies at the player's height";
    EXPECT_EQ(call::partner_emerge_step(rdram, npc), 1) << "the landing step repeats";
  }
}

// The hop back into the player: one set-up call, 16 in flight, the landing on the 18th.
TEST_F(PartnerFollowTest, ThePutAwayHopShrinksThePartnerIntoThePlayer) {
  place_player(0.0f, 0.0f, 0.0f);
  player.collision_height() = 37;
  npc.pos().set(30.0f, 0.0f, 0.0f);
  // Both bits are set so that the first update can be seen to clear them; the hop applies its own
  // gravity.
  npc.flags() = kNpcInUse | kNpcGravity | kNpcNoDropToFloor;
  npc.scale().set(1.0f, 1.0f, 1.0f);
  call::partner_put_away_init(rdram, npc);
  EXPECT_EQ(npc.collision_mask(), 0x10000u);
  EXPECT_EQ(data::partner_follow_state(rdram), 0);
  const double target_y = 18.0, gravity = 1.6;
  // (18 + 0.8 * 225) / 15 = 13.2 upward, while 30 units in 15 frames make 2 a frame sideways.
  double vy = (target_y - 0.0 + 0.5 * gravity * 15 * 15) / 15, y = 0.0, x = 30.0;
  int counter = 15;
  for (int call = 1; call <= 18; ++call) {
    SCOPED_TRACE(call);
    const int32_t result = call::partner_put_away_update(rdram, npc);
    EXPECT_EQ(result, call == 18 ? 1 : 0);
    if (call == 1) {
      EXPECT_EQ(npc.flags() & (kNpcGravity | kNpcNoDropToFloor), 0u);
      EXPECT_EQ(partner_saved_pos(rdram).x(), 30.0f);
      EXPECT_NEAR(npc.vertical_speed(), vy, 1e-4);
      EXPECT_NEAR(npc.move_speed(), 2.0f, 1e-5);
      EXPECT_EQ(npc.animation(), kJump);
    } else if (call < 18) {
      vy -= gravity;
      y += vy;
      x -= 2.0;
      // The counter runs from 15 to 0 over 16 flight calls, so the partner keeps its full size for
      // six calls and has shrunk to 0 by the seventeenth.
      EXPECT_NEAR(npc.scale().z(), std::min(counter, 10) / 10.0, 1e-6);
      --counter;
      EXPECT_NEAR(npc.pos().y(), y, 1e-3);
      EXPECT_NEAR(npc.pos().x(), x, 1e-3);
    } else {
      // The landing puts the partner exactly at the target height, whatever the summed flight
      // steps came to.
      EXPECT_EQ(npc.pos().y(), 18.0f);
      EXPECT_EQ(npc.animation(), kLand);
      EXPECT_EQ(npc.vertical_speed(), 0.0f);
    }
  }
  EXPECT_EQ(npc.scale().x(), 0.0f);
}

TEST_F(PartnerFollowTest, AWalkingPartnerWithoutAFloorAtItsSideHopsOntoThePlayer) {
  place_player(0.0f, 5000.0f, 0.0f);  // the floor is more than 100 below the landing spot
  player.collision_width() = 30;
  call::partner_emerge_begin(rdram, npc);
  call::partner_emerge_step(rdram, npc);
  // Without a floor the target is the player's own spot. The distance is then 0, and the frame
  // count still comes out as the minimum of 10.
  EXPECT_EQ(npc.target().x(), 0.0f);
  EXPECT_EQ(npc.target().z(), 0.0f);
  EXPECT_EQ(npc.state_timer(), 10);

  // The missing floor has not changed, so the target 30 units to the side shows that the flying
  // case skips the floor check.
  PartnerDescriptor(rdram, kDescriptor).is_flying() = 1;  // a flying partner does not look
  call::partner_emerge_begin(rdram, npc);
  call::partner_emerge_step(rdram, npc);
  EXPECT_NEAR(npc.target().x(), 30.0f, 1e-3) << "facing 0: at camera yaw + 90";
}

TEST_F(PartnerFollowTest, TheTrailRecorderKeepsOnePointPerChangeAndStopsWhenFull) {
  data::partner_trail_write(rdram) = 0;
  data::partner_trail_read(rdram) = 0;
  call::partner_walking_init(rdram, npc, 0);
  call::partner_walking_record_trail(rdram);
  EXPECT_EQ(data::partner_trail_write(rdram), 0) << "a standing player adds nothing";
  player.flags() = 0x2;  // in the air, where the newest point already is: nothing
  call::partner_walking_record_trail(rdram);
  EXPECT_EQ(data::partner_trail_write(rdram), 0);
  place_player(0.5f, 0.0f, 0.0f);
  // The first call adds the new position. The second finds the player in the same place but adds a
  // point again, because the newest point is already an airborne one.
  call::partner_walking_record_trail(rdram);
  call::partner_walking_record_trail(rdram);
  EXPECT_EQ(data::partner_trail_write(rdram), 2) << "airborne after airborne: every frame";
  EXPECT_EQ(partner_trail(rdram, 2).airborne(), 1);
  // The airborne flag is still set, but with this action the point is recorded as a grounded one.
  player.action_state() = 9;
  place_player(1.0f, 0.0f, 0.0f);
  call::partner_walking_record_trail(rdram);
  EXPECT_EQ(partner_trail(rdram, 3).airborne(), 0);

  // The next index after 39 wraps to 0, where read is, so the ring is full and the new position is
  // dropped.
  data::partner_trail_write(rdram) = 39;
  data::partner_trail_read(rdram) = 0;
  place_player(7.0f, 0.0f, 0.0f);
  call::partner_walking_record_trail(rdram);
  EXPECT_EQ(data::partner_trail_write(rdram), 39) << "full";

  npc.pos().set(4.0f, 5.0f, 6.0f);
  data::partner_trail_read(rdram) = 12;
  data::partner_trail_write(rdram) = 12;
  // Fills the points with the partner's position but leaves both indices alone, so the trail stays
  // empty at 12.
  call::partner_reset_follow_trail(rdram, npc);
  EXPECT_EQ(data::partner_trail_read(rdram), 12);
  EXPECT_EQ(partner_trail(rdram, 0).z(), 6.0f);
  EXPECT_EQ(partner_saved_pos(rdram).y(), 5.0f);
}

TEST_F(PartnerFollowTest, TheSettersSteerTheFollowState) {
  // This is the state for stepping behind the player, given 10 frames here where the walking init
  // sets 16.
  call::partner_set_follow_mode_15(rdram);
  EXPECT_EQ(data::partner_follow_state(rdram), 15);
  EXPECT_EQ(data::partner_move_frames(rdram), 10);
  call::partner_start_move_to(rdram, 100, 200);
  EXPECT_EQ(data::partner_follow_state(rdram), 20);
  EXPECT_EQ(data::partner_target_x(rdram), 100);
  EXPECT_EQ(data::partner_target_z(rdram), 200);
  call::partner_set_follow_param(rdram, 12.5f);
  EXPECT_EQ(data::partner_follow_distance(rdram), 12.5f);
  call::partner_reset_follow_param(rdram);
  EXPECT_EQ(data::partner_follow_distance(rdram), 40.0f);
  call::partner_clear_follow_mode(rdram);
  EXPECT_EQ(data::partner_follow_state(rdram), 0);
  // The lock count is already 0, and an unlock leaves it there instead of taking it below.
  call::partner_action_unlock(rdram);
  EXPECT_EQ(partner_action(rdram).lock_count(), 0);

  // State 20: 18 frames toward a point 5 beyond (100, 200), an 18th of the way a frame.
  npc.pos().set(0.0f, 0.0f, 0.0f);
  // Step 0 makes the first call plan the move; a value left from an earlier move would skip the
  // planning.
  data::partner_move_step(rdram) = 0;
  call::partner_start_move_to(rdram, 100, 200);
  // About 223.6 + 5 = 228.6 units, or 12.7 a frame over the 18 frames.
  const double distance = std::hypot(100.0, 200.0) + 5.0;
  for (int i = 0; i < 18; ++i)
    call::partner_walking_follow_player(rdram, npc);
  EXPECT_NEAR(npc.move_speed(), distance / 18.0, 1e-3);
  EXPECT_NEAR(std::hypot(npc.pos().x(), npc.pos().z()), distance, distance * 0.002);
  EXPECT_EQ(npc.animation(), kWalk);
  // The nineteenth call ends the move: it covers no more ground, sets the idle pose and goes on to
  // step 2.
  call::partner_walking_follow_player(rdram, npc);
  EXPECT_EQ(data::partner_move_step(rdram), 2);
  EXPECT_EQ(npc.animation(), kIdle);
}

TEST_F(PartnerFollowTest, TheTurnSidewaysFacesAcrossTheScreen) {
  cameras(rdram, 0).yaw() = 30.0f;
  // The sprite's remaining half-turn on camera 0 picks the rule; the walking speed plays
  // no part (a turning sprite at rest still goes by its heading).
  struct Case {
    float turn, speed, heading, facing;
    int32_t side;
    float turned;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 90.0f, 0, 120.0f},    {0.0f, 0.0f, 0.0f, 270.0f, 1, 300.0f},
      {0.0f, 0.0f, 0.0f, 269.0f, 0, 120.0f},   {2.0f, 0.0f, 10.0f, 0.0f, 1, 300.0f},
      {-2.0f, 0.0f, 50.0f, 0.0f, 0, 120.0f},   {2.0f, 0.0f, 100.0f, 0.0f, 0, 120.0f},
      {0.0f, 3.0f, 100.0f, 300.0f, 1, 300.0f},
  };
  // Side 0 faces camera yaw + 90 = 120 and side 1 faces + 270 = 300. A sprite that is not turning
  // goes by its facing, with 270 as the first value for side 1. A turning one goes by its heading
  // against the camera: 10 - 30 is negative and gives side 1, while 50 - 30 and 100 - 30 give side
  // 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    player.camera_turn(0) = c.turn;
    player.speed() = c.speed;
    player.facing_heading() = c.heading;
    player.sprite_rotation() = c.facing;
    EXPECT_EQ(call::player_turn_sideways(rdram), c.side);
    EXPECT_NEAR(player.facing_heading(), c.turned, 1e-4);
    // Heading and yaw are set to the same angle, so the player has no turn left to make.
    EXPECT_NEAR(player.yaw(), c.turned, 1e-4);
  }
}

TEST_F(PartnerFollowTest, TheUpdatePutsAFarPartnerBackOnThePlayer) {
  // The two states differ in one thing: a suspended partner is left where it is, however far it
  // has fallen.
  for (const int16_t state : {kFollowTrail, kFollowSuspended}) {
    data::partner_follow_state(rdram) = state;
    place_player(10.0f, 0.0f, 10.0f);
    npc.pos().set(0.0f, -1500.0f, 0.0f);
    player.flags2() = 0x800;  // no follow this frame
    call::partner_walking_update(rdram, npc);
    EXPECT_EQ(npc.pos().y(), state == kFollowSuspended ? -1500.0f : 0.0f);
    // The saved position is brought up to date in both cases, so it agrees with the partner
    // whether or not it was moved.
    EXPECT_EQ(partner_saved_pos(rdram).y(), npc.pos().y());
  }
}

}  // namespace
}  // namespace partner_follow_test
}  // namespace game
