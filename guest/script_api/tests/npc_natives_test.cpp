// The NPC natives: the three forms of the NPC argument, creation and deletion, the plain
// properties and their read-backs, and the animation roles mapped through the partner's
// row and the enemy's list.

#include "script_api/npc_natives.h"

#include <gtest/gtest.h>

#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"
#include "player_data/partner_state.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace npc_natives_test {
namespace {

// Runs guest scripts that call the NPC natives by address, then compares NPC records, script words
// and recorded calls with values written out here. A test makes its NPCs, assembles the native
// calls with their arguments and hands them to run(), which plays one frame. The marker in local
// word 9 tells whether the script got past the natives, and the fill value 77 tells whether a
// native wrote an output word. Tests that loop over cases call reset_game_state() before each
// script and rely on the NPC records made earlier staying in place.
constexpr int32_t kUnwritten = 77;

class NpcNativesTest : public ScriptApiTest {
 protected:
  // Runs one frame of a script of the given commands followed by a marker.
  ScriptInstance run(Bytecode& code, int32_t owner = -1) {
    // The marker is reached only when the natives before it let the script go on. The long pause
    // then keeps the script from ending, so its words can still be read after the frame.
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    // Owner and fill values go in between start() and the first frame, because the first command
    // may already use them.
    script.ownerNpcId() = owner;
    for (int i = 0; i < 16; ++i)
      script.localWords(i) = kUnwritten;
    frames(1);
    return script;
  }
};

TEST_F(NpcNativesTest, TheNpcArgumentNamesTheOwnerAnIdOrARecord) {
  make_npc(5, 10.5f, 20, 30);
  make_npc(3, 1, 2, 3);
  // As a signed word a record address is a large negative number, below the bound that separates
  // addresses from ids, so the last case can pass it as an argument.
  const NpcRecord by_address = make_npc(9, 7, 8, -9.5f);
  // An owner id of -1 is looked up like other ids. This record makes that lookup succeed, so the
  // second case reads x = 4 rather than finding nothing.
  make_npc(-1, 4, 4, 4);
  struct Case {
    int32_t argument;
    int32_t owner;
    int32_t x;  // kUnwritten: the native found no NPC and wrote nothing
  };
  const Case cases[] = {
      {-1, 5, 10},                                         // the script's owner NPC
      {-1, -1, 4},                                         // no owner: the NPC whose id is -1
      {3, 5, 1},                                           // an id
      {12, 5, kUnwritten},                                 // an id nobody has
      {-270000000, 5, kUnwritten},                         // still an id
      {static_cast<int32_t>(by_address.address()), 5, 7},  // a record's own address
  };
  for (const Case& c : cases) {
    reset_game_state();
    Bytecode code = bytecode();
    // The native writes x, y and z to the three words, and x alone tells the records apart. The
    // first record's 10.5 arrives as 10.
    code.op(op::CALL_NATIVE, ADDR(0x802CF0F4), c.argument, LW(1), LW(2), LW(3));
    const ScriptInstance script = run(code, c.owner);
    EXPECT_EQ(script.localWords(1), c.x) << c.argument << " owner " << c.owner;
    EXPECT_EQ(script.localWords(9), 1) << "the script goes on at once";
    // The resolver is also asked directly: it must return 0 in exactly the cases where the native
    // wrote nothing.
    EXPECT_EQ(call::resolve_script_npc(rdram, script, c.argument) != 0, c.x != kUnwritten);
  }
  // A value just below the bound is used as it stands, without a lookup.
  const ScriptInstance script = start(bytecode().end());
  EXPECT_EQ(call::resolve_script_npc(rdram, script, -270000001), static_cast<addr_t>(-270000001));
}

TEST_F(NpcNativesTest, AnAbsentNpcChangesNothingAndEveryNativeGoesOn) {
  // Each of these natives gets the same four arguments, with an id of 44 that no NPC has. Setters
  // would take the local words as values and getters as outputs, so a native that went on
  // regardless would show up in the bystander's bytes or in local word 1.
  const uint32_t natives[] = {0x802CDCB0, 0x802CDDB0, 0x802CDE68, 0x802CDED4, 0x802CDF8C,
                              0x802CE01C, 0x802CE088, 0x802CE0F4, 0x802CE160, 0x802CE1C0,
                              0x802CEA10, 0x802CEA84, 0x802CF060, 0x802CF1B4, 0x802CF3BC};
  const NpcRecord bystander = make_npc(2, 1, 2, 3);
  // The whole record is copied byte by byte, so a stray write to a field that no accessor here
  // names is caught too.
  std::vector<uint8_t> before(NpcRecord::kSize);
  for (uint32_t i = 0; i < NpcRecord::kSize; ++i)
    before[i] = guest::load<uint8_t>(rdram, bystander.address() + i);
  for (const uint32_t native : natives) {
    reset_game_state();
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(native), 44, LW(1), LW(2), LW(3));
    const ScriptInstance script = run(code);
    EXPECT_EQ(script.localWords(9), 1) << std::hex << native;
    EXPECT_EQ(script.localWords(1), kUnwritten) << std::hex << native;
  }
  for (uint32_t i = 0; i < NpcRecord::kSize; ++i)
    ASSERT_EQ(guest::load<uint8_t>(rdram, bystander.address() + i), before[i]) << i;
}

