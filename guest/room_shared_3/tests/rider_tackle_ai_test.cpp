// The rider's root: both rooms' copies called through the lookup with their sections
// resident; the base handlers and the room's tackle steps are recording stand-ins (the
// tackle's at the addresses of that room's copies), as are the lookups, the projection,
// the probes, the move and the emote; each case's outcome is worked out from the rider's
// rules (the yaw threshold a sentinel written into each copy's data).

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_3/rider_tackle.h"
#include "room_shared_6/tackle.h"
#include "script_interpreter/native.h"

namespace game {
namespace rider_tackle_ai_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000, kEnemy = 0x80300400, kTerritory = 0x80300600, kNpc = 0x80300800,
                 kSettings = 0x80300C00, kArgs = 0x80300D00, kAnimations = 0x80300E00, kCarrierEnemy = 0x80301000,
                 kCarrierNpc = 0x80301200, kPlayer = 0x80301800;
constexpr int16_t kRiderId = 51, kCarrierId = 7;
constexpr uint32_t kMask = 0x00040001;
// Gives each slot of the enemy's animation table its own number, so the check can tell which slot
// was used. The range keeps clear of the fixed ids that the root sets itself, such as 0x004A0018.
constexpr uint32_t animation_id(int n) { return 0x004A0100u + static_cast<uint32_t>(n); }

// What the stand-ins answer and what they saw, in order.
struct World {
  int32_t screen_x = 100;
  float angle = 0.0f;
  bool wall = false;
  bool floor = false;
  float floor_y = 0.0f, hit_distance = 0.0f;
  int16_t windup_height = 12;  // what the wind-up step leaves in the NPC's height
  std::vector<std::string> calls;
  std::vector<std::string> faults;
  std::vector<float> probe;  // the floor probe's start y and length
  std::vector<uint32_t> emote;
};
World world;

std::string f(float v) { return std::to_string(v); }

// Looking up the rider itself is left out of the log, as the expected call lists name only the
// carrier's. An unknown id is noted as a fault and still gets the carrier's record, so the frame
// can run to its end.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (id == kRiderId)
    return NpcRecord(rdram, kNpc);
  if (id != kCarrierId)
    world.faults.push_back("NPC " + std::to_string(id) + " looked up");
  world.calls.push_back("find carrier npc");
  return NpcRecord(rdram, kCarrierNpc);
}
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  if (id != kCarrierId)
    world.faults.push_back("enemy " + std::to_string(id) + " looked up");
  world.calls.push_back("find carrier enemy");
  return EnemyRecord(rdram, kCarrierEnemy);
}
// Insists on the rider's exact position and answers through the three guest addresses. Only the
// screen x varies between cases; y and depth are fixed fillers.
void project(guest::Rdram rdram, int32_t index, float x, float y, float z, addr_t sx, addr_t sy, addr_t depth) {
  const NpcRecord npc(rdram, kNpc);
  if (index != 0 || x != npc.pos().x() || y != npc.pos().y() || z != npc.pos().z())
    world.faults.push_back("the projection's arguments");
  guest::store<int32_t>(rdram, sx, world.screen_x);
  guest::store<int32_t>(rdram, sy, 77);
  guest::store<int32_t>(rdram, depth, 500);
}
float angle(guest::Rdram rdram, float x1, float z1, float x2, float z2) {
  const NpcRecord npc(rdram, kNpc);
  // The far point must be the player's x and z as laid out, -40 and 75, and the near one the
  // rider's, so swapped points are caught.
  if (x1 != npc.pos().x() || z1 != npc.pos().z() || x2 != -40.0f || z2 != 75.0f)
    world.faults.push_back("the angle's arguments");
  world.calls.push_back("angle");
  return world.angle;
}
// Takes the position by address, as the original arguments are both input and output, and compares
// the rest with the rider's speed, yaw and collision size.
int32_t wall(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float yaw, float height,
             float diameter) {
  const NpcRecord npc(rdram, kNpc);
  if (mask != kMask || guest::load<float>(rdram, x) != npc.pos().x() || guest::load<float>(rdram, y) != npc.pos().y() ||
      guest::load<float>(rdram, z) != npc.pos().z() || length != npc.move_speed() || yaw != npc.yaw() ||
      height != static_cast<float>(npc.collision_height()) || diameter != static_cast<float>(npc.collision_diameter()))
    world.faults.push_back("the wall test's arguments");
  // Spoils the x and z it was given. The tests expect the rider at 10 or 12.5 afterwards, so this
  // shows that the root hands over copies and not the NPC's own position.
  guest::store<float>(rdram, x, 5000.0f);
  guest::store<float>(rdram, z, 5000.0f);
  world.calls.push_back("wall test");
  return world.wall ? 1 : 0;
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  if (npc.address() != kNpc || heading != npc.yaw())
    world.faults.push_back("the move's arguments");
  // Moves along x whatever the heading, which keeps the sums simple: a speed of 2.5 takes the
  // rider from 10 to 12.5. The heading itself is checked above.
  npc.pos().x() = npc.pos().x() + distance;
  world.calls.push_back("move " + f(distance));
}
// The start height is not compared with the NPC's, because the probe begins above the feet; it is
// recorded with the length for the fall test to check.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  const NpcRecord npc(rdram, kNpc);
  if (mask != kMask || guest::load<float>(rdram, x) != npc.pos().x() || guest::load<float>(rdram, z) != npc.pos().z())
    world.faults.push_back("the floor probe's arguments");
  world.probe = {guest::load<float>(rdram, y), guest::load<float>(rdram, length)};
  world.calls.push_back("floor probe");
  // Without a floor the two output words stay as they were, so the root has to go by the return
  // value.
  if (!world.floor)
    return 0;
  guest::store<float>(rdram, y, world.floor_y);
  guest::store<float>(rdram, length, world.hit_distance);
  return 1;
}
void emote(guest::Rdram rdram, int32_t kind, addr_t npc, int32_t x, float y, float z, float a, float b, int32_t frames,
           addr_t out) {
  // The floats are kept as their bit patterns, so a single list of words can hold the whole call
  // and the comparison is exact.
  world.emote = {static_cast<uint32_t>(kind), npc,
                 static_cast<uint32_t>(x),    std::bit_cast<uint32_t>(y),
                 std::bit_cast<uint32_t>(z),  std::bit_cast<uint32_t>(a),
                 std::bit_cast<uint32_t>(b),  static_cast<uint32_t>(frames)};
  // The first word of the NPC must read exactly in use when the emote starts, with no other flag
  // set, and the last argument must point somewhere.
  if (out == 0 || guest::load<uint32_t>(rdram, npc) != kNpcInUse)
    world.faults.push_back("the emote's NPC or word");
  world.calls.push_back("emote");
}

