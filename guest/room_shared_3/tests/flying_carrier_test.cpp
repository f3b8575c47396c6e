// The flying carrier: both rooms' copies of its root and of its roam and pause steps
// called through the lookup with their sections resident. The root's handlers, set-up
// and rider search are recording stand-ins at the addresses of its own room's copies,
// the base services recording stand-ins at theirs; each case's outcome, and the carry
// run's frame by frame timeline, are worked out from the carrier's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <string>
#include <utility>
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
#include "room_npc_1/flying_pursue.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"
#include "room_shared_3/flying_carrier.h"
#include "room_shared_3/rider_tackle.h"
#include "room_shared_7/ai_pause_start.h"
#include "room_shared_9/enemy_lookups.h"
#include "script_interpreter/native.h"

namespace game {
namespace flying_carrier_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80300000, kEnemy = 0x80300400, kTerritory = 0x80300600, kNpc = 0x80300800,
                 kSettings = 0x80300C00, kArgs = 0x80300D00, kRider = 0x80301000, kPlayer = 0x80301800;
constexpr int16_t kCarrierId = 7;
constexpr int32_t kRiderId = 52;
constexpr uint32_t kMask = 0x00040001;

// What the stand-ins answer and what they saw, in order.
struct World {
  std::vector<std::string> calls;
  std::vector<std::string> faults;
  // Keyed by the names in kCalleeName. A handler without an entry leaves the state as it was,
  // which models a step that stays in its state.
  std::map<std::string, int32_t> sets;  // a handler's state set
  int32_t free_rider = -1;
  float angle = 0.0f, distance = 0.0f, sine = 0.0f, lerp = 0.0f;
  bool outside = false, sees = false, floor = false;
  float floor_y = 0.0f;
  std::vector<int32_t> draws;  // random_number's answers in turn
  // Index of the next answer. draws.at throws past the end, so a case that draws more often than
  // its list allows cannot pass unnoticed.
  size_t drawn = 0;
  // One entry per call, so the sizes also count the probes and the sine lookups.
  std::vector<float> probe_ys, sine_args;
  std::vector<float> sight;  // the last sight test's radius, offset and flag
  std::vector<float> lerp_args;
  // The floats are kept as bit patterns, so all eight recorded arguments fit one integer vector
  // and compare exactly.
  std::vector<uint32_t> emote;
};
World world;

// std::to_string gives six decimals, so 10.0f becomes 10.000000; the expected call strings are
// written in that form.
std::string f(float v) { return std::to_string(v); }
void saw(std::string call) { world.calls.push_back(std::move(call)); }

// The carrier's record is returned for whatever id is asked, and a wrong id only leaves a fault.
// The lookup is not added to the calls, so the tables do not fix how often it happens.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (id != kCarrierId)
    world.faults.push_back("NPC " + std::to_string(id) + " looked up");
  return NpcRecord(rdram, kNpc);
}
// The rider's record is returned for any id; the id itself is checked through the text, "find
// enemy 52" in the claim case.
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  saw("find enemy " + std::to_string(id));
  return EnemyRecord(rdram, kRider);
}
float angle(guest::Rdram, float x1, float z1, float x2, float z2) {
  saw("angle " + f(x1) + " " + f(z1) + " " + f(x2) + " " + f(z2));
  return world.angle;
}
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  saw("distance " + f(x1) + " " + f(z1) + " " + f(x2) + " " + f(z2));
  return world.distance;
}
int32_t outside(guest::Rdram, int32_t shape, float cx, float cz, float x, float z, float sx, float sz) {
  saw("outside " + std::to_string(shape) + " " + f(cx) + " " + f(cz) + " " + f(x) + " " + f(z) + " " + f(sx) + " " +
      f(sz));
  return world.outside ? 1 : 0;
}
// The five arguments become floats to fit one vector, which the chase test compares; the call list
// gets just the name.
float lerp(guest::Rdram, int32_t type, float start, float end, int32_t elapsed, int32_t duration) {
  world.lerp_args = {static_cast<float>(type), start, end, static_cast<float>(elapsed), static_cast<float>(duration)};
  saw("lerp");
  return world.lerp;
}
// Only x changes, by the full distance and whatever the heading, so a move of 2.75 from 10.0 reads
// as 12.75. The heading has to equal the yaw in the record at that moment, so a turn must be
// stored before the move.
void move(guest::Rdram, NpcRecord npc, float d, float heading) {
  if (npc.address() != kNpc || heading != npc.yaw())
    world.faults.push_back("the move's arguments");
  npc.pos().x() = npc.pos().x() + d;
  saw("move " + f(d));
}
// The last four arguments are guest addresses used both ways: the caller puts the start point and
// the ray length there, and a hit overwrites y and the length. Without a floor nothing is written,
// so the caller's y keeps the start height.
int32_t floor_probe(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length) {
  const NpcRecord npc(rdram, kNpc);
  if (mask != kMask || guest::load<float>(rdram, x) != npc.pos().x() || guest::load<float>(rdram, z) != npc.pos().z() ||
      guest::load<float>(rdram, length) != 1000.0f)
    world.faults.push_back("the floor probe's arguments");
  world.probe_ys.push_back(guest::load<float>(rdram, y));
  if (!world.floor)
    return 0;
  guest::store<float>(rdram, y, world.floor_y);
  // A caller that keeps the length in one variable has to set it back to 1000 before a second
  // probe, or this 33 fails the check above.
  guest::store<float>(rdram, length, 33.0f);
  return 1;
}
float sine(guest::Rdram, float a) {
  world.sine_args.push_back(a);
  return world.sine;
}
// The view must carry the flying height band of 120 and the detection zone's centre. lay_out puts
// that centre at x -75 and the home territory's at 40, so a view filled from the wrong one is
// noticed.
int32_t sees(guest::Rdram rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t flag) {
  if (view.address() == 0 || enemy.address() != kEnemy || view.height_band() != 120.0f ||
      view.centre_x() != EnemyTerritoryRecord(rdram, kTerritory).detect_centre(0))
    world.faults.push_back("the sight test's view or enemy");
  world.sight = {radius, ahead, static_cast<float>(flag)};
  saw("sees");
  return world.sees ? 1 : 0;
}
// The out address must not be null, but nothing is written there and it is left out of the
// recorded arguments.
void emote(guest::Rdram, int32_t kind, addr_t npc, int32_t x, float y, float z, float a, float b, int32_t frames,
           addr_t out) {
  world.emote = {static_cast<uint32_t>(kind), npc,
                 static_cast<uint32_t>(x),    std::bit_cast<uint32_t>(y),
                 std::bit_cast<uint32_t>(z),  std::bit_cast<uint32_t>(a),
                 std::bit_cast<uint32_t>(b),  static_cast<uint32_t>(frames)};
  if (out == 0)
    world.faults.push_back("the emote's word");
  saw("emote");
}
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  if (npc.address() != kNpc || id != 0x2F4 || flags != 0x200000)
    world.faults.push_back("the sound's arguments");
  saw("sound");
}
// The range asked for must be 1000. The answer comes from the case's list as it stands, so the
// code under test does its own reduction to frames or legs.
int32_t draw(guest::Rdram, int32_t n) {
  if (n != 1000)
    world.faults.push_back("a draw of " + std::to_string(n));
  saw("draw");
  return world.draws.at(world.drawn++);
}

