// Actor positions, homes and movement goals set and read by battle scripts: the keep
// marker only as written, truncation toward zero, the auxiliary record apart from the
// main one, the built-in home rows, and the setters by id.

#include "battle_script_api/actor_positions.h"

#include <algorithm>

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"
#include "data/battle_core.h"
#include "data/game_data.h"

namespace game::battle_testing {
namespace actor_positions_test {
namespace {

using testing::FX;
using testing::LW;

using Triple = std::array<float, 3>;
// Copies the components out of guest memory, so that a whole position can be compared and printed
// by one EXPECT_EQ.
Triple of(Vec3f v) { return {v.x(), v.y(), v.z()}; }

class ActorPositionsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    actor = add_actor(kOwner, {1, 2});
  }
  // Holds no actor until SetUp fills it.
  BattleActor actor{nullptr, 0};
};

// Each setter is checked against all four triples, so a write to the wrong one fails just as a
// wrong value does.
TEST_F(ActorPositionsTest, SettersWriteTheirTripleOnly) {
  using Select = Vec3f (*)(BattleActor);
  // Lambdas without captures convert to plain function pointers, which can be compared. That is
  // how the check below finds out whether a triple is in a case's changed list.
  const Select position = [](BattleActor a) { return a.position(); };
  const Select home = [](BattleActor a) { return a.home(); };
  const Select goal = [](BattleActor a) { return a.motion().goal(); };
  const Select aux = [](BattleActor a) { return a.alt_motion().goal(); };
  const Select all[] = {position, home, goal, aux};
  // Local 1 holds 7 throughout. The nudges add to the starting (1, 2, 3): 1 + 1.5 = 2.5, 2 + 7 = 9
  // and 3 - 0.25 = 2.75. The keep marker leaves an axis at its starting value, but only when
  // written literally; read from a variable it is an ordinary number.
  const struct {
    const char* name;
    addr_t native;
    std::vector<int32_t> words;  // after the actor
    std::vector<Select> changed;
    Triple expected;
  } cases[] = {
      {"location", call::PutActorLocation.address, {40, LW(1), -15}, {position}, {40.0f, 7.0f, -15.0f}},
      {"station", call::PutActorStation.address, {40, LW(1), -15}, {home}, {40.0f, 7.0f, -15.0f}},
      {"plant", call::PlantActor.address, {40, 0, -15}, {position, home}, {40.0f, 0.0f, -15.0f}},
      {"nudge location",
       call::NudgeActorLocation.address,
       {FX(1.5), LW(1), FX(-0.25)},
       {position},
       {2.5f, 9.0f, 2.75f}},
      {"nudge destination",
       call::NudgeActorDestination.address,
       {FX(1.5), LW(1), FX(-0.25)},
       {goal},
       {2.5f, 9.0f, 2.75f}},
      {"destination, keep x and z",
       call::PutActorDestination.address,
       {kKeepDestination, 30, kKeepDestination},
       {goal},
       {1.0f, 30.0f, 3.0f}},
      {"destination from a variable holding the marker",
       call::PutActorDestination.address,
       {LW(2), LW(1), 5},
       {goal},
       {-12345678.0f, 7.0f, 5.0f}},
      {"aux destination",
       call::PutActorAuxDestination.address,
       {kKeepDestination, kKeepDestination, -8},
       {aux},
       {1.0f, 2.0f, -8.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All triples start from the same known values in each case, which gives the nudges their base
    // and makes an unchanged triple recognisable.
    for (const Select s : all)
      s(actor).set(1.0f, 2.0f, 3.0f);
    std::vector<int32_t> words{-127};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const ScriptInstance script = call_script(c.native, words);
    // The locals are filled after the script is created but before its first frame, so the call
    // already sees them.
    script.localWords(1) = 7;
    // As a plain number the marker becomes -12345678.0f, which a float holds exactly because it is
    // below 2 to the 24th.
    script.localWords(2) = kKeepDestination;
    frames(1);
    // The marker after the call is reached in the same frame: a setter never makes the script
    // wait.
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    for (const Select s : all) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), s) != c.changed.end();
      EXPECT_EQ(of(s(actor)), changed ? c.expected : (Triple{1.0f, 2.0f, 3.0f}));
    }
  }
}

// The actor argument: -127 as written or held by a variable is the script's owner; other
// ids name their actor as they stand, and ids of no actor change nothing.
TEST_F(ActorPositionsTest, TheActorArgumentNamesTheOwnerForMinus127) {
  const BattleActor other = add_actor(actor_id::enemy(4));
  const BattleActor player = add_actor(actor_id::kPlayer);
  const struct {
    const char* name;
    int32_t word, owner;
    // Set only where the fixture's actor should move. Null leaves the choice to the id and the
    // owner below, since a pointer to non-const can't refer to the const handles other and player.
    BattleActor* moved;
  } cases[] = {
      {"literal", -127, kOwner, &actor},
      {"variable", LW(2), kOwner, &actor},
      {"owned by the player", LW(2), actor_id::kPlayer, nullptr},
      {"another enemy", actor_id::enemy(4), kOwner, nullptr},
      {"-126", -126, kOwner, nullptr},
      {"an empty slot", actor_id::enemy(6), kOwner, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const BattleActor a : {actor, other, player})
      a.position().set(0.0f, 0.0f, 0.0f);
    const ScriptInstance script = call_script(call::PutActorLocation.address, {c.word, 1, 2, 3}, c.owner);
    // Gives the variable cases their -127, so the owner is also found when the id comes out of a
    // local.
    script.localWords(2) = -127;
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    // Works out who should move when no pointer is given: first by the id, then by the owner. The
    // handle at address 0 matches none of the three, so for -126 and the empty slot they must all
    // stay at the origin.
    const BattleActor expected = c.moved != nullptr             ? *c.moved
                                 : c.word == actor_id::enemy(4) ? other
                                 : c.owner == actor_id::kPlayer ? player
                                                                : BattleActor(rdram, 0);
    for (const BattleActor a : {actor, other, player})
      EXPECT_EQ(of(a.position()), a.address() == expected.address() ? (Triple{1.0f, 2.0f, 3.0f}) : (Triple{}));
  }
}

