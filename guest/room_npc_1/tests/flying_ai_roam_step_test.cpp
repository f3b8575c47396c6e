// The flying roam step against a small model of its rules written here: every service
// it calls is a stand-in at the service's address (a floor, a sighting, a territory
// test and a random draw the test sets), and every room's copy is called through the
// lookup with its section resident and its own climb factors set to sentinels.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_roam.h"

namespace game {
namespace flying_ai_roam_step_test {
namespace {

using guest::addr_t;

// The records lie in one block, from here to just past kView, which lay_out clears before it fills
// them. A record added beyond that range would keep what the last step left in it unless the
// clearing loop grows too.
constexpr addr_t kScript = 0x80300000;
constexpr addr_t kEnemy = 0x80300400;
constexpr addr_t kEnemySettings = 0x80300500;
constexpr addr_t kTerritory = 0x80300600;
constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kSettings = 0x80300C00;
constexpr addr_t kView = 0x80300C80;

// What the stand-ins answer and what they saw.
struct World {
  // The defaults describe a quiet world: a floor at height 0, no sighting, an NPC inside its
  // territory and a draw of 0. Assigning World{} before a step also takes the call counts back to
  // zero.
  bool floor_hit = true;
  float floor = 0.0f;
  bool sees = false;
  bool outside = false;
  int32_t draw = 0;
  std::vector<float> probe_y;  // the height each floor probe started from
  int emotes = 0, sounds = 0, moves = 0, sight_tests = 0;
};
World world;

// The height is passed by address and used both ways: the probe starts from the value found there
// and a hit overwrites it with the floor. A miss leaves both outputs as the caller set them, which
// is why the model starts its own length at 1000.
int32_t floor_stand_in(guest::Rdram rdram, uint32_t, addr_t, addr_t y, addr_t, addr_t length) {
  const float from = guest::load<float>(rdram, y);
  world.probe_y.push_back(from);
  if (!world.floor_hit)
    return 0;
  guest::store<float>(rdram, y, world.floor);
  // The length is signed: from 20 over a floor at 10 it is 10, and a floor above the start makes
  // it negative.
  guest::store<float>(rdram, length, from - world.floor);
  return 1;
}
float sine_stand_in(guest::Rdram, float angle) { return std::sin(angle * 0.017453292f); }
float wrap_stand_in(guest::Rdram, float angle) {
  // fmod keeps the sign of its argument, so -10 stays -10 here and the next line brings it to 350.
  const float wrapped = std::fmod(angle, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
int32_t sees_stand_in(guest::Rdram, AiTerritoryView, EnemyRecord, float, float, uint8_t) {
  ++world.sight_tests;
  return world.sees ? 1 : 0;
}
void emote_stand_in(guest::Rdram, int32_t, addr_t, int32_t, float, float, float, float, int32_t, addr_t) {
  ++world.emotes;
}
void sound_stand_in(guest::Rdram, NpcRecord, int32_t, uint32_t) { ++world.sounds; }
int32_t outside_stand_in(guest::Rdram, int32_t, float, float, float, float, float, float) {
  return world.outside ? 1 : 0;
}
float distance_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) { return std::hypot(x1 - x2, z1 - z2); }
// This is no real angle but a sum that tells its arguments apart. From (0, 0) to (3, 5) it gives
// 13, with the points swapped -13 and with the axes swapped 11, so a call with mixed-up arguments
// fails the yaw check. The model repeats the same formula.
float angle_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
void move_stand_in(guest::Rdram rdram, NpcRecord npc, float distance, float) {
  ++world.moves;
  // The whole distance goes along x whatever the heading, so the model can follow a move with one
  // addition.
  npc.pos().x() = npc.pos().x() + distance;
  static_cast<void>(rdram);
}
int32_t random_stand_in(guest::Rdram, int32_t) { return world.draw; }
NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) {
  // lay_out writes 7 into both the enemy and the NPC record, so any other id means the step looked
  // up the wrong NPC.
  EXPECT_EQ(id, 7);
  return NpcRecord(rdram, kNpc);
}

// The step's inputs and outputs, and the step itself as the rules give it.
struct State {
  // The amplitude, cruise, stored and base heights are whole hundredths of a unit, while y,
  // reference and player_y are in units: a cruise of 3000 is 30 units.
  int32_t height_flags, amplitude, phase, cruise, stored, base, hold_off;
  uint32_t npc_flags;
  float x, y, z, yaw, speed, reference;
  int16_t turn, timer, height;
  int32_t ai_state, counter;
  // tuning, territory, behaviour, player
  int32_t roam_frames, pause_frames, interval, pause_after;
  int32_t size_x, size_z, centre_x, centre_z;
  uint16_t behaviour;
  float player_y;
};

// The word is rounded to float, divided as a double and rounded to float again. Results are
// compared for exact equality, so a shorter conversion could differ in the last bit.
float hundredths(int32_t word) { return static_cast<float>(static_cast<double>(static_cast<float>(word)) / 100.0); }
// The cast cuts toward zero rather than rounding: 22.509 becomes 2250.
int32_t to_hundredths(float h) { return static_cast<int32_t>(static_cast<double>(h) * 100.0); }

// The order is height, then detection, then movement, then the leg's timer, and each early return
// leaves the later parts undone. The world is const, so the model adds nothing to the counts the
// step is checked by.
void model_step(State& s, double fixed_factor, double floor_factor, const World& w) {
  // The old stored height has to be read before the next line replaces it, because a climb starts
  // from it and not from the current y.
  const float h0 = hundredths(s.stored);
  s.stored = to_hundredths(s.y);
  const float b = hundredths(s.base), hc = hundredths(s.cruise), a = hundredths(s.amplitude);
  const float level = b + hc;
  const bool fixed = (s.npc_flags & 0x8) != 0;
  // A miss gives back the starting height with a length of 1000, which reads as far above the
  // floor, so no climb begins unless the cruise height exceeds 1000 by more than the amplitude.
  auto probe = [&](float y, float& length) {
    length = 1000.0f;
    if (!w.floor_hit)
      return y;
    length = y - w.floor;
    return w.floor;
  };
  // Flag 0x1 allows climbing and 0x10 marks a climb under way. One begins when the NPC is below
  // its cruising height by more than the bob's amplitude: with cruise 30, amplitude 5 and a floor
  // 10 below, 30 - 10 = 20 is over 5.
  if ((s.height_flags & 0x1) != 0 && (s.height_flags & 0x10) == 0) {
    float length;
    // The comma drops the floor the probe returns; only the length it fills in matters here.
    if (fixed ? level - s.y > a : (probe(s.y, length), hc - length > a))
      s.height_flags |= 0x10;
  }
  // This is tested after the block above, so a climb marked there takes its first part in the same
  // step.
  if ((s.height_flags & 0x11) == 0x11) {
    float length;
    // The probe starts from the stored height here, unlike the one above, which starts from y. On
    // a miss the target is therefore the stored height plus the cruise height.
    const float target = fixed ? level : probe(h0, length) + hc;
    const double k = fixed ? fixed_factor : floor_factor;
    // Each step covers a fixed share of the remaining distance: from 20 toward 80 with a factor of
    // 0.25 the height becomes 35. The difference is taken in float and multiplied in double, and
    // both roundings show in the exact comparison.
    s.y = static_cast<float>(h0 + static_cast<double>(target - h0) * k);
    // A share of the distance would never quite arrive, so within one unit the height snaps to the
    // target and the climb ends. Flag 0x1 stays, so a later drop can start another.
    if (std::fabs(target - s.y) < 1.0f) {
      s.y = target;
      s.height_flags &= ~0x10;
    }
  } else if (a > 0.0f) {
    // Phase 90 with floor 10, cruise 30 and amplitude 5 gives 10 + 30 + 5 = 45. The phase then
    // moves on by 10 degrees, and 350 wraps to 0.
    const float sine = std::sin(static_cast<float>(s.phase) * 0.017453292f);
    float length;
    const bool hit = !fixed && w.floor_hit;
    if (!fixed)
      probe(s.y, length);
    // The two sums are grouped differently on purpose of exactness: float addition depends on its
    // order. A missed probe falls back to the fixed level.
    s.y = hit ? (w.floor + hc) + a * sine : a * sine + level;
    float wrapped = std::fmod(static_cast<float>(s.phase + 10), 360.0f);
    s.phase = static_cast<int32_t>(wrapped < 0.0f ? wrapped + 360.0f : wrapped);
  }
  // While the hold-off runs, the detection counter stands still as well; a negative interval turns
  // detection off altogether.
  if (s.hold_off > 0) {
    s.hold_off -= 1;
  } else if (s.interval >= 0) {
    if (s.counter > 0) {
      s.counter -= 1;
    } else {
      // The reload comes before the test and the decrement after it, so a sighting leaves the full
      // interval in the counter. Without one, an interval of 3 leaves 2 and the next test comes
      // three steps later; an interval of 0 leaves -1 and tests again on the next step.
      s.counter = s.interval;
      // The height comparison is strict and comes first, so a player too high up costs no sight
      // test.
      if (static_cast<double>(s.y + static_cast<float>(s.height)) + 10.0 > s.player_y && w.sees) {
        // The reference is the height after this step's climb or bob, while the stored height
        // stays the one from the step's start.
        s.reference = s.y;
        s.ai_state = (s.behaviour & 1) != 0 ? 10 : 12;
        return;
      }
      s.counter -= 1;
    }
  }
  bool turned = false;
  const float cx = static_cast<float>(s.centre_x), cz = static_cast<float>(s.centre_z);
  // Within one step's move of the centre the heading is left alone, even when the territory test
  // says outside.
  if (w.outside && std::hypot(cx - s.x, cz - s.z) > s.speed) {
    s.yaw = (cx - s.x) + 2.0f * (cz - s.z);
    turned = true;
  }
  // An NPC whose territory has no size stays in place unless it was just turned back. A turn still
  // in progress ends the step here, before the stored height and the timer are touched.
  if (s.size_x != 0 || s.size_z != 0 || turned) {
    if (s.turn != 0)
      return;
    s.x += s.speed;
  }
  s.stored = to_hundredths(s.y);
  if (s.roam_frames <= 0)
    return;
  // A timer of 2 drops to 1 and the leg goes on; a timer of 1 reaches 0 and ends it, and one
  // already at 0 or below ends it at once.
  if (s.timer > 0 && --s.timer > 0)
    return;
  // The draw gives 2, 3 or 4. A 2 goes straight to a new leg in state 0; 3 or 4 leads to the pause
  // in state 2, provided both pause settings are positive.
  s.counter = w.draw % 3 + 2;
  s.ai_state = (s.pause_after <= 0 || s.pause_frames <= 0 || s.counter < 3) ? 0 : 2;
}

class FlyingRoamStep : public guest::testing::GuestTest {
 protected:
  void stand_in_for_services() {
    using recomp::overlays::replace_function;
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_stand_in>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine_stand_in>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap_stand_in>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees_stand_in>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_stand_in>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound_stand_in>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside_stand_in>);
    replace_function(call::planar_distance.address, &guest::entry<&distance_stand_in>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle_stand_in>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_stand_in>);
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc_stand_in>);
  }

