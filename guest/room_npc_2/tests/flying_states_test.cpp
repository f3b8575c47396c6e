// The flying behaviour's states 10 to 13, every room's copy called through the lookup
// with its section resident; the alert bob's table is a sentinel at each copy's own
// address. Stand-ins find the NPC and give the player's bearing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"

namespace game {
namespace flying_states_test {
namespace {

using guest::addr_t;

// SetUp clears from kScript up to 0x40 past kSettings. kTerritory lies beyond that, so a test has
// to store each territory field it relies on.
constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kEnemySettings = 0x80310500;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kTerritory = 0x80310D00;

// The id is negative, and it must arrive as the same signed value SetUp stored in the enemy's
// record.
NpcRecord find_flyer(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -3);
  return NpcRecord(rdram, kNpc);
}
int bearings = 0;
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  ++bearings;
  return (x2 - x1) + 2.0f * (z2 - z1);
}

// The floor below the NPC, the territory test and the draws the set-up and roam start see.
struct Answers {
  // Tests fill this struct by position: floor hit, outside, floor, draws and an empty list of
  // bounds.
  bool floor_hit = true, outside = false;
  float floor = 0.0f;
  // draws is handed out in order, one for each call, and bounds records what the calls asked for.
  std::vector<int32_t> draws, bounds;
};
Answers answers;
// The y address goes both ways: it holds the starting height on entry and the floor's height after
// a hit, while length receives the distance between them. The start must be read before it is
// overwritten. From 30.75 to a floor at 12.375, length becomes 18.375. A miss leaves both as the
// caller set them.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  EXPECT_EQ(mask, 0x40000u);
  if (!answers.floor_hit)
    return 0;
  const float from = guest::load<float>(rdram, y);
  guest::store<float>(rdram, length, from - answers.floor);
  guest::store<float>(rdram, y, answers.floor);
  return 1;
}
// The bound is recorded first, so the size less one is the index of this draw. One draw more than
// the test listed makes at() throw instead of returning a made-up number.
int32_t draw(guest::Rdram, int32_t bound) {
  answers.bounds.push_back(bound);
  return answers.draws.at(answers.bounds.size() - 1);
}
// The centre, sizes and shape are those the roam test stores in the territory, and the point is
// the NPC's position from SetUp. Changing either side means changing these numbers too.
int32_t outside(guest::Rdram, int32_t shape, float cx, float cz, float x, float z, float sx, float sz) {
  EXPECT_EQ(shape, 1);
  EXPECT_EQ(cx, -40.0f);
  EXPECT_EQ(cz, 60.0f);
  EXPECT_EQ(x, -12.5f);
  EXPECT_EQ(z, 8.0f);
  EXPECT_EQ(sx, 30.0f);
  EXPECT_EQ(sz, 25.0f);
  return answers.outside ? 1 : 0;
}
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

// SetUp builds the enemy, NPC and player in guest memory, and a test then calls stand_in, stores
// the fields its state reads and runs one room's copy at a time. The record handles hold no data
// of their own, so reading them after a step shows what the guest code wrote.
class FlyingStates : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (addr_t a = kScript; a < kSettings + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = -3;
    enemy.animations() = kAnimations;
    enemy.settings() = kEnemySettings;
    // The low digits of each animation word are its index, so a stored 0x00E00008 shows that
    // animation 8 was chosen.
    for (int i = 0; i < 10; ++i)
      enemy.animation(i) = 0x00E00000 + i;
    // The fractions in x and y show whether a later conversion to whole numbers truncates or
    // rounds.
    npc.pos().x() = -12.5f, npc.pos().y() = 30.75f, npc.pos().z() = 8.0f;
    npc.yaw() = 33.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
    bearings = 0;
  }
  void stand_in() {
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_flyer>);
    recomp::overlays::replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&draw>);
    recomp::overlays::replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    recomp::overlays::replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  // Serves the states that take the script, settings and territory view. The view is at address 0,
  // so a state run through here mustn't need it. The set-up takes other arguments and is called
  // directly.
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }
  // The player's bearing from the NPC by the stand-in: (20 + 12.5) + 2 (-4 - 8) = 8.5.
  static constexpr float kBearing = 8.5f;

  // The handles are built from rdram, which belongs to the base class and is therefore ready
  // before these members are initialised.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The set-up from the floor below the NPC, in every room's copy.
