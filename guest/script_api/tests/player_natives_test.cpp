// The player natives through the interpreter: the cutscene lock's calls in order, the
// body sizes and flags, the proxy, the read-backs, the waits, the forced moves, the
// scripted jump frame by frame, the turns and the map entry and exit walks.

#include "script_api/player_natives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calls/script_api.h"
#include "data/script_api.h"
#include "game_data/display_list.h"
#include "game_data/partner_action.h"
#include "game_data/player_stats.h"
#include "game_data/room_loading.h"
#include "script_api/builtin_scripts.h"
#include "script_api/player_moves.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace player_natives_test {
namespace {

// Plays scripts that call the player natives and follows their effect frame by frame in the player
// record, the proxy NPC, the recorded service calls and the script's own words. A test sets guest
// state through the player and proxy views, starts a script and advances it with frames(). Local
// word 9 stays 0 while a native holds the script and becomes 1 once it lets go, which is how the
// length of waits, moves and turns is measured. Moves are worked out on the proxy, and the
// player's record is brought into line with it. The walk tests also use the map's entry list and
// the walk length kept in the game status.
constexpr float kNear = 2e-3f;

class PlayerNativesTest : public ScriptApiTest {
 protected:
  // Does not play a frame, so a test can count from the first call of a native that takes several.
  ScriptInstance start_native(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
  ScriptInstance run(Bytecode& code) {
    const ScriptInstance script = start_native(code);
    frames(1);
    return script;
  }
  // Both members are views onto guest memory: assigning through them sets up what the natives
  // read, and reading them shows what the natives wrote.
  PlayerRecord player{rdram, player_record.address};
  NpcRecord proxy{rdram, kProxy};
};

TEST_F(PlayerNativesTest, TheCutsceneLockCallsItsServicesInOrder) {
  player.action_state() = 26;
  // Bit 0x1 stands for unrelated flags. The lock must add only 0x40, giving 0x41, and the unlock
  // must take only that away.
  data::game_flags(rdram) = 0x1;
  Bytecode lock = bytecode();
  lock.op(op::CALL_NATIVE, ADDR(0x802D0E28), 1);
  run(lock);
  EXPECT_EQ(recorded_addresses(), (std::vector<addr_t>{at::player_begin_input_lock, at::partner_action_lock,
                                                       at::status_bar_hide, at::status_bar_disable_toggle}));
  EXPECT_EQ(player.flags2() & PlayerRecord::kFlag2_40000, PlayerRecord::kFlag2_40000);
  EXPECT_EQ(data::game_flags(rdram), 0x41u);
  // The recorded calls are emptied so that the unlock's order is compared on its own.
  recorded().clear();
  Bytecode unlock = bytecode(0x100);
  unlock.op(op::CALL_NATIVE, ADDR(0x802D0E28), 0);
  run(unlock);
  EXPECT_EQ(recorded_addresses(),
            (std::vector<addr_t>{at::player_end_input_lock, at::partner_action_unlock, at::player_apply_deferred_flag,
                                 at::status_bar_clear_input_hold}));
  EXPECT_EQ(data::game_flags(rdram), 0x1u);
}

TEST_F(PlayerNativesTest, SizesFlagsAndTheProxy) {
  Bytecode code = bytecode();
  // The size switch is run with 0 and then 1, so the values left at the end are those for 1:
  // height 37, width 26. Positions and pushes are plain integers, speeds and scales fixed-point
  // words.
  code.op(op::CALL_NATIVE, ADDR(0x802D2B88), 0)
      .op(op::CALL_NATIVE, ADDR(0x802D2B88), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D1D60), LW(0), 1)  // the mask as written
      .op(op::CALL_NATIVE, ADDR(0x802D2AA8), 0)
      .op(op::CALL_NATIVE, ADDR(0x802D2B50))
      .op(op::CALL_NATIVE, ADDR(0x802D0EF0), 1, -2, 3)
      .op(op::CALL_NATIVE, ADDR(0x802D1024), FX(2.5))
      .op(op::CALL_NATIVE, ADDR(0x802D1054), FX(0.5))
      .op(op::CALL_NATIVE, ADDR(0x802D1104), FX(1.5))
      .op(op::CALL_NATIVE, ADDR(0x802D2C40), 4, 5, -6);
  run(code);
  EXPECT_EQ(player.collision_height(), 37);
  EXPECT_EQ(player.collision_width(), 26);
  EXPECT_EQ(player.flags2(), 0x40004u | 0x80u | 0x8u);  // 0x4000 cleared again, 0x40000 and 0x4 kept
  EXPECT_EQ(player.flags(), static_cast<uint32_t>(LW(0)));
  // One native sets the position of both the player and the proxy. Here y is checked on the first
  // and z on the second.
  EXPECT_EQ(player.pos_y(), -2.0f);
  EXPECT_EQ(proxy.pos().z(), 3.0f);
  EXPECT_EQ(proxy.move_speed(), 2.5f);
  EXPECT_EQ(proxy.jump_scale(), 0.5f);
  EXPECT_EQ(proxy.animation_speed(), 1.5f);
  EXPECT_EQ(player.push_z(), -6.0f);

