// Aiming points worked out by hand for parts placed relative to their actor and on their
// own, upside-down actors, the player under the low status and ids of no class; the
// script functions that aim at the chosen or the first target; the battle cells at their
// borders, and the target tally.

#include "battle_script_api/aiming_points.h"

#include "battle_actors/target_lists.h"
#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace aiming_points_test {
namespace {

using testing::LW;

constexpr int32_t kTarget = actor_id::enemy(5);

class AimingPointsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    target = add_actor(kTarget, {1, 2});
    // With the factor 1.5 and the second part below, the plain aim is x = 100 + 10 * 1.5 = 115, y
    // = 0 + (20 + 5) * 1.5 = 37.5 and z = -5.
    target.position().set(100.0f, 0.0f, -5.0f);
    target.size_factor() = 1.5f;
    const ActorPartRecord p = part(target, 1);
    p.offset(0) = 10;
    p.offset(1) = 20;
    p.offset(2) = 0;
    p.aim_offset(0) = 0;
    p.aim_offset(1) = 5;
    // Used only when the part is placed on its own; the relative cases would show it if it leaked
    // in.
    p.own_position().set(50.0f, 60.0f, 70.0f);
    // A bare motion record that belongs to no actor: the aiming functions only need somewhere to
    // write a goal.
    mover = alloc(ActorMotion::kSize);
  }
  std::array<float, 3> goal() {
    const Vec3f g = ActorMotion(rdram, mover).goal();
    return {g.x(), g.y(), g.z()};
  }
  BattleActor target{nullptr, 0};
  addr_t mover = 0;
};