TEST_F(FlyingStates, SetUpTakesItsHeightsFromTheFloorBelow) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiInitCopies));
    ASSERT_EQ(std::size(kFlyingAiInitCopies), 33u);
    struct Setup {
      bool hit;
      float floor;
      int32_t airborne;
      // The negative base shows how the rounding goes: -0.5 is -50 hundredths, adding a half gives
      // -49.5, and cutting toward zero gives -49. In the same way 1837.5 becomes 1838.
      int32_t cruise, base;  // hundredths, halves up
      // Bit 0x8 follows the territory's airborne field, where any nonzero value counts, as the 7
      // and the 1 show. Bit 0x200 goes, 0x800 is added and the others stay.
      uint32_t flags;
    };
    // From y 30.75: a floor at 12.375 is 18.375 down (halves go up); none within reach leaves
    // 1000 and 30.75.
    const Setup setups[] = {{true, 12.375f, 0, 1838, 1238, 0x00040801},
                            {false, 0.0f, 7, 100000, 3075, 0x00040809},
                            {true, -0.5f, 1, 3125, -49, 0x00040809}};
    enemy.territory() = kTerritory;
    for (const auto& row : kFlyingAiInitCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_init>(row, sections, kFlyingAiInitSize));
      for (const Setup& c : setups) {
        const std::string where = "section " + std::to_string(row.section) + " floor " + std::to_string(c.floor);
        answers = Answers{c.hit, false, c.floor, {}, {}};
        EnemyTerritoryRecord(rdram, kTerritory).airborne() = c.airborne;
        // Bit 0x8 starts opposite to what the case expects: set when airborne is 0, clear
        // otherwise. The set-up therefore has to clear it in one case and set it in the others.
        npc.flags() = 0x00040209 ^ (c.airborne != 0 ? 0x8u : 0x0u);
        npc.collision_mask() = 0x40000;
        // From here on, the fields the set-up must reset get values other than the expected ones,
        // so a skipped store shows up.
        npc.state_timer() = 12;
        npc.pos().y() = 30.75f;
        ai_state(script) = 7;
        ai_counter(script) = 99;
        enemy.vars(kFlyingBobPhase) = 5;
        enemy.vars(kFlyingDetectHoldOff) = 6;
        enemy.ai_flags() = 0x1;
        NpcAiSettings(rdram, kSettings).detect_interval() = -4;
        guest::call_copy<&flying_ai_init>(rdram, row.address, npc, enemy, script, NpcAiSettings(rdram, kSettings));
        EXPECT_EQ(ai_state(script), 0) << where;
        EXPECT_EQ(npc.state_timer(), 0) << where;
        EXPECT_EQ(npc.flags(), c.flags) << where;
        EXPECT_EQ(enemy.vars(kFlyingCruiseHeight), c.cruise) << where;
        EXPECT_EQ(enemy.vars(kFlyingBaseLevel), c.base) << where;
        EXPECT_EQ(enemy.vars(kFlyingBobPhase), 0) << where;
        EXPECT_EQ(enemy.vars(kFlyingDetectHoldOff), 0) << where;
        // The counter takes the detect interval unchanged, even when it is negative.
        EXPECT_EQ(ai_counter(script), -4) << where;
        // Bit 0x10 is added and the 0x1 already there is kept.
        EXPECT_EQ(enemy.ai_flags(), 0x11u) << where;
        EXPECT_EQ(npc.pos().y(), 30.75f) << where;  // the probe's copy, not the NPC
      }
    }
  });
}