// The root's callees, in the order of its record.
enum Callee { kInit, kRoamStart, kRoamStep, kPauseStart, kPauseStep, kPursueStart, kPursueDelay, kPursueStep, kFree };
constexpr addr_t FlyingCarrierCopy::*kCallee[] = {
    &FlyingCarrierCopy::init,         &FlyingCarrierCopy::roam_start,  &FlyingCarrierCopy::roam_step,
    &FlyingCarrierCopy::pause_start,  &FlyingCarrierCopy::pause_step,  &FlyingCarrierCopy::pursue_start,
    &FlyingCarrierCopy::pursue_delay, &FlyingCarrierCopy::pursue_step, &FlyingCarrierCopy::free_rider};
constexpr const char* kCalleeName[] = {"init",         "roam start",   "roam step",   "pause start", "pause step",
                                       "pursue start", "pursue delay", "pursue step", "free rider"};

template <int I>
void callee_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const std::string name = kCalleeName[I];
  const addr_t a0 = static_cast<addr_t>(ctx->r4), a1 = static_cast<addr_t>(ctx->r5), a2 = static_cast<addr_t>(ctx->r6),
               a3 = static_cast<addr_t>(ctx->r7);
  if (I == kInit) {
    // The set-up has its own argument order and gets no view. The other handlers take (script,
    // settings, view), and the rider search's arguments are not looked at.
    if (a0 != kNpc || a1 != kEnemy || a2 != kScript || a3 != kSettings)
      world.faults.push_back("the set-up: not (npc, enemy, script, settings)");
  } else if (I != kFree) {
    const AiTerritoryView view(rdram, a2);
    const EnemyTerritoryRecord territory(rdram, kTerritory);
    // The view has to describe the detection zone, with chance and flags at zero. It is compared
    // with the territory record, not with constants, so changing the numbers in lay_out needs no
    // change here.
    if (a0 != kScript || a1 != kSettings || view.chance() != 0 || view.shape() != territory.detect_shape() ||
        view.centre_x() != territory.detect_centre(0) || view.centre_z() != territory.detect_centre(2) ||
        view.size_x() != territory.detect_size_x() || view.size_z() != territory.detect_size_z() ||
        view.height_band() != 120.0f || view.flags() != 0)
      world.faults.push_back(name + ": not (script, settings, view)");
  }
  saw(name);
  // find is used because operator[] would add an entry of 0 for an unlisted handler, and that 0
  // would then overwrite the state.
  if (const auto set = world.sets.find(name); set != world.sets.end())
    ai_state(ScriptInstance(rdram, kScript)) = set->second;
  // Going through int64_t sign-extends the answer, so -1 fills the whole 64-bit register.
  ctx->r2 = static_cast<uint64_t>(static_cast<int64_t>(world.free_rider));
}
// The index sequence expands to one instance per entry of kCallee, in the same order, so there is
// no second list to keep in step by hand.
template <size_t... I>
constexpr std::array<recomp_func_t*, sizeof...(I)> callee_stand_ins(std::index_sequence<I...>) {
  return {&callee_stand_in<static_cast<int>(I)>...};
}
constexpr auto kCalleeStandIns = callee_stand_ins(std::make_index_sequence<std::size(kCallee)>());

// Section and address must both match: an address listed only under another section would mean
// that the root calls into another room's copy.
template <class Values, size_t N>
bool placed(const guest::CopyRow<Values> (&rows)[N], size_t section, addr_t address) {
  for (const auto& row : rows) {
    if (row.section == section && row.address == address)
      return true;
  }
  return false;
}