  Bytecode body = bytecode(0x200);
  // The first native resizes the proxy. The switch with 0 then gives the player height 19 instead
  // of 37 and must leave the proxy's 40 by 20 alone.
  body.op(op::CALL_NATIVE, ADDR(0x802D0FB0), 40, 20).op(op::CALL_NATIVE, ADDR(0x802D2B88), 0);
  run(body);
  EXPECT_EQ(proxy.collision_height(), 40);
  EXPECT_EQ(proxy.collision_diameter(), 20);
  EXPECT_EQ(player.collision_height(), 19);
  EXPECT_EQ(player.collision_width(), 26);
}

TEST_F(PlayerNativesTest, ShowingTheCartwheelAnimationStartsTheBuiltinScript) {
  // A small script is written at the address where the native expects the built-in one. Its pause
  // keeps it in a slot, so the search below can find it.
  Bytecode builtin(rdram, data::kBuiltinScript3i);
  builtin.op(op::PAUSE_FRAMES, 99).end();
  Bytecode code = bytecode();
  // The ordinary animation comes first and must start nothing, so exactly one built-in script may
  // exist afterwards.
  code.op(op::CALL_NATIVE, ADDR(0x802D1084), 0x10002).op(op::CALL_NATIVE, ADDR(0x802D1084), kPlayerAnimStartsBuiltin);
  run(code);
  EXPECT_EQ(player.anim_id(), static_cast<uint32_t>(kPlayerAnimStartsBuiltin));
  EXPECT_EQ(proxy.animation(), static_cast<uint32_t>(kPlayerAnimStartsBuiltin));
  int builtins = 0;
  // The test has no handle to the script that the native started, so it searches the slots for one
  // with the matching first command.
  for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
    const ScriptInstance s = script_in_slot(rdram, i);
    if (s && s.firstCommand() == data::kBuiltinScript3i) {
      ++builtins;
      EXPECT_EQ(s.localWords(2), 2);
      EXPECT_EQ(s.groupMask(), 4);
      EXPECT_EQ(s.runPriority(), 1);
    }
  }
  EXPECT_EQ(builtins, 1);
}