TEST_F(NpcNativesTest, SpawnFindAndDespawn) {
  Bytecode code = bytecode();
  // The id 0x107 is stored as 7, so the find for 7 must return the new record and the find for 8
  // must fail.
  code.op(op::CALL_NATIVE, ADDR(0x802CDBA4), 0x107, 0x00A10002)  // the id's low byte
      .op(op::CALL_NATIVE, ADDR(0x802CDC58), 7, LW(0))
      .op(op::CALL_NATIVE, ADDR(0x802CDC58), 8, LW(1));
  const ScriptInstance script = run(code);
  const NpcRecord npc(rdram, active_npc_slot(rdram, 0));
  ASSERT_FALSE(npc.is_null());
  EXPECT_EQ(npc.npc_id(), 7);
  EXPECT_EQ(npc.animation(), 0x00A10002u);
  EXPECT_EQ(npc.flags(), kNpcCreationFlags);  // blueprint flags 0
  const auto shadows = calls_to(at::npc_disable_shadow);
  ASSERT_EQ(shadows.size(), 1u);
  EXPECT_EQ(shadows[0].word[0], npc.address());
  EXPECT_EQ(script.localWords(0), static_cast<int32_t>(npc.address()));
  // A failed find writes 0. An untouched word would still hold 77, so the two outcomes can be told
  // apart.
  EXPECT_EQ(script.localWords(1), 0);

  Bytecode despawn = bytecode(0x200);
  // Deleting the absent id 8 comes first and must neither stop the script nor reach the delete
  // service. The single recorded call belongs to id 7.
  despawn.op(op::CALL_NATIVE, ADDR(0x802CDC1C), 8).op(op::CALL_NATIVE, ADDR(0x802CDC1C), 7);
  run(despawn);
  ASSERT_EQ(calls_to(at::delete_npc).size(), 1u);
  EXPECT_EQ(calls_to(at::delete_npc)[0].word[0], npc.address());
  EXPECT_EQ(active_npc_slot(rdram, 0), 0u);
}

TEST_F(NpcNativesTest, PropertiesAreStoredAndReadBack) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  // Starting from one known bit makes the final flag word fully predictable.
  npc.flags() = kNpcInUse;
  Bytecode code = bytecode();
  // Positions are passed as plain integers, while angles, scales and speeds are fixed-point words.
  // Height and diameter carry an extra 0x10000 that must be dropped: 0x10028 is stored as 0x28.
  // For the collision mask and the flag bits, LW(1) and LW(3) are raw bit patterns, not references
  // to local words.
  code.op(op::CALL_NATIVE, ADDR(0x802CDCB0), 4, 10, 20, 30)
      .op(op::CALL_NATIVE, ADDR(0x802CDDB0), 4, FX(1.5), FX(-2.0), FX(3.25))
      .op(op::CALL_NATIVE, ADDR(0x802CDE68), 4, FX(12.0))
      .op(op::CALL_NATIVE, ADDR(0x802CDED4), 4, FX(0.5), FX(2.0), FX(1.0))
      .op(op::CALL_NATIVE, ADDR(0x802CDF8C), 4, 0x10028, 0x1000C)  // height, then diameter
      .op(op::CALL_NATIVE, ADDR(0x802CE01C), 4, FX(6.0))
      .op(op::CALL_NATIVE, ADDR(0x802CE088), 4, FX(0.75))
      .op(op::CALL_NATIVE, ADDR(0x802CE1C0), 4, FX(2.5))
      .op(op::CALL_NATIVE, ADDR(0x802CF1B4), 4, LW(3))  // taken as written
      .op(op::CALL_NATIVE, ADDR(0x802CEA84), 4, 135)
      .op(op::CALL_NATIVE, ADDR(0x802CF060), 4, LW(1), 1)
      .op(op::CALL_NATIVE, ADDR(0x802CF060), 4, kNpcInUse, 0);
  run(code);
  EXPECT_EQ(npc.pos().x(), 10.0f);
  // Setting the position also writes the previous position.
  EXPECT_EQ(npc.previous_pos().z(), 30.0f);
  EXPECT_EQ(npc.previous_pos().y(), 20.0f);
  EXPECT_EQ(npc.flags() & kNpcShadowRayDue, kNpcShadowRayDue);
  EXPECT_EQ(npc.rotation().z(), 3.25f);
  EXPECT_EQ(npc.pivot_height(), 12.0f);
  EXPECT_EQ(npc.scale().x(), 0.5f);
  EXPECT_EQ(npc.collision_height(), 0x28);
  EXPECT_EQ(npc.collision_diameter(), 0xC);
  EXPECT_EQ(npc.move_speed(), 6.0f);
  EXPECT_EQ(npc.jump_scale(), 0.75f);
  EXPECT_EQ(npc.animation_speed(), 2.5f);
  EXPECT_EQ(npc.collision_mask(), static_cast<uint32_t>(LW(3)));
  EXPECT_EQ(npc.yaw(), 135.0f);
  // The flag word goes through three steps: the position native adds the shadow ray bit, the first
  // flag call adds the bits of LW(1), and the last one clears the in-use bit. As the clearing
  // comes last, it holds even for a bit that LW(1) contains.
  EXPECT_EQ(npc.flags(), (static_cast<uint32_t>(LW(1)) | kNpcShadowRayDue) & ~kNpcInUse);
}

