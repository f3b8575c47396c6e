// Dozavu's shell toss over a small room, frame by frame: the four steps beside the
// player, the player's hop, the run out with its speed and braking, the slide back, an
// item carried home, a wall, an enemy struck, the refusals, and a battle in the middle.

#include <cmath>

#include "calls/messages_items.h"
#include "game_data/collision_probes.h"
#include "game_data/display_list.h"
#include "partner_fixture.h"
#include "partners/dozavu.h"

namespace game::partner_testing {
namespace dozavu_test {
namespace {

constexpr addr_t kTryTrigger = 0x802BD100, kInit = 0x802BD200, kUseAbility = 0x802BD638, kEnemyTest = 0x802BE818,
                 kPreBattle = 0x802BEA24, kPostBattle = 0x802BEB10;
constexpr addr_t kWhirlRecord = 0x80650000, kEnemy = 0x80644000, kItem = 0x80652000;
// SetUp writes these into guest memory and the expected values are computed from them, so a change
// here reaches both sides.
constexpr double kFloor = 1.0, kReturnGain = 1.5, kRadiusScale = 0.5;

// The item entities and the stars stand in too; the wall probe only where a test hits an entity.
constexpr uint32_t kItemStandIns[] = {
    call::item_entity_find_near_point.address, call::item_entity_add_flags.address,
    call::item_entity_lookup.address,          call::item_entity_mark_collected.address,
    effects::spawn_damage_stars.address,       call::npc_test_move_wall_twice.address};
constexpr size_t kWallProbe = std::size(kItemStandIns) - 1;

class Dozavu : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((item_originals_[I] = recomp::overlays::find_function(kItemStandIns[I]),
        recomp::overlays::replace_function(kItemStandIns[I], &stand_in<kItemStandIns[I]>)),
       ...);
    }
    (std::make_index_sequence<std::size(kItemStandIns)>{});
    recomp::overlays::replace_function(kItemStandIns[kWallProbe], item_originals_[kWallProbe]);
    load_section(kDozavuSection);
    guest::store<uint32_t>(rdram, data::dozavu_whirl_record.address, kWhirlRecord);
    guest::store<double>(rdram, data::dozavu_whirl_step_increment.address, 0.5);
    for (const auto word : {data::dozavu_brake_floor_out, data::dozavu_brake_floor_far, data::dozavu_brake_floor_carry})
      guest::store<double>(rdram, word.address, kFloor);
    guest::store<double>(rdram, data::dozavu_return_speed_gain.address, kReturnGain);
    guest::store<double>(rdram, data::dozavu_enemy_radius_scale.address, kRadiusScale);
    guest::store<double>(rdram, data::dozavu_partner_radius_scale.address, kRadiusScale);
    run_npc_function(kInit);
    npc().flags() = kNpcOnFloor;
    npc().pos().set(-20.0f, 0.0f, 10.0f);
    player().facing_heading() = 90.0f;  // along +x
    player().collision_height() = 38;
    player().collision_width() = 24;
    // A collider of -1 means nothing was hit, so no test begins with a hit left over.
    data::last_collider_hit(rdram) = -1;
    // No item is found by default; a test that wants a pickup replaces this result at the frame it
    // chooses.
    results()[call::item_entity_find_near_point.address] = [](recomp_context*) { return 0xFFFFFFFFu; };
    results()[call::item_entity_lookup.address] = [](recomp_context*) { return kItem; };
    results()[call::npc_drop_to_floor.address] = [](recomp_context*) { return 1u; };
    for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kEnemy + a, 0);
    enemy().collision_height() = 20;
    enemy().collision_diameter() = 20;
  }
  void TearDown() override {
    // Entries that had no function to begin with hold null and are skipped. The rest are put back
    // before the base fixture is taken down.
    for (size_t i = 0; i < std::size(kItemStandIns); ++i)
      if (item_originals_[i] != nullptr)
        recomp::overlays::replace_function(kItemStandIns[i], item_originals_[i]);
    PartnerRoom::TearDown();
  }
  void open_room() {
    world->add_floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, 0.0f);
    world->install();
  }
  NpcRecord enemy() const { return NpcRecord(rdram, kEnemy); }
  int32_t state() const { return static_cast<int32_t>(script().scratch(0).get()); }
  int32_t frame(bool first = false) { return run_script_function(kUseAbility, first); }
  int32_t enemy_hit() {
    ctx.r4 = recomp::sign_extend32(kNpc);
    ctx.r5 = recomp::sign_extend32(kEnemy);
    return static_cast<int32_t>(run(kEnemyTest));
  }
  // Keeps the order of the calls, so tests can compare the whole sequence and not just which
  // sounds occurred.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> out;
    for (const Call& c : calls())
      if (c.address == call::sound_start_at_npc.address)
        out.push_back(c.a0);
    return out;
  }
  // Runs frames until the toss is in `wanted` (or done); the frames run.
  int run_until(int32_t wanted) {
    // Only the first call from state 0 is marked as initial. Each call must return 0, and the
    // limit of 400 ends a toss that never reaches the state.
    int n = 0;
    while (state() != wanted && n < 400) {
      EXPECT_EQ(frame(n == 0 && state() == 0), 0);
      ++n;
    }
    return n;
  }

  std::array<recomp_func_t*, std::size(kItemStandIns)> item_originals_{};
};