TEST_F(PlayerNativesTest, ReadBacksAndWaits) {
  player.facing_heading() = 271.9f;
  player.action_state() = 5;
  // The fractions are cut toward zero: -1.5 gives -1, 2.9 gives 2 and -0.2 gives 0.
  player.pos_x() = -1.5f, player.pos_y() = 2.9f, player.pos_z() = -0.2f;
  player.anim_id() = 0x10005;
  // A floor collider counts as standing on the floor, so the last native of this script does not
  // wait.
  player_contact(rdram).floor_collider() = 3;
  player_stats(rdram).current_partner() = -1;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D1D28), LW(0))
      .op(op::CALL_NATIVE, ADDR(0x802D1DD0), LW(1))
      .op(op::CALL_NATIVE, ADDR(0x802D1DFC), LW(2), LW(3), LW(4))
      .op(op::CALL_NATIVE, ADDR(0x802D1E94), LW(5))
      .op(op::CALL_NATIVE, ADDR(0x802D249C), LW(6))
      .op(op::CALL_NATIVE, ADDR(0x802D2B0C), LW(7))
      .op(op::CALL_NATIVE, ADDR(0x802D2484));  // on a floor: done
  const ScriptInstance script = run(code);
  EXPECT_EQ(script.localWords(0), 271);
  EXPECT_EQ(script.localWords(1), 5);
  EXPECT_EQ(script.localWords(2), -1);
  EXPECT_EQ(script.localWords(3), 2);
  EXPECT_EQ(script.localWords(4), 0);
  EXPECT_EQ(script.localWords(5), 0x10005);
  EXPECT_EQ(script.localWords(6), 0);  // on a floor, but action state 5 does not allow it
  EXPECT_EQ(script.localWords(7), 0);  // no partner out
  EXPECT_EQ(script.localWords(9), 1);

  // The allowed action states, read unsigned.
  for (int state = -128; state < 128; ++state) {
    player.action_state() = static_cast<int8_t>(state);
    const bool allowed =
        (state >= 0 && state < 3) || state == 10 || state == 11 || state == 14 || state == 16 || state == 26;
    EXPECT_EQ(call::player_action_allows_script(rdram), allowed ? 1 : 0) << state;
  }

  // With the ability marked active and the current partner still -1, the query that gave 0 above
  // now gives -1.
  partner_action(rdram).partner_ability_active() = 1;
  // State 0x7F, two forced-move frames and the input lock each block one of the three waits that
  // follow.
  player.action_state() = 0x7F;
  player.forced_move_frames() = 2;
  player.flags() = PlayerRecord::kInputLocked;
  // Local word 8 counts the waits passed, so the checks can tell which one is holding the script.
  Bytecode waits = bytecode(0x200);
  waits.op(op::CALL_NATIVE, ADDR(0x802D2B0C), LW(7))
      .op(op::CALL_NATIVE, ADDR(0x802D244C))
      .op(op::ASSIGN, LW(8), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D24F4))
      .op(op::ASSIGN, LW(8), 2)
      .op(op::CALL_NATIVE, ADDR(0x802D2508));
  const ScriptInstance waiting = start_native(waits);
  frames(2);
  EXPECT_EQ(waiting.localWords(7), -1);
  EXPECT_EQ(waiting.localWords(8), 0);
  // Each condition is lifted separately. One frame is then enough to pass that wait and run into
  // the next, so word 8 goes up by one step at a time.
  player.action_state() = 16;
  frames(1);
  EXPECT_EQ(waiting.localWords(8), 1);
  player.forced_move_frames() = 0;
  frames(1);
  EXPECT_EQ(waiting.localWords(8), 2);
  EXPECT_EQ(waiting.localWords(9), 0);
  // Lifting the last condition lets the script reach the marker within the same frame.
  player.flags() = 0;
  frames(1);
  EXPECT_EQ(waiting.localWords(9), 1);
}

TEST_F(PlayerNativesTest, PlayerDataNatives) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = 1, stats.max_hp() = 20, stats.fp() = 0, stats.max_fp() = 15;
  // Three bars refill to 3 x 256 = 768 units of star power.
  stats.star_power_bars() = 3;
  // The script numbers partners from 1 and the record from 0: adding partner 2 sets entry 1, and
  // removing partner 5 clears entry 4. Both entries start with the opposite value, so an untouched
  // one fails.
  stats.partner_in_party(1) = 0;
  stats.partner_in_party(4) = 1;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D1EC0))
      .op(op::CALL_NATIVE, ADDR(0x802D1EE0))
      .op(op::CALL_NATIVE, ADDR(0x802D1EFC), 2)
      .op(op::CALL_NATIVE, ADDR(0x802D1F38), 5)
      .op(op::CALL_NATIVE, ADDR(0x802D2CD8), 0x201, 3)
      .op(op::CALL_NATIVE, ADDR(0x802D10D8), 7)
      .op(op::CALL_NATIVE, ADDR(0x802D2C14), 0x10003);
  run(code);
  EXPECT_EQ(stats.hp(), 20);
  EXPECT_EQ(stats.fp(), 15);
  EXPECT_EQ(stats.star_power(), 768);
  EXPECT_EQ(stats.partner_in_party(1), 1);
  EXPECT_EQ(stats.partner_in_party(4), 0);
  EXPECT_EQ(calls_to(at::sound_play_near_player)[0].arg(0), 0x201);
  EXPECT_EQ(calls_to(at::sound_play_near_player)[0].arg(1), 3);
  EXPECT_EQ(calls_to(at::player_change_action)[0].arg(0), 7);
  // Only the low 16 bits are compared: 0x10003 leaves 3.
  EXPECT_EQ(static_cast<int16_t>(calls_to(at::partner_set_follow_substate)[0].arg(0)), 3);
}