// Each room's root names its own room's copies, the rider search the one of its room's
// range of riders.
TEST(FlyingCarrierCopies, NameTheirOwnRoomsCopies) {
  ASSERT_EQ(std::size(kFlyingCarrierAIMainCopies), 2u);
  for (const auto& row : kFlyingCarrierAIMainCopies) {
    const size_t s = row.section;
    const FlyingCarrierCopy& c = row.values;
    EXPECT_TRUE(placed(kFlyingAiInitCopies, s, c.init)) << s;
    EXPECT_TRUE(placed(kFlyingAiRoamStartCopies, s, c.roam_start)) << s;
    EXPECT_TRUE(placed(kFlyingCarrierAiRoamStepCopies, s, c.roam_step)) << s;
    EXPECT_TRUE(placed(kAiPauseStartCopies, s, c.pause_start)) << s;
    EXPECT_TRUE(placed(kFlyingCarrierAiPauseStepCopies, s, c.pause_step)) << s;
    EXPECT_TRUE(placed(kFlyingAiPursueStartCopies, s, c.pursue_start)) << s;
    EXPECT_TRUE(placed(kAiPursueDelayStepCopies, s, c.pursue_delay)) << s;
    EXPECT_TRUE(placed(kFlyingAiPursueStepCopies, s, c.pursue_step)) << s;
    // Section 609 is checked against the 50 to 55 search and the other room against the 50 to 53
    // one.
    EXPECT_TRUE(s == 609 ? placed(kFindFreeEnemy50To55Copies, s, c.free_rider)
                         : placed(kFindFreeEnemy50To53Copies, s, c.free_rider))
        << s;
  }
}

// Holds typed handles to the fixed addresses and the steps the tests share. The order is set_up,
// the section made resident, stand_in_at for the tests that run the root, then for each case
// lay_out, the case's own values and the call.
class FlyingCarrier : public guest::testing::GuestTest {
 protected:
  // Each test calls this inside its child process, so the replacements end with that process. The
  // returned map gives the address at which each section was bound, which make_section_resident
  // needs.
  std::map<size_t, addr_t> set_up() {
    const auto sections = guest::testing::bind_copy_sections<FlyingCarrierCopy>(kFlyingCarrierAIMainCopies);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::angle_to_point.address, &guest::entry<&angle>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::is_outside_territory.address, &guest::entry<&outside>);
    replace_function(call::update_lerp.address, &guest::entry<&lerp>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    // lay_out fills the player's record but does not set the pointer to it, so that is done once
    // here.
    player_record_ptr.pointer(rdram) = kPlayer;
    return sections;
  }
  // Clears first and fills afterwards, so no case sees what an earlier one left behind. The clear
  // runs word by word up to 0x300 bytes past the player's address; a new block has to lie inside
  // that range.
  void lay_out(int32_t state) {
    world = World{};
    for (addr_t a = kScript; a < kPlayer + 0x300; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The chain of records starts here: the script's owner is the enemy, whose NPC id leads to the
    // NPC and whose territory pointer leads to the territory, while the first argument word leads
    // to the settings.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    enemy.npc_id() = kCarrierId;
    enemy.territory() = kTerritory;
    // Home territory and detection zone differ in each field set here, the shape included, so a
    // check made with the wrong one shows in the recorded arguments.
    territory.centre(0) = 40;
    territory.centre(2) = -60;
    territory.size_x() = 150;
    territory.size_z() = 90;
    territory.shape() = 1;
    territory.detect_centre(0) = -75;
    territory.detect_centre(2) = 310;
    territory.detect_size_x() = 90;
    territory.detect_size_z() = 45;
    territory.detect_shape() = 0;
    npc.flags() = kNpcInUse;
    npc.pos().set(10.0f, 50.0f, -30.0f);
    npc.yaw() = 135.0f;
    npc.collision_mask() = kMask;
    npc.collision_height() = 24;
    npc.move_speed() = 1.5f;
    // Only the low byte is expected to change: 0x00490014 after a claim and 0x00490015 after the
    // drop.
    npc.animation() = 0x004900FF;
    // Starts at 5 so that the -3 expected by the tests of the root has to come from the call
    // itself.
    npc.draw_offset_y() = 5;
    settings.roam_speed() = 1.0f;
    settings.pursue_speed() = 5.0f;
    settings.roam_frames() = 60;
    settings.pause_after_roam() = 1;
    // The roam pair, 80 and 10, and the chase pair, 120 and 15, are unlike each other, so the
    // recorded sight test shows which one a step passed.
    settings.roam_radius() = 80.0f;
    settings.roam_look_ahead() = 10.0f;
    settings.chase_radius() = 120.0f;
    settings.chase_look_ahead() = 15.0f;
    const PlayerRecord player(rdram, kPlayer);
    player.pos_x() = -40.0f;
    player.pos_z() = 75.0f;
  }
  void expect_no_faults(const std::string& where) {
    EXPECT_TRUE(world.faults.empty()) << where << ": " << (world.faults.empty() ? "" : world.faults.front());
  }
  static void stand_in_at(const FlyingCarrierCopy& copy) {
    for (size_t i = 0; i < std::size(kCallee); ++i)
      recomp::overlays::replace_function(copy.*kCallee[i], kCalleeStandIns[i]);
  }
  int32_t call_root(const guest::CopyRow<FlyingCarrierCopy>& row, bool initial) {
    return guest::call_copy<&FlyingCarrierAI_Main>(rdram, row.address, script, initial);
  }
  // Calls a step without its root. The view is built at kArgs + 0x20, past the settings pointer at
  // kArgs and inside the cleared range, and anew on each call, so it follows the territory as it
  // stands.
  void call_step(bool roam, addr_t address) {
    // The view a root would hand its handler, with the flying height band.
    const AiTerritoryView view(rdram, kArgs + 0x20);
    build_territory_view(view, territory, 120.0f);
    if (roam)
      guest::call_copy<&flying_carrier_ai_roam_step>(rdram, address, script, settings, view);
    else
      guest::call_copy<&flying_carrier_ai_pause_step>(rdram, address, script, settings, view);
  }
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const EnemyRecord rider{rdram, kRider};
  const EnemyTerritoryRecord territory{rdram, kTerritory};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// Through the lookup, every address a room's root calls is its family's copy in the
// root's own section.
TEST_F(FlyingCarrier, EveryCalleeIsItsFamilysCopyInTheRootsSection) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    for (const auto& row : kFlyingCarrierAIMainCopies) {
      // The lookup by address needs the right section resident. stand_in_at is left out of this
      // test, since a replaced entry could no longer be compared with the family's own.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      const std::pair<addr_t FlyingCarrierCopy::*, recomp_func_t*> families[] = {
          {&FlyingCarrierCopy::init, &guest::copy_entry<&flying_ai_init>},
          {&FlyingCarrierCopy::roam_start, &guest::copy_entry<&flying_ai_roam_start>},
          {&FlyingCarrierCopy::roam_step, &guest::copy_entry<&flying_carrier_ai_roam_step>},
          {&FlyingCarrierCopy::pause_start, &guest::copy_entry<&ai_pause_start>},
          {&FlyingCarrierCopy::pause_step, &guest::copy_entry<&flying_carrier_ai_pause_step>},
          {&FlyingCarrierCopy::pursue_start, &guest::copy_entry<&flying_ai_pursue_start>},
          {&FlyingCarrierCopy::pursue_delay, &guest::copy_entry<&ai_pursue_delay_step>},
          {&FlyingCarrierCopy::pursue_step, &guest::copy_entry<&flying_ai_pursue_step>},
          {&FlyingCarrierCopy::free_rider, row.section == 609 ? &guest::copy_entry<&find_free_enemy_50_to_55>
                                                              : &guest::copy_entry<&find_free_enemy_50_to_53>}};
      for (const auto& [callee, entry] : families) {
        const addr_t address = row.values.*callee;
        EXPECT_EQ(recomp::overlays::find_function(address), entry) << "section " << row.section << " at " << address;
      }
    }
  });
}