TEST_F(ActorPositionsTest, GettersTruncateTowardZero) {
  // The values include negatives and fractions below one, where truncation differs from rounding
  // down: -10.75 gives -10, not -11, and the home's -0.5 gives 0, not -1.
  actor.position().set(-10.75f, 0.5f, 99.99f);
  actor.home().set(2.9f, -2.9f, -0.5f);
  actor.motion().goal().set(-1.5f, 1000.25f, 7.0f);
  actor.alt_motion().goal().set(3.99f, -3.99f, 0.0f);
  part(actor, 1).motion().goal().set(-7.7f, 8.8f, -9.9f);
  const struct {
    addr_t native;
    // The part getter takes a part id between the actor and the three output variables.
    bool part;
    std::array<int32_t, 3> expected;
  } cases[] = {
      {call::FetchActorLocation.address, false, {-10, 0, 99}},
      {call::FetchActorStation.address, false, {2, -2, 0}},
      {call::FetchActorDestination.address, false, {-1, 1000, 7}},
      {call::FetchActorAuxDestination.address, false, {3, -3, 0}},
      {call::FetchPartDestination.address, true, {-7, 8, -9}},
  };
  for (const auto& c : cases) {
    // The outputs start at local 4 in both forms, so one comparison serves all getters.
    const ScriptInstance script =
        c.part ? run(c.native, {-127, 2, LW(4), LW(5), LW(6)}) : run(c.native, {-127, LW(4), LW(5), LW(6)});
    EXPECT_EQ((std::array<int32_t, 3>{script.localWords(4), script.localWords(5), script.localWords(6)}), c.expected)
        << std::hex << c.native;
  }
}

TEST_F(ActorPositionsTest, GoalsHeadForTheHomeOrABuiltInRow) {
  // Planting sets the home, and the location with it, to the values both station functions should
  // copy.
  run(call::PlantActor.address, {-127, 40, 0, -15});
  // A value unlike the home shows that the first function writes the main goal alone; below, the
  // roles are swapped for the auxiliary one.
  actor.alt_motion().goal().set(9.0f, 9.0f, 9.0f);
  run(call::HeadActorToStation.address, {-127});
  EXPECT_EQ(of(actor.motion().goal()), (Triple{40.0f, 0.0f, -15.0f}));
  EXPECT_EQ(of(actor.alt_motion().goal()), (Triple{9.0f, 9.0f, 9.0f}));
  actor.motion().goal().set(1.0f, 1.0f, 1.0f);
  run(call::HeadActorAuxToStation.address, {-127});
  EXPECT_EQ(of(actor.alt_motion().goal()), (Triple{40.0f, 0.0f, -15.0f}));
  EXPECT_EQ(of(actor.motion().goal()), (Triple{1.0f, 1.0f, 1.0f}));
  const HomePosition row = HomePosition(rdram, data::kBuiltInHomePositions).at(3);
  // The other two axes take the extremes of a signed 16-bit value: read as unsigned, -32768 would
  // come out as 32768.
  row.axis(0) = -105;
  row.axis(1) = 32767;
  row.axis(2) = -32768;
  run(call::HeadActorToSlotPosition.address, {-127, 3});
  EXPECT_EQ(of(actor.motion().goal()), (Triple{-105.0f, 32767.0f, -32768.0f}));
}

TEST_F(ActorPositionsTest, TheSettersByIdPlaceActorsPartsAndHomes) {
  const BattleActor player = add_actor(actor_id::kPlayer, {1});
  // Called directly with an id and floats, without a script, so fractions are kept.
  call::store_actor_location(rdram, kOwner, 1.5f, 2.5f, 3.5f);
  EXPECT_EQ(of(actor.position()), (Triple{1.5f, 2.5f, 3.5f}));
  call::store_actor_station(rdram, kOwner, -1.0f, -2.0f, -3.0f);
  EXPECT_EQ(of(actor.home()), (Triple{-1.0f, -2.0f, -3.0f}));
  // Part id 2 is the second part. Its own position changes while the actor stays where the first
  // call put it.
  call::store_part_location(rdram, kOwner, 2, 4.0f, 5.0f, 6.0f);
  EXPECT_EQ(of(part(actor, 1).own_position()), (Triple{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(of(actor.position()), (Triple{1.5f, 2.5f, 3.5f}));
  // For the player the part id plays no role: there is no part 9, yet the actor itself moves and
  // its one part stays put.
  call::store_part_location(rdram, actor_id::kPlayer, 9, 7.0f, 8.0f, 9.0f);
  EXPECT_EQ(of(player.position()), (Triple{7.0f, 8.0f, 9.0f}));
  EXPECT_EQ(of(part(player, 0).own_position()), (Triple{0.0f, 0.0f, 0.0f}));
  // The low byte is still the owner's, so only the class differs. Zeros would show up against the
  // (4, 5, 6) written before.
  call::store_part_location(rdram, 0x300 | (kOwner & 0xFF), 2, 0.0f, 0.0f, 0.0f);  // no class: nothing
  EXPECT_EQ(of(part(actor, 1).own_position()), (Triple{4.0f, 5.0f, 6.0f}));
}

}  // namespace
}  // namespace actor_positions_test
}  // namespace game::battle_testing