TEST_F(PlayerNativesTest, SteeringCountsItsFramesAndHandsTheMoveToThePlayer) {
  struct Case {
    uint32_t native;
    int32_t third;  // frames, or the speed as a fixed-point word
    int32_t calls;  // calls until done
    // With 2 the script goes on in the same frame as the last call, with 1 only in the frame after
    // it.
    int32_t status;
    int32_t frames;
    float speed;
  };
  // Set once before the loop. The second case takes this speed, and the check after the loop shows
  // that these natives do not store a new one.
  proxy.move_speed() = 4.0f;
  // Each native is called once more than the frames of its move. With 4 units per frame, 30 / 4 =
  // 7.5 is cut to 7 frames and the speed stays 4. With 7 units, 30 / 7 is cut to 4 frames and the
  // speed becomes 30 / 4 = 7.5, so the whole distance is covered.
  const Case cases[] = {
      {0x802D1134, 3, 4, 1, 3, 10.0f},       // 30 units in 3 frames
      {0x802D1134, 0, 8, 1, 7, 4.0f},        // at the proxy's speed: 30 / 4 frames truncated
      {0x802D1270, FX(7.0), 5, 2, 4, 7.5f},  // 30 / 7 truncated, the speed evened out
  };
  for (const Case& c : cases) {
    reset_game_state();
    recorded().clear();
    player.pos_x() = 0, player.pos_z() = 0;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(c.native), 0, 30, c.third);
    const ScriptInstance script = start_native(code);
    for (int call = 1; call < c.calls; ++call) {
      frames(1);
      EXPECT_EQ(script.localWords(9), 0) << call;
    }
    frames(1);
    EXPECT_EQ(script.localWords(9), c.status == 2 ? 1 : 0);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
    // The move is handed over a single time, and the native then only counts its frames down.
    ASSERT_EQ(calls_to(at::player_force_move).size(), 1u);
    const Recorded move = calls_to(at::player_force_move)[0];
    EXPECT_EQ(move.arg(0), c.frames);
    EXPECT_NEAR(move.farg(1), 180.0f, 0.05);  // toward +z
    EXPECT_NEAR(move.farg(2), c.speed, kNear);
    EXPECT_NEAR(player.facing_heading(), 180.0f, 0.05);
  }
  EXPECT_EQ(proxy.move_speed(), 4.0f);
  Bytecode start_only = bytecode();
  // This native only starts the move: 30 units in 5 frames give a speed of 6, which stays on the
  // proxy together with the frame count.
  start_only.op(op::CALL_NATIVE, ADDR(0x802D1380), 0, 30, 5);
  const ScriptInstance script = run(start_only);
  EXPECT_EQ(proxy.move_speed(), 6.0f);  // kept by the proxy
  EXPECT_EQ(proxy.state_timer(), 5);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(PlayerNativesTest, ALeapFliesTheProxyAndThePlayerFollowsFrameByFrame) {
  proxy.jump_scale() = 1.0f;
  player.pos_x() = 0, player.pos_y() = 50, player.pos_z() = 0;
  // A heading unrelated to the move shows that the leap turns the player at once to 90, toward +x.
  player.facing_heading() = 12.0f;
  answers().floor_collider = 5;
  // The floor lies half a unit below the target height of 50, so the snap on landing can be told
  // from simply arriving.
  answers().floor_height = 49.5f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D18E8), 20, 50, 0, 10);  // 20 units along +x in 10 frames
  const ScriptInstance script = start_native(code);
  // With gravity 1 and equal start and end heights the take-off speed is 10 / 2 = 5, and the
  // height after n frames is 5n - n x n / 2: 4.5 after one, 12.5 after five, 0 after ten.
  const double heights[] = {4.5, 8, 10.5, 12, 12.5, 12, 10.5, 8, 4.5, 0};
  for (int frame = 1; frame <= 10; ++frame) {
    frames(1);
    EXPECT_NEAR(player.pos_x(), 2.0 * frame, kNear) << frame;
    // The tenth frame is left out because landing has already put the player on the floor and
    // cleared the airborne flag.
    if (frame < 10) {
      EXPECT_NEAR(player.pos_y(), 50.0 + heights[frame - 1], kNear) << frame;
      EXPECT_EQ(player.flags() & PlayerRecord::kAirborneSuppressed, PlayerRecord::kAirborneSuppressed);
      EXPECT_EQ(player.flags2() & PlayerRecord::kNoFalloutReset, PlayerRecord::kNoFalloutReset);
    }
    EXPECT_EQ(player.facing_heading(), 90.0f);
    EXPECT_EQ(proxy.state_timer(), 10 - frame);
  }
  // Landed: the floor snap and reactions, the animations at take-off, apex and landing.
  EXPECT_EQ(player.pos_y(), 49.5f);
  EXPECT_EQ(player.flags() & PlayerRecord::kAirborneSuppressed, 0u);
  const auto anims = calls_to(at::player_set_anim);
  ASSERT_EQ(anims.size(), 3u);
  EXPECT_EQ(anims[0].word[0], 0x10007u);
  EXPECT_EQ(anims[1].word[0], 0x10008u);
  EXPECT_EQ(anims[2].word[0], 0x10009u);
  EXPECT_EQ(calls_to(at::sound_play_near_player)[0].arg(0), 0x2081);
  EXPECT_EQ(calls_to(at::player_handle_floor_collider_type)[0].arg(0), 5);
  EXPECT_EQ(calls_to(at::handle_floor_behavior).size(), 1u);
  // The landing effect is asked for with the proxy's address, not the player's.
  EXPECT_EQ(calls_to(at::npc_surface_spawn_fx)[0].word[0], kProxy);
  // The leap has ended, but the script goes on only in the following frame.
  EXPECT_EQ(script.localWords(9), 0);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(PlayerNativesTest, ABareLeapStraightUpKeepsTheHeadingAndTouchesNothingElse) {
  proxy.jump_scale() = 0.0f;  // no gravity: a straight line
  player.pos_y() = 0;
  player.facing_heading() = 12.0f;
  // A floor is on offer, so the missing probe at the end shows that the bare leap does not look
  // for one.
  answers().floor_collider = 5;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D1904), 0, 40, 0, 4);
  start_native(code);
  for (int frame = 1; frame <= 4; ++frame) {
    // 40 units in 4 frames without gravity rise by 10 per frame.
    frames(1);
    EXPECT_NEAR(player.pos_y(), 10.0f * static_cast<float>(frame), kNear);
  }
  // A vertical move has no direction on the ground to face, so the heading stays and the proxy
  // takes it over.
  EXPECT_EQ(player.facing_heading(), 12.0f);
  EXPECT_EQ(proxy.yaw(), 12.0f);
  EXPECT_TRUE(calls_to(at::player_set_anim).empty());
  EXPECT_TRUE(calls_to(at::player_probe_floor_for_fall).empty());
}

