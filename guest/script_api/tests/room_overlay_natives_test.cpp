// The room overlay's small natives: word lists, walks and the rise at the entrance,
// entrance reads, the action-state and running-script tests, and the partner's place.

#include "script_api/room_overlay_natives.h"

#include <gtest/gtest.h>

#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/room_loading.h"
#include "player_data/partner_follow.h"
#include "player_data/partner_state.h"
#include "room_overlay_fixture.h"
#include "script_api/player_moves.h"

namespace game::testing {
namespace room_overlay_natives_test {
namespace {

// Addresses written out apart from the code.
constexpr addr_t kPackOneInList = 0x80283D00, kPackTwoInList = 0x80283D6C, kPackOnePerList = 0x80283DF0;
// These addresses are what the scripts pass to CALL_NATIVE, so each test reaches its native by
// guest address and not through a C++ name.
constexpr addr_t kPackTwoPerList = 0x80283E2C, kWalkForFrames = 0x80283BD0, kRaiseAtEntry = 0x80283A50;
constexpr addr_t kReadMapEntry = 0x80283C34, kIsInState = 0x802831DC, kIsSourceRunning = 0x80283240;
constexpr addr_t kPlacePartner = 0x8028387C;
constexpr addr_t kSendPartnerToPoint = 0x80281C20, kFollowParam20 = 0x80283B88, kReadAbilityState = 0x80283810;
// The widths differ: the follow state is read as a signed halfword, the follow parameter as a
// float and the two targets as whole words.
constexpr addr_t kFollowState = 0x8010CFC8, kFollowParam = 0x8010CFC0, kTargetX = data::partner_target_x.address,
                 kTargetZ = data::partner_target_z.address;
// kCurrentDescriptor is a pointer word. The ability test stores kDescriptorAt in it, or 0 for no
// descriptor, and lays out the record itself at kDescriptorAt.
constexpr addr_t kAbilityInUse = 0x8010EBB0, kCurrentDescriptor = 0x8010CFEC, kDescriptorAt = 0x80763000;
constexpr addr_t kListOne = 0x802DBD28, kListTwo = 0x802DBC7C;

using RoomOverlayNativesTest = RoomOverlayTest;

// Reads up to and including the -1 that ends a list. Three words is the longest list expected here
// (two entries and the end mark), so a list without its -1 comes back as three other values and
// fails the comparison instead of running on through memory.
std::vector<int32_t> list_at(guest::Rdram rdram, addr_t list) {
  std::vector<int32_t> out;
  for (addr_t a = list; out.size() < 3; a += 4) {
    out.push_back(guest::load<int32_t>(rdram, a));
    if (out.back() == -1)
      break;
  }
  return out;
}

// The natives take their input from local words 2 to 5 and overwrite words 2 and 3 with the
// addresses of the two lists, so every case has to assign its words afresh.
TEST_F(RoomOverlayNativesTest, PackNativesFillTheTwoWordLists) {
  struct Case {
    addr_t native;
    int32_t lw2, lw3, lw4, lw5;
    std::vector<int32_t> one, two;
  };
  // For the two InList natives, word 3 picks the list by its sign: 0 and 2 fill list one, -1 and
  // -3 fill list two, and the list not picked holds just its -1. For the PerList natives it is
  // data: 5 and 6 from words 2 and 4 go to list one, 9 and 10 from words 3 and 5 to list two.
  const Case cases[] = {
      {kPackOneInList, 5, -1, 0, 0, {-1}, {5, -1}},    {kPackOneInList, 5, 0, 0, 0, {5, -1}, {-1}},
      {kPackTwoInList, 5, 2, 6, 0, {5, 6, -1}, {-1}},  {kPackTwoInList, 5, -3, 6, 0, {-1}, {5, 6, -1}},
      {kPackOnePerList, 5, 9, 0, 0, {5, -1}, {9, -1}}, {kPackTwoPerList, 5, 9, 6, 10, {5, 6, -1}, {9, 10, -1}},
  };
  for (const Case& c : cases) {
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(2), c.lw2)
        .op(op::ASSIGN, LW(3), c.lw3)
        .op(op::ASSIGN, LW(4), c.lw4)
        .op(op::ASSIGN, LW(5), c.lw5)
        .op(op::CALL_NATIVE, ADDR(c.native))
        .op(op::PAUSE_FRAMES, 9)
        .end();
    // The script is stepped once and then sits in its nine-frame pause, short of its end command,
    // while the lists and its local words are read.
    const ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(list_at(rdram, kListOne), c.one) << std::hex << c.native << " " << c.lw3;
    EXPECT_EQ(list_at(rdram, kListTwo), c.two) << std::hex << c.native << " " << c.lw3;
    EXPECT_EQ(script.localWords(2), static_cast<int32_t>(kListOne));
    EXPECT_EQ(script.localWords(3), static_cast<int32_t>(kListTwo));
  }
}

// Local word 7 marks progress: it turns 1 only when the command after the native has run, so the
// number of frames until then shows how long the native held the script.
TEST_F(RoomOverlayNativesTest, WalksAndTheRiseTakeTheirNumberOfCalls) {
  for (const int32_t frames_asked : {0, 3}) {
    // Both passes expect exactly one player_force_move in the log, so the call from the first pass
    // has to be cleared before the second.
    reset_game_state();
    recorded().clear();
    player_record(rdram).facing_heading() = 45.0f;
    player_record(rdram).run_speed() = 2.5f;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kWalkForFrames), frames_asked)
        .op(op::ASSIGN, LW(7), 1)
        .op(op::PAUSE_FRAMES, 99)
        .end();
    const ScriptInstance script = start(code);
    int calls = 0;
    // The limit of 20 ends the loop if the native never finishes. The expected counts are 2 for 0
    // frames and 5 for 3 frames.
    while (script.localWords(7) == 0 && calls < 20) {
      frames(1);
      ++calls;
    }
    // Status 1 on call frames + 1 ends that step; the next command runs a step later.
    EXPECT_EQ(calls, frames_asked + 2) << frames_asked;
    ASSERT_EQ(calls_to(at::player_force_move).size(), 1u);
    EXPECT_EQ(calls_to(at::player_force_move)[0].arg(0), frames_asked);
    EXPECT_EQ(calls_to(at::player_force_move)[0].farg(1), 45.0f);
    EXPECT_EQ(calls_to(at::player_force_move)[0].farg(2), 2.5f);
  }