// A roam leg's start with each room's speed divisor as a sentinel at the copy's address.
TEST_F(FlyingStates, RoamStartTurnsTimesAndSpeedsTheLeg) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<FlyingRoamStartCopy>>(kFlyingAiRoamStartCopies));
    ASSERT_EQ(std::size(kFlyingAiRoamStartCopies), 33u);
    enemy.territory() = kTerritory;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.centre(0) = -40, territory.centre(2) = 60, territory.size_x() = 30, territory.size_z() = 25;
    territory.shape() = 1;
    const NpcAiSettings settings(rdram, kSettings);
    settings.roam_speed() = 1.25f;
    // The divisor grows by 0.5 from room to room, from 2 to 18, so each room's expected speed has
    // its own divisor.
    double divisor = 2.0;
    struct Leg {
      bool outside;
      // The timer is half of roam_frames, cut toward zero, plus the first draw, whose bound is
      // that half plus one. 61 gives a half of 30, a bound of 31 and, with a draw of 7, a timer of
      // 37. -7 gives -3, a bound of -2 and a timer of -3.
      int32_t roam_frames, speed_override;
      // A leg inside the territory makes a second draw with bound 60 for its turn. Outside, the
      // yaw comes from the bearing to the centre, so there is only one draw.
      std::vector<int32_t> draws, bounds;
      int16_t timer;
      float yaw;
    };
    // Inside from yaw 33: (d + 33) - 30; outside: toward the centre, (-40 + 12.5) + 2 (60 - 8) = 76.5.
    const std::vector<Leg> legs = {{false, 61, 9, {7, 50}, {31, 60}, 37, 53.0f},
                                   {false, 60, -1, {30, 0}, {31, 60}, 60, 3.0f},
                                   {true, -7, 4, {0}, {-2}, -3, 76.5f},
                                   {false, 0, 0, {1, 60}, {1, 60}, 1, 63.0f}};
    for (const auto& row : kFlyingAiRoamStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_roam_start>(row, sections, kFlyingAiRoamStartSize));
      // Every room's divisor is set to 1000 first and this room's own is stored after the loop. In
      // the other order the loop would overwrite it. A copy that read another room's constant
      // would come out far too slow.
      for (const auto& other : kFlyingAiRoamStartCopies)
        guest::store<double>(rdram, other.values.speed_divisor, 1000.0);
      guest::store<double>(rdram, row.values.speed_divisor, divisor);
      for (const Leg& leg : legs) {
        const std::string where =
            "section " + std::to_string(row.section) + " frames " + std::to_string(leg.roam_frames);
        answers = Answers{true, leg.outside, 0.0f, leg.draws, {}};
        settings.roam_frames() = leg.roam_frames;
        territory.speed_override() = leg.speed_override;
        npc.yaw() = 33.0f;
        npc.pos().y() = 30.757f;
        ai_state(script) = 0;
        ai_counter(script) = 5;
        step<&flying_ai_roam_start>(row.address);
        EXPECT_EQ(answers.bounds, leg.bounds) << where;
        EXPECT_EQ(npc.state_timer(), leg.timer) << where;
        EXPECT_EQ(npc.yaw(), leg.yaw) << where;
        EXPECT_EQ(npc.animation(), 0x00E00001u) << where;
        EXPECT_EQ(ai_counter(script), 0) << where;
        // Only a negative override falls back to the roam speed. Zero is a real override and gives
        // a speed of 0, while 9 with the first room's divisor of 2 gives 4.5.
        const float speed = leg.speed_override < 0 ? 1.25f : static_cast<float>(leg.speed_override / divisor);
        EXPECT_EQ(npc.move_speed(), speed) << where;
        // The height is cut toward zero here, not rounded as in the set-up: 30.757 is stored as
        // 3075, not 3076.
        EXPECT_EQ(enemy.vars(kFlyingStoredHeight), static_cast<int32_t>(static_cast<double>(30.757f) * 100.0)) << where;
        EXPECT_EQ(ai_state(script), 1) << where;
      }
      divisor += 0.5;
    }
  });
}