// The outward run worked out from its rules: the distance and speed after each frame
// of the shell's run, to the frame that turns it back.
struct RunFrame {
  float distance, speed;
  bool turned_back;
};
// The distances come out as 8, 18, 30, 44, 58, 72, 86, 100, 114, 124, 132, 138 and 142. The speed
// climbs to 14, then loses a net 2 a frame once braking outweighs the gain, and 142 is the first
// distance past 140.
std::vector<RunFrame> outward_run() {
  std::vector<RunFrame> out;
  double distance = 0.0, speed = 8.0;
  for (;;) {
    // The distance takes the old speed before the gain is added, so the first frame covers 8 and
    // not 10.
    distance += speed;
    speed = std::fmin(speed + 2.0, 14.0);
    if (distance > 140.0) {
      // The speed of 0 here is a filler; the test expects the return gain on the frame that turns
      // back.
      out.push_back({static_cast<float>(distance), 0.0f, true});
      return out;
    }
    if (distance > 105.0) {
      // When braking would fall below the floor, the shell creeps on by about one unit a frame
      // instead of stopping short of the turning point.
      if (kFloor > speed - 4.0) {
        speed = 0.01;
        distance += 1.0;
      } else {
        speed -= 4.0;
      }
    }
    out.push_back({static_cast<float>(distance), static_cast<float>(speed), false});
  }
}