  // Lays the records out from a state; the NPC is the one find_npc_by_id finds.
  void lay_out(const State& s) {
    for (addr_t a = kScript; a < kView + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, kScript);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = s.ai_state;
    ai_counter(script) = s.counter;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.npc_id() = 7;
    // The step gets the script and reaches the rest through guest addresses, so these links must
    // point at the records filled in below.
    enemy.settings() = kEnemySettings;
    enemy.territory() = kTerritory;
    enemy.vars(kFlyingHeightFlags) = s.height_flags;
    enemy.vars(kFlyingBobAmplitude) = s.amplitude;
    enemy.vars(kFlyingBobPhase) = s.phase;
    enemy.vars(kFlyingCruiseHeight) = s.cruise;
    enemy.vars(kFlyingStoredHeight) = s.stored;
    enemy.vars(kFlyingBaseLevel) = s.base;
    enemy.vars(kFlyingDetectHoldOff) = s.hold_off;
    EnemySettingsRecord(rdram, kEnemySettings).ai_flags() = s.behaviour;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.centre(0) = s.centre_x;
    territory.centre(2) = s.centre_z;
    territory.size_x() = s.size_x;
    territory.size_z() = s.size_z;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = 0x1 | s.npc_flags;
    npc.npc_id() = 7;
    npc.pos().x() = s.x;
    npc.pos().y() = s.y;
    npc.pos().z() = s.z;
    npc.yaw() = s.yaw;
    npc.move_speed() = s.speed;
    npc.target().y() = s.reference;
    npc.turn_angle() = s.turn;
    npc.state_timer() = s.timer;
    npc.collision_height() = s.height;
    const NpcAiSettings settings(rdram, kSettings);
    settings.roam_frames() = s.roam_frames;
    settings.pause_frames() = s.pause_frames;
    settings.detect_interval() = s.interval;
    settings.pause_after_roam() = s.pause_after;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_y() = s.player_y;
  }