TEST_F(NpcNativesTest, YawPositionAndHomeAreReadTruncated) {
  const NpcRecord npc = make_npc(4, -2.7f, 5.9f, 100.5f);
  struct Case {
    float yaw;
    int32_t read;
  };
  // The yaw is brought into one turn before its fraction is cut off: -90 + 360 = 270, and 725 -
  // 720 = 5.
  for (const Case& c : {Case{-90.0f, 270}, Case{359.9f, 359}, Case{725.0f, 5}}) {
    reset_game_state();
    npc.yaw() = c.yaw;
    Bytecode code = bytecode();
    // The last native takes only the id and copies the current position to the home position.
    // Truncation is toward zero, so -2.7 gives -2 and not -3.
    code.op(op::CALL_NATIVE, ADDR(0x802CEA10), 4, LW(0))
        .op(op::CALL_NATIVE, ADDR(0x802CF0F4), 4, LW(1), LW(2), LW(3))
        .op(op::CALL_NATIVE, ADDR(0x802CF3BC), 4);
    const ScriptInstance script = run(code);
    EXPECT_EQ(script.localWords(0), c.read) << c.yaw;
    EXPECT_EQ(script.localWords(1), -2);
    EXPECT_EQ(script.localWords(2), 5);
    EXPECT_EQ(script.localWords(3), 100);
  }
  EXPECT_EQ(npc.home_pos(0), -2);
  EXPECT_EQ(npc.home_pos(1), 5);
  EXPECT_EQ(npc.home_pos(2), 100);
}

TEST_F(NpcNativesTest, AnimationRolesMapThroughThePartnerRowAndTheEnemyList) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  player_stats(rdram).current_partner() = 3;
  // The row has nine entries, so requests 257 to 265 select entry request - 257: 265 gives entry
  // 8.
  for (int i = 0; i < 9; ++i)
    partner_anim_table(rdram, 3).animation(i) = 0x00030000u + static_cast<uint32_t>(i);
  // The neighbouring row holds a value that no case expects, so reading the row of the wrong
  // partner fails at request 257.
  partner_anim_table(rdram, 2).animation(0) = 0xBAD;
  constexpr addr_t kEnemyAnims = 0x80713800;
  EnemyRecord(rdram, kEnemy).animations() = kEnemyAnims;
  // Sixteen entries serve requests 513 to 528 as entry request - 513: 528 gives entry 15, which is
  // 0x50000F.
  for (int i = 0; i < 16; ++i)
    guest::store<uint32_t>(rdram, kEnemyAnims + 4 * static_cast<addr_t>(i), 0x00500000u + static_cast<uint32_t>(i));
  struct Case {
    int32_t request;
    uint32_t stored;
  };
  // The requests just outside both ranges, 256, 266, 512 and 529, must be stored unchanged, as
  // must an ordinary animation id.
  const Case cases[] = {{256, 256},      {257, 0x30000}, {265, 0x30008},
                        {266, 266},      {512, 512},     {513, 0x500000},
                        {528, 0x50000F}, {529, 529},     {0x00A10002, 0x00A10002}};
  for (const Case& c : cases) {
    reset_game_state();
    Bytecode code = bytecode();
    // The second native reads the animation back and must return the mapped id, not the role that
    // was requested.
    code.op(op::CALL_NATIVE, ADDR(0x802CE0F4), 4, c.request).op(op::CALL_NATIVE, ADDR(0x802CE160), 4, LW(0));
    const ScriptInstance script = run(code);
    EXPECT_EQ(npc.animation(), c.stored) << c.request;
    EXPECT_EQ(script.localWords(0), static_cast<int32_t>(c.stored)) << c.request;
  }
  // The enemy is looked up by the NPC's id.
  ASSERT_FALSE(calls_to(at::find_enemy_by_npc_id).empty());
  EXPECT_EQ(calls_to(at::find_enemy_by_npc_id)[0].arg(0), 4);
}

}  // namespace
}  // namespace npc_natives_test
}  // namespace game::testing