// The handlers: each checks it got (script, settings, the view the root built).
void check_handler(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view,
                   const char* name) {
  // The view is compared field by field with the territory laid out: the centre comes from the
  // detection centre's x and z, the sizes from the detection sizes, and the height band is a fixed
  // 65.
  const EnemyTerritoryRecord territory(rdram, kTerritory);
  if (script.address() != kScript || settings.address() != kSettings || view.chance() != 0 ||
      view.shape() != territory.detect_shape() || view.centre_x() != territory.detect_centre(0) ||
      view.centre_z() != territory.detect_centre(2) || view.size_x() != territory.detect_size_x() ||
      view.size_z() != territory.detect_size_z() || view.height_band() != 65.0f || view.flags() != 0)
    world.faults.push_back(std::string(name) + ": not (script, settings, view)");
  // The collision height goes into the log with the name, which shows the order of things: "roam
  // begin h24" followed by "roam h33" means that the height was put back between the two steps.
  world.calls.push_back(std::string(name) + " h" + std::to_string(NpcRecord(rdram, kNpc).collision_height()));
}
template <const char* Name>
void handler(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  check_handler(rdram, script, settings, view, Name);
}
// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can.
constexpr char kRoamBegin[] = "roam begin", kRoam[] = "roam", kPauseBegin[] = "pause begin", kPause[] = "pause",
               kWindupStart[] = "windup start", kDash[] = "dash", kRecover[] = "recover";
void windup_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  check_handler(rdram, script, settings, view, "windup step");
  // Changes the height after logging it. If the root put the saved height back before this step
  // and not after it, the case would end with 12 instead of 33.
  NpcRecord(rdram, kNpc).collision_height() = world.windup_height;
}
// This handler is given the script alone, so there are no settings and no view to check.
void wait_resume(guest::Rdram, ScriptInstance script) {
  if (script.address() != kScript)
    world.faults.push_back("wait resume: not the script");
  world.calls.push_back("wait resume");
}

// Section and address must match in the same row; an address that belongs to another room's copy
// does not count.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names its own room's tackle steps.
TEST(RiderRootCopies, NameTheirOwnRoomsTackleSteps) {
  ASSERT_EQ(std::size(kRiderTackleAIMainCopies), 2u);
  for (const auto& row : kRiderTackleAIMainCopies) {
    const size_t s = row.section;
    // The tackle steps come from another unit's tables, so they are searched by section and not
    // paired by index with the root's two rows.
    EXPECT_TRUE(placed(kTackleWindupStartCopies, s, row.values.windup_start)) << s;
    EXPECT_TRUE(placed(kTackleWindupStepCopies, s, row.values.windup_step)) << s;
    EXPECT_TRUE(placed(kTackleDashStepCopies, s, row.values.dash_step)) << s;
    EXPECT_TRUE(placed(kTackleRecoverStepCopies, s, row.values.recover_step)) << s;
  }
}