  // The state comes in by value, so fields not read here keep their inputs. Those that are read
  // are exactly the ones expect_same compares; a new output has to be added to both.
  State read_back(State s) {
    const ScriptInstance script(rdram, kScript);
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    s.ai_state = ai_state(script);
    s.counter = ai_counter(script);
    s.height_flags = enemy.vars(kFlyingHeightFlags);
    s.phase = enemy.vars(kFlyingBobPhase);
    s.stored = enemy.vars(kFlyingStoredHeight);
    s.hold_off = enemy.vars(kFlyingDetectHoldOff);
    s.x = npc.pos().x();
    s.y = npc.pos().y();
    s.z = npc.pos().z();
    s.yaw = npc.yaw();
    s.reference = npc.target().y();
    s.timer = npc.state_timer();
    return s;
  }

  void step(addr_t copy) {
    guest::call_copy<&flying_ai_roam_step>(rdram, copy, ScriptInstance(rdram, kScript), NpcAiSettings(rdram, kSettings),
                                           AiTerritoryView(rdram, kView));
  }

  static std::map<size_t, addr_t> bind_rooms() {
    return guest::testing::bind_copy_sections(std::span<const guest::CopyRow<FlyingRoamCopy>>(kFlyingAiRoamStepCopies));
  }
  static void make_resident(size_t section, addr_t address) { guest::testing::make_section_resident(section, address); }
};

std::string describe(const State& s) {
  return "flags " + std::to_string(s.height_flags) + " npc " + std::to_string(s.npc_flags) + " amp " +
         std::to_string(s.amplitude) + " phase " + std::to_string(s.phase) + " y " + std::to_string(s.y) + " stored " +
         std::to_string(s.stored) + " hold " + std::to_string(s.hold_off) + " interval " + std::to_string(s.interval) +
         " counter " + std::to_string(s.counter) + " timer " + std::to_string(s.timer) + " turn " +
         std::to_string(s.turn);
}

void expect_same(const State& got, const State& want, const std::string& where) {
  // Floats are compared exactly too, which holds only while the model keeps the step's order of
  // operations and roundings.
  EXPECT_EQ(got.ai_state, want.ai_state) << where;
  EXPECT_EQ(got.counter, want.counter) << where;
  EXPECT_EQ(got.height_flags, want.height_flags) << where;
  EXPECT_EQ(got.phase, want.phase) << where;
  EXPECT_EQ(got.stored, want.stored) << where;
  EXPECT_EQ(got.hold_off, want.hold_off) << where;
  EXPECT_EQ(got.x, want.x) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.z, want.z) << where;
  EXPECT_EQ(got.yaw, want.yaw) << where;
  EXPECT_EQ(got.reference, want.reference) << where;
  EXPECT_EQ(got.timer, want.timer) << where;
}

