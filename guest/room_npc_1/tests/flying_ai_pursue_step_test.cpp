// The flying pursue step against a small model of its rules written here: the services
// it calls are stand-ins at their addresses (a floor at a height the test sets, simple
// geometry), and every room's copy is called through the lookup with its section
// resident.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_pursue.h"
#include "room_npc_1/flying_roam.h"

namespace game {
namespace flying_ai_pursue_step_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kAnimations = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;

// The floor the probe finds, and how often it was asked.
struct Floor {
  bool present = true;
  float height = 0.0f;
  int probes = 0;
};
Floor floor_below;

// y and length are guest addresses used both ways: they bring the start height and the reach, and
// on a hit take back the floor height and the distance down to it. A miss leaves both untouched. A
// floor above the start counts as a miss, while one exactly at the reach is a hit.
int32_t probe_stand_in(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  EXPECT_EQ(mask, 0x50000u);
  ++floor_below.probes;
  const float from = guest::load<float>(rdram, y);
  const float reach = std::fabs(guest::load<float>(rdram, length));
  if (!floor_below.present || from < floor_below.height || from - floor_below.height > reach)
    return 0;
  guest::store<float>(rdram, y, floor_below.height);
  guest::store<float>(rdram, length, from - floor_below.height);
  return 1;
}
NpcRecord find_pursuer(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 3);
  return NpcRecord(rdram, kNpc);
}
// Moves along x whatever the last argument is, so the expected x is simply x plus speed and z
// never changes.
void move_pursuer(guest::Rdram, NpcRecord npc, float distance, float) { npc.pos().x() = npc.pos().x() + distance; }
// A linear formula rather than an angle, exact for the whole-number positions used here. Weighting
// z by 2 makes swapped coordinates show up. Results can lie far outside 0 to 360.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
float difference(guest::Rdram, float a, float b) {
  float d = b - a;
  // Corrects by one turn at most: from 350 to 10 gives -340, then 20. A difference of exactly 180
  // is also turned, to -180.
  if (std::fabs(d) >= 180.0f)
    d += b < a ? 360.0f : -360.0f;
  return d;
}
float wrapped(guest::Rdram, float angle) {
  // fmod keeps the sign of its argument, so -10 stays -10 and needs the added turn to become 350.
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

// Holds both the inputs and the results of one frame. The tests fill it by position, so reordering
// fields silently changes their cases.
struct Pursuit {
  float x, y, z, yaw, speed, v, accel, reference;
  int16_t timer, height;
  uint32_t flags;
  // cruise and base are in hundredths, so 400 means 4.0; turn is in whole degrees.
  int32_t cruise, base, turn, frames;
  float player_x, player_z;
  int32_t state;
  uint32_t animation;
  uint8_t run;
};

// Divides as a double and rounds to float once at the end. The results are compared for exact
// equality, so the rounding has to match.
float hundredths(int32_t word) { return static_cast<float>(static_cast<double>(static_cast<float>(word)) / 100.0); }

// The step as the rules give it.
void model(Pursuit& p, const Floor& floor) {
  const float cruise = hundredths(p.cruise), base = hundredths(p.base);
  const auto probe = [&](float from, float length, float& height, float& distance) {
    if (!floor.present || from < floor.height || from - floor.height > std::fabs(length))
      return false;
    height = floor.height, distance = from - floor.height;
    return true;
  };
  // The acceleration goes in before the sign test, so the updated v decides whether this frame
  // climbs or descends.
  p.v = p.accel + p.v;
  p.x += p.speed;
  const bool fixed = (p.flags & 0x8) != 0;
  if (p.v >= 0.0f) {
    p.y += p.v;
    p.animation = 0x00D00009;
    p.run = 0;
    float height = 0.0f, distance = 0.0f;
    // With flag 0x8 the short circuit skips the probe, which the drawn test confirms through the
    // probe count.
    if (!fixed && probe(p.y, 1000.0f, height, distance)) {
      if (p.y >= height + cruise) {
        // Also pulls y down when it was already too high: at 60 over a floor at 20 with cruise
        // 5.0, y becomes 25.
        p.y = height + cruise;
        p.state = 0;
      }
    } else if (p.y >= p.reference) {
      // Reached only with flag 0x8 or after a miss. A floor that is found but leaves y below the
      // cruising height keeps the state, even if y has passed the reference.
      p.state = 0;
    }
    return;
  }
  // Climbing frames have returned by now, so the timer and the heading advance only while
  // descending.
  p.timer = static_cast<int16_t>(p.timer + 1);
  // A frames value of 0 or less re-aims on every descending frame once the timer is at 0 or above.
  if (p.timer >= p.frames) {
    p.timer = 0;
    // Uses x after this frame's move: in the dive case the target is 200 - 2 = 198, not 200.
    const float target = (p.player_x - p.x) + 2.0f * (p.player_z - p.z);
    float d = target - p.yaw;
    if (std::fabs(d) >= 180.0f)
      d += target < p.yaw ? 360.0f : -360.0f;
    const float cap = static_cast<float>(p.turn);
    // A turn within the cap lands exactly on the target; a larger one moves by the cap toward the
    // shorter side. With a cap of 0 the yaw stays put.
    const float heading = std::fabs(d) > cap ? (d < 0.0f ? p.yaw - cap : p.yaw + cap) : target;
    const float w = std::fmod(heading, 360.0f);
    p.yaw = w < 0.0f ? w + 360.0f : w;
  }
  if (fixed) {
    if (p.y + p.v < base) {
      p.y = base;
      p.v = 0.0f;
    } else {
      p.y += p.v;
    }
    return;
  }
  const float h = static_cast<float>(p.height);
  float height = 0.0f, distance = 0.0f;
  // The probe looks 10 further than the landing reach. With v -2 and height 10 it sees 22 down but
  // lands only within 12; a floor 15 down lets the fall continue.
  if (probe(p.y + h, static_cast<float>(static_cast<double>(std::fabs(p.v) + h) + 10.0), height, distance)) {
    if (std::fabs(p.v) + h >= distance) {
      p.v = 0.0f;
      p.y = height;
    } else {
      p.y += p.v;
    }
  } else if (h + (p.y - base) > std::fabs(p.v)) {
    // Without a floor, the base level bounds the fall. The comparison is strict, so equality stops
    // the descent.
    p.y += p.v;
  } else {
    // Only the speed is cleared; y stays where it was and is not moved to the base.
    p.v = 0.0f;
  }
}

class FlyingPursueStep : public guest::testing::GuestTest {
 protected:
  void stand_in_for_services() {
    using recomp::overlays::replace_function;
    replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_stand_in>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_pursuer>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_pursuer>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrapped>);
  }

  // Some fields land under unlike names: reference in target().y, accel in jump_scale and run in
  // fixed_centre_on.
  void lay_out(const Pursuit& p) {
    // Clears the whole block first, so nothing written by the previous step leaks into this case.
    for (addr_t a = kScript; a < kSettings + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, kScript);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = p.state;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.npc_id() = 3;
    enemy.animations() = kAnimations;
    // Each entry carries its own index, so 0x00D00009 in a result shows that entry 9 was picked.
    for (int i = 0; i < 12; ++i)
      enemy.animation(i) = 0x00D00000 + i;
    enemy.vars(kFlyingCruiseHeight) = p.cruise;
    enemy.vars(kFlyingBaseLevel) = p.base;
    enemy.fixed_centre_on() = p.run;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = p.flags;
    npc.pos().x() = p.x, npc.pos().y() = p.y, npc.pos().z() = p.z;
    npc.yaw() = p.yaw;
    npc.move_speed() = p.speed;
    npc.vertical_speed() = p.v;
    npc.jump_scale() = p.accel;
    npc.target().y() = p.reference;
    npc.state_timer() = p.timer;
    npc.collision_height() = p.height;
    npc.collision_mask() = 0x50000;
    npc.animation() = p.animation;
    const NpcAiSettings settings(rdram, kSettings);
    settings.pursue_turn() = p.turn;
    settings.pursue_frames() = p.frames;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = p.player_x;
    player_record(rdram).pos_z() = p.player_z;
  }

  // Takes the input by value, so fields not read from memory, such as speed and flags, keep their
  // input values.
  Pursuit read_back(Pursuit p) const {
    const NpcRecord npc(rdram, kNpc);
    p.x = npc.pos().x(), p.y = npc.pos().y(), p.z = npc.pos().z(), p.yaw = npc.yaw(), p.v = npc.vertical_speed();
    p.timer = npc.state_timer(), p.animation = npc.animation();
    p.state = ai_state(ScriptInstance(rdram, kScript));
    p.run = EnemyRecord(rdram, kEnemy).fixed_centre_on();
    return p;
  }

  void step(addr_t address) {
    guest::call_copy<&flying_ai_pursue_step>(rdram, address, ScriptInstance(rdram, kScript),
                                             NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }
};

void expect_same(const Pursuit& got, const Pursuit& want, const std::string& where) {
  // Floats are compared exactly. Mostly whole, half and quarter inputs keep the sums exact, and
  // the model rounds the hundredths in a fixed way.
  EXPECT_EQ(got.x, want.x) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.yaw, want.yaw) << where;
  EXPECT_EQ(got.v, want.v) << where;
  EXPECT_EQ(got.timer, want.timer) << where;
  EXPECT_EQ(got.state, want.state) << where;
  EXPECT_EQ(got.animation, want.animation) << where;
  EXPECT_EQ(got.run, want.run) << where;
}