class RiderRoot : public guest::testing::GuestTest {
 protected:
  std::map<size_t, addr_t> set_up() {
    const auto sections = guest::testing::bind_copy_sections<RiderTackleCopy>(kRiderTackleAIMainCopies);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::project_to_screen.address, &guest::entry<&project>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::enemy_ai_roam_begin.address, &guest::entry<&handler<kRoamBegin>>);
    replace_function(call::enemy_ai_roam.address, &guest::entry<&handler<kRoam>>);
    replace_function(call::enemy_ai_pause_begin.address, &guest::entry<&handler<kPauseBegin>>);
    replace_function(call::enemy_ai_pause.address, &guest::entry<&handler<kPause>>);
    replace_function(call::enemy_ai_wait_resume.address, &guest::entry<&wait_resume>);
    // The root reaches the player through this pointer, so it must be set before the first drop or
    // landing asks for the angle.
    player_record_ptr.pointer(rdram) = kPlayer;
    return sections;
  }
  // Puts the room's tackle stand-ins in at its copies' addresses and brings the section in
  // with the room's yaw threshold.
  void enter(const guest::CopyRow<RiderTackleCopy>& row, const std::map<size_t, addr_t>& sections) {
    using recomp::overlays::replace_function;
    ASSERT_TRUE(guest::testing::expect_copy_entry<&RiderTackleAI_Main>(row, sections, kRiderTackleAIMainSize));
    replace_function(row.values.windup_start, &guest::entry<&handler<kWindupStart>>);
    replace_function(row.values.windup_step, &guest::entry<&windup_step>);
    replace_function(row.values.dash_step, &guest::entry<&handler<kDash>>);
    replace_function(row.values.recover_step, &guest::entry<&handler<kRecover>>);
    // 180 is a test value in place of the room's own number, so the pick-up cases know on which
    // side of it a carrier's yaw falls. It goes in after the entry check has dealt with the
    // section.
    guest::store<double>(rdram, row.values.yaw_threshold, 180.0);
  }
  // A rider on the ground in `state`, on screen, free, its saved height 33.
  void lay_out(int32_t state) {
    // Runs before a case sets its own answers: anything put into the world or the records earlier
    // is wiped here.
    world = World{};
    for (addr_t a = kScript; a < kPlayer + 0x300; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The owner word holds the guest address of the enemy record and not an id; from there the
    // root gets to the NPC id, the territory and the animations.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    // Not zero, so that the interrupt's clearing of the counter can be seen.
    ai_counter(script) = 9;
    enemy.npc_id() = kRiderId;
    enemy.territory() = kTerritory;
    enemy.animations() = kAnimations;
    for (int n = 0; n < 16; ++n)
      enemy.animation(n) = static_cast<int32_t>(animation_id(n));
    // The upper half is filled too, so a root that used the whole word would not come out at 33.
    // The NPC starts at 24, which tells a height put back from one left alone.
    enemy.vars(kTackleHeightWord) = 0x00120021;  // its low half, 33, is the height put back
    enemy.vars(kRiderCarrierIdWord) = kCarrierId;
    // The numbers differ from one another, so a view built from the wrong field of the territory
    // cannot match by chance.
    territory.detect_centre(0) = -75;
    territory.detect_centre(2) = 310;
    territory.detect_size_x() = 90;
    territory.detect_shape() = 1;
    npc.flags() = kNpcInUse;
    npc.pos().set(10.0f, 2.0f, -30.0f);
    npc.yaw() = 135.0f;
    npc.collision_mask() = kMask;
    npc.collision_height() = 24;
    npc.collision_diameter() = 18;
    // A number found neither in the animation table nor among the ids that the root sets, so an
    // unchanged animation is recognisable.
    npc.animation() = 0x004A00FF;
    npc.state_timer() = 6;
    const PlayerRecord player(rdram, kPlayer);
    player.pos_x() = -40.0f;
    player.pos_z() = 75.0f;
    EnemyRecord(rdram, kCarrierEnemy).npc_id() = kCarrierId;
  }
  int32_t call_root(const guest::CopyRow<RiderTackleCopy>& row, bool initial) {
    return guest::call_copy<&RiderTackleAI_Main>(rdram, row.address, script, initial);
  }
  // Call it after the root and before the outcome is compared: a wrong argument explains more than
  // the wrong result that follows from it. Only the first fault is printed.
  void expect_no_faults(const std::string& where) {
    EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
  }
  // These are views on guest memory, so they can be const and still write through their accessors,
  // and they see what the copy changed without being made again.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const EnemyTerritoryRecord territory{rdram, kTerritory};
  const NpcRecord npc{rdram, kNpc};
};

