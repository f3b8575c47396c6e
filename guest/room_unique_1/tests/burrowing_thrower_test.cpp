// Room iwa_01's burrowing thrower, its handlers called through the lookup with the room's
// section resident. Stand-ins find the NPC and the projectile's enemy, draw the random
// numbers, answer the territory, floor, sight and distance questions with the test's
// own values and record the moves, sounds and the emote; angles follow small models of
// the engine's rules.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/room_unique_1.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "room_unique_1/iwa_01.h"

namespace game {
namespace burrowing_thrower_test {
namespace {

using guest::addr_t;

// SetUp binds the room's section to this ROM range and loads it at this guest address, which is
// what makes the handlers' addresses callable.
constexpr addr_t kRoom = 0x80240000;
constexpr uint32_t kRoomRom = 0x03F80000, kRoomSize = 0x10000;
// SetUp clears memory from kScript up to 0x20 bytes past kView, so kScript has to stay the lowest
// of these addresses and kView the highest.
constexpr addr_t kScript = 0x80320000, kEnemy = 0x80320400, kProjectile = 0x80320500, kTerritory = 0x80320600,
                 kNpc = 0x80320800, kSettings = 0x80320C00, kView = 0x80320D00;
constexpr int16_t kNpcId = 7;
// A mask of six bits. The tests compare the masked flags with the whole mask, so the enemy counts
// as buried when all six are set.
constexpr uint32_t kBuried = 0x1F100000;

// The handlers, called through the lookup at their addresses.
constexpr addr_t kRoamStart = call::iwa_01_mole_roam_start.address, kRoamStep = call::iwa_01_mole_roam_step.address,
                 kSees = call::iwa_01_mole_sees_player.address, kSurfaceStart = call::iwa_01_mole_surface_start.address,
                 kSurfaceStep = call::iwa_01_mole_surface_step.address, kAim = call::iwa_01_mole_aim.address,
                 kThrow = call::iwa_01_mole_throw.address, kRest = call::iwa_01_mole_rest.address,
                 kBurrow = call::iwa_01_mole_burrow.address;

// fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn: -10
// gives 350, and 379 gives 19.
float wrap_model(float a) {
  const float w = std::fmod(a, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// The turn from a to b by the shorter way, in (-180, 180]. From 270 to 210 is -60; a half turn
// comes out as +180 from either side, because the second loop also lifts -180 itself.
float difference_model(float a, float b) {
  float d = b - a;
  while (d > 180.0f)
    d -= 360.0f;
  while (d <= -180.0f)
    d += 360.0f;
  return d;
}

struct World {
  bool outside = false, floor = true, seen = false;
  float floor_distance = 2.0f, distance = 500.0f, planar = 50.0f;
  float bearing_to_player = 30.0f, bearing_to_centre = 210.0f;
  std::vector<int32_t> draws, sounds, enemies_found;
  std::vector<std::array<float, 3>> moves;   // the NPC's: distance, heading; 1 for the scratch one
  std::vector<std::array<float, 5>> probes;  // mask, x, y, z, length
  std::vector<std::array<float, 2>> sights;  // radius, ahead
  std::vector<std::array<float, 3>> emotes;  // kind, height, frames
};
World world;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kNpcId);
  return NpcRecord(rdram, kNpc);
}
// Records the id instead of checking it, so a test can also assert that no projectile was looked
// up at all.
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  world.enemies_found.push_back(id);
  return EnemyRecord(rdram, kProjectile);
}
// Being fixed, the draw makes the results exact: a draw of 60 gives 59. A range of -1, which a
// negative frame count leads to, gives -2.
int32_t draw(guest::Rdram, int32_t n) {
  world.draws.push_back(n);
  return n - 1;  // the top of every range
}
float wrap(guest::Rdram, float a) { return wrap_model(a); }
float difference(guest::Rdram, float a, float b) { return difference_model(a, b); }
// Tells the two questions apart by the target alone: the player's exact x and z get the player's
// bearing, and any other point gets the centre's. The starting point is ignored, so moving the NPC
// doesn't change the answer.
float bearing(guest::Rdram rdram, float, float, float x2, float z2) {
  const PlayerRecord player = player_record_ptr(rdram);
  return x2 == player.pos_x() && z2 == player.pos_z() ? world.bearing_to_player : world.bearing_to_centre;
}
int32_t outside(guest::Rdram, int32_t, float, float, float, float, float, float) { return world.outside ? 1 : 0; }
// The real NPC's move is recorded but not carried out, so its position stays at (10, 4, 20) and
// the expected home and probe positions hold for every case. The scratch NPC does move, and always
// along x whatever the heading, so the probe's x shows the distance it was sent.
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  world.moves.push_back({distance, heading, npc.address() == kNpc ? 0.0f : 1.0f});
  if (npc.address() != kNpc)
    npc.pos().x() = npc.pos().x() + distance;  // the scratch one goes ahead along x
}
// The length is read and written through the same address: the reach on entry, the distance found
// on return. It must be recorded before the store overwrites it. The distance is stored even when
// no floor is reported, so in that case the return value has to stop the move.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  world.probes.push_back({static_cast<float>(mask), guest::load<float>(rdram, x), guest::load<float>(rdram, y),
                          guest::load<float>(rdram, z), guest::load<float>(rdram, length)});
  guest::store<float>(rdram, length, world.floor_distance);
  return world.floor ? 1 : 0;
}
// Checks that the handler passes on the view and enemy it was given, and records the radius and
// look-ahead after the room's factors have been applied.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.sights.push_back({radius, ahead});
  return world.seen ? 1 : 0;
}
float player_distance(guest::Rdram, float, float) { return world.distance; }
float planar(guest::Rdram, float, float, float, float) { return world.planar; }
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  EXPECT_EQ(flags, 0u);
  world.sounds.push_back(id);
}
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float, float, float, int32_t frames, addr_t) {
  EXPECT_EQ(npc, kNpc);
  world.emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}