TEST_F(AimingPointsTest, PartsAimByTheirPlacementTheActorsSizeAndItsOrientation) {
  // An actor's mover ends 10 further in z than a part's mover. An aim x of 4 gives 100 + (10 + 4)
  // * 1.5 = 121 for a relative part but 50 + 4 = 54 for one on its own. Upside down, the height is
  // subtracted: 60 - 5 * 1.5 = 52.5.
  const struct {
    const char* name;
    uint32_t actor_flags, part_flags;
    int16_t aim_x;
    std::array<float, 3> actor_mover, part_mover;
  } cases[] = {
      {"relative", 0, 0, 0, {115.0f, 37.5f, 5.0f}, {115.0f, 37.5f, -5.0f}},
      {"relative, aim x", 0, 0, 4, {121.0f, 37.5f, 5.0f}, {121.0f, 37.5f, -5.0f}},
      {"relative, upside down", BattleActor::kUpsideDown, 0, 0, {115.0f, -37.5f, 5.0f}, {115.0f, -37.5f, -5.0f}},
      // On its own: x not scaled, y lifted by the scaled aim, z as placed.
      {"own", 0, ActorPartRecord::kPlacedOnItsOwn, 4, {54.0f, 67.5f, 80.0f}, {54.0f, 67.5f, 70.0f}},
      {"own, upside down",
       BattleActor::kUpsideDown,
       ActorPartRecord::kPlacedOnItsOwn,
       0,
       {50.0f, 52.5f, 80.0f},
       {50.0f, 52.5f, 70.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are replaced whole, so nothing carries over from the case before.
    target.flags() = c.actor_flags;
    part(target, 1).flags() = c.part_flags;
    part(target, 1).aim_offset(0) = c.aim_x;
    call::aim_movement_at_part(rdram, mover, kTarget, 2);
    EXPECT_EQ(goal(), c.actor_mover);
    call::aim_part_movement_at_part(rdram, mover, kTarget, 2);
    EXPECT_EQ(goal(), c.part_mover);
  }
}

TEST_F(AimingPointsTest, ThePlayerAimsAtItsFirstPartAndDropsUnderTheLowStatus) {
  const BattleActor player = add_actor(actor_id::kPlayer, {1});
  player.position().set(-50.0f, 0.0f, 12.0f);
  player.size_factor() = 2.0f;
  part(player, 0).offset(0) = 3;
  part(player, 0).offset(1) = 30;
  part(player, 0).aim_offset(1) = 100;        // not used for the player
  player.flags() = BattleActor::kUpsideDown;  // not used either
  // Part 2 is asked for but the player's first part is used: -50 + 3 * 2 = -44, 30 * 2 = 60 and 12
  // + 10 = 22.
  call::aim_movement_at_part(rdram, mover, actor_id::kPlayer, 2);
  EXPECT_EQ(goal(), (std::array<float, 3>{-44.0f, 60.0f, 22.0f}));
  player.status_key_12() = kAimLowStatus;
  call::aim_movement_at_part(rdram, mover, actor_id::kPlayer, 2);
  EXPECT_EQ(goal(), (std::array<float, 3>{-44.0f, 50.0f, 22.0f}));
  // The low status takes 10 off the height for an actor's mover only; a part's mover still aims at
  // 60.
  call::aim_part_movement_at_part(rdram, mover, actor_id::kPlayer, 2);
  EXPECT_EQ(goal(), (std::array<float, 3>{-44.0f, 60.0f, 12.0f}));
}

TEST_F(AimingPointsTest, IdsOfNoClassAndMissingActorsLeaveTheGoal) {
  ActorMotion(rdram, mover).goal().set(1.0f, 2.0f, 3.0f);
  // The first two ids have no known class; the last two are well formed, but no such actor was
  // added.
  for (const int32_t id : {0x300, 0x700 | 5, actor_id::enemy(9), actor_id::kPartner}) {
    call::aim_movement_at_part(rdram, mover, id, 1);
    EXPECT_EQ(goal(), (std::array<float, 3>{1.0f, 2.0f, 3.0f})) << id;
  }
}

TEST_F(AimingPointsTest, ScriptsAimTheActorOrAPartAtTheChosenOrTheFirstTarget) {
  // The second part has id 7 but index 1, so a mix-up of id and index would miss it.
  const BattleActor attacker = add_actor(kOwner, {1, 7});
  attacker.target_actor() = kTarget;
  attacker.target_part() = 2;
  run(call::HeadActorToTarget.address, {-127});
  EXPECT_EQ(attacker.motion().goal().x(), 115.0f);
  EXPECT_EQ(attacker.motion().goal().z(), 5.0f);
  run(call::HeadPartToTarget.address, {-127, 7});
  EXPECT_EQ(part(attacker, 1).motion().goal().y(), 37.5f);
  EXPECT_EQ(part(attacker, 1).motion().goal().z(), -5.0f);
  // The first of the target order: entry 2 names the target's part 1.
  attacker.target_count() = 3;
  // The order list holds indexes into the target list, so the lead target is found through entry
  // 2, not entry 0.
  attacker.target_order(0) = 2;
  attacker.target(2).actor() = kTarget;
  attacker.target(2).part_index() = 1;
  // Aiming at the target's first part gives 100 - 10 * 1.5 = 85, clearly apart from the 115 of its
  // second part.
  part(target, 0).offset(0) = -10;
  run(call::HeadActorToLeadTarget.address, {kOwner});
  EXPECT_EQ(attacker.motion().goal().x(), 85.0f);
  // An empty list leaves the goal.
  attacker.target_count() = 0;
  attacker.target_order(0) = 1;
  run(call::HeadActorToLeadTarget.address, {kOwner});
  EXPECT_EQ(attacker.motion().goal().x(), 85.0f);
}

TEST_F(AimingPointsTest, CellsSplitAtTheirBordersAndIgnoreDepth) {
  // Columns begin at x 25, 65 and 105, rows at y 40, 85 and 100, and a border belongs to the
  // higher cell. The cell is column + 4 * row: (70, 90) is column 2, row 2, so 10. Points far
  // outside fall into the outermost cells.
  const struct {
    float x, y;
    int32_t cell;
  } cases[] = {{24.99f, 0.0f, 0},   {25.0f, 0.0f, 1},   {64.9f, 39.9f, 1}, {65.0f, 40.0f, 6},     {104.9f, 84.9f, 6},
               {105.0f, 85.0f, 11}, {70.0f, 90.0f, 10}, {0.0f, 99.9f, 8},  {-300.0f, 100.0f, 12}, {500.0f, 500.0f, 15}};
  const BattleActor actor = add_actor(kOwner);
  for (const auto& c : cases) {
    EXPECT_EQ(call::battle_cell_from_position(rdram, c.x, c.y, 1000.0f), c.cell) << c.x << "," << c.y;
    actor.position().set(c.x, c.y, -40.0f);
    // The home gets x and y swapped, so reading the location in place of the home gives a
    // different cell in most cases.
    actor.home().set(c.y, c.x, 0.0f);
    const ScriptInstance script = run(call::FetchActorCell.address, {-127, LW(0)});
    EXPECT_EQ(script.localWords(0), c.cell);
    const ScriptInstance home = run(call::FetchActorStationCell.address, {-127, LW(0)});
    EXPECT_EQ(home.localWords(0), call::battle_cell_from_position(rdram, c.y, c.x, 0.0f));
  }
}

addr_t tallied = 0;
void stand_in_build(uint8_t* rdram, recomp_context* ctx) {
  // r4 carries the first argument in the MIPS calling convention, here the actor whose list is
  // rebuilt.
  tallied = static_cast<addr_t>(ctx->r4);
  BattleActor(rdram, tallied).target_count() = 4;
}

TEST_F(AimingPointsTest, TheTallyRebuildsTheListFromTheActorsCellWithTheFlagsAsWritten) {
  stand_in(call::build_target_list_current.address, stand_in_build);
  const BattleActor actor = add_actor(kOwner);
  // Column 2 and row 2, so cell 10 must be in the battle record after the call.
  actor.position().set(70.0f, 90.0f, 0.0f);
  tallied = 0;
  const ScriptInstance script = run(call::TallyActorTargets.address, {-127, LW(3), LW(1)});
  EXPECT_EQ(tallied, actor.address());
  EXPECT_EQ(script.localWords(1), 4);
  EXPECT_EQ(battle().acting_cell(), 10);
  // The flags argument is stored as the word LW(3) itself, not as what that variable holds.
  EXPECT_EQ(battle().targeting_flags(), LW(3));
}

}  // namespace
}  // namespace aiming_points_test
}  // namespace game::battle_testing