// Every room's root runs the handlers of its state, each step on the state read afresh.
TEST_F(FlyingCarrier, EveryCopyRunsTheHandlersOfItsState) {
  struct Case {
    int32_t state;
    std::map<std::string, int32_t> sets;
    int32_t free_rider;
    std::vector<std::string> calls;
    int32_t state_after;
  };
  // From the NPC at (10, -30) to the player at (-40, 75), the places lay_out gives them.
  const std::string face = "angle 10.000000 -30.000000 -40.000000 75.000000";
  // A start handler is followed by its step in the same call, but the state a step sets mostly
  // waits for the next one: 3 going to 0 runs no roam start, and 13 going to 14 no pursue step.
  // State 12 is the exception and is acted on at once. States without a handler, such as 4, 15, 34
  // or -1, call nothing and stay as they are.
  const std::vector<Case> cases = {
      {0, {{"roam start", 1}}, -1, {"roam start", "roam step"}, 1},
      {1, {}, -1, {"roam step"}, 1},
      {2, {{"pause start", 3}}, -1, {"pause start", "pause step"}, 3},
      {3, {{"pause step", 0}}, -1, {"pause step"}, 0},
      {13, {{"pursue delay", 14}}, -1, {"pursue delay"}, 14},
      {14, {}, -1, {"pursue step"}, 14},
      // No rider free: the pursuit's start and its delay in the same call, whatever the
      // start chose.
      {12, {{"pursue start", 14}}, -1, {face, "free rider", "pursue start", "pursue delay"}, 14},
      {12, {{"pursue start", 13}}, -1, {face, "free rider", "pursue start", "pursue delay"}, 13},
      // A handler that notices the player gets the rider search in the same call.
      {1, {{"roam step", 12}}, -1, {"roam step", face, "free rider", "pursue start", "pursue delay"}, 12},
      // A rider claimed: the approach's first countdown and chase step at once.
      {3,
       {{"pause step", 12}},
       kRiderId,
       {"pause step", face, "free rider", "find enemy 52", face, "distance -40.000000 75.000000 10.000000 -30.000000",
        "outside 0 -75.000000 310.000000 10.000000 -30.000000 90.000000 45.000000", "lerp", "move 3.000000"},
       30},
      {4, {}, -1, {}, 4},
      {10, {}, -1, {}, 10},
      {11, {}, -1, {}, 11},
      {15, {}, -1, {}, 15},
      {29, {}, -1, {}, 29},
      {34, {}, -1, {}, 34},
      {-1, {}, -1, {}, -1},
  };
  for (const auto& row : kFlyingCarrierAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections = set_up();
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FlyingCarrierAI_Main>(row, sections));
      stand_in_at(row.values);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state);
        lay_out(c.state);
        world.sets = c.sets;
        world.free_rider = c.free_rider;
        // 100 is beyond the 30 within which the chase stands still, and world.outside is false, so
        // the claim case moves, by the 3.0 that the lerp answers.
        world.distance = 100.0f;
        world.lerp = 3.0f;
        EXPECT_EQ(call_root(row, false), kScriptBlocked) << where;
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        EXPECT_EQ(ai_state(script), c.state_after) << where;
        EXPECT_EQ(npc.draw_offset_y(), -3) << where;
        // The search's answer is stored even when it is -1. It goes into the word where the roam
        // step keeps its base height, so that height does not outlast a search.
        if (std::count(world.calls.begin(), world.calls.end(), "free rider") != 0) {
          EXPECT_EQ(enemy.vars(kFlyingStoredHeight), c.free_rider) << where;
        }
        if (c.free_rider >= 0) {
          EXPECT_EQ(rider.vars(kRiderCarryWord), kCarryClaimed) << where;
          EXPECT_EQ(rider.vars(kRiderCarrierIdWord), kCarrierId) << where;
          EXPECT_EQ(npc.animation(), 0x00490014u) << where;
          // 14 are left after the claim's own call, so the count runs out 14 calls later, on frame
          // 14 of the carry run below.
          EXPECT_EQ(npc.state_timer(), 14) << where;
        }
      }
    });
  }
}