class Iwa01Thrower : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // An assertion rather than an expectation: without the bound section the handlers could not be
    // called, so the test stops here.
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kIwa01Section.value, kRoomRom, kRoomSize));
    recomp::overlays::load_overlays(kRoomRom, static_cast<int32_t>(kRoom), kRoomSize);
    for (addr_t a = kScript; a < kView + 0x20; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The expected numbers below follow from these four: a radius of 40 becomes 60, facings split
    // at 180, a speed word of 20 becomes 2.5, and the aim's radius is 80 * 0.5 * 1.5 = 60.
    data::iwa_01_roam_radius_factor(rdram) = 1.5;
    data::iwa_01_facing_split(rdram) = 180.0;
    data::iwa_01_speed_divisor(rdram) = 8.0;
    data::iwa_01_aim_radius_factor(rdram) = 0.5;
    // The handlers start from the script and follow this chain: its owner is the enemy's address,
    // the enemy's NPC id leads to the NPC, and its territory address leads to the territory
    // record.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = kNpcId;
    enemy.territory() = kTerritory;
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    territory.centre(0) = 100;
    territory.centre(2) = -40;
    territory.size_x() = 60;
    territory.size_z() = 30;
    // A negative speed word leaves the roam speed from the settings in force.
    territory.speed_override() = -1;
    territory.shape() = 1;
    settings.roam_speed() = 1.5f;
    settings.roam_frames() = 9;
    settings.roam_radius() = 80.0f;
    settings.roam_look_ahead() = 12.0f;
    settings.detect_interval() = 3;
    npc.pos().x() = 10.0f, npc.pos().y() = 4.0f, npc.pos().z() = 20.0f;
    npc.yaw() = 350.0f;
    npc.move_speed() = 1.5f;
    // Together with the player's width of 18 this gives the 42 at which the player is just far
    // enough to be noticed, and it is the 24 added to the floor probe's distance.
    npc.collision_diameter() = 24;
    npc.collision_height() = 30;
    player_record_ptr.pointer(rdram) = player_record.address;
    player().pos_x() = 60.0f, player().pos_y() = 10.0f, player().pos_z() = 70.0f;
    player().collision_width() = 18;
    data::active_camera_index(rdram) = 1;
    cameras(rdram, 1).yaw() = 0.0f;
    partner_action(rdram).partner_ability_id() = 0;
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::distance_to_player.address, &guest::entry<&player_distance>);
    replace_function(call::planar_distance.address, &guest::entry<&planar>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
  }
  PlayerRecord player() const { return player_record(rdram); }
  // One handler call through the lookup, as the root makes it.
  void step(addr_t handler) {
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, handler, script, settings, AiTerritoryView(rdram, kView));
  }
  // Calls the sight test on its own, with a radius that hasn't yet been multiplied by the roaming
  // factor.
  int32_t sees_player(float radius, float ahead) {
    using Test = int32_t(ScriptInstance, AiTerritoryView, float, float);
    return guest::call_pointer<Test>(rdram, kSees, script, AiTerritoryView(rdram, kView), radius, ahead);
  }

  // These are handles onto guest memory: const fixes which record each one names, while its fields
  // stay writable.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// Checks the timer, heading and speed a new roam starts with. For 9 frames the half is 4 and the