TEST_F(PlayerNativesTest, TurnsStepTheProxyAndThePlayerTheShortWay) {
  struct Case {
    uint32_t native;
    // The last argument is the number of frames. It follows one angle for the first native and an
    // x and z position for the second.
    std::vector<int32_t> args;
    float from;
    std::vector<float> headings;
  };
  // The turn is divided evenly over the frames and wraps at 360: from 350 to 10 is +20, so four
  // steps of 5 pass through 0. From 0 toward 270 the short way is -90, in two steps of -45 by way
  // of 315.
  const Case cases[] = {
      {0x802D193C, {FX(10.0), 4}, 350, {355, 0, 5, 10}}, {0x802D193C, {FX(190.0), 2}, 10, {100, 190}},  // +180 stays
      {0x802D193C, {FX(300.0), 0}, 10, {300}},                                                          // at once
      {0x802D2884, {0, 0, 3}, 33, {33, 33, 33}},       // its own position: no turn
      {0x802D2884, {FX(-10.0), 0, 2}, 0, {315, 270}},  // toward -x
  };
  for (const Case& c : cases) {
    reset_game_state();
    player.facing_heading() = c.from;
    Bytecode code = bytecode();
    // The interpreter call must carry exactly the arguments of its native, so the two-argument and
    // three-argument forms are assembled separately.
    if (c.args.size() == 2)
      code.op(op::CALL_NATIVE, ADDR(c.native), c.args[0], c.args[1]);
    else
      code.op(op::CALL_NATIVE, ADDR(c.native), c.args[0], c.args[1], c.args[2]);
    const ScriptInstance script = start_native(code);
    for (size_t i = 0; i < c.headings.size(); ++i) {
      frames(1);
      EXPECT_NEAR(player.facing_heading(), c.headings[i], 1e-3) << c.from << " step " << i;
      EXPECT_EQ(proxy.yaw(), player.facing_heading());
    }
    // A turn of 0 frames lets the script go on in the same frame. Otherwise the marker follows one
    // frame after the last step.
    const bool at_once = c.args.back() == 0;
    EXPECT_EQ(script.localWords(9), at_once ? 1 : 0);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
  }
  // Toward an NPC; an absent NPC turns nothing.
  make_npc(4, 0, 0, -50);
  reset_game_state();
  // NPC 4 stands toward -z, which is heading 0, so the single step turns the player from 90 to 0.
  player.facing_heading() = 90.0f;
  Bytecode npc = bytecode();
  npc.op(op::CALL_NATIVE, ADDR(0x802D1B04), 4, 1).op(op::CALL_NATIVE, ADDR(0x802D1B04), 8, 1);
  run(npc);
  EXPECT_NEAR(player.facing_heading(), 0.0f, 1e-3);
}