TEST_F(Dozavu, TheTossStepsHopsRunsOutAndSlidesBack) {
  open_room();
  // Start: the partner faces the player and steps.
  EXPECT_EQ(frame(true), 0);
  EXPECT_EQ(state(), kTossStep);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 2);
  // Beside the player: 24/3 ahead along +x and 24/4 to the side (heading - 90: -z).
  const float tx = 8.0f, tz = -6.0f;
  float x = -20.0f, z = 10.0f;
  // Each frame covers the remaining way divided by the frames left, which makes equal steps: x
  // goes -13, -6, 1 and then 8, and z goes 6, 2, -2 and then -6. The loop checks three of them, as
  // the fourth also changes the state.
  for (int n = 4; n >= 2; --n) {
    EXPECT_EQ(frame(), 0);
    x += (tx - x) / static_cast<float>(n);
    z += (tz - z) / static_cast<float>(n);
    EXPECT_NEAR(npc().pos().x(), x, 0.05f) << n;
    EXPECT_NEAR(npc().pos().z(), z, 0.05f) << n;
    EXPECT_EQ(state(), kTossStep);
  }
  // The fourth step arrives and the hop begins in the same frame.
  EXPECT_EQ(frame(), 0);
  EXPECT_NEAR(npc().pos().x(), tx, 0.05f);
  EXPECT_NEAR(npc().pos().z(), tz, 0.05f);
  EXPECT_EQ(state(), kTossHop);
  EXPECT_EQ(npc().yaw(), 90.0f);
  EXPECT_EQ(npc().collision_height(), 12);
  EXPECT_EQ(player().pos_y(), 15.0f);
  EXPECT_EQ(player().flags() & 0x2u, 0x2u);
  // The hop: the speed falls by 3 a frame; the shell leaves once the player is back
  // below a third of its height.
  float y = 15.0f, v = 15.0f;
  // Starts at 1 because the frame that arrived beside the player already made the first rise to
  // 15.
  int hop_frames = 1;
  while (state() == kTossHop) {
    EXPECT_EQ(frame(), 0);
    // The height runs 15, 27, 36, 42, 45, 45, 42, 36, 27, 15, 0. A third of 38 is about 12.7, so
    // the second 15 is still too high and the launch waits for 0, on the eleventh frame.
    v -= 3.0f;
    y += v;
    ++hop_frames;
    // Exact comparison works because the heights are small whole numbers, which a float holds
    // without rounding.
    EXPECT_EQ(player().pos_y(), y);
    ASSERT_LT(hop_frames, 30);
  }
  EXPECT_EQ(hop_frames, 11);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(count_calls(call::player_set_anim.address), 6u) << "four of stepping, the jump, then one fall";
  EXPECT_EQ(player().input_lock_count(), 0) << "the launch frees the player";
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 2);
  EXPECT_EQ(data::dozavu_shell_state(rdram), 1);
  EXPECT_EQ(count_calls(call::player_start_partner_hop.address), 1u);
  EXPECT_EQ(npc().move_speed(), 8.0f);
  // The run out, against the worked-out distances.
  const float start_x = npc().pos().x();
  for (const RunFrame& expected : outward_run()) {
    EXPECT_EQ(frame(), 0);
    EXPECT_FLOAT_EQ(npc().jump_distance(), expected.distance);
    EXPECT_FLOAT_EQ(npc().move_speed(), expected.turned_back ? static_cast<float>(kReturnGain) : expected.speed);
    EXPECT_EQ(state(), expected.turned_back ? kTossReturn : kTossOut);
    if (!expected.turned_back) {
      EXPECT_NEAR(npc().pos().x() - start_x, expected.distance, 0.2f);
    }
  }
  // The slide back: the distance falls by the speed, the speed grows by the constant
  // up to 14, and drops by 4 (not below 4) once the distance is within 20 of the start.
  float distance = npc().jump_distance(), speed = npc().move_speed();
  // Measures the real distance to the stored starting point, as a check on movement apart from the
  // jump distance the ability counts for itself.
  const auto gap = [&] {
    return std::hypot(npc().pos().x() - data::dozavu_return_x(rdram), npc().pos().z() - data::dozavu_return_z(rdram));
  };
  float last_gap = gap();
  int32_t result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) {
    result = frame();
    // The order matters: the old speed is taken off first, then the speed grows, then the end is
    // tested and only then is the brake applied. From 142 at speed 1.5 the first frame gives 140.5
    // and a speed of 3.
    distance -= speed;
    speed = std::fmin(speed + static_cast<float>(kReturnGain), 14.0f);
    const float reach = distance + 15.0f;
    if (result == 0) {
      // The model must agree on both outcomes: a toss that goes on may not have reached the end,
      // and in the other branch a finished one must have.
      ASSERT_FALSE(reach < speed) << i;
      // A reach below 35 is a distance below 20, since 15 was added to it.
      if (reach < 35.0f)
        speed = std::fmax(speed - 4.0f, 4.0f);
      EXPECT_FLOAT_EQ(npc().jump_distance(), distance) << i;
      EXPECT_FLOAT_EQ(npc().move_speed(), speed) << i;
      EXPECT_LT(gap(), last_gap) << "closing in on the start " << i;
      last_gap = gap();
    } else {
      EXPECT_TRUE(reach < speed);
    }
  }
  EXPECT_EQ(result, 2);
  EXPECT_LT(gap(), 20.0f);
  // Finished: everything given back.
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 0);
  EXPECT_EQ(data::dozavu_shell_state(rdram), 0);
  EXPECT_EQ(npc().collision_height(), 24);
  EXPECT_EQ(npc().animation(), 0x20004u);
  EXPECT_EQ(npc().flags() & 0x840u, 0u);
  EXPECT_EQ(count_calls(call::sound_halt.address), 1u);
  EXPECT_EQ(count_calls(call::partner_reset_follow_trail.address), 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x2081, 0x283, 0x284, 0}));
}