  // The rise: from 40 below the entrance's truncated height, one unit a call.
  reset_game_state();
  // The entrance is looked up through the map configuration's entry list with the index in the
  // status record, so list, entry 2 and index must all be in place before the script starts.
  RoomSetupRecord(rdram, kMapConfig).entries() = kMapEntries;
  const MapEntry entry = MapEntry(rdram, kMapEntries).at(2);
  entry.x() = -12.7f;
  entry.y() = 10.7f;
  entry.z() = 33.0f;
  entry.yaw() = 271.9f;
  status.entry() = 2;
  // Starting from zero shows that the native itself sets the 0x4000000 bit during the rise and
  // clears it at the end.
  player_record(rdram).flags() = 0;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kRaiseAtEntry))
      .op(op::ASSIGN, LW(7), 1)
      .op(op::CALL_NATIVE, ADDR(kReadMapEntry), 2, LW(8), LW(9), LW(10), LW(11))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  // The entrance height 10.7 is cut to 10, and 10 - 40 gives -30. The x position is not cut and
  // stays -12.7.
  EXPECT_EQ(player_record(rdram).pos_y(), -30.0f);
  EXPECT_EQ(player_record(rdram).pos_x(), -12.7f);
  EXPECT_NE(player_record(rdram).flags() & 0x4000000, 0u);
  EXPECT_EQ(cameras(rdram, 0).focus().y(), -30.0f);
  // The first call placed the player at -30, so 39 more calls give -30 + 39 = 9, one unit short of
  // the entrance.
  frames(39);
  EXPECT_EQ(script.localWords(7), 0);
  EXPECT_EQ(player_record(rdram).pos_y(), 9.0f);
  // Call 41 reaches 10 and releases the script, which goes on in the same frame to set word 7 and
  // read the entrance.
  frames(1);
  EXPECT_EQ(script.localWords(7), 1);
  EXPECT_EQ(player_record(rdram).pos_y(), 10.0f);
  EXPECT_EQ(player_record(rdram).flags() & 0x4000000, 0u);
  // The entrance read cuts toward zero: -12.7 becomes -12, not -13, and 271.9 becomes 271.
  EXPECT_EQ((std::array<int32_t, 4>{script.localWords(8), script.localWords(9), script.localWords(10),
                                    script.localWords(11)}),
            (std::array<int32_t, 4>{-12, 10, 33, 271}));
}

TEST_F(RoomOverlayNativesTest, ActionStatesAndRunningScriptsAreTested) {
  // With the state at 2, the argument 2.9 matches because its fraction is dropped, while 3.0 does
  // not.
  player_record(rdram).action_state() = 2;
  const ScriptInstance other = start(bytecode(0x400).op(op::PAUSE_FRAMES, 1).op(op::PAUSE_FRAMES, 99).end());
  // The first command with its single argument takes 12 bytes, so this address lies inside the
  // bytecode of a running script without being its start.
  const addr_t later = other.firstCommand() + 12;  // the second command
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kIsInState), LW(0), FX(2.9))
      .op(op::CALL_NATIVE, ADDR(kIsInState), LW(1), FX(3.0))
      .op(op::CALL_NATIVE, ADDR(kIsSourceRunning), LW(2), ADDR(other.firstCommand()))
      .op(op::CALL_NATIVE, ADDR(kIsSourceRunning), LW(3), ADDR(later))
      .op(op::PAUSE_FRAMES, 9)
      .end();
  const ScriptInstance script = start(code);
  frames(2);
  EXPECT_EQ(script.localWords(0), 1);
  EXPECT_EQ(script.localWords(1), 0);
  EXPECT_EQ(script.localWords(2), 1);
  EXPECT_EQ(script.localWords(3), 0);  // a later command is not where a script started
}