// Every room's copy is the family's body with its own row as its word, and a climb
// through it uses the factors at that copy's own addresses (sentinels, with every
// other copy's addresses holding a factor that would show).
TEST_F(FlyingRoamStep, EveryCopyClimbsWithItsOwnRoomsFactors) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const std::map<size_t, addr_t> addresses = bind_rooms();
    size_t i = 0;
    for (const auto& row : kFlyingAiRoamStepCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_roam_step>(row, addresses));
      // This loop covers the row under test as well, so its own factors must be written
      // afterwards. With a factor of 100 the fixed-level climb would reach 20 + 60 * 100 = 6020,
      // far over the limit of 100 checked below.
      for (const auto& other : kFlyingAiRoamStepCopies) {
        guest::store<double>(rdram, other.values.fixed_level_climb_factor, 100.0);
        guest::store<double>(rdram, other.values.floor_climb_factor, 100.0);
      }
      // The factors run from 0.05 up to 0.37 and from 0.6 down to 0.28 over the 33 rooms and never
      // coincide within one room, so swapping the two would show as well.
      const double fixed = 0.05 + 0.01 * static_cast<double>(i), floor = 0.6 - 0.01 * static_cast<double>(i);
      guest::store<double>(rdram, row.values.fixed_level_climb_factor, fixed);
      guest::store<double>(rdram, row.values.floor_climb_factor, floor);
      for (uint32_t npc_flags : {0x8u, 0x0u}) {
        State s{};
        s.height_flags = 0x11;
        s.npc_flags = npc_flags;
        // The climb starts at 20 toward 80 at the fixed level, or toward 10 + 30 = 40 over the
        // floor. For the first room that gives 23 and 32, and no room's factor comes within a unit
        // of the target, where the snap would hide it.
        s.stored = 2000, s.base = 5000, s.cruise = 3000, s.amplitude = 500;
        // The negative interval switches detection off, and the zero sizes and roam time left by
        // State{} end the step without a move or a change of state.
        s.y = 20.0f, s.interval = -1, s.speed = 1.0f;
        world = World{};
        world.floor = 10.0f;
        lay_out(s);
        step(row.address);
        State want = s;
        model_step(want, fixed, floor, world);
        expect_same(read_back(s), want, where + (npc_flags != 0 ? " fixed level" : " floor"));
        // The factor decides the height, so another copy's would have shown.
        EXPECT_LT(read_back(s).y, 100.0f) << where;
      }
      ++i;
    }
    // The count guards against a shortened table, for which the loop would pass with fewer rooms
    // checked.
    EXPECT_EQ(i, 33u);
  });
}