TEST_F(Dozavu, AWallAheadEndsTheRunAndAnEntityReactsInsteadOfTheBump) {
  for (const bool entity : {false, true}) {
    SetUp();
    open_room();
    // The shell sets off from about x 8 along +x, so a wall at 60 stops it long before the 140 at
    // which it would turn by itself.
    world->add_wall_x(60.0f, -100.0f, 100.0f, -10.0f, 100.0f, true);
    // The room was installed by open_room before the wall existed, so it is installed again to
    // include it.
    world->install();
    results()[call::entity_try_partner_interaction_trigger.address] = [](recomp_context*) { return 1u; };
    run_until(kTossOut);
    calls().clear();
    if (entity) {
      // An entity's collider right ahead of the shell.
      recomp::overlays::replace_function(call::npc_test_move_wall_twice.address,
                                         &stand_in<call::npc_test_move_wall_twice.address>);
      // The count lives inside the mutable lambda and so survives from one probe to the next. Only
      // the first probe reports a hit.
      results()[call::npc_test_move_wall_twice.address] = [this, probes = 0](recomp_context*) mutable {
        if (++probes > 1)
          return 0u;  // the return's probe finds nothing
        data::last_collider_hit(rdram) = 0x4003;
        return 1u;
      };
    }
    int frames = 0;
    while (state() == kTossOut && frames < 30) {
      frame();
      ++frames;
    }
    if (entity) {
      recomp::overlays::replace_function(call::npc_test_move_wall_twice.address, item_originals_[kWallProbe]);
    }
    // Struck on its first frame out, the shell is still within reach of the start and
    // finishes at once; further out it slides back.
    EXPECT_EQ(state(), entity ? kTossFinish : kTossReturn) << entity;
    EXPECT_LT(npc().pos().x(), 60.0f) << "the shell stays in front of the wall";
    const std::vector<uint32_t> heard = sounds();
    ASSERT_FALSE(heard.empty());
    // The bump sound must come first at a plain wall and must not come first when an entity was
    // met.
    EXPECT_EQ(heard.front() == 0x10C, !entity) << entity;
    EXPECT_EQ(count_calls(call::entity_try_partner_interaction_trigger.address), entity ? 1u : 0u);
    if (entity) {
      EXPECT_EQ(frames, 1) << "the first probe met the entity";
      // The first recorded call is the probe, so the entity's trigger has to follow directly after
      // it.
      EXPECT_EQ(calls()[1].address, call::entity_try_partner_interaction_trigger.address);
      EXPECT_EQ(calls()[1].a0, 3u) << "the entity's index";
    }
    EXPECT_EQ(count_calls(effects::spawn_damage_stars.address), 1u);
    TearDown();
  }
}

TEST_F(Dozavu, TheEntityTriggerTakesOnlyEntityColliders) {
  // Returning the index plus 100 shows both that the right index goes in and that the answer comes
  // back out: collider 0x4005 passes 5 and yields 105.
  results()[call::entity_try_partner_interaction_trigger.address] = [](recomp_context* c) {
    return static_cast<uint32_t>(c->r4) + 100u;
  };
  // A plain 5 lacks the 0x4000 mark. The negative values -1 and 0xFFFF4005 do have that bit set,
  // so they check that the sign is refused as well.
  for (const auto& [collider, result] :
       {std::pair{-1, 0}, std::pair{5, 0}, std::pair{0x4005, 105}, std::pair{static_cast<int32_t>(0xFFFF4005u), 0}}) {
    data::last_collider_hit(rdram) = collider;
    calls().clear();
    EXPECT_EQ(static_cast<int32_t>(run(kTryTrigger)), result) << collider;
    EXPECT_EQ(calls().size(), result != 0 ? 1u : 0u) << collider;
  }
}