// draw of 5 gives 4, so the timer is 8; for -5 the half is -2 and the draw of -1 gives -2, so it
// is -4. A speed word of 0 counts as a speed and stops the NPC.
TEST_F(Iwa01Thrower, RoamStartHidesItAndPicksATimeAHeadingAndASpeed) {
  struct Case {
    int32_t roam_frames, speed_word;
    int16_t timer;
    float speed;
  };
  // Half the frames (toward zero) plus a draw of half + 1 (the stand-in's top); the
  // territory's speed word over the room's divisor of 8 unless it is negative.
  const Case cases[] = {{9, -1, 8, 1.5f}, {8, 20, 8, 2.5f}, {1, 0, 0, 0.0f}, {-5, -3, -4, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roam_frames);
    world = World{};
    settings.roam_frames() = c.roam_frames;
    EnemyTerritoryRecord(rdram, kTerritory).speed_override() = c.speed_word;
    npc.yaw() = 350.0f;
    // One unrelated bit in each flag word shows that the handler adds its own bits and keeps what
    // was there.
    enemy.flags() = 0x1;
    npc.flags() = 0x100;
    ai_counter(script) = 5;
    step(kRoamStart);
    EXPECT_EQ(npc.state_timer(), c.timer);
    // The draw of 59 less 30 turns the NPC by 29, so 350 becomes 379 and wraps to 19.
    EXPECT_EQ(npc.yaw(), wrap_model(350.0f + 59.0f - 30.0f));
    EXPECT_EQ(npc.move_speed(), c.speed);
    EXPECT_EQ(enemy.flags(), 0x1 | kBuried);
    EXPECT_EQ(npc.flags(), 0x100u | kNpcNotDrawn);
    EXPECT_EQ(ai_counter(script), 0);
    EXPECT_EQ(ai_state(script), 1);
    // The order matters: the time is drawn first, then the heading.
    EXPECT_EQ(world.draws, (std::vector<int32_t>{c.roam_frames / 2 + 1, 60}));
  }
}