// A diving frame that lands and re-aims, and a climbing frame that reaches the cruising
// height, through every room's copy.
TEST_F(FlyingPursueStep, EveryCopyDivesAndClimbs) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPursueStepCopies));
    // Pins the table size, so a dropped row fails here instead of quietly shortening the loop.
    ASSERT_EQ(std::size(kFlyingAiPursueStepCopies), 33u);
    // The dive: v -3 + 0.5; the probe from 25 + 10 reaches 12.5 and finds the floor at
    // 24.0 (11 down): landed. The heading turns 20 toward the player's 200.
    const Pursuit dive{0.0f, 25.0f, 0.0f, 90.0f, 2.0f, -3.0f,  0.5f, 60.0f, 3,     10,
                       0,    4000,  500,  20,    4,    200.0f, 0.0f, 14,    0x123, 1};
    // The climb: from 34 + 2 past the floor at 30 plus 4: at 34, state 0.
    const Pursuit climb{0.0f, 34.0f, 0.0f, 90.0f, 2.0f, 1.5f,   0.5f, 60.0f, 0,     10,
                        0,    400,   500,  20,    4,    200.0f, 0.0f, 14,    0x123, 1};
    for (const auto& row : kFlyingAiPursueStepCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_pursue_step>(row, sections, kFlyingAiPursueStepSize));
      floor_below = Floor{true, 24.0f, 0};
      lay_out(dive);
      step(row.address);
      Pursuit want = dive;
      want.x = 2.0f, want.v = 0.0f, want.y = 24.0f, want.timer = 0, want.yaw = 110.0f;
      expect_same(read_back(dive), want, where + " dive");
      floor_below = Floor{true, 30.0f, 0};
      lay_out(climb);
      step(row.address);
      want = climb;
      want.x = 2.0f, want.v = 2.0f, want.y = 34.0f, want.state = 0, want.animation = 0x00D00009, want.run = 0;
      expect_same(read_back(climb), want, where + " climb");
    }
  });
}