// Every room's root runs what its state's row names, the second step of a pair whatever
// the first has set, puts the saved height back where the rows say, and sends a rider on
// the ground that leaves the screen into the vanish.
TEST_F(RiderRoot, EveryCopyRunsItsStatesAndTheScreenTest) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t state;
      int32_t screen_x;
      int32_t height_rule;
      std::vector<std::string> calls;
      int32_t state_after;
      int16_t height_after;
    };
    const std::vector<Case> cases = {
        {0, 100, 0, {"roam begin h24", "roam h33"}, 0, 33},
        {1, 100, 0, {"roam h24"}, 1, 24},
        {2, 100, 0, {"pause begin h24", "pause h24"}, 2, 24},
        {3, 100, 0, {"pause h24"}, 3, 24},
        {12, 100, 0, {"windup start h24", "windup step h24"}, 12, 33},
        {13, 100, 0, {"windup step h24"}, 13, 33},
        {14, 100, 0, {"dash h24"}, 14, 24},
        {15, 100, 0, {"recover h24"}, 15, 24},
        {200, 100, 0, {"wait resume"}, 200, 24},
        {4, 100, 0, {}, 4, 24},
        {10, 100, 0, {}, 10, 24},
        {16, 100, 0, {}, 16, 24},
        {99, 100, 0, {}, 99, 24},
        {104, 100, 0, {}, 104, 24},
        {112, 100, 0, {}, 112, 24},
        {199, 100, 0, {}, 199, 24},
        {201, 100, 0, {}, 201, 24},
        {-1, 100, 0, {}, -1, 24},
        // The screen keeps x from -50 to 370.
        {1, -50, 0, {"roam h24"}, 1, 24},
        {1, 370, 0, {"roam h24"}, 1, 24},
        {1, -51, 0, {}, 111, 24},
        {1, 371, 0, {}, 111, 24},
        {-1, 5000, 0, {}, 111, 24},
        {99, 5000, 0, {}, 111, 24},
        // States from 100 on never leave for the screen.
        {103, 5000, 0, {}, 103, 24},
        {200, -5000, 0, {"wait resume"}, 200, 24},
        {104, 5000, 0, {}, 104, 24},
    };
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                  " screen " + std::to_string(c.screen_x);
        // The layout resets the world, so the screen position has to be set after it.
        lay_out(c.state);
        world.screen_x = c.screen_x;
        EXPECT_EQ(call_root(row, false), kScriptBlocked) << where;
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        EXPECT_EQ(ai_state(script), c.state_after) << where;
        // Read after the whole call, so for the wind-up states it shows that the height was put
        // back after the step had set it to 12.
        EXPECT_EQ(npc.collision_height(), c.height_after) << where;
        // The vanish starts its timer at 30, and the same call already counts one frame, which
        // gives 29. The rider is put far below the room, not drawn, and kept from dropping to a
        // floor.
        if (c.state_after == kRiderVanish) {
          // The vanish's first frame is counted in the same call.
          EXPECT_EQ(npc.state_timer(), 29) << where;
          EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
          EXPECT_EQ(npc.flags(), kNpcInUse | kNpcNotDrawn | kNpcNoDropToFloor) << where;
        } else {
          EXPECT_EQ(npc.pos().y(), 2.0f) << where;
        }
      }
    }
  });
}

// State 0's height rule (only when the rider's rule word is set), and the landing's flag
// rule by height or by the territory.
TEST_F(RiderRoot, TheFloorFlagsFollowTheHeightOrTheTerritory) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t state;
      int32_t height_rule, airborne;
      float y;         // the NPC's y, or the floor's at a landing
      uint32_t flags;  // the floor flags after
    };
    constexpr uint32_t kStays = kNpcNoDropToFloor, kFalls = kNpcGravity, kBoth = kStays | kFalls;
    // With the rule word set, a height above 0 gives gravity and a height of 0 or less keeps the
    // rider from dropping; exactly 0 belongs to the second. With the word at 0, state 0 leaves
    // both flags alone, while a landing goes by the territory: airborne keeps the height and
    // grounded falls, whatever the sign of y.
    const Case cases[] = {
        {0, 0, 0, 5.0f, kBoth},    {0, 0, 1, -5.0f, kBoth},    {0, 1, 0, 5.0f, kFalls},    {0, 1, 0, 0.0f, kStays},
        {0, -7, 1, -3.0f, kStays}, {102, 1, 0, 4.0f, kFalls},  {102, 1, 1, -4.0f, kStays}, {102, 1, 0, 0.0f, kStays},
        {102, 0, 1, 4.0f, kStays}, {102, 0, 0, -4.0f, kFalls},
    };
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                  " rule " + std::to_string(c.height_rule) + " y " + f(c.y);
        lay_out(c.state);
        // Starts with both flags on, so each outcome has to clear the one that does not apply and
        // a rule that only adds flags fails.
        npc.flags() = kNpcInUse | kBoth;
        enemy.vars(kRiderHeightRuleWord) = c.height_rule;
        territory.airborne() = c.airborne;
        // State 102 tests the rule at the moment of landing, so it needs a fall and a floor in
        // reach: 10 is less than the fall of 3 plus 13. The height that decides is then the
        // floor's and not the NPC's.
        if (c.state == kRiderFalling) {
          npc.vertical_speed() = -3.0f;
          npc.flags() |= kNpcNoFloorHandling;
          world.floor = true;
          world.floor_y = c.y;
          world.hit_distance = 10.0f;
        } else {
          npc.pos().y() = c.y;
        }
        call_root(row, false);
        expect_no_faults(where);
        // Only the two floor flags are compared; a landing changes others as well, which the fall
        // test covers.
        EXPECT_EQ(npc.flags() & kBoth, c.flags) << where;
      }
    }
  });
}