TEST_F(Dozavu, AnItemPickedUpIsCarriedOutThenRidesBesideThePartnerHome) {
  open_room();
  run_until(kTossOut);
  // Two empty frames raise the speed from 8 to 12, so the pickup happens in the middle of the run.
  frame();
  frame();
  ASSERT_EQ(state(), kTossOut);
  results()[call::item_entity_find_near_point.address] = [](recomp_context*) { return 7u; };
  const float speed = npc().move_speed();
  calls().clear();
  frame();
  EXPECT_EQ(state(), kTossCarry);
  EXPECT_EQ(data::dozavu_countdown(rdram), 8);
  EXPECT_EQ(data::dozavu_item_index(rdram), 7);
  EXPECT_EQ(data::dozavu_item_carried(rdram), 1);
  EXPECT_EQ(data::game_flags(rdram) & 0x40u, 0x40u);
  // The pickup frame still gains before it brakes: 12 goes to 14 and then drops to 10.
  EXPECT_FLOAT_EQ(npc().move_speed(), std::fmin(speed + 2.0f, 14.0f) - 4.0f);
  ASSERT_EQ(count_calls(call::item_entity_add_flags.address), 1u);
  for (const Call& c : calls())
    if (c.address == call::item_entity_add_flags.address) {
      EXPECT_EQ(c.a0, 7u);
      EXPECT_EQ(c.a1, 0x200000u);
    }
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x286, 0}));
  // Nine frames of carrying (the countdown from 8 through 0), each braking by 6.
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(state(), kTossCarry) << i;
    const float before = npc().move_speed();
    frame();
    // From 10 the first carrying frame leaves 4. The next would give -2, below the floor of 1, so
    // the speed becomes 0.01 and stays there.
    const float expected = static_cast<double>(before) - 6.0 < kFloor ? 0.01f : before - 6.0f;
    // The last of the nine frames switches to the return and sets its own speed, so the carrying
    // rule no longer applies to it.
    if (state() == kTossCarry) {
      EXPECT_FLOAT_EQ(npc().move_speed(), expected) << i;
    }
  }
  EXPECT_EQ(state(), kTossReturn);
  EXPECT_EQ(data::dozavu_countdown(rdram), -1);
  ItemEntity item(rdram, kItem);
  int32_t result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) {
    result = frame();
    if (result == 0) {
      // 4 units across the player's heading (+x); side 0 puts it at heading + 90, +z.
      EXPECT_NEAR(item.position_x(), npc().pos().x(), 0.05f);
      EXPECT_NEAR(item.position_z(), npc().pos().z() + 4.0f, 0.05f);
      EXPECT_EQ(item.position_y(), npc().pos().y() + 8.0f);
    }
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(count_calls(call::item_entity_mark_collected.address), 1u);
  EXPECT_EQ(data::dozavu_item_carried(rdram), 0);
}

TEST_F(Dozavu, TheEnemyTestHitsOnlyAnOutShellWithinReachAndInTheClear) {
  struct Case {
    const char* name;
    int32_t shell;
    float dx, dy;
    bool wall;
    int32_t hit;
  };
  // The hit radius: (0.5 * 20)^2 + (0.5 * 24)^2 = 244, about 15.6 units.
  for (const Case c :
       {Case{"shell in", 0, 10.0f, 0.0f, false, 0}, Case{"close", 1, 10.0f, 0.0f, false, 1},
        Case{"just inside", 1, 15.5f, 0.0f, false, 1}, Case{"just outside", 1, 15.7f, 0.0f, false, 0},
        Case{"enemy above", 1, 10.0f, 40.0f, false, 0}, Case{"partner above", 1, 10.0f, -21.0f, false, 0},
        Case{"wall between", 1, 10.0f, 0.0f, true, 0}}) {
    SetUp();
    // The floor lies well below both bodies, so it plays no part in the line between them.
    world->add_floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, -50.0f);
    if (c.wall)
      world->add_wall_x(5.0f, -100.0f, 100.0f, -40.0f, 100.0f, true);
    world->install();
    npc().pos().set(0.0f, 0.0f, 0.0f);
    // The squared reach is 244: 15.5 gives 240.25 and hits, 15.7 gives 246.49 and misses. In
    // height, 40 is above the partner's 24, and at -21 the enemy's top reaches only -1.
    enemy().pos().set(c.dx, c.dy, 0.0f);
    data::dozavu_shell_state(rdram) = c.shell;
    EXPECT_EQ(enemy_hit(), c.hit) << c.name;
    // A hit moves the shell state from 1 to 2, which is how the ability learns of it; a miss must
    // leave the state alone.
    EXPECT_EQ(data::dozavu_shell_state(rdram), c.hit != 0 ? 2 : c.shell) << c.name;
    TearDown();
  }
}

