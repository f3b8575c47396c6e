// The base AI: the basic root's states over a scripted player position, the detection,
// territory and wall-steering tests.

#include "game_states/enemy_ai.h"
#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "encounter_fixture.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"

namespace game::encounter_testing {
namespace enemy_ai_test {
namespace {

// Runs one enemy's basic AI a frame at a time against a player position the tests choose, then
// checks the state, heading, animation, flags and effect calls it leaves behind. SetUp fills the
// settings and parks the player far off; set_up_enemy builds the room and fetches the record,
// script and NPC handles that the frame tests read. A test then moves the player or the NPC and
// calls frame(), so each expectation depends on the frames before it. The later tests call the
// territory, detection, steering and sound helpers directly, with hand-made inputs.
class EnemyAiTest : public EncounterTest {
 protected:
  void SetUp() override {
    EncounterTest::SetUp();
    settings = NpcAiSettings(rdram, alloc(NpcAiSettings::kSize));
    settings.roam_speed() = 1.0f;
    settings.roam_frames() = 30;
    settings.pause_frames() = 20;
    settings.roam_radius() = 100.0f;
    settings.roam_look_ahead() = 0.0f;
    settings.detect_interval() = 0;
    settings.pursue_speed() = 2.0f;
    settings.pursue_turn() = 180;
    settings.pursue_frames() = 10;
    settings.chase_radius() = 150.0f;
    settings.chase_look_ahead() = 0.0f;
    settings.pause_after_roam() = 1;
    // place_player writes the record itself, so the pointer is aimed at that same record and code
    // going through it sees the scripted position.
    player_record_ptr.pointer(rdram) = player_record(rdram).address();
    // 1000 away is beyond both the roam radius of 100 and the chase radius of 150, so a test
    // starts unnoticed unless it moves the player.
    place_player(1000.0f, 0.0f);
  }

  // One enemy whose main script is the basic root, at the origin in a circle of 50.
  void set_up_enemy(uint32_t enemy_flags = 0, uint16_t behaviour = 0) {
    EnemyKind kind;
    // The script carries the settings' guest address as an argument, so SetUp must have allocated
    // them before this runs.
    kind.main = code()
                    .op(op::CALL_NATIVE, ADDR(call::BasicAI_Main.address), ADDR(settings.address()))
                    .op(op::FINISH)
                    .end()
                    .start();
    // The flags are or-ed in to keep the kind's defaults, while the behaviour bits below replace
    // what was there.
    kind.flags |= enemy_flags;
    kind.ai_flags = behaviour;
    const addr_t bp = blueprints(settings_for(kind), {{0, 0, 0}}, 1);
    const EnemyTerritoryRecord t(rdram, bp + NpcBlueprintRecord::kTerritory);
    t.size_x() = 50;
    t.speed_override() = -1;
    // The detection area is wider than the territory of 50, so a player 60 away from an enemy near
    // the centre still lies inside it.
    t.detect_size_x() = 200;
    // Each animation value is 0x100 plus its index, so a test can tell which entry is playing:
    // 0x101 is entry 1, 0x103 entry 3.
    for (int32_t a = 0; a < 16; ++a)
      guest::store<int32_t>(rdram, bp + NpcBlueprintRecord::kAnimations + 4u * static_cast<uint32_t>(a), 0x100 + a);
    set_up_room(group_list({{bp, 1, 0x0101, 1}}));
    // The root's first call comes with the main script's first step.
    enemy_record = enemy(0, 0);
    script = ScriptInstance(rdram, enemy_record.running(EnemySlot::Main));
    npc = find_npc_by_id(rdram, 1);
  }
  // Height comes last and defaults to 0, so a caller with a full position passes x, z, y.
  void place_player(float x, float z, float y = 0.0f) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_y() = y;
    player_record(rdram).pos_z() = z;
  }
  int32_t state() { return ai_state(script); }