// The first call, and any later one that finds the carry word at 100, hides the rider
// free to be claimed whatever the words held; the first also saves its height.
TEST_F(RiderRoot, TheSetUpAndTheResetHideTheRiderFree) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      bool initial;
      int32_t carry;
      bool resets;
    };
    // The first call resets the rider with a carry word of 3 as well as 100. Later calls do so at
    // 100 only, and with 0 or 1 they go on roaming.
    const Case cases[] = {{true, 3, true}, {true, 100, true}, {false, 100, true}, {false, 1, false}, {false, 0, false}};
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(c.initial) +
                                  " carry " + std::to_string(c.carry);
        lay_out(1);
        // A negative height checks that the 16-bit value is saved with its sign: the word must
        // read -20 and not 65516.
        npc.collision_height() = -20;
        npc.flags() = kNpcInUse | kNpcNoFloorHandling | kNpcGravity;
        enemy.vars(kRiderCarryWord) = c.carry;
        enemy.vars(kRiderCarrierIdWord) = 12;
        enemy.flags() = 0x1;
        enemy.ai_flags() = 0x100;
        call_root(row, c.initial);
        expect_no_faults(where);
        // The first call adds 0x8 to the flags and keeps 0x100; a later reset leaves these flags
        // alone.
        EXPECT_EQ(enemy.ai_flags(), c.initial ? 0x108u : 0x100u) << where;
        // A later reset must not save the height again, because the NPC may by then have a
        // tackle's height and the original one would be lost.
        EXPECT_EQ(enemy.vars(kTackleHeightWord), c.initial ? -20 : 0x00120021) << where;
        if (!c.resets) {
          EXPECT_EQ(ai_state(script), 1) << where;
          // Without a reset the frame goes on as usual, here with the roaming step at the height
          // just set.
          EXPECT_EQ(world.calls, std::vector<std::string>{"roam h-20"}) << where;
          EXPECT_EQ(enemy.vars(kRiderCarryWord), c.carry) << where;
          continue;
        }
        EXPECT_EQ(ai_state(script), kRiderHidden) << where;
        EXPECT_TRUE(world.calls.empty()) << where;  // the carry word is 0: no pick-up
        EXPECT_EQ(npc.state_timer(), 0) << where;
        EXPECT_EQ(npc.animation(), animation_id(0)) << where;
        // The old flags are cleared apart from in use: gravity goes, and so does the one that
        // turns floor handling off, or the hidden rider could fall or be taken for one in the air.
        EXPECT_EQ(npc.flags(), kNpcInUse | kNpcNoDropToFloor) << where;
        EXPECT_EQ(enemy.flags(), 0x1u | kEnemyNeverCulled) << where;
        EXPECT_EQ(enemy.vars(kRiderCarryWord), kCarryFree) << where;
        EXPECT_EQ(enemy.vars(kRiderCarrierIdWord), -1) << where;
        EXPECT_EQ(npc.pos().x(), 0.0f) << where;
        // The hiding place is the origin at a height of -1000, well away from anything in the
        // room.
        EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
        EXPECT_EQ(npc.pos().z(), 0.0f) << where;
      }
    }
  });
}