TEST_F(PlayerNativesTest, TheEntryWalkStartsOutsideTheEntranceAndWalksBack) {
  RoomSetupRecord(rdram, kMapConfig).entries() = kMapEntries;
  // The list is indexed by the entry number in the game status, which is 2 here.
  const MapEntry entry(rdram, kMapEntries + 2 * MapEntry::kSize);
  entry.x() = 0, entry.y() = 0, entry.z() = 0, entry.yaw() = 0;
  status.entry() = 2;
  status.entry_walk_length() = 0.0f;
  Bytecode code = bytecode();
  // The player starts 40 units out and is to walk back in 20 frames, which makes a speed of 2.
  code.op(op::CALL_NATIVE, ADDR(0x802D1F70), 40, 20);
  const ScriptInstance script = run(code);
  EXPECT_NEAR(player.pos_x(), 0.0f, 0.01);
  EXPECT_NEAR(player.pos_z(), 40.0f, 0.01);
  // Words 1 to 3 receive the entrance itself, the goal of the walk, while the player already
  // stands at the start outside.
  EXPECT_EQ(script.localWords(1), 0);
  EXPECT_EQ(script.localWords(3), 0);
  // Word 5 holds the bits of a float and must be reinterpreted, not converted.
  EXPECT_NEAR(std::bit_cast<float>(script.localWords(5).get()), 2.0f, 0.01);
  EXPECT_EQ(player.flags() & PlayerRecord::kCameraDetached, PlayerRecord::kCameraDetached);

  // A sideways offset of 10 (kept from the last exit) shifts the start by 3 along +x for yaw 0.
  entry.x() = 100.7f, entry.z() = -20.2f, entry.y() = 5.5f;
  status.entry_walk_length() = 10.0f;
  Bytecode shifted = bytecode(0x100);
  shifted.op(op::CALL_NATIVE, ADDR(0x802D1F70), 40, 20);
  const ScriptInstance second = run(shifted);
  EXPECT_EQ(second.localWords(1), 100);
  EXPECT_EQ(second.localWords(2), 5);
  EXPECT_EQ(second.localWords(3), -20);
  EXPECT_NEAR(player.pos_x(), 100.0f + 3.0f, 0.01);
  EXPECT_NEAR(player.pos_z(), -20.0f + 40.0f, 0.01);
  EXPECT_NEAR(std::bit_cast<float>(second.localWords(5).get()), std::sqrt(9.0f + 1600.0f) / 20.0f, 0.01);

  Bytecode clear = bytecode(0x200);
  // The entry walk leaves the camera detached, and this separate native attaches it again.
  clear.op(op::CALL_NATIVE, ADDR(0x802D2148));
  run(clear);
  EXPECT_EQ(player.flags() & PlayerRecord::kCameraDetached, 0u);
}