  NpcAiSettings settings{nullptr, 0};
  // This handle, the script and the NPC stay null until set_up_enemy fills them, so state() must
  // not be called before it.
  EnemyRecord enemy_record{nullptr, 0};
  ScriptInstance script{nullptr, 0};
  NpcRecord npc{nullptr, 0};
};

TEST_F(EnemyAiTest, TheRootRoamsSeesThePlayerPursuesLosesItAndRoamsAgain) {
  set_up_enemy();
  frame();
  EXPECT_EQ(state(), kAiRoam) << "the first frame starts the roam and roams";
  EXPECT_EQ(npc.animation(), 0x101u);
  EXPECT_EQ(npc.move_speed(), 1.0f);
  const float roam_x = npc.pos().x(), roam_z = npc.pos().z();
  EXPECT_NE(roam_x * roam_x + roam_z * roam_z, 0.0f) << "and moves on its first frame";

  // The player steps into the detection radius (but not into touching distance).
  place_player(npc.pos().x() + 60.0f, npc.pos().z());
  // The player stands 60 away, within the radius of 100, straight along +x, which is yaw 90.
  frame();
  EXPECT_EQ(state(), kAiPursueBegin);
  EXPECT_FLOAT_EQ(npc.yaw(), 90.0f) << "it turns toward the player";
  ASSERT_EQ(effect_calls().size(), 1u);
  EXPECT_EQ(effect_calls()[0].effect_id, 0x10);
  EXPECT_EQ(effect_calls()[0].arg(0), 0) << "the notice emote";
  frame();
  EXPECT_EQ(state(), kAiPursue);
  EXPECT_EQ(npc.animation(), 0x103u);
  EXPECT_EQ(npc.move_speed(), 2.0f);

  // The player leaves the chase radius: the enemy loses it on that frame.
  place_player(1000.0f, 0.0f);
  // At about 1000 the player is far past the chase radius of 150.
  frame();
  EXPECT_EQ(state(), kAiLoseTrack);
  EXPECT_EQ(npc.state_timer(), 19);
  EXPECT_EQ(effect_calls().back().arg(0), 2) << "the lost emote";
  EXPECT_EQ(npc.animation(), 0x100u);
  // The timer read 19 on the frame the track was lost, so 18 more frames leave it at 1 and the
  // state holds; one further frame ends it.
  frames(18);
  EXPECT_EQ(state(), kAiLoseTrack);
  frame();
  EXPECT_EQ(state(), kAiRoamBegin);
  frame();
  EXPECT_EQ(state(), kAiRoam);
}

TEST_F(EnemyAiTest, AnAlertEnemyHopsBeforeItPursuesAndLandsWhereItStarted) {
  set_up_enemy(0, kAiAlertHop);
  frame();
  place_player(npc.pos().x(), npc.pos().z() + 60.0f);
  const float start_y = npc.pos().y();
  frame();
  EXPECT_EQ(state(), kAiNoticeBegin);
  int hops = 0;
  // The cap of 20 makes a hop that never lands fail the count below instead of looping forever.
  while (state() != kAiPursueBegin && hops < 20) {
    frame();
    ++hops;
  }
  EXPECT_EQ(hops, 10) << "the hop lands on its tenth call";
  // The comparison is exact, so the landing has to restore the starting height and not merely come
  // close to it.
  EXPECT_EQ(npc.pos().y(), start_y);
  EXPECT_EQ(npc.flags() & kNpcNoFloorHandling, 0u);
}

TEST_F(EnemyAiTest, AnEnemyThatStartsPursuingAndTheWaitingStateAfterARestart) {
  set_up_enemy(kEnemyStartsPursuing);
  place_player(0.0f, 60.0f);
  // One frame reaches the pursuit itself, with no roam or notice seen in between, and uses up the
  // flag that asked for it.
  frame();
  EXPECT_EQ(state(), kAiPursue);
  EXPECT_EQ(enemy_record.flags() & kEnemyStartsPursuing, 0u);

  enemy_record.ai_flags() |= kEnemyAiRestartWaiting;
  enemy_record.suspend_countdown() = 2;
  frame();
  EXPECT_EQ(state(), kAiWaitResume);
  EXPECT_EQ(enemy_record.ai_flags() & kEnemyAiRestartWaiting, 0u);
  frames(3);  // the neutral phase counts the suspend countdown down
  EXPECT_EQ(enemy_record.suspend_countdown(), 0);
  EXPECT_EQ(state(), kAiRoamBegin);
}

TEST_F(EnemyAiTest, OutsideItsTerritoryTheEnemyTurnsHomeOnceAndKeepsThatHeading) {
  set_up_enemy();
  frame();
  // 80 is outside the circle of 50 around the origin, and from +x the way home is -x, yaw 270.
  npc.pos().x() = 80.0f;
  npc.pos().z() = 0.0f;
  npc.yaw() = 0.0f;
  frame();
  EXPECT_FLOAT_EQ(npc.yaw(), 270.0f) << "facing the centre";
  EXPECT_NE(enemy_record.ai_flags() & kEnemyAiReturning, 0u);
  EXPECT_EQ(enemy_record.ai_flags() & kEnemyAiFaceHomeDue, 0u);
  // A heading other than 270 shows whether the next frame turns the enemy again while it is still
  // outside.
  npc.yaw() = 300.0f;
  frame();
  EXPECT_FLOAT_EQ(npc.yaw(), 300.0f) << "the turn home is made once";
  npc.pos().x() = 10.0f;
  frame();
  EXPECT_EQ(enemy_record.ai_flags() & (kEnemyAiReturning | kEnemyAiFaceHomeDue), 0u) << "back inside";
}

TEST_F(EnemyAiTest, TerritoryShapesAndTheirEdges) {
  struct Case {
    int32_t shape;
    float x, z, size_x, size_z;
    int32_t outside;
  };
  // The circle rows use a 3-4-5 triangle: 30 and 40 give a distance of exactly 50, which counts as
  // inside, while 30 and 40.1 give about 50.08. Box sizes are half extents measured from the
  // centre.
  const Case cases[] = {
      {0, 30.0f, 40.0f, 50.0f, 0.0f, 0},    // on the circle: inside
      {0, 30.0f, 40.1f, 50.0f, 0.0f, 1},    // just past it
      {0, 0.0f, 0.0f, 0.0f, 0.0f, 0},       // the centre of a circle of 0
      {0, 0.5f, 0.0f, 0.0f, 0.0f, 1},       // anything else
      {1, 50.0f, -20.0f, 50.0f, 20.0f, 0},  // a corner of the box: inside
      {1, 50.5f, 0.0f, 50.0f, 20.0f, 1},    // past its half width
      {1, 0.0f, 20.5f, 50.0f, 20.0f, 1},    // past its half depth
      {2, 1e6f, 1e6f, 1.0f, 1.0f, 0},       // another shape limits nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_outside_territory(rdram, c.shape, 0.0f, 0.0f, c.x, c.z, c.size_x, c.size_z), c.outside)
        << c.shape << " " << c.x << "," << c.z;
}

TEST_F(EnemyAiTest, TheDetectionTestsInTheirOrder) {
  set_up_enemy();
  npc.pos().x() = 0.0f;
  npc.pos().y() = 0.0f;
  npc.pos().z() = 0.0f;
  // Yaw 90 faces +x, which makes the rows with a positive px lie ahead and those with a negative
  // one behind.
  npc.yaw() = 90.0f;
  const AiTerritoryView view(rdram, alloc(AiTerritoryView::kSize));
  const auto reset_view = [&] {
    view.chance() = 0;
    view.shape() = 0;
    view.centre_x() = 0;
    view.centre_z() = 0;
    // Sizes of 0 by 0 switch the area limit off here: the first row is seen 40 away from the
    // centre. is_outside_territory itself would hold a circle of 0 to its centre.
    view.size_x() = 0;
    view.size_z() = 0;
    // The band is exclusive: a height difference of 65 hides the player and 64.9 does not. View
    // flag 0x2 lifts the limit.
    view.height_band() = 65.0f;
    view.flags() = 0;
    partner_action(rdram).partner_ability_active() = 0;
    partner_action(rdram).partner_ability_id() = 0;
    player_record(rdram).action_state() = 0;
    enemy_record.ai_flags() = 0;
  };
  struct Case {
    const char* what;
    float px, py, pz;
    float radius, look_ahead;
    uint8_t along_yaw;
    std::function<void()> arrange;
    int32_t seen;
  };
  // With a look-ahead the circle is centred ahead of the enemy. For 50 along yaw 90 and a radius
  // of 15, a player at x 60 is 10 from that centre and seen, while one at -60 is 110 from it.
  const Case cases[] = {
      {"exactly at the radius", 40.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [] {}, 1},
      {"just past it", 40.5f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [] {}, 0},
      {"ahead along the yaw", 60.0f, 0.0f, 0.0f, 15.0f, 50.0f, 1, [] {}, 1},
      {"behind along the yaw", -60.0f, 0.0f, 0.0f, 15.0f, 50.0f, 1, [] {}, 0},
      {"at the height band", 10.0f, 65.0f, 0.0f, 40.0f, 0.0f, 0, [] {}, 0},
      {"below it", 10.0f, 64.9f, 0.0f, 40.0f, 0.0f, 0, [] {}, 1},
      {"no height band", 10.0f, 200.0f, 0.0f, 400.0f, 0.0f, 0, [&] { view.flags() = 0x2; }, 1},
      {"outside the detection area", 30.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [&] { view.size_x() = 20; }, 0},
      {"an area of 0 x 0 limits nothing", 30.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [&] { view.shape() = 1; }, 1},
      {"a blind enemy", 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [&] { enemy_record.ai_flags() = kEnemyAiBlind; }, 0},
      {"a negative chance", 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [&] { view.chance() = -1; }, 0},
      {"action 29", 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0, [&] { player_record(rdram).action_state() = 29; }, 0},
      {"partner 9's ability", 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0,
       [&] {
         partner_action(rdram).partner_ability_active() = 1;
         partner_action(rdram).partner_ability_id() = 9;
       },
       0},
      {"partner 7's ability with view flag 0x1", 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0,
       [&] {
         partner_action(rdram).partner_ability_active() = 1;
         partner_action(rdram).partner_ability_id() = 7;
         view.flags() = 0x1;
       },
       1},
  };
  for (const Case& c : cases) {
    // The rows share guest memory, so the reset has to come before arrange, or it would wipe what
    // the row sets and let the row before leak in.
    reset_view();
    c.arrange();
    place_player(c.px, c.pz, c.py);
    EXPECT_EQ(enemy_ai_sees_player(rdram, view, enemy_record, c.radius, c.look_ahead, c.along_yaw), c.seen) << c.what;
  }
}

TEST_F(EnemyAiTest, SteeringAroundAWallPicksTheSideThatReachesFurthest) {
  set_up_enemy();
  CollisionFixture world(rdram, alloc(0x4000));
  // A wall across the way ahead (toward -z), ending a little to the +x side.
  world.add_wall_z(-30.0f, -100.0f, 10.0f, -10.0f, 100.0f, true);
  world.install();
  npc.pos().x() = 0.0f;
  npc.pos().y() = 0.0f;
  npc.pos().z() = 0.0f;
  npc.yaw() = 0.0f;
  npc.move_speed() = 10.0f;
  // The heading cell is both input and output; f, p and m receive the distances of the probes
  // straight ahead, at +35 and at -35 degrees.
  const addr_t heading = alloc(4), f = alloc(4), p = alloc(4), m = alloc(4);
  guest::store<float>(rdram, heading, 0.0f);
  EXPECT_EQ(npc_steer_around_wall(rdram, npc, 5.0f, heading, f, p, m), 1);
  EXPECT_GT(guest::load<float>(rdram, f), 0.0f);
  // A probe that meets nothing reports -1, which is a marker and not a distance.
  EXPECT_EQ(guest::load<float>(rdram, p), -1.0f) << "the +35 probe passes the wall's end";
  // The slanted path to the same wall is longer than the straight one.
  EXPECT_GT(guest::load<float>(rdram, m), guest::load<float>(rdram, f));
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, heading), 325.0f) << "the yaw turned by -35";