// One roaming frame per case, from state 1. It ends in 0 for a new roam, in 12 when the player is
// seen, or stays at 1.
TEST_F(Iwa01Thrower, RoamStepMovesOnlyOverFloorAndLooksForThePlayerByItsInterval) {
  struct Case {
    std::string name;
    bool outside, floor;
    float floor_distance;
    uint32_t npc_flags;
    // A counter above 0 just drops by one. At 0 or below it is refilled from the interval and the
    // handler looks: seeing nothing, it still counts the frame and ends at 2; seeing the player,
    // it leaves at once with 3, a timer of 0 and the home unwritten. An interval of -1 never looks
    // and leaves the counter alone.
    int32_t interval, counter;
    bool seen;
    int16_t timer;
    // What follows.
    bool moved;
    float yaw;
    int32_t state, counter_after;
    int16_t timer_after;
    size_t sights;
    bool home;
  };
  const std::vector<Case> cases = {
      {"floor ahead", false, true, 2.0f, 0, 3, 2, false, 5, true, 350.0f, 1, 1, 4, 0, true},
      {"floor too far below", false, true, 5.0f, 0, 3, 2, false, 5, false, 350.0f, 1, 1, 4, 0, true},
      {"no floor", false, false, 1.0f, 0, 3, 2, false, 5, false, 350.0f, 1, 1, 4, 0, true},
      {"outside: back toward the centre", true, true, 0.0f, 0, 3, 2, false, 5, true, 210.0f, 1, 1, 4, 0, true},
      {"a wall ahead starts a new roam", false, true, 2.0f, kNpcFrontWallHit, 3, 2, false, 5, true, 350.0f, 0, 1, 4, 0,
       true},
      {"the interval is up: looks, sees nothing", false, true, 2.0f, 0, 3, 0, false, 5, true, 350.0f, 1, 2, 4, 1, true},
      {"the interval is up: sees the player", false, true, 2.0f, 0, 3, -1, true, 5, true, 350.0f, 12, 3, 0, 1, false},
      {"never looks", false, true, 2.0f, 0, -1, 0, true, 5, true, 350.0f, 1, 0, 4, 0, true},
      {"on the floor keeps its home", false, true, 2.0f, kNpcOnFloor, 3, 2, false, 5, true, 350.0f, 1, 1, 4, 0, false},
      {"no floor drop keeps its home", false, true, 2.0f, kNpcNoDropToFloor, 3, 2, false, 5, true, 350.0f, 1, 1, 4, 0,
       false},
      {"the time is up", false, true, 2.0f, 0, 3, 2, false, 1, true, 350.0f, 0, 1, 0, 0, true},
      {"past the time only exactly 0 ends it", false, true, 2.0f, 0, 3, 2, false, 0, true, 350.0f, 1, 1, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    world.outside = c.outside;
    world.floor = c.floor;
    world.floor_distance = c.floor_distance;
    world.seen = c.seen;
    // The other tests pass: 350 seen from a camera at 100 is 250, past the split of 180,
    // so it faces 270, with the player 20 off it and far enough.
    world.distance = 100.0f;
    cameras(rdram, 1).yaw() = 100.0f;
    world.bearing_to_player = 250.0f;
    npc.yaw() = 350.0f;
    npc.flags() = c.npc_flags;
    npc.state_timer() = c.timer;
    // -1 is a marker the NPC's own position can't match, so the checks at the end tell a home
    // rewritten to (10, 20) from one left alone.
    npc.home_pos(0) = -1;
    npc.home_pos(2) = -1;
    settings.detect_interval() = c.interval;
    ai_counter(script) = c.counter;
    ai_state(script) = 1;
    step(kRoamStep);
    EXPECT_EQ(npc.yaw(), c.yaw);
    // The probe: a scratch NPC one step and one body ahead, 1 up, 1000 down, mask 0.
    ASSERT_EQ(world.probes.size(), 1u);
    EXPECT_EQ(world.probes[0], (std::array<float, 5>{0.0f, 10.0f + 1.5f + 24.0f, 5.0f, 20.0f, 1000.0f}));
    // The scratch NPC's 25.5 comes first, and the real step of 1.5 follows when the floor allows
    // it. Both use the final yaw, so outside the territory the turn to the centre at 210 comes
    // before the probe.
    std::vector<std::array<float, 3>> moves = {{1.5f + 24.0f, c.yaw, 1.0f}};
    if (c.moved)
      moves.push_back({1.5f, c.yaw, 0.0f});
    EXPECT_EQ(world.moves, moves);
    EXPECT_EQ(ai_state(script), c.state);
    EXPECT_EQ(ai_counter(script), c.counter_after);
    EXPECT_EQ(npc.state_timer(), c.timer_after);
    ASSERT_EQ(world.sights.size(), c.sights);
    if (c.sights != 0) {
      EXPECT_EQ(world.sights[0], (std::array<float, 2>{80.0f * 1.5f, 12.0f}));  // the roaming factor
    }
    EXPECT_EQ(npc.home_pos(0), c.home ? 10 : -1);
    EXPECT_EQ(npc.home_pos(2), c.home ? 20 : -1);
  }
}

// The cases sit on both sides of each limit: 60 off the facing passes and 61 fails, a distance of
// 42 passes and 41.9 fails, a height difference of 39 passes and 40 fails.
TEST_F(Iwa01Thrower, ThePlayerIsNoticedOnlyWhenEveryTestHolds) {
  struct Case {
    std::string name;
    bool sight;
    float camera_yaw, bearing, distance, player_y;
    uint8_t ability;
    int32_t seen;
  };
  // The thrower's yaw is 350. Seen from a camera at 100 that is 250 (at or past the split
  // of 180: it faces 270); from 300, 50 (it faces 90). Bodies: 24 + 18 = 42.
  const std::vector<Case> cases = {
      {"all hold", true, 100.0f, 250.0f, 42.0f, 10.0f, 0, 1},
      {"no sight", false, 100.0f, 250.0f, 42.0f, 10.0f, 0, 0},
      {"60 off the facing", true, 100.0f, 210.0f, 42.0f, 10.0f, 0, 1},
      {"past 60 off", true, 100.0f, 209.0f, 42.0f, 10.0f, 0, 0},
      {"the other side faces 90", true, 300.0f, 250.0f, 42.0f, 10.0f, 0, 0},
      {"the other side, the player at 90", true, 300.0f, 100.0f, 42.0f, 10.0f, 0, 1},
      {"too near", true, 100.0f, 250.0f, 41.9f, 10.0f, 0, 0},
      {"39 apart in height", true, 100.0f, 250.0f, 42.0f, 4.0f + 39.0f, 0, 1},
      {"40 apart in height", true, 100.0f, 250.0f, 42.0f, 4.0f - 40.0f, 0, 0},
      {"the hiding ability", true, 100.0f, 250.0f, 42.0f, 10.0f, 9, 0},
      {"another ability", true, 100.0f, 250.0f, 42.0f, 10.0f, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    world.seen = c.sight;
    world.bearing_to_player = c.bearing;
    world.distance = c.distance;
    cameras(rdram, 1).yaw() = c.camera_yaw;
    player().pos_y() = c.player_y;
    partner_action(rdram).partner_ability_id() = c.ability;
    EXPECT_EQ(sees_player(40.0f, 7.0f), c.seen);
    // Sight is asked exactly once in every case, including those another test rejects, with the
    // radius 40 * 1.5 = 60.
    EXPECT_EQ(world.sights, (std::vector<std::array<float, 2>>{{60.0f, 7.0f}}));
  }
}

// The cycle from surfacing back to roaming: each frame's state, animation, timer and
// flags against the game's order of events.
TEST_F(Iwa01Thrower, SurfacingAimingThrowingAndBurrowingRunTheirFrames) {
  // One handler call and what must hold after it. The list names the handler itself, so each entry
  // has to fit the state the one before it left.
  struct Frame {
    addr_t handler;
    int32_t state;
    uint32_t animation;
    int16_t timer;
    bool buried;  // the enemy flags
    bool hidden;  // the NPC's not-drawn flag
  };
  world.seen = true;
  // Noticed again when it aims: turned to the player at 250, seen from a camera at 0 it
  // faces 270.
  world.bearing_to_player = 250.0f;
  world.distance = 100.0f;
  cameras(rdram, 1).yaw() = 0.0f;
  // Above the near distance; the second half of the next test uses 100 and gets the idle animation
  // instead.
  world.planar = 150.0f;  // the player has run off: the thrower's far animation stays
  enemy.flags() = kBuried;
  npc.flags() = kNpcNotDrawn;
  npc.animation() = 0x2F0001;
  ai_state(script) = 12;
  std::vector<Frame> frames;
  // Surfacing makes the NPC visible at once, while the enemy flags keep it buried until the timer
  // reaches 2.
  frames.push_back({kSurfaceStart, 13, 0x2F0010, 10, true, false});
  for (int16_t t = 9; t > 0; --t)
    frames.push_back({kSurfaceStep, 13, 0x2F0010, t, t > 2, false});
  frames.push_back({kSurfaceStep, 14, 0x2F0018, 10, false, false});
  // Nine frames count down, and the frame that reaches 0 tests for the player again and chooses
  // between throwing and giving up.
  for (int16_t t = 9; t > 0; --t)
    frames.push_back({kAim, 14, 0x2F0018, t, false, false});
  frames.push_back({kAim, 15, 0x2F001B, 15, false, false});
  // The animation changes when the timer reaches 7, halfway through the 15 frames.
  for (int16_t t = 14; t > 0; --t)
    frames.push_back({kThrow, 15, t < 8 ? 0x2F0015u : 0x2F001Bu, t, false, false});
  frames.push_back({kThrow, 20, 0x2F0015, 15, false, false});
  for (int16_t t = 14; t > 0; --t)
    frames.push_back({kRest, 20, 0x2F0015, t, false, false});
  frames.push_back({kRest, 21, 0x2F0011, 11, false, false});
  // The enemy flags return when the timer reaches 3, but the NPC stays drawn until the last frame,
  // which also goes back to state 0 for a new roam.
  for (int16_t t = 10; t > 0; --t)
    frames.push_back({kBurrow, 21, 0x2F0011, t, t <= 3, false});
  frames.push_back({kBurrow, 0, 0x2F0011, 0, true, true});
  // World isn't reset between frames, so the checks after the loop cover the sounds, sights and
  // lookups of the whole cycle of 62 calls.
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    step(f.handler);
    EXPECT_EQ(ai_state(script), f.state);
    EXPECT_EQ(npc.animation(), f.animation);
    EXPECT_EQ(npc.state_timer(), f.timer);
    EXPECT_EQ((enemy.flags() & kBuried) == kBuried, f.buried);
    EXPECT_EQ((npc.flags() & kNpcNotDrawn) != 0, f.hidden);
  }
  EXPECT_EQ(npc.yaw(), 250.0f);  // turned to the player as it surfaced
  EXPECT_EQ(world.sounds, (std::vector<int32_t>{0x321, 0x322}));
  // The aim's test, the radius at the aiming factor and the roaming one inside it.
  EXPECT_EQ(world.sights, (std::vector<std::array<float, 2>>{{80.0f * 0.5f * 1.5f, 12.0f}}));
  // The projectile, the enemy one NPC id up, signalled once at 13 with the thrower's id.
  EXPECT_EQ(world.enemies_found, (std::vector<int32_t>{kNpcId + 1}));
  EXPECT_EQ(EnemyRecord(rdram, kProjectile).vars(0), 1);
  EXPECT_EQ(EnemyRecord(rdram, kProjectile).vars(4), kNpcId);
  EXPECT_TRUE(world.emotes.empty());
}

// A timer of 1 puts each handler on its deciding frame, so a single call shows the outcome. Losing
// the player goes straight to state 20 with 30 frames of rest, against 15 after a throw.
TEST_F(Iwa01Thrower, AnAimThatLosesThePlayerShrugsAndRestsLonger) {
  world.seen = false;
  ai_state(script) = 14;
  npc.state_timer() = 1;
  step(kAim);
  EXPECT_EQ(ai_state(script), 20);
  EXPECT_EQ(npc.animation(), 0x2F0001u);
  EXPECT_EQ(npc.state_timer(), 30);
  // The height of 30 is the NPC's collision height.
  EXPECT_EQ(world.emotes, (std::vector<std::array<float, 3>>{{2.0f, 30.0f, 15.0f}}));
  // A throw at a near player ends in the idle animation.
  ai_state(script) = 15;
  npc.animation() = 0x2F001B;
  npc.state_timer() = 1;
  world.planar = 100.0f;
  step(kThrow);
  EXPECT_EQ(npc.animation(), 0x2F0001u);
  EXPECT_EQ(ai_state(script), 20);
  // The timer went from 1 to 0 without passing 13, the frame that signals the projectile, so no
  // enemy is looked up.
  EXPECT_TRUE(world.enemies_found.empty());
}

}  // namespace
}  // namespace burrowing_thrower_test
}  // namespace game