// An interrupt on the ground shows the emote and waits (the wait runs that frame); in
// the air the rider drops straight down (the fall runs that frame).
TEST_F(RiderRoot, AnInterruptWaitsOnTheGroundAndDropsInTheAir) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const int32_t state : {100, 101, 1, 14}) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(state);
        lay_out(state);
        // The second flag is there to show that only the restart request is taken back. If the
        // request stayed set, each later frame would start the interrupt again.
        enemy.ai_flags() = kEnemyAiRestartWaiting | 0x100;
        call_root(row, false);
        expect_no_faults(where);
        EXPECT_EQ(enemy.ai_flags(), 0x100u) << where;
        EXPECT_EQ(npc.collision_height(), 33) << where;
        EXPECT_EQ(world.calls, (std::vector<std::string>{"emote", "wait resume"})) << where;
        // The 33 is the height already put back, not the 24 laid out, so the height is restored
        // before the emote is placed above the rider's head.
        EXPECT_EQ(world.emote,
                  (std::vector<uint32_t>{2, kNpc, 0, std::bit_cast<uint32_t>(33.0f), std::bit_cast<uint32_t>(1.0f),
                                         std::bit_cast<uint32_t>(2.0f), std::bit_cast<uint32_t>(-20.0f), 40}))
            << where;
        // The timer started at 6 and the counter at 9, so both zeros are the interrupt's work.
        EXPECT_EQ(npc.state_timer(), 0) << where;
        EXPECT_EQ(npc.animation(), animation_id(0)) << where;
        EXPECT_EQ(ai_counter(script), 0) << where;
        EXPECT_EQ(ai_state(script), kRiderWaitResume) << where;

        lay_out(state);
        enemy.ai_flags() = kEnemyAiRestartWaiting;
        // The flag that turns floor handling off is what marks a rider in the air, whatever its
        // state number; here it sends the same four states down the other path.
        npc.flags() = kNpcInUse | kNpcNoFloorHandling;
        npc.move_speed() = 2.5f;
        npc.vertical_speed() = 6.0f;
        call_root(row, false);
        expect_no_faults(where);
        EXPECT_TRUE(world.calls.empty()) << where;  // no speed across, not coming down yet
        EXPECT_EQ(npc.animation(), 0x004A0018u) << where;
        EXPECT_EQ(npc.jump_scale(), 1.0f) << where;
        EXPECT_EQ(npc.move_speed(), 0.0f) << where;
        // The old rise of 6 is dropped and the fall starts from 0. The frame first adds that 0 to
        // the height, which stays at 2, and then takes the jump scale of 1 off the speed.
        EXPECT_EQ(npc.vertical_speed(), -1.0f) << where;
        EXPECT_EQ(npc.pos().y(), 2.0f) << where;
        EXPECT_EQ(ai_state(script), kRiderFalling) << where;
      }
    }
  });
}

// The pick-up places the rider once beside the carrier by the room's yaw threshold; the
// drop makes it jump at the player, and its first fall frame runs at once.
TEST_F(RiderRoot, ThePickUpPlacesTheRiderAndTheDropStartsTheJump) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t carry;
      float carrier_yaw;
      bool placed;
      float x;
    };
    // Only a carry word of 2 places the rider. A carrier yaw below the threshold puts it 12 to one
    // side, 100 + 12 = 112, and otherwise to the other, 100 - 12 = 88. At exactly 180 the test is
    // no longer true, and a NaN compares as false, so both end at 88.
    const Case cases[] = {
        {1, 90.0f, false, 10.0f},  {0, 90.0f, false, 10.0f},
        {3, 90.0f, false, 10.0f},  {2, 90.0f, true, 112.0f},
        {2, 179.9f, true, 112.0f}, {2, 180.0f, true, 88.0f},
        {2, 270.0f, true, 88.0f},  {2, std::bit_cast<float>(0x7FC00000u), true, 88.0f},
    };
    const NpcRecord carrier(rdram, kCarrierNpc);
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where =
            "section " + std::to_string(row.section) + " carry " + std::to_string(c.carry) + " yaw " + f(c.carrier_yaw);
        lay_out(kRiderHidden);
        // Hidden and with gravity on, so the check afterwards proves that the placed rider is
        // drawn again and stays on the carrier instead of dropping.
        npc.flags() = kNpcInUse | kNpcNotDrawn | kNpcGravity;
        npc.rotation().y() = 3.0f;
        npc.drawn_yaw() = 4.0f;
        enemy.vars(kRiderCarryWord) = c.carry;
        carrier.pos().set(100.0f, 40.0f, -7.0f);
        carrier.yaw() = c.carrier_yaw;
        call_root(row, false);
        expect_no_faults(where);
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        if (!c.placed) {
          EXPECT_TRUE(world.calls.empty()) << where;
          EXPECT_EQ(ai_state(script), kRiderHidden) << where;
          continue;
        }
        // The carrier is found in two steps: the enemy by the id kept in the rider's word, then
        // the NPC by the id in that enemy's record.
        EXPECT_EQ(world.calls, (std::vector<std::string>{"find carrier enemy", "find carrier npc"})) << where;
        // The rider sits 25 above the carrier and 1 further along z: 40 + 25 = 65 and -7 + 1 = -6.
        EXPECT_EQ(npc.pos().y(), 65.0f) << where;
        EXPECT_EQ(npc.pos().z(), -6.0f) << where;
        EXPECT_EQ(npc.animation(), 0x004A0018u) << where;
        EXPECT_EQ(npc.rotation().y(), 0.0f) << where;
        EXPECT_EQ(npc.drawn_yaw(), 0.0f) << where;
        EXPECT_EQ(npc.flags(), kNpcInUse | kNpcNoDropToFloor) << where;
        EXPECT_EQ(ai_state(script), kRiderPlaced) << where;
      }
      // The drop: carry word 4, the jump's speeds, the first frame's move and rise.
      for (const int32_t carry : {2, 3}) {
        const std::string where = "section " + std::to_string(row.section) + " drop carry " + std::to_string(carry);
        lay_out(kRiderPlaced);
        npc.flags() = kNpcInUse | kNpcNoDropToFloor;
        enemy.vars(kRiderCarryWord) = carry;
        world.angle = 200.0f;
        call_root(row, false);
        expect_no_faults(where);
        // A word still at 2 means that the carrier holds the rider, so it stays placed and nothing
        // is called; 3 lets it go.
        if (carry == 2) {
          EXPECT_TRUE(world.calls.empty()) << where;
          EXPECT_EQ(ai_state(script), kRiderPlaced) << where;
          continue;
        }
        // The rider turns towards the player first, because the wall test and the move of the same
        // frame use the new yaw.
        EXPECT_EQ(world.calls, (std::vector<std::string>{"angle", "wall test", "move 2.500000"})) << where;
        EXPECT_EQ(enemy.vars(kRiderCarryWord), kCarryFalling) << where;
        EXPECT_EQ(npc.yaw(), 200.0f) << where;
        // Floor handling is turned off for the jump, and this is also how a later interrupt knows
        // that the rider is in the air.
        EXPECT_EQ(npc.flags(), kNpcInUse | kNpcNoDropToFloor | kNpcNoFloorHandling) << where;
        EXPECT_EQ(npc.move_speed(), 2.5f) << where;
        EXPECT_EQ(npc.jump_scale(), 0.8f) << where;
        EXPECT_EQ(npc.pos().x(), 12.5f) << where;
        EXPECT_EQ(npc.pos().y(), 10.0f) << where;
        // The height takes the full 8, from 2 to 10, before the speed loses the jump scale. The
        // expected value is written as the same float subtraction so that the rounding agrees.
        EXPECT_EQ(npc.vertical_speed(), 8.0f - 0.8f) << where;
        EXPECT_EQ(ai_state(script), kRiderFalling) << where;
      }
    }
  });
}