// The first call's set-up, state 0 after it whatever it set, and the hold.
TEST_F(FlyingCarrier, FirstCallSetsUpAndTheHoldStopsEverything) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Hold {
      bool initial;
      uint32_t hold;
      int8_t suspend;
      std::vector<std::string> calls;
      uint32_t flags_after;
    };
    // The hold lasts only while flag and countdown are both set. With the countdown at 0 the flag
    // is cleared and the pause step runs in the same call; a countdown of 2 without the flag stops
    // nothing. A held first call still runs the set-up, but no handler.
    const std::vector<Hold> holds = {
        {true, 0, 0, {"init", "roam start", "roam step"}, 0x100},
        {true, kEnemyAiRestartWaiting, 2, {"init"}, 0x100 | kEnemyAiRestartWaiting},
        {false, kEnemyAiRestartWaiting, 2, {}, 0x100 | kEnemyAiRestartWaiting},
        {false, kEnemyAiRestartWaiting, 0, {"pause step"}, 0x100},
        {false, 0, 2, {"pause step"}, 0x100},
    };
    for (const auto& row : kFlyingCarrierAIMainCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      stand_in_at(row.values);
      for (const Hold& h : holds) {
        const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(h.initial) +
                                  " hold " + std::to_string(h.hold);
        lay_out(3);
        world.sets = {{"init", 5}};
        // 0x100 is another bit of the same word and has to survive when the hold flag is cleared.
        enemy.ai_flags() = 0x100 | h.hold;
        enemy.suspend_countdown() = h.suspend;
        EXPECT_EQ(call_root(row, h.initial), kScriptBlocked) << where;
        expect_no_faults(where);
        EXPECT_EQ(world.calls, h.calls) << where;
        EXPECT_EQ(enemy.ai_flags(), h.flags_after) << where;
        EXPECT_EQ(ai_state(script), h.initial ? 0 : 3) << where;
        // Expected on held calls as well, so the offset does not depend on a handler having run.
        EXPECT_EQ(npc.draw_offset_y(), -3) << where;
      }
    }
  });
}

// A carry run from the claim, the claim's call frame 0: the carry word becomes 2 on
// frame 14 and 3 on frame 18 (with the drop animation), the state 0 on frame 29, and the
// chase moves the carrier on frames 0 to 17.
TEST_F(FlyingCarrier, TheCarryRunKeepsItsTimeline) {
  for (const auto& row : kFlyingCarrierAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const auto sections = set_up();
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      stand_in_at(row.values);
      // Starting in state 12 with a rider free puts the claim on frame 0, and the same call
      // already ends in state 30.
      lay_out(12);
      world.free_rider = kRiderId;
      world.distance = 100.0f;
      world.lerp = 1.0f;
      std::vector<int32_t> carry, states, moves;
      std::vector<uint32_t> animations;
      for (int frame = 0; frame < 31; ++frame) {
        // Cleared for each frame so that the move count belongs to one call. The faults are left
        // to add up and are checked once after the run.
        world.calls.clear();
        call_root(row, false);
        carry.push_back(rider.vars(kRiderCarryWord));
        states.push_back(ai_state(script));
        animations.push_back(npc.animation());
        moves.push_back(static_cast<int32_t>(std::count(world.calls.begin(), world.calls.end(), "move 1.000000")));
      }
      expect_no_faults("section " + std::to_string(row.section));
      std::vector<int32_t> want_carry, want_states, want_moves;
      std::vector<uint32_t> want_animations;
      for (int frame = 0; frame < 31; ++frame) {
        want_carry.push_back(frame < 14 ? 1 : frame < 18 ? 2 : 3);
        // State 30 lasts 14 frames, 31 lasts 4, 32 lasts 9 and 33 lasts 2. The first two changes
        // fall on the same frames as those of the carry word, 14 and 18.
        want_states.push_back(frame < 14 ? 30 : frame < 18 ? 31 : frame < 27 ? 32 : frame < 29 ? 33 : 0);
        // The moves cover states 30 and 31, so the carrier stops on the frame on which the rider's
        // word turns to 3.
        want_moves.push_back(frame <= 17 ? 1 : 0);
        want_animations.push_back(frame < 18 ? 0x00490014u : 0x00490015u);
      }
      want_animations[30] = 0x00490015u;
      EXPECT_EQ(carry, want_carry) << row.section;
      // Frame 30 starts a new roam (whose stand-ins set no state).
      want_states[30] = 0;
      EXPECT_EQ(states, want_states) << row.section;
      EXPECT_EQ(moves, want_moves) << row.section;
      EXPECT_EQ(animations, want_animations) << row.section;
      // The carrier's id stays in the rider's record after the drop; only the carry word tells the
      // stages apart.
      EXPECT_EQ(rider.vars(kRiderCarrierIdWord), kCarrierId) << row.section;
    });
  }
}