// Drawn states of every input the step reads against the model, on one room's copy.
TEST_F(FlyingRoamStep, FollowsTheModelOverDrawnStates) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const std::map<size_t, addr_t> addresses = bind_rooms();
    const auto& row = kFlyingAiRoamStepCopies[0];
    make_resident(row.section, addresses.at(row.section));
    guest::store<double>(rdram, row.values.fixed_level_climb_factor, 0.25);
    guest::store<double>(rdram, row.values.floor_climb_factor, 0.5);
    // The seed is fixed, so a failing case number comes up again on the next run with the same
    // library.
    std::mt19937 random(40101);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int n = 0; n < 3000; ++n) {
      State s{};
      // A quarter of the cases have no flags. The others carry 0x100 besides, a bit the model
      // never touches, so a step that rewrote the whole word would be caught.
      s.height_flags = pick(0, 3) == 0 ? 0 : (pick(0, 1) != 0 ? 0x1 : 0) | (pick(0, 1) != 0 ? 0x10 : 0) | 0x100;
      s.npc_flags = pick(0, 1) != 0 ? 0x8 : 0;
      s.amplitude = pick(-100, 2000);
      s.phase = pick(0, 359);
      s.cruise = pick(0, 8000);
      s.base = pick(-2000, 4000);
      s.stored = pick(-1000, 12000);
      s.hold_off = pick(-1, 2);
      s.x = static_cast<float>(pick(-200, 200));
      // A quarter is exact in binary, so the starting height turns into hundredths without loss.
      s.y = static_cast<float>(pick(-50, 150)) + 0.25f;
      s.z = static_cast<float>(pick(-200, 200));
      s.yaw = static_cast<float>(pick(0, 359));
      s.speed = static_cast<float>(pick(0, 8));
      // The reference changes only on a sighting, and -7 shows whether it was left alone
      // otherwise.
      s.reference = -7.0f;
      s.turn = static_cast<int16_t>(pick(0, 3) == 0 ? 20 : 0);
      s.timer = static_cast<int16_t>(pick(-1, 3));
      s.height = static_cast<int16_t>(pick(10, 40));
      // State 1 differs from all the states the model can move to, 0, 2, 10 and 12, so an unwanted
      // change cannot pass unseen.
      s.ai_state = 1;
      s.counter = pick(-1, 2);
      s.roam_frames = pick(-1, 1) * 30;
      s.pause_frames = pick(-1, 1) * 20;
      s.interval = pick(-1, 3);
      s.pause_after = pick(-1, 1);
      s.size_x = pick(0, 1) * 100;
      s.size_z = pick(0, 1) * 100;
      s.centre_x = pick(-300, 300);
      s.centre_z = pick(-300, 300);
      s.behaviour = static_cast<uint16_t>(pick(0, 3));
      s.player_y = static_cast<float>(pick(-20, 200));
      world = World{};
      world.floor_hit = pick(0, 3) != 0;
      world.floor = static_cast<float>(pick(-60, 60));
      world.sees = pick(0, 1) != 0;
      world.outside = pick(0, 1) != 0;
      world.draw = pick(0, 1000);
      lay_out(s);
      step(row.address);
      State want = s;
      model_step(want, 0.25, 0.5, world);
      expect_same(read_back(s), want, "case " + std::to_string(n) + ": " + describe(s));
      const bool sighted = want.ai_state == 10 || want.ai_state == 12;
      EXPECT_EQ(world.emotes, sighted ? 1 : 0) << n;
      EXPECT_EQ(world.sounds, sighted ? 1 : 0) << n;
      // The first failing case ends the run, which keeps one fault from printing thousands of
      // messages.
      if (::testing::Test::HasFailure())
        break;
    }
  });
}