// Drawn states of every input the step reads against the model, on one room's copy.
TEST_F(FlyingPursueStep, FollowsTheModelOverDrawnStates) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPursueStepCopies));
    const auto& row = kFlyingAiPursueStepCopies[7];
    // Must precede the first step, since the copy's address is called with its section resident.
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    // The fixed seed keeps a case number repeatable. Adding or reordering a pick shifts every
    // later case.
    std::mt19937 random(40102);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int n = 0; n < 3000; ++n) {
      Pursuit p{};
      p.x = static_cast<float>(pick(-100, 100)), p.z = static_cast<float>(pick(-100, 100));
      // Coarse half steps make exact ties with floors and limits likely.
      p.y = static_cast<float>(pick(-20, 120)) * 0.5f;
      p.yaw = static_cast<float>(pick(0, 359));
      p.speed = static_cast<float>(pick(0, 4));
      p.v = static_cast<float>(pick(-12, 12)) * 0.5f;
      p.accel = static_cast<float>(pick(-2, 4)) * 0.25f;
      p.reference = static_cast<float>(pick(0, 80));
      p.timer = static_cast<int16_t>(pick(-1, 6));
      p.height = static_cast<int16_t>(pick(4, 30));
      p.flags = pick(0, 1) != 0 ? 0x8 : 0x0;
      p.cruise = pick(0, 4000), p.base = pick(-1000, 3000);
      p.turn = pick(0, 90), p.frames = pick(-1, 6);
      p.player_x = static_cast<float>(pick(-100, 100)), p.player_z = static_cast<float>(pick(-100, 100));
      p.state = 14, p.animation = 0x55, p.run = 1;
      // A floor is present in about three draws of four, and may lie above the start of the probe,
      // which counts as a miss.
      floor_below = Floor{pick(0, 3) != 0, static_cast<float>(pick(-20, 60)), 0};
      lay_out(p);
      step(row.address);
      Pursuit want = p;
      model(want, floor_below);
      expect_same(read_back(p), want, "case " + std::to_string(n));
      // No probe at all with flag 0x8; one a frame otherwise.
      EXPECT_EQ(floor_below.probes, (p.flags & 0x8) != 0 ? 0 : 1) << n;
      if (::testing::Test::HasFailure())
        break;
    }
  });
}