// The chase: the carrier always turns to the player, and moves only inside the detection
// zone, farther than 30 and with the sprite not turning, faster the farther.
TEST_F(FlyingCarrier, TheChaseMovesFasterTheFartherInsideTheZone) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    struct Case {
      int32_t state;
      float distance;
      bool outside;
      int16_t turn;
      int32_t elapsed;  // -1: no move
    };
    // The elapsed value is the distance less 20, cut to a whole number and capped at 200: 30.5
    // gives 10, 100.7 gives 80, 219.9 gives 199 and 5000 gives 200. A distance of exactly 30 does
    // not move yet.
    const Case cases[] = {
        {30, 30.0f, false, 0, -1},   {30, 30.5f, false, 0, 10},   {31, 100.7f, false, 0, 80},
        {30, 219.9f, false, 0, 199}, {30, 220.0f, false, 0, 200}, {30, 5000.0f, false, 0, 200},
        {30, 100.0f, true, 0, -1},   {31, 100.0f, false, 20, -1}, {32, 100.0f, false, 0, -1},
        {33, 100.0f, false, 0, -1},
    };
    for (const auto& row : kFlyingCarrierAIMainCopies) {
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      stand_in_at(row.values);
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " distance " + f(c.distance);
        lay_out(c.state);
        // Nine frames left keep the countdown from running out in this call, so no change of state
        // mixes into the case.
        npc.state_timer() = 9;
        npc.turn_angle() = c.turn;
        world.distance = c.distance;
        world.outside = c.outside;
        world.angle = 250.0f;
        world.lerp = 2.75f;
        call_root(row, false);
        expect_no_faults(where);
        const bool chases = c.state == 30 || c.state == 31;
        // The turn does not depend on the move: in states 30 and 31 the yaw becomes 250 even when
        // the player is too near, the carrier is outside or the sprite is turning. In 32 and 33 it
        // keeps the 135 from lay_out.
        EXPECT_EQ(npc.yaw(), chases ? 250.0f : 135.0f) << where;
        // When no move is due, the lerp must not even be asked, and place and speed keep the
        // values from lay_out.
        if (c.elapsed < 0) {
          EXPECT_EQ(npc.pos().x(), 10.0f) << where;
          EXPECT_EQ(npc.move_speed(), 1.5f) << where;
          EXPECT_TRUE(world.lerp_args.empty()) << where;
          continue;
        }
        // After the type 0 come the settings' roam speed 1.0 and pursue speed 5.0 as the two ends,
        // then the elapsed value out of 200.
        EXPECT_EQ(world.lerp_args, (std::vector<float>{0.0f, 1.0f, 5.0f, static_cast<float>(c.elapsed), 200.0f}))
            << where;
        // The lerp's answer serves both as the stored speed and as the length of this call's move,
        // 10.0 + 2.75 = 12.75.
        EXPECT_EQ(npc.move_speed(), 2.75f) << where;
        EXPECT_EQ(npc.pos().x(), 12.75f) << where;
      }
    }
  });
}

// The bob of both steps: the hover height above the floor (or above the NPC's own height
// with no floor), plus the amplitude along the phase, which moves on by 12 degrees.
TEST_F(FlyingCarrier, BothStepsBobAtTheHoverHeightAboveTheFloor) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    // In the first case the floor at 10.0, the hover of 25.0 and half the amplitude of 4.0 make
    // 37.0. The phase wraps at 360: 350 + 12 becomes 2, and 348 + 12 becomes 0, not 360.
    struct Case {
      bool floor;
      int32_t phase;
      float sine;
      float y;
      int32_t phase_after;
    };
    // Hover 25.0 (2500), amplitude 4.0 (400).
    const Case cases[] = {{true, 30, 0.5f, 10.0f + 25.0f + 2.0f, 42},
                          {true, 350, -1.0f, 10.0f + 25.0f - 4.0f, 2},
                          {false, 0, 0.25f, 50.0f + 25.0f + 1.0f, 12},
                          {true, 348, 0.0f, 35.0f, 0}};
    for (const bool roam : {true, false}) {
      // Both tables have to be arrays of the same type and length; otherwise this choice would
      // decay to a pointer, which the loop below cannot walk.
      const auto& rows = roam ? kFlyingCarrierAiRoamStepCopies : kFlyingCarrierAiPauseStepCopies;
      for (const auto& row : rows) {
        ASSERT_TRUE(roam ? guest::testing::expect_copy_entry<&flying_carrier_ai_roam_step>(row, sections)
                         : guest::testing::expect_copy_entry<&flying_carrier_ai_pause_step>(row, sections));
        for (const Case& c : cases) {
          const std::string where = std::string(roam ? "roam" : "pause") + " section " + std::to_string(row.section) +
                                    " phase " + std::to_string(c.phase);
          lay_out(roam ? 1 : 3);
          // A negative interval turns the roam step's look off. The pause step looks regardless,
          // but world.sees is false here, so neither step leaves for the pursuit.
          settings.detect_interval() = -1;
          npc.state_timer() = 5;
          // A turning sprite keeps the roam step from moving and the pause step from starting a
          // new leg, while the timer still counts down from 5 to 4.
          npc.turn_angle() = 20;
          // Height and amplitude are stored as whole hundredths, so 2500 stands for 25.0.
          enemy.vars(kFlyingCruiseHeight) = 2500;
          enemy.vars(kFlyingBobAmplitude) = 400;
          enemy.vars(kFlyingBobPhase) = c.phase;
          world.floor = c.floor;
          world.floor_y = 10.0f;
          world.sine = c.sine;
          call_step(roam, row.address);
          expect_no_faults(where);
          // There is a single probe, from the NPC's own height: the height flags are 0 here, so
          // the roam step does not probe again for its base height.
          EXPECT_EQ(world.probe_ys, std::vector<float>{50.0f}) << where;
          // The sine is taken of the phase as it was before the 12 degrees are added.
          EXPECT_EQ(world.sine_args, std::vector<float>{static_cast<float>(c.phase)}) << where;
          EXPECT_EQ(npc.pos().y(), c.y) << where;
          EXPECT_EQ(enemy.vars(kFlyingBobPhase), c.phase_after) << where;
          EXPECT_EQ(npc.state_timer(), 4) << where;
        }
      }
    }
  });
}