// The fall: a wall stops the move across for good; coming down, the floor probe lands
// the rider only when the floor lies within the frame's fall plus 13.
TEST_F(RiderRoot, TheFallLandsOnAFloorWithinReach) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      const char* name;
      float speed, vertical;
      bool wall, floor;
      float hit_distance;
      std::vector<std::string> calls;
      bool lands;
      float x, y, vertical_after, speed_after;
    };
    // The height takes the speed before the speed loses 0.5: 2 + 8 = 10 and then 7.5. With no
    // speed across, the wall test is not made at all. A vertical speed of exactly 0 does not count
    // as falling and makes no probe. With a fall of 3 the reach is 3 + 13 = 16, so a floor at 16
    // lands the rider and one at 16.5 does not.
    const Case cases[] = {
        {"rising", 2.5f, 8.0f, false, true, 1.0f, {"wall test", "move 2.500000"}, false, 12.5f, 10.0f, 7.5f, 2.5f},
        {"a wall", 2.5f, 8.0f, true, true, 1.0f, {"wall test"}, false, 10.0f, 10.0f, 7.5f, 0.0f},
        {"no speed across", 0.0f, 8.0f, true, true, 1.0f, {}, false, 10.0f, 10.0f, 7.5f, 0.0f},
        {"at the top", 0.0f, 0.0f, false, true, 1.0f, {}, false, 10.0f, 2.0f, -0.5f, 0.0f},
        {"no floor", 0.0f, -3.0f, false, false, 1.0f, {"floor probe"}, false, 10.0f, -1.0f, -3.5f, 0.0f},
        {"floor too far", 0.0f, -3.0f, false, true, 16.5f, {"floor probe"}, false, 10.0f, -1.0f, -3.5f, 0.0f},
        {"floor at the reach",
         0.0f,
         -3.0f,
         false,
         true,
         16.0f,
         {"floor probe", "angle"},
         true,
         10.0f,
         -6.0f,
         0.0f,
         0.0f},
        {"floor near",
         2.5f,
         -3.0f,
         false,
         true,
         4.0f,
         {"wall test", "move 2.500000", "floor probe", "angle"},
         true,
         12.5f,
         -6.0f,
         0.0f,
         2.5f},
    };
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        lay_out(kRiderFalling);
        npc.flags() = kNpcInUse | kNpcNoFloorHandling | kNpcGravity;
        npc.move_speed() = c.speed;
        npc.vertical_speed() = c.vertical;
        npc.jump_scale() = 0.5f;
        enemy.vars(kRiderCarryWord) = kCarryFalling;
        // A marker that the landing overwrites with the new centre; in the other cases it must
        // still be there.
        territory.centre(0) = 1;
        world.wall = c.wall;
        world.floor = c.floor;
        // This height matters only where the rider must not land: the expected y then comes from
        // the fall, 2 - 3 = -1, and a -6.7 would show that the floor was used anyway.
        world.floor_y = -6.7f;
        world.hit_distance = c.hit_distance;
        world.angle = 33.0f;
        if (c.lands)
          world.floor_y = -6.0f;
        call_root(row, false);
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        EXPECT_EQ(npc.pos().x(), c.x) << where;
        EXPECT_EQ(npc.pos().y(), c.y) << where;
        EXPECT_EQ(npc.vertical_speed(), c.vertical_after) << where;
        EXPECT_EQ(npc.move_speed(), c.speed_after) << where;
        // The start is 2 + 13 = 15, taken from the height before the fall, and the length is 3 +
        // 16 = 19. The probe thus looks 3 further than the reach of 16, so a floor can be found
        // and still be too far to land on.
        if (c.vertical < 0.0f) {
          // From 13 above the feet, as far as the fall plus 16.
          EXPECT_EQ(world.probe, (std::vector<float>{15.0f, 19.0f})) << where;
        }
        // Without a landing the carry word and the territory must stay as they were, because the
        // next frame carries on with the same fall.
        if (!c.lands) {
          EXPECT_EQ(ai_state(script), kRiderFalling) << where;
          EXPECT_EQ(enemy.vars(kRiderCarryWord), kCarryFalling) << where;
          EXPECT_EQ(territory.centre(0), 1) << where;
          continue;
        }
        EXPECT_EQ(ai_state(script), kRiderLanding) << where;
        EXPECT_EQ(enemy.vars(kRiderCarryWord), kCarryLanded) << where;
        EXPECT_EQ(npc.yaw(), 33.0f) << where;
        EXPECT_EQ(npc.animation(), 0x004A001Au) << where;
        EXPECT_EQ(npc.state_timer(), 3) << where;
        // Landing swaps the two flags: the rider keeps its facing for the pose, and floor handling
        // is turned back on because it no longer falls under the root's control.
        EXPECT_EQ(npc.flags() & (kNpcKeepFacing | kNpcNoFloorHandling), kNpcKeepFacing) << where;
        // The territory holds whole numbers and the position is cut off, not rounded up: 12.5
        // becomes 12.
        const int32_t x = c.speed > 0.0f ? 12 : 10;
        for (const auto& [axis, value] : std::map<int, int32_t>{{0, x}, {1, -6}, {2, -30}}) {
          // Both the roaming centre and the detection centre move to the landing place, so the
          // rider goes on from where it came down and not from where it was first set up.
          EXPECT_EQ(territory.centre(axis), value) << where << " axis " << axis;
          EXPECT_EQ(territory.detect_centre(axis), value) << where << " axis " << axis;
        }
      }
    }
  });
}