TEST_F(PlayerNativesTest, TheExitWalkWaitsForThePlayerAndWalksOutThroughTheExit) {
  RoomSetupRecord(rdram, kMapConfig).entries() = kMapEntries;
  // The second argument of the exit native selects this entry, number 1, and the first is the
  // distance to walk.
  const MapEntry exit(rdram, kMapEntries + MapEntry::kSize);
  exit.x() = 10, exit.y() = 7.5f, exit.z() = 20, exit.yaw() = 0;
  player.pos_x() = 10, player.pos_z() = 20;
  // While the player may not walk off, the native must hold the script without finishing. The
  // answer is changed below to release it.
  answers().can_walk_off = 0;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D216C), 40, 1);
  const ScriptInstance script = start_native(code);
  frames(2);
  EXPECT_EQ(script.localWords(9), 0);
  answers().can_walk_off = 1;
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
  // Standing on the exit point: the whole distance, out along +z for yaw 0.
  EXPECT_EQ(script.localWords(1), 10);
  EXPECT_EQ(script.localWords(2), 7);
  // The goal lies 40 units past the exit: 20 + 40 = 60.
  EXPECT_EQ(script.localWords(3), 60);
  // The speed is the whole distance divided by 15 without remainder: 40 / 15 gives 2.
  EXPECT_EQ(std::bit_cast<float>(script.localWords(5).get()), 2.0f);
  EXPECT_NEAR(status.entry_walk_length(), 0.0f, 1e-3);
  EXPECT_EQ(player.flags2() & PlayerRecord::kFlag2_100000, PlayerRecord::kFlag2_100000);

  // 30 units to the side (+x) and 40 back (-z): r = 50 - 25 = 25, w = 40 - 12.5 truncated.
  player.pos_x() = 40, player.pos_z() = -20;
  Bytecode far = bytecode(0x100);
  far.op(op::CALL_NATIVE, ADDR(0x802D216C), 40, 1);
  const ScriptInstance second = run(far);
  // The sideways distance is kept with its sign for the next entry walk, which shifts its start by
  // 30 % of it, as 10 became 3 in the test above.
  EXPECT_NEAR(status.entry_walk_length(), -30.0f, 0.01);  // (player x - exit x) x cos 180
  EXPECT_EQ(second.localWords(1), 40 - 9);                // 30 % of the offset taken back
  // The walk is shortened by half of r: 40 - 12.5 = 27.5, cut to 27, so the goal is z = 7. On the
  // other axis 30 % of 30 is 9, which gives x = 31.
  EXPECT_EQ(second.localWords(3), -20 + 27);
  EXPECT_EQ(std::bit_cast<float>(second.localWords(5).get()), 1.0f);  // 27 / 15
}

}  // namespace
}  // namespace player_natives_test
}  // namespace game::testing