// The roam step: the look for the player at the settings' interval and its reaction, the
// turn back into the territory, the move with the base height following the floor, and
// the end of the roam time.
TEST_F(FlyingCarrier, TheRoamStepLooksMovesAndEndsTheRoam) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    // Interval and counter drive the look, timer and turn the end of the roam, and options is the
    // word of height flags that lets the base height follow the floor. base_word is that height
    // afterwards, in hundredths.
    struct Case {
      const char* name;
      int32_t interval, counter;
      bool sees, outside;
      int16_t timer, turn;
      int32_t options, pause_after, roam_frames;
      float floor_y;
      std::vector<std::string> calls;
      int32_t state, counter_after, base_word;
      int16_t timer_after;
    };
    const std::string face_home = "angle 10.000000 -30.000000 40.000000 -60.000000";
    // Roaming is bounded by the home territory, shape 1 around (40, -60), while the chase is
    // bounded by the detection zone.
    const std::string home = "outside 1 40.000000 -60.000000 10.000000 -30.000000 150.000000 90.000000";
    // A look needs an interval of 0 or more and a counter of 0 or less. The counter is then
    // reloaded and counted down: interval 6 leaves 5, interval 0 leaves -1, so the next call looks
    // again. Noticing the player ends the step before the countdown, which is why 6 stays. For the
    // base height, a floor of -12.5 gives the target 12.5, more than 2 away, so 10 rises to 12; a
    // floor of -13 gives 12, which is taken directly.
    const Case cases[] = {
        {"never looks", -1, 0, true, false, 5, 0, 0, 1, 60, 10.0f, {home, "move 1.500000"}, 1, 0, 1000, 4},
        {"looks at once", 0, 0, false, false, 5, 0, 0, 1, 60, 10.0f, {"sees", home, "move 1.500000"}, 1, -1, 1000, 4},
        {"reloads the interval",
         6,
         0,
         false,
         false,
         5,
         0,
         0,
         1,
         60,
         10.0f,
         {"sees", home, "move 1.500000"},
         1,
         5,
         1000,
         4},
        {"between looks", 6, 3, true, false, 5, 0, 0, 1, 60, 10.0f, {home, "move 1.500000"}, 1, 2, 1000, 4},
        {"notices", 6, -2, true, false, 5, 0, 0, 1, 60, 10.0f, {"sees", "emote", "sound"}, 12, 6, 1000, 4},
        {"back toward the centre",
         -1,
         0,
         false,
         true,
         5,
         0,
         0,
         1,
         60,
         10.0f,
         {home, face_home, "move 1.500000"},
         1,
         0,
         1000,
         4},
        {"sprite turning", -1, 0, false, false, 5, 20, 0, 1, 60, 10.0f, {home}, 1, 0, 1000, 4},
        {"sprite turning at the end", -1, 0, false, false, 0, 20, 0, 1, 60, 10.0f, {home}, 1, 0, 1000, 0},
        // Base 10.0, hover 25.0: a floor target of 45 raises it by 2, one of 5 lowers it by 2,
        // one of 11 is taken.
        {"base rises by 2", -1, 0, false, false, 5, 0, 1, 1, 60, 20.0f, {home, "move 1.500000"}, 1, 0, 1200, 4},
        {"base rises by 2 just past the step",
         -1,
         0,
         false,
         false,
         5,
         0,
         1,
         1,
         60,
         -12.5f,
         {home, "move 1.500000"},
         1,
         0,
         1200,
         4},
        {"base at a step of 2 takes the target",
         -1,
         0,
         false,
         false,
         5,
         0,
         1,
         1,
         60,
         -13.0f,
         {home, "move 1.500000"},
         1,
         0,
         1200,
         4},
        {"base sinks by 2", -1, 0, false, false, 5, 0, 1, 1, 60, -20.0f, {home, "move 1.500000"}, 1, 0, 800, 4},
        {"base takes the target", -1, 0, false, false, 5, 0, 1, 1, 60, -14.0f, {home, "move 1.500000"}, 1, 0, 1100, 4},
        {"roam time over", -1, 0, false, false, 1, 0, 0, 1, 60, 10.0f, {home, "draw"}, 2, 3, 1000, 0},
        {"no pauses after roams", -1, 0, false, false, 0, 0, 0, 0, 60, 10.0f, {home, "draw"}, 0, 3, 1000, 0},
        {"no roam frames", -1, 0, false, false, 0, 0, 0, 1, 0, 10.0f, {home, "draw"}, 0, 3, 1000, 0},
    };
    for (const auto& row : kFlyingCarrierAiRoamStepCopies) {
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(1);
        settings.detect_interval() = c.interval;
        settings.pause_after_roam() = c.pause_after;
        // When the roam ends, the pause in state 2 needs both pause_after_roam and roam_frames to
        // be non-zero; with either at 0 the state becomes 0 for a new roam.
        settings.roam_frames() = c.roam_frames;
        // While roaming, this word counts the calls until the next look. At the end of the roam it
        // is set from the draw, and 1000 gives the 3 expected in the last three cases.
        ai_counter(script) = c.counter;
        npc.state_timer() = c.timer;
        npc.turn_angle() = c.turn;
        // A height that none of the cases produces, so an untouched target can be told from a
        // written one.
        npc.target().y() = -9.0f;
        enemy.vars(kFlyingHeightFlags) = c.options;
        enemy.vars(kFlyingStoredHeight) = 1000;
        enemy.vars(kFlyingCruiseHeight) = 2500;
        world.sees = c.sees;
        world.outside = c.outside;
        world.floor = true;
        world.floor_y = c.floor_y;
        world.angle = 300.0f;
        // One answer only: a second draw within the step would run past the end of the list.
        world.draws = {1000};
        call_step(true, row.address);
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(ai_counter(script), c.counter_after) << where;
        EXPECT_EQ(enemy.vars(kFlyingStoredHeight), c.base_word) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(npc.yaw(), c.outside ? 300.0f : 135.0f) << where;
        // The three conditions for a notice in the table: the player in sight, looking not turned
        // off and the counter run out.
        if (c.sees && c.interval >= 0 && c.counter <= 0) {
          // The radius and look-ahead are the settings' roam pair, and the flag is 0.
          EXPECT_EQ(world.sight, (std::vector<float>{80.0f, 10.0f, 0.0f})) << where;
          // 24.0 is the NPC's collision height from lay_out, so the emote's height follows the
          // NPC; the other numbers do not come from the laid out records.
          EXPECT_EQ(world.emote,
                    (std::vector<uint32_t>{0, kNpc, 0, std::bit_cast<uint32_t>(24.0f), std::bit_cast<uint32_t>(1.0f),
                                           std::bit_cast<uint32_t>(2.0f), std::bit_cast<uint32_t>(-20.0f), 15}))
              << where;
          // The floor under the NPC after the bob, plus the hover height.
          EXPECT_EQ(npc.target().y(), c.floor_y + 25.0f) << where;
          // The first probe serves the bob and the second the target height, as the height flags
          // are 0 in the notice case.
          EXPECT_EQ(world.probe_ys.size(), 2u) << where;
        } else {
          EXPECT_EQ(npc.target().y(), -9.0f) << where;
        }
        if (c.options != 0) {
          // The base's probe starts at the base height.
          EXPECT_EQ(world.probe_ys, (std::vector<float>{50.0f, 10.0f})) << where;
        }
      }
    }
  });
}

