// The item-entity natives: the values the spawns hand the item-entity service (stood in
// for here), the index in local word 0, the flag, fade and move of an entity in the
// table, and the presentation that waits for its entity to leave the table.

#include "script_api/item_entity_natives.h"

#include <gtest/gtest.h>

#include "game_data/item_entities.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace item_entity_natives_test {
namespace {

constexpr addr_t kSpawn = 0x802D6CC0, kSpawnValue = 0x802D6DC0, kSpawnMarked = 0x802D6EC0, kDelete = 0x802D6FCC;
constexpr addr_t kMove = 0x802D70D0, kFlags = 0x802D7194, kFade = 0x802D721C, kPresent = 0x802D73A4;
constexpr addr_t kServiceSpawn = 0x80131A94, kServiceAtPlayer = 0x80131B00, kServiceAddFlags = 0x80134148;
constexpr addr_t kServiceRemove = 0x801339FC;
constexpr addr_t kTable = 0x807A0000, kEntities = 0x807A1000;  // 0x40 bytes an entity here

// The first spawn in a test gets index 3, the next 4, then 5; distinct numbers show which spawn a
// result came from.
int32_t next_index = 3;
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kServiceSpawn);
  ctx->r2 = static_cast<uint64_t>(next_index++);
}
// Fills table slot 9 before returning 9, as the presentation waits for as long as that slot holds
// an entity.
void at_player_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kServiceAtPlayer);
  guest::store<uint32_t>(rdram, kTable + 4 * 9, kEntities + 0x40 * 9);
  ctx->r2 = 9;
}

class ItemEntityNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // This counter lives outside the fixture, so without the reset the indices would depend on
    // which tests ran before.
    next_index = 3;
    recomp::overlays::replace_function(kServiceSpawn, spawn_stand_in);
    recomp::overlays::replace_function(kServiceAtPlayer, at_player_stand_in);
    recomp::overlays::replace_function(kServiceAddFlags, &recorder<kServiceAddFlags>);
    recomp::overlays::replace_function(kServiceRemove, &recorder<kServiceRemove>);
    zero(kTable, 4 * kItemEntitySlots);
    zero(kEntities, 0x40 * 16);
    data::current_item_entity_table(rdram) = kTable;
    for (int i = 0; i < 8; ++i)
      guest::store<uint32_t>(rdram, kTable + 4 * static_cast<addr_t>(i), kEntities + 0x40 * static_cast<addr_t>(i));
  }
  ScriptInstance run(Bytecode& code) {
    // Word 14 is the marker: it stays 0 while a native holds the script back and turns 1 in the
    // frame the script gets past it.
    code.op(op::ASSIGN, LW(14), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
};

// The same save-flag argument reaches the service in two ways: the plain and marked spawns pass
// the flag's number, 300, and the value spawn passes what the flag holds, 1.
TEST_F(ItemEntityNativesTest, SpawnsPassTheirPickupAsASlotOrAValue) {
  Bytecode code = bytecode();
  code.op(op::ASSIGN, SF(300), 1)  // the save flag is set: its value 1, its number 300
      .op(op::CALL_NATIVE, ADDR(kSpawn), 0x80, 10, -20, 30, 4, SF(300))
      .op(op::ASSIGN, LW(5), LW(0))
      .op(op::CALL_NATIVE, ADDR(kSpawnValue), 0x81, 1, 2, 3, 5, SF(300))
      .op(op::CALL_NATIVE, ADDR(kSpawnMarked), 0x82, 1, 2, 3, 6, SF(300));
  const ScriptInstance script = run(code);
  const auto spawns = calls_to(kServiceSpawn);
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_EQ(spawns[0].arg(0), 0x80);
  EXPECT_EQ((std::array<float, 3>{spawns[0].farg(1), spawns[0].farg(2), spawns[0].farg(3)}),
            (std::array<float, 3>{10, -20, 30}));
  EXPECT_EQ(spawns[0].arg(4), 4);
  EXPECT_EQ(spawns[0].arg(5), 300);  // the flag's number
  EXPECT_EQ(spawns[1].arg(5), 1);    // the flag's value
  EXPECT_EQ(spawns[2].arg(5), 300);
  // Word 5 was copied from word 0 right after the first spawn, so it keeps index 3 while later
  // spawns overwrite word 0.
  EXPECT_EQ(script.localWords(5), 3);
  EXPECT_EQ(script.localWords(0), 5);  // the latest spawn
  // Of the three spawns, just the marked one adds flags, and it does so to the index it was given.
  ASSERT_EQ(calls_to(kServiceAddFlags).size(), 1u);
  EXPECT_EQ(calls_to(kServiceAddFlags)[0].arg(0), 5);
  EXPECT_EQ(calls_to(kServiceAddFlags)[0].word[1], 0x4000u);
}

TEST_F(ItemEntityNativesTest, EntitiesAreMovedFlaggedFadedAndDeleted) {
  const addr_t entity = kEntities + 0x40 * 2;
  // The clear takes out 0x40, leaving 0x80000001, and the set adds 0x10000 for 0x80010001. The top
  // and bottom bits are there to show that other flags survive.
  guest::store<uint32_t>(rdram, entity, 0x80000041);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kMove), 2, -7, 8, 9)
      .op(op::CALL_NATIVE, ADDR(kFlags), 2, 0x40, 0)
      .op(op::CALL_NATIVE, ADDR(kFlags), 2, 0x10000, 1)
      .op(op::CALL_NATIVE, ADDR(kFade), 2, 256 + 17)
      .op(op::CALL_NATIVE, ADDR(kDelete), 6);
  run(code);
  EXPECT_EQ(guest::load<float>(rdram, entity + 0x08), -7.0f);
  EXPECT_EQ(guest::load<float>(rdram, entity + 0x0C), 8.0f);
  EXPECT_EQ(guest::load<float>(rdram, entity + 0x10), 9.0f);
  EXPECT_EQ(guest::load<uint32_t>(rdram, entity), 0x80010001u);
  EXPECT_EQ(guest::load<uint8_t>(rdram, entity + 0x2F), 17);  // the low 8 bits
  EXPECT_EQ(calls_to(kServiceRemove).at(0).arg(0), 6);
}

TEST_F(ItemEntityNativesTest, APresentedItemIsWaitedForUntilItsEntityHasGone) {
  Bytecode code = bytecode();
  // Word 3 holds a number so that a resolved argument would arrive as 0x12345; the service must
  // get the variable's own word instead.
  code.op(op::ASSIGN, LW(3), 0x12345).op(op::CALL_NATIVE, ADDR(kPresent), 0x99, 1, LW(3));
  const ScriptInstance script = run(code);
  const Recorded call = calls_to(kServiceAtPlayer).at(0);
  EXPECT_EQ((std::array<int32_t, 3>{call.arg(0), call.arg(1), call.arg(2)}),
            (std::array<int32_t, 3>{0x99, 1, LW(3)}));  // the extra word as it stands
  // Slot 9 is still filled, so the script must not reach the marker however many frames pass.
  frames(3);
  EXPECT_EQ(script.localWords(14), 0);
  guest::store<uint32_t>(rdram, kTable + 4 * 9, 0);  // the display ended
  frames(1);
  EXPECT_EQ(script.localWords(14), 1);
  // Waiting must only watch the table; calling the service again on a later frame would present
  // the item twice.
  EXPECT_EQ(calls_to(kServiceAtPlayer).size(), 1u);
}

}  // namespace
}  // namespace item_entity_natives_test
}  // namespace game::testing