TEST_F(FlyingStates, FacePlayerTurnsAtOnce) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiFacePlayerStartCopies));
    ASSERT_EQ(std::size(kAiFacePlayerStartCopies), 33u);
    for (const auto& row : kAiFacePlayerStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_face_player_start>(row, sections, kAiFacePlayerStartSize));
      // State 10 lasts a single call: the copy turns the NPC, clears the timer and moves on to 11,
      // the bob.
      ai_state(script) = 10;
      npc.state_timer() = 9;
      npc.animation() = 0x00E00008;  // stored again when it is already the alert animation
      step<&ai_face_player_start>(row.address);
      EXPECT_EQ(npc.yaw(), kBearing) << row.section;
      EXPECT_EQ(npc.state_timer(), 0) << row.section;
      EXPECT_EQ(npc.animation(), 0x00E00008u) << row.section;
      EXPECT_EQ(ai_state(script), 11) << row.section;
      EXPECT_EQ(npc.pos().y(), 30.75f) << row.section;
    }
  });
}

// Five frames of the bob from each room's own table, then the pursuit.
TEST_F(FlyingStates, AlertBobStepsThroughItsRoomsTable) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<FlyingAlertBobCopy>>(kFlyingAiAlertBobStepCopies));
    ASSERT_EQ(std::size(kFlyingAiAlertBobStepCopies), 33u);
    // The first step of the table differs for each room, from 1 up to 9, so the first frame
    // already shows whose table was read.
    float base = 1.0f;
    for (const auto& row : kFlyingAiAlertBobStepCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&flying_ai_alert_bob_step>(row, sections, kFlyingAiAlertBobStepSize));
      // The other tables hold 1000 in every entry, so a read from one of them moves the NPC far
      // off. This room's steps are stored afterwards because the loop covers its table as well.
      for (const auto& other : kFlyingAiAlertBobStepCopies) {
        for (addr_t i = 0; i < 5; ++i)
          guest::store<float>(rdram, other.values.bob_table + 4 * i, 1000.0f);
      }
      const float steps[] = {base, 0.5f, -0.25f, -1.5f, 2.0f};
      for (addr_t i = 0; i < 5; ++i)
        guest::store<float>(rdram, row.values.bob_table + 4 * i, steps[i]);
      ai_state(script) = 11;
      // The timer is the index into the table, so it has to start at 0 for the first frame to use
      // the first entry.
      npc.state_timer() = 0;
      npc.pos().y() = 30.75f;
      float y = 30.75f;
      for (int frame = 0; frame < 5; ++frame) {
        step<&flying_ai_alert_bob_step>(row.address);
        // The start and the steps are multiples of 0.25, so the running sum is exact in float. The
        // first room goes from 30.75 to 32.5.
        y += steps[frame];
        EXPECT_EQ(npc.pos().y(), y) << row.section << " frame " << frame;
        EXPECT_EQ(npc.state_timer(), frame + 1) << row.section;
        // The fifth call still applies its step and then changes the state, so no frame is spent
        // on the change itself.
        EXPECT_EQ(ai_state(script), frame == 4 ? 12 : 11) << row.section << " frame " << frame;
      }
      base += 0.25f;
    }
  });
}