  // With the way free the heading stays and every distance is -1.
  guest::store<float>(rdram, heading, 180.0f);
  // Heading 180 points away from the wall while the NPC's own yaw is still 0, so the probes follow
  // the heading cell.
  EXPECT_EQ(npc_steer_around_wall(rdram, npc, 5.0f, heading, f, p, m), 0);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, heading), 180.0f);
  EXPECT_EQ(guest::load<float>(rdram, f), -1.0f);
}

TEST_F(EnemyAiTest, EnemySoundsCarryTheirFlags) {
  set_up_enemy(0, kAiSoundFlag);
  // The recorder must be in place before the sounds are played, since the test reads the flag word
  // from its log.
  recomp::overlays::replace_function(call::sound_play_positional.address,
                                     &record_call<call::sound_play_positional.address, -1>);
  enemy_ai_play_sound(rdram, npc, 0x2F4, 0);
  enemy_ai_play_sound(rdram, npc, 0x2F4, 0x200001);
  const auto calls = calls_to(call::sound_play_positional.address);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].word[1], 0x20002u);
  // The second call's flags add 0x210000 to the first word: 0x200000 shows up in its own place,
  // and the low bit 0x1 does not, with 0x10000 set instead.
  EXPECT_EQ(calls[1].word[1], 0x230002u);
}

}  // namespace
}  // namespace enemy_ai_test
}  // namespace game::encounter_testing