// The edge cases of the game's roaming.
TEST_F(FlyingRoamStep, FixedLevelFlyersNeverProbeAndSightingsEndTheStep) {
  EXPECT_CHILD_OK([&] {
    stand_in_for_services();
    const std::map<size_t, addr_t> addresses = bind_rooms();
    const auto& row = kFlyingAiRoamStepCopies[0];
    make_resident(row.section, addresses.at(row.section));
    State s{};
    s.height_flags = 0x11, s.npc_flags = 0x8, s.amplitude = 300, s.cruise = 2000, s.base = 1000, s.stored = 1500;
    // Interval 0 with counter 0 makes the sight test due at once. The size and speed would move
    // the NPC, so an unchanged x proves that the sighting ended the step.
    s.y = 15.0f, s.interval = 0, s.size_x = 100, s.speed = 2.0f, s.height = 20, s.player_y = 0.0f;
    world = World{};
    world.sees = true;
    guest::store<double>(rdram, row.values.fixed_level_climb_factor, 0.5);
    lay_out(s);
    step(row.address);
    const State got = read_back(s);
    EXPECT_TRUE(world.probe_y.empty());
    EXPECT_EQ(world.sight_tests, 1);
    EXPECT_EQ(got.ai_state, 12);
    EXPECT_EQ(got.x, s.x);                      // no move after a sighting
    EXPECT_EQ(got.stored, to_hundredths(s.y));  // the height the step began with
    EXPECT_EQ(got.reference, 22.5f);            // 15 + (30 - 15) * 0.5
    EXPECT_EQ(got.counter, 0);                  // the countdown keeps the interval
    // The player at or above the NPC's top plus 10 is never tested for.
    s.player_y = 22.5f + 20.0f + 10.0f;
    world = World{};
    world.sees = true;
    // Laying out again undoes the first step, so the height climbs to 22.5 once more. The top plus
    // 10 is then 52.5, equal to the player's height, and the strict comparison fails.
    lay_out(s);
    step(row.address);
    EXPECT_EQ(world.sight_tests, 0);
    // With no sighting the counter is reloaded with 0 and then decremented.
    EXPECT_EQ(read_back(s).counter, -1);
  });
}

// The build's count check on an altered copy of the data: a room missing.
TEST(FlyingRoamCopyCounts, AMissingRoomFailsTheCheck) {
  const std::span<const guest::CopyRow<FlyingRoamCopy>> rows = kFlyingAiRoamStepCopies;
  EXPECT_TRUE(guest::copy_counts_agree(rows, std::span<const guest::CopyCount>(kFlyingAiRoamStepCounts)));
  const std::vector<guest::CopyCount> counts(std::begin(kFlyingAiRoamStepCounts), std::end(kFlyingAiRoamStepCounts));
  // Only the rows lose a room; the counts still describe the full table, and that one gap yields
  // two errors.
  const auto fewer = rows.subspan(1);
  EXPECT_FALSE(guest::copy_counts_agree(fewer, std::span<const guest::CopyCount>(counts)));
  EXPECT_EQ(guest::copy_count_errors("flying_ai_roam_step", fewer, std::span<const guest::CopyCount>(counts)).size(),
            2u);
}

}  // namespace
}  // namespace flying_ai_roam_step_test
}  // namespace game