// The landing pose's three frames and the vanish's thirty, counted down.
TEST_F(RiderRoot, TheLandingPoseAndTheVanishCountDown) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t state;
      int16_t timer;
      int32_t state_after;
      int16_t timer_after;
    };
    // The timer is lowered first and then compared, and at 0 or less the state ends: 1 becomes 0
    // and leaves, 3 becomes 2 and stays. A timer that starts at 0 or below is lowered too and ends
    // at once, so it cannot get stuck.
    const Case cases[] = {{103, 3, 103, 2},   {103, 1, 0, 0},   {103, 0, 0, -1},   {103, -4, 0, -5},
                          {111, 30, 111, 29}, {111, 1, 100, 0}, {111, -2, 100, -3}};
    for (const auto& row : kRiderTackleAIMainCopies) {
      enter(row, sections);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                  " timer " + std::to_string(c.timer);
        lay_out(c.state);
        npc.state_timer() = c.timer;
        npc.flags() = kNpcInUse | kNpcKeepFacing;
        // Any number but the free one will do here; it must survive unless the vanish ends.
        enemy.vars(kRiderCarryWord) = 7;
        call_root(row, false);
        expect_no_faults(where);
        // The frame that ends the pose only sets state 0. Its roam steps wait for the next call,
        // so nothing is logged.
        EXPECT_TRUE(world.calls.empty()) << where;
        EXPECT_EQ(ai_state(script), c.state_after) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        // Only the end of the pose changes the animation and lets go of the facing; the end of the
        // vanish leaves both as they are.
        const bool landed = c.state == kRiderLanding && c.state_after == kAiRoamBegin;
        EXPECT_EQ(npc.animation(), landed ? 0x004A0001u : 0x004A00FFu) << where;
        EXPECT_EQ(npc.flags(), landed ? kNpcInUse : kNpcInUse | kNpcKeepFacing) << where;
        // Once the vanish is over the rider is hidden, and the carry word is set free so that a
        // carrier can claim it again. The landing pose leaves the word alone.
        EXPECT_EQ(enemy.vars(kRiderCarryWord), c.state_after == kRiderHidden ? kCarryFree : 7) << where;
      }
    }
  });
}

}  // namespace
}  // namespace rider_tackle_ai_test
}  // namespace game