TEST_F(RoomOverlayNativesTest, ThePartnerIsPlacedOnThePlayerOnlyWhenThereIsOne) {
  // The partner sits in the first record and in slot 0 of the active list, with a position that
  // differs from the player's on all three axes, so each coordinate shows whether it was copied.
  const NpcRecord partner(rdram, kNpcRecords);
  zero(partner.address(), NpcRecord::kSize);
  partner.flags() = 1;
  partner.npc_id() = -4;
  partner.pos().set(1.0f, 2.0f, 3.0f);
  active_npc_slot(rdram, 0) = partner.address();
  player_record(rdram).pos_x() = 50.0f;
  player_record(rdram).pos_y() = 60.0f;
  player_record(rdram).pos_z() = 70.0f;
  // Kind 0 stands for no partner and runs first. If that pass did the placing too, two trail
  // resets would be logged instead of one.
  for (const int8_t kind : {0, 3}) {
    player_stats(rdram).current_partner() = kind;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kPlacePartner)).op(op::PAUSE_FRAMES, 9).end();
    start(code);
    frames(1);
  }
  // Only the second call had a partner; the descriptor stand-in answers 0, so the
  // partner keeps its height.
  EXPECT_EQ(partner.pos().x(), 50.0f);
  EXPECT_EQ(partner.pos().y(), 2.0f);
  EXPECT_EQ(partner.pos().z(), 70.0f);
  ASSERT_EQ(calls_to(at::partner_reset_follow_trail).size(), 1u);
  EXPECT_EQ(calls_to(at::partner_reset_follow_trail)[0].word[0], partner.address());
}

TEST_F(RoomOverlayNativesTest, PartnerFollowNativesSetTheFollowWords) {
  // The starting values 0 and 40 differ from everything the natives are expected to write, so a
  // native that did nothing would fail the checks.
  guest::store<int16_t>(rdram, kFollowState, 0);
  guest::store<float>(rdram, kFollowParam, 40.0f);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kSendPartnerToPoint), -35, 120)
      .op(op::ASSIGN, LW(0), 1)
      .op(op::PAUSE_FRAMES, 2)
      .op(op::CALL_NATIVE, ADDR(kFollowParam20))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  // Word 0 shows that the first native let the script go on within the frame. The two-frame pause
  // then keeps the second native from running before these checks, which need the parameter still
  // at 0.
  ASSERT_EQ(script.localWords(0), 1);
  EXPECT_EQ(guest::load<int16_t>(rdram, kFollowState), 20);
  EXPECT_EQ(guest::load<int32_t>(rdram, kTargetX), -35);
  EXPECT_EQ(guest::load<int32_t>(rdram, kTargetZ), 120);
  EXPECT_EQ(guest::load<float>(rdram, kFollowParam), 0.0f);
  // Four frames are enough to outlast the two-frame pause and run the second native.
  frames(4);
  EXPECT_EQ(guest::load<float>(rdram, kFollowParam), 20.0f);
  EXPECT_EQ(guest::load<int16_t>(rdram, kFollowState), 20);  // the parameter alone changes
}

// The state is read only if the descriptor pointer, the ability script word and the in-use byte
// are all nonzero, and each failing case clears just one of them. Word 10 is written either way,
// as 1 or 0, which is why it also starts at 7.
TEST_F(RoomOverlayNativesTest, PartnerAbilityStateIsReadOnlyWithAnAbilityScriptInUse) {
  struct Case {
    const char* what;
    bool descriptor;
    uint32_t ability_script;
    uint8_t in_use;
    int32_t lw10, lw11, lw13;
  };
  // Local words 11 and 13 start at 7 and keep it unless the state is read.
  const Case cases[] = {
      {"ability script in use", true, 0x80290040, 1, 1, static_cast<int32_t>(0x80290040), 271},
      {"ability not in use", true, 0x80290040, 0, 0, 7, 7},
      {"no ability script", true, 0, 1, 0, 7, 7},
      {"no partner descriptor", false, 0x80290040, 1, 0, 7, 7},
  };
  for (const Case& c : cases) {
    zero(kDescriptorAt, 0x40);
    // The ability script address is the last word of the 0x40-byte block zeroed above.
    guest::store<uint32_t>(rdram, kDescriptorAt + 0x3C, c.ability_script);
    guest::store<uint32_t>(rdram, kCurrentDescriptor, c.descriptor ? kDescriptorAt : 0);
    guest::store<uint8_t>(rdram, kAbilityInUse, c.in_use);
    // The heading reaches word 13 without its fraction: 271.9 becomes 271.
    player_record(rdram).facing_heading() = 271.9f;
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(10), 7)
        .op(op::ASSIGN, LW(11), 7)
        .op(op::ASSIGN, LW(13), 7)
        .op(op::CALL_NATIVE, ADDR(kReadAbilityState))
        .op(op::PAUSE_FRAMES, 9)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(script.localWords(10), c.lw10) << c.what;
    EXPECT_EQ(script.localWords(11), c.lw11) << c.what;
    EXPECT_EQ(script.localWords(13), c.lw13) << c.what;
  }
}

}  // namespace
}  // namespace room_overlay_natives_test
}  // namespace game::testing