// The pause step: the look on every call, and the legs: each after the first a half turn
// of 5 to 15 frames, the last one back to roaming.
TEST_F(FlyingCarrier, ThePauseStepLooksAndTurnsAtEachLeg) {
  EXPECT_CHILD_OK([&] {
    const auto sections = set_up();
    // legs is the script's counter word, which in this state counts the legs left and not the
    // calls until a look.
    struct Case {
      const char* name;
      bool sees;
      int16_t timer, turn;
      int32_t legs, draw;
      std::vector<std::string> calls;
      int32_t state, legs_after;
      int16_t timer_after;
      float yaw;
    };
    // A leg ends once the timer is at 0 and the sprite is not turning. The counter drops by one,
    // and if it is still above 0 the yaw turns by 180, from 135 to 315, and the new leg lasts 5
    // frames plus the draw modulo 11: 1000 gives 15, 0 gives 5 and 47 gives 8. Otherwise the state
    // returns to 0 without a draw. Noticing the player comes before all this and leaves legs and
    // timer alone.
    const Case cases[] = {
        {"notices", true, 0, 0, 3, 0, {"sees", "emote", "sound"}, 12, 3, 0, 135.0f},
        {"leg under way", false, 4, 0, 3, 0, {"sees"}, 3, 3, 3, 135.0f},
        {"next leg", false, 1, 0, 3, 1000, {"sees", "draw"}, 3, 2, 15, 315.0f},
        {"next leg short", false, 0, 0, 2, 0, {"sees", "draw"}, 3, 1, 5, 315.0f},
        {"next leg of 8", false, 0, 0, 2, 47, {"sees", "draw"}, 3, 1, 8, 315.0f},
        {"last leg over", false, 0, 0, 1, 0, {"sees"}, 0, 0, 0, 135.0f},
        {"no legs left", false, 0, 0, -3, 0, {"sees"}, 0, -4, 0, 135.0f},
        {"sprite turning", false, 0, 20, 3, 0, {"sees"}, 3, 3, 0, 135.0f},
    };
    for (const auto& row : kFlyingCarrierAiPauseStepCopies) {
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        lay_out(3);
        ai_counter(script) = c.legs;
        npc.state_timer() = c.timer;
        npc.turn_angle() = c.turn;
        npc.target().y() = -9.0f;
        world.sees = c.sees;
        world.draws = {c.draw};
        call_step(false, row.address);
        expect_no_faults(where);
        EXPECT_EQ(world.calls, c.calls) << where;
        // The settings' chase pair with flag 1, where the roam step passes its own pair and 0. It
        // is compared in each case because the look does not wait for an interval here.
        EXPECT_EQ(world.sight, (std::vector<float>{120.0f, 15.0f, 1.0f})) << where;
        EXPECT_EQ(ai_state(script), c.state) << where;
        EXPECT_EQ(ai_counter(script), c.legs_after) << where;
        EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
        EXPECT_EQ(npc.yaw(), c.yaw) << where;
        EXPECT_EQ(npc.pos().x(), 10.0f) << where;  // no move across while pausing
        // Unlike the roam step, this one does not write the target height when it notices the
        // player.
        EXPECT_EQ(npc.target().y(), -9.0f) << where;
      }
    }
  });
}

}  // namespace
}  // namespace flying_carrier_test
}  // namespace game