// The edge cases of the game's pursuit.
TEST_F(FlyingPursueStep, TheEdgeCasesOfTheGamesPursuit) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPursueStepCopies));
    const auto& row = kFlyingAiPursueStepCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    // Speed 0 and a frames value of 10 keep movement and turning out of these cases. Base is 15.0
    // and cruise 10.0, the B and H below.
    const Pursuit base{0.0f, 20.0f, 0.0f, 90.0f, 0.0f, -1.0f, 0.0f, 60.0f, 0,    10,
                       0x8,  1000,  1500, 30,    10,   0.0f,  0.0f, 14,    0x55, 1};
    struct Edge {
      const char* what;
      float y, v, accel, reference;
      uint32_t flags;
      bool floor;
      float floor_height;
      float y_after, v_after;
      int32_t state_after;
    };
    const Edge edges[] = {
        // v exactly 0 after the acceleration climbs (and is at or above the reference: done).
        {"zero velocity climbs", 70.0f, -0.5f, 0.5f, 60.0f, 0x8, false, 0.0f, 70.0f, 0.0f, 0},
        // Fixed level: ending exactly at B keeps v; below B stops at B.
        {"exactly at the base", 16.0f, -1.0f, 0.0f, 60.0f, 0x8, false, 0.0f, 15.0f, -1.0f, 14},
        {"below the base", 15.5f, -1.0f, 0.0f, 60.0f, 0x8, false, 0.0f, 15.0f, 0.0f, 14},
        // Probing: |v| + h equal to the distance lands; a miss with h + (y - B) = |v| stops.
        {"landing at the reach", 20.0f, -2.0f, 0.0f, 60.0f, 0x0, true, 18.0f, 18.0f, 0.0f, 14},
        {"stopping on a miss", 10.0f, -5.0f, 0.0f, 60.0f, 0x0, false, 0.0f, 10.0f, 0.0f, 14},
        // The climb with no floor does not move y onto the reference.
        {"reference reached", 59.0f, 2.0f, 0.0f, 60.0f, 0x0, false, 0.0f, 61.0f, 2.0f, 0},
        {"reference not reached", 50.0f, 2.0f, 0.0f, 60.0f, 0x0, false, 0.0f, 52.0f, 2.0f, 14},
        // Climbing to exactly floor + H ends the state.
        {"exactly at the cruising height", 38.0f, 2.0f, 0.0f, 90.0f, 0x0, true, 30.0f, 40.0f, 2.0f, 0},
    };
    for (const Edge& e : edges) {
      Pursuit p = base;
      p.y = e.y, p.v = e.v, p.accel = e.accel, p.reference = e.reference, p.flags = e.flags;
      floor_below = Floor{e.floor, e.floor_height, 0};
      lay_out(p);
      step(row.address);
      const Pursuit got = read_back(p);
      EXPECT_EQ(got.y, e.y_after) << e.what;
      EXPECT_EQ(got.v, e.v_after) << e.what;
      EXPECT_EQ(got.state, e.state_after) << e.what;
    }
  });
}

}  // namespace
}  // namespace flying_ai_pursue_step_test
}  // namespace game