TEST_F(Dozavu, AStruckEnemyRestsTheShellThenABattleResumesTheReturn) {
  open_room();
  run_until(kTossOut);
  frame();
  data::dozavu_shell_state(rdram) = 2;  // the enemy test struck
  frame();
  EXPECT_EQ(state(), kTossRest);
  EXPECT_EQ(npc().move_speed(), 0.0f);
  EXPECT_EQ(data::dozavu_countdown(rdram), 30);
  // Kept so that the end of the rest can show the shell has not moved and the frame after it that
  // it has.
  const float x = npc().pos().x();
  // The battle breaks in.
  calls().clear();
  run_npc_function(kPreBattle);
  // The resume flag is what lets the ability pick up at the rest after the battle instead of
  // starting a new toss.
  EXPECT_EQ(data::dozavu_resume(rdram), 1);
  EXPECT_EQ(data::dozavu_shell_state(rdram), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_EQ(count_calls(call::player_change_action.address), 1u);
  EXPECT_EQ(count_calls(call::player_end_input_lock.address), 0u) << "released once, at the launch";
  calls().clear();
  run_npc_function(kPostBattle);
  // The follow trail is reset before the ability is asked for again, and nothing else may be
  // called.
  EXPECT_EQ(called_addresses(),
            (std::vector<uint32_t>{call::partner_reset_follow_trail.address, call::partner_try_use_ability.address}));
  // The ability starts again at rest: 30 frames of counting, then the return.
  script().scratch(0) = 0;
  EXPECT_EQ(frame(true), 0);
  EXPECT_EQ(state(), kTossRest);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
  EXPECT_EQ(npc().animation(), 0x20009u);
  int rest_frames = 1;
  while (state() == kTossRest && rest_frames < 100) {
    frame();
    ++rest_frames;
  }
  // The initial call enters the rest and counts as one, then the countdown of 30 takes the other
  // thirty.
  EXPECT_EQ(rest_frames, 31);
  EXPECT_EQ(state(), kTossReturn);
  EXPECT_EQ(npc().pos().x(), x) << "the return starts from rest";
  frame();
  EXPECT_LT(npc().pos().x(), x) << "the return has begun";
  int32_t result = 0;
  for (int i = 0; i < 100 && result == 0; ++i)
    result = frame();
  EXPECT_EQ(result, 2);
  // The flag must last until the return is finished and be gone afterwards, or the next toss would
  // begin at the rest.
  EXPECT_EQ(data::dozavu_resume(rdram), 0);
  // A battle with no toss running only clears the resume flag.
  data::dozavu_resume(rdram) = 1;
  calls().clear();
  run_npc_function(kPreBattle);
  EXPECT_EQ(data::dozavu_resume(rdram), 0);
  EXPECT_TRUE(calls().empty());
  run_npc_function(kPostBattle);
  EXPECT_TRUE(calls().empty());
}

TEST_F(Dozavu, TheTossIsRefusedOrCancelled) {
  struct Case {
    const char* name;
    uint32_t flags2;
    int8_t action;
    uint8_t locks;
    int16_t air;
    uint32_t npc_flags;
  };
  // Each row fails one condition only, so the refusal belongs to the condition in its name.
  for (const Case c : {Case{"second flag", 0x100000, 0, 0, 0, kNpcOnFloor}, Case{"acting", 0, 3, 0, 0, kNpcOnFloor},
                       Case{"locked", 0, 0, 1, 0, kNpcOnFloor}, Case{"in the air", 0, 0, 0, 2, kNpcOnFloor},
                       Case{"partner off the floor", 0, 0, 0, 0, 0}}) {
    SetUp();
    player().flags2() = c.flags2;
    player().action_state() = c.action;
    player().input_lock_count() = c.locks;
    player().air_frames() = c.air;
    npc().flags() = c.npc_flags;
    EXPECT_EQ(frame(true), 2) << c.name;
    EXPECT_TRUE(calls().empty()) << c.name;
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0) << c.name;
    // The count must equal what the case put there, so a refusal neither takes a lock nor releases
    // a foreign one.
    EXPECT_EQ(player().input_lock_count(), c.locks) << c.name;
    TearDown();
  }
  // Another system's lock taken while the partner steps cancels at the arrival.
  SetUp();
  open_room();
  frame(true);
  // The toss already holds one lock, so this makes two. Cancelling gives back one and the count of
  // 1 checked below is the other system's.
  player().input_lock_count() += 1;
  int32_t result = 0;
  int frames = 0;
  for (; frames < 10 && result == 0; ++frames)
    result = frame();
  EXPECT_EQ(result, 2);
  // The lock is noticed only at the arrival, so all four steps are still made.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(player().input_lock_count(), 1) << "only the toss's own lock is released";
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(player().pos_y(), 0.0f) << "no hop";
  // While the encounter byte is set the ability does nothing.
  SetUp();
  encounter_status(rdram).battle_done() = 1;
  // The result is 0 and not the 2 of a refusal, so the ability waits here and is not ended.
  EXPECT_EQ(frame(true), 0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace dozavu_test
}  // namespace game::partner_testing