TEST_F(FlyingStates, PursueStartSetsTheDiveUpDirectlyOrDelayed) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPursueStartCopies));
    ASSERT_EQ(std::size(kFlyingAiPursueStartCopies), 33u);
    for (const auto& row : kFlyingAiPursueStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_pursue_start>(row, sections, kFlyingAiPursueStartSize));
      for (const bool delayed : {false, true}) {
        const std::string where = "section " + std::to_string(row.section) + (delayed ? " delayed" : " direct");
        ai_state(script) = 12;
        // Both values are hundredths: -733 becomes a vertical speed of -7.33 and 45 a jump scale
        // of 0.45.
        enemy.vars(kFlyingDiveVelocity) = -733;
        enemy.vars(kFlyingDiveAcceleration) = 45;
        enemy.vars(kFlyingBobPhase) = 120;
        enemy.fixed_centre_on() = 0;
        // 77 isn't a coordinate of the NPC, so finding it afterwards proves that a delayed start
        // left the centre alone.
        for (int i = 0; i < 3; ++i)
          enemy.fixed_centre(i) = 77;
        // Only bit 0x2 asks for the delay. 0x00FD sets every other bit of the low byte, which
        // shows that none of them does.
        EnemySettingsRecord(rdram, kEnemySettings).ai_flags() = delayed ? 0x0003 : 0x00FD;
        NpcAiSettings(rdram, kSettings).pursue_speed() = 6.5f;
        // The position is stored again for each case because the expected bearing and centre are
        // worked out from it.
        npc.pos().x() = -12.5f, npc.pos().y() = 30.75f, npc.pos().z() = 8.0f;
        step<&flying_ai_pursue_start>(row.address);
        EXPECT_EQ(npc.vertical_speed(), static_cast<float>(-733.0 / 100.0)) << where;
        EXPECT_EQ(npc.jump_scale(), 0.45f) << where;
        EXPECT_EQ(npc.animation(), 0x00E00008u) << where;
        EXPECT_EQ(npc.move_speed(), 6.5f) << where;
        EXPECT_EQ(npc.yaw(), kBearing) << where;
        EXPECT_EQ(enemy.vars(kFlyingBobPhase), 0) << where;
        // A delayed start leaves 3 frames for state 13 to count down. A direct one goes to state
        // 14 with the timer at 1.
        EXPECT_EQ(npc.state_timer(), delayed ? 3 : 1) << where;
        EXPECT_EQ(ai_state(script), delayed ? 13 : 14) << where;
        // Only a direct start marks the attack and its start, truncated toward zero.
        EXPECT_EQ(enemy.fixed_centre_on(), delayed ? 0 : 1) << where;
        EXPECT_EQ(enemy.fixed_centre(0), delayed ? 77 : -12) << where;
        EXPECT_EQ(enemy.fixed_centre(1), delayed ? 77 : 30) << where;
        EXPECT_EQ(enemy.fixed_centre(2), delayed ? 77 : 8) << where;
      }
    }
  });
}

TEST_F(FlyingStates, PursueDelayWaitsForTheTimerAndTheTurn) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiPursueDelayStepCopies));
    ASSERT_EQ(std::size(kAiPursueDelayStepCopies), 33u);
    // The first two fields are set before a single call and the last two are expected after it.
    struct Delay {
      int16_t timer, turn;
      int16_t timer_after;
      int32_t state_after;
    };
    // The timer counts down first and the move to 14 is decided on the result, so 1 with no turn
    // moves on in the same call. A turn of either sign holds the state at 13. A negative timer
    // counts as run out: with no turn, -5 becomes 0 on moving on, but while the turn holds, it
    // stays at -5.
    const Delay delays[] = {{3, 0, 2, 13}, {1, 0, 0, 14},  {1, 40, 0, 13},
                            {0, 0, 0, 14}, {-5, 0, 0, 14}, {-5, -20, -5, 13}};
    for (const auto& row : kAiPursueDelayStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_pursue_delay_step>(row, sections, kAiPursueDelayStepSize));
      for (const Delay& d : delays) {
        ai_state(script) = 13;
        npc.state_timer() = d.timer;
        npc.turn_angle() = d.turn;
        step<&ai_pursue_delay_step>(row.address);
        EXPECT_EQ(npc.state_timer(), d.timer_after) << row.section << " timer " << d.timer << " turn " << d.turn;
        EXPECT_EQ(ai_state(script), d.state_after) << row.section << " timer " << d.timer << " turn " << d.turn;
      }
    }
  });
}

}  // namespace
}  // namespace flying_states_test
}  // namespace game
