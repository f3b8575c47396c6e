// The item-entity table, creation by spawn kind, the item scripts with their icon caches,
// removal, and the touch and search tests.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "data/game_data.h"
#include "data/messages_items.h"
#include "data/player_data.h"
#include "item_fixture.h"
#include "messages_items/item_entities.h"

namespace game::item_testing {
namespace item_entities_test {
namespace {

// Creates item entities over a flat floor at height zero and follows them through scripts, flags,
// touch tests, searches and removal. Entities are addressed by slot in the current table, which is
// either the world's or the battle's, and the entity() helper resolves a slot against that table.
// Grace countdown, pending collection and active pickup are single values shared by all entities,
// so creating or removing one entity can change how another behaves. Tests set these values by
// hand after creation where the order matters.
class ItemEntities : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    floor_at_zero();
  }
};

TEST_F(ItemEntities, EachSpawnKindIsStoredWithItsFlagsScaleAndShadow) {
  // Many spawn kinds are folded into a base kind when stored, and the flags keep the difference.
  // Kinds 5 and 6, for example, are both stored as 3 but carry 0x00800600 and 0x00800400.
  struct Row {
    int32_t passed;
    int8_t stored;
    uint32_t flags;  // beyond 0x4097
    float scale;
  };
  // The last three rows are kinds without special handling: the number is stored as passed and no
  // flags are added, even for -1.
  const Row rows[] = {
      {0, 0, 0x80000000, 1.0f},   {1, 1, 0x00800000, 1.0f},   {2, 2, 0x00100000, 1.0f},   {3, 3, 0x00800000, 1.0f},
      {4, 3, 0x00810000, 1.0f},   {5, 3, 0x00800600, 1.0f},   {6, 3, 0x00800400, 1.0f},   {7, 3, 0x00800800, 1.0f},
      {8, 3, 0x00800A00, 1.0f},   {9, 3, 0x00800200, 1.0f},   {10, 3, 0x40800400, 1.0f},  {11, 3, 0x40800600, 1.0f},
      {12, 12, 0x00800000, 1.0f}, {13, 12, 0x00800600, 1.0f}, {14, 12, 0x00800400, 1.0f}, {15, 12, 0x00800800, 1.0f},
      {16, 16, 0x10802000, 1.0f}, {17, 16, 0x10802600, 1.0f}, {18, 16, 0x10802400, 1.0f}, {19, 16, 0x10802200, 1.0f},
      {20, 20, 0x00808200, 1.0f}, {21, 20, 0x00808600, 1.0f}, {22, 3, 0x01800600, 1.0f},  {23, 23, 0x00805000, 0.8f},
      {24, 23, 0x00815000, 0.8f}, {25, 23, 0x00C05000, 0.8f}, {26, 3, 0x00804000, 0.8f},  {27, 20, 0x0080C000, 0.8f},
      {28, 28, 0, 1.0f},          {40, 40, 0, 1.0f},          {-1, -1, 0, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.passed);
    const int32_t shadows_before = recorded.next_shadow;
    const int32_t slot = make_item_entity(rdram, 100, 1.0f, 2.0f, 3.0f, row.passed, 0, 45, 0);
    const ItemEntity e = entity(slot);
    EXPECT_EQ(e.spawn_kind(), row.stored);
    // The parity bit is masked out because it varies from one entity to the next and does not
    // follow from the spawn kind.
    EXPECT_EQ(e.flags() & ~kItemEntityOdd, 0x4097u | row.flags);
    EXPECT_EQ(e.scale(), row.scale);
    EXPECT_EQ(e.toss_angle(), 45);
    // Whether a shadow is made depends on the stored kind, not the passed one. Kind 27 therefore
    // gets one as kind 20, while 24 gets none as kind 23.
    const bool shadowed =
        row.stored == 0 || row.stored == 3 || row.stored == 12 || row.stored == 16 || row.stored == 20;
    EXPECT_EQ(e.shadow_index() >= 0, shadowed);
    EXPECT_EQ(recorded.next_shadow - shadows_before, shadowed ? 1 : 0);
    if (shadowed) {
      // Kind 20 still owns a shadow record, but it starts hidden.
      EXPECT_EQ((shadow(e.shadow_index()).flags() & kShadowHidden) != 0, row.stored == 20);
      EXPECT_EQ(shadow(e.shadow_index()).pos().y(), 0.0f) << "placed on the floor";
      // For the entity at y = 2 the recorded value is (2 + 12) * 0.5 = 7.
      EXPECT_EQ(recorded.shadow_heights.back().second, (2.0f + 12.0f) * 0.5f);
    }
    remove_item_entity_by_index(rdram, slot);
  }
}

// Each kind is tried with the same save flag in two encodings: the plain index 10, and 10 -
// 130000000 = -129999990. Both must resolve to index 10. Kinds in the tested set return -1 when
// that flag is set, and the others are created regardless.
TEST_F(ItemEntities, TheSaveFlagKeepsCollectedItemsOfTheTestedKindsAway) {
  // Flag 10 is bit 10 of the first save word.
  game_save(rdram).save_flags(0) = 1u << 10;
  const std::set<int32_t> tested = {0, 5, 6, 7, 8, 10, 11, 13, 14, 15, 17, 18, 21, 22};
  for (int32_t kind = 0; kind <= 30; ++kind)
    for (const int32_t flag : {10, -129999990}) {
      SCOPED_TRACE(::testing::Message() << kind << " " << flag);
      const int32_t slot = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, kind, 0, -1, flag);
      EXPECT_EQ(slot == -1, tested.count(kind) == 1);
      if (slot >= 0) {
        EXPECT_EQ(entity(slot).pickup_flag_index(), 10);
        remove_item_entity_by_index(rdram, slot);
      }
    }
  EXPECT_GE(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 0, 0, -1, 11), 0) << "another flag is clear";
  EXPECT_GE(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 0, 0, -1, 0), 0);
}

// Group 5 turns into -1, meaning every group, while 7 is kept as it is. Parity is clear for the
// first entity made and set for the second. The counter item gets no grace period, unlike an
// ordinary item.
TEST_F(ItemEntities, GroupsParityLargeIconsAndTheGraceOfTheCounterItem) {
  guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * 200 + kItemTypeFlags, kItemTypeLargeIcon);
  const int32_t a = make_item_entity(rdram, 100 | (5 << 16), 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  const int32_t b = make_item_entity(rdram, 100 | (7 << 16), 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  const int32_t large = make_item_entity(rdram, 200, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  // Kind 23 is drawn at reduced scale, so this entity must carry the scaled flag and the
  // large-icon flag together.
  const int32_t large_small = make_item_entity(rdram, 200, 0.0f, 0.0f, 0.0f, 23, 0, -1, 0);
  const int32_t counter = make_item_entity(rdram, kItemPickupCounter, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  EXPECT_EQ(std::make_tuple(a, b, large, large_small, counter), std::make_tuple(0, 1, 2, 3, 4));
  EXPECT_EQ(entity(a).render_group(), -1);
  EXPECT_EQ(entity(b).render_group(), 7);
  EXPECT_EQ(entity(a).flags() & kItemEntityOdd, 0u);
  EXPECT_NE(entity(b).flags() & kItemEntityOdd, 0u);
  EXPECT_EQ(entity(large).flags() & (kItemEntityScaled | kItemEntityLargeIcon), kItemEntityLargeIcon);
  EXPECT_EQ(entity(large_small).flags() & (kItemEntityScaled | kItemEntityLargeIcon),
            kItemEntityScaled | kItemEntityLargeIcon);
  EXPECT_EQ(entity(counter).flags() & kItemEntityGrace, 0u);
  EXPECT_NE(entity(a).flags() & kItemEntityGrace, 0u);
  EXPECT_EQ(data::item_entities_created(rdram), 5);
  // Creation restarts the shared grace countdown at 30. Tests that need a shorter grace have to
  // set it after making their entity.
  EXPECT_EQ(data::item_grace_countdown(rdram), 30);
  remove_item_entity_by_index(rdram, 1);
  EXPECT_EQ(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0), 1) << "the first free slot";
}

TEST_F(ItemEntities, BattleHasItsOwnTableAndReselectFindsTheWorldAgain) {
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  const addr_t world_entity = entity(slot).address();
  // The battle flag must be set before the init call, because it decides which table is selected.
  // The world's table keeps its entities meanwhile, but the same slot number now finds nothing.
  status.in_battle() = 1;
  data::item_render_group(rdram) = 3;
  item_entities_init(rdram);
  EXPECT_EQ(data::current_item_entity_table(rdram), data::kBattleItemEntityTable);
  EXPECT_EQ(data::item_render_group(rdram), 3) << "kept in battle";
  EXPECT_EQ(entity(slot).address(), 0u);
  status.in_battle() = 0;
  // Set so that the reselect can be seen to clear it. Unlike the init call, reselecting leaves the
  // table's entities in place.
  data::item_pickup_active(rdram) = 1;
  item_entities_reselect(rdram);
  EXPECT_EQ(entity(slot).address(), world_entity);
  EXPECT_EQ(data::item_pickup_active(rdram), 0);
}

TEST_F(ItemEntities, MadeAtThePlayerIsAHiddenShadowedPickup) {
  place_player(5.0f, 7.0f, 9.0f);
  // A value other than 30 shows whether this kind of creation restarts the countdown. It must not,
  // so 3 has to survive.
  data::item_grace_countdown(rdram) = 3;
  const ItemEntity e = entity(make_item_entity_at_player(rdram, 100, 1, 0x12));
  EXPECT_EQ(e.flags() & ~kItemEntityOdd, 0x6004017u);
  EXPECT_EQ(e.spawn_kind(), kItemKindPickup);
  EXPECT_EQ(e.spawn_param(), 0x12);
  EXPECT_EQ(e.render_group(), -1);
  EXPECT_EQ(std::make_tuple(e.position_x(), e.position_y(), e.position_z()), std::make_tuple(5.0f, 7.0f, 9.0f));
  EXPECT_NE(shadow(e.shadow_index()).flags() & kShadowHidden, 0u);
  EXPECT_EQ(data::item_grace_countdown(rdram), 3);
  // The third argument alone decides the given flag: 1 set it on the entity above, and 0 leaves it
  // clear.
  EXPECT_EQ(entity(make_item_entity_at_player(rdram, 100, 0, 0)).flags() & kItemEntityGiven, 0u);
}

// The icon frames: each raster and palette made resident once, the indices written into
// the script (the battle's in the high half), and the frames shown for their durations.
TEST_F(ItemEntities, ScriptsLoadTheirIconsOnceAndStepTheirFrames) {
  // Creation loads the images of both frames at once, raster before palette for each frame, and
  // not just the one shown first.
  const ItemEntity first = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  const std::vector<std::pair<uint32_t, uint32_t>> reads = {{kHudImageArea + 0x100, 0x120},
                                                            {kHudImageArea + 0x20, 0x20},
                                                            {kHudImageArea + 0x400, 0x120},
                                                            {kHudImageArea + 0x40, 0x20}};
  EXPECT_EQ(recorded.rom_reads, reads);
  // A frame command takes seven words' worth of space with the loop start before it: duration,
  // raster offset, palette offset, then the two cache indices that loading fills in. The first
  // frame's raster index is thus at byte 20, and the second frame's indices are at 44 and 48.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kScripts + 20), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kScripts + 44), 1u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kScripts + 48), 1u);
  // Two rasters of 0x120 bytes and two palettes of 0x20 fill 0x280 bytes. They are interleaved, so
  // the second raster starts at 0x120 + 0x20 = 0x140.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudUsed), 0x120u * 2 + 0x40);
  EXPECT_EQ(HudCacheEntry(rdram, kRasterCache + 8).address(), kHudBuffer + 0x140);
  const ItemEntity second = entity(make_item_entity(rdram, 101, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  EXPECT_EQ(recorded.rom_reads.size(), 4u) << "the second item hits the caches";
  EXPECT_EQ(second.raster_index(), 0);
  status.in_battle() = 1;
  // With the first key overwritten, the first frame's raster no longer matches and goes into the
  // next free entry, index 2. The second frame's raster still matches at index 1, hence 0x00010001
  // in its index word.
  HudCacheEntry(rdram, kRasterCache).key() = 0x999;  // the battle's caches hold other data first
  second.script_timer() = 1;
  item_entity_load(rdram, second);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kScripts + 20), 0x00020000u) << "battle index high, world index kept";
  EXPECT_EQ(guest::load<uint32_t>(rdram, kScripts + 44), 0x00010001u);
  EXPECT_EQ(second.raster_index(), 2);
  // Outside battle the low half of each index word is used again, so the loop below expects
  // indices 0 and 1 rather than the battle's 2.
  status.in_battle() = 0;
  // Frame A for 10 frames counting from creation, then B for 5, for ever.
  for (int32_t frame = 1; frame <= 40; ++frame) {
    item_entity_update(rdram, first);
    const int32_t phase = frame % 15;
    EXPECT_EQ(first.raster_index(), phase < 10 ? 0 : 1) << frame;
    EXPECT_EQ(first.palette_index(), phase < 10 ? 0 : 1) << frame;
  }
}

TEST_F(ItemEntities, RandomRestartAndEndCommands) {
  // loop start; frame (1 frame); random restart (range 10, threshold t); end
  for (const auto& [threshold, loops] : {std::pair{0, false}, std::pair{11, true}}) {
    // The restart command is word 7, at byte 28, and the end command is word 10, at byte 40. The
    // two zeros before the restart are the index words that loading fills in.
    const uint32_t words[] = {kItemScriptLoopStart,
                              kItemScriptFrame,
                              1,
                              0x100,
                              0x20,
                              0,
                              0,
                              kItemScriptRandomRestart,
                              10,
                              static_cast<uint32_t>(threshold),
                              kItemScriptEnd};
    for (size_t i = 0; i < std::size(words); ++i)
      guest::store<uint32_t>(rdram, kScripts + 4u * static_cast<addr_t>(i), words[i]);
    const ItemEntity e = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
    for (int frame = 0; frame < 5; ++frame)
      item_entity_update(rdram, e);
    // When looping, each update replays the one-frame image, leaving the timer at 1 and the
    // position at the restart command. Otherwise the first update reaches the end command, which
    // holds for 60 frames, and four more updates leave 56. The position stays on the end command.
    EXPECT_EQ(e.script_timer(), loops ? 1 : 56) << threshold;
    EXPECT_EQ(e.script_pos(), loops ? kScripts + 28 : kScripts + 40);
  }
}

TEST_F(ItemEntities, RemovalFreesTheRecordsAndEndsAnyPickup) {
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 50.0f, 0.0f, 3, 0, 0, 0);
  const ItemEntity e = entity(slot);
  // An update is needed to start the motion, since the test must see the physics record being
  // freed as well.
  update_item_entities(rdram);
  ASSERT_NE(e.physics(), 0u);
  data::item_pickup_active(rdram) = 1;
  // Removal by reference looks for the entity's address in the current table. An address that is
  // not found must change nothing, including the active pickup.
  remove_item_entity_by_reference(rdram, ItemEntity(rdram, kData + 0x100));
  EXPECT_EQ(data::item_pickup_active(rdram), 1) << "an entity not in the table is not removed";
  EXPECT_EQ(entity(slot).address(), e.address());
  // Read before the removal, because the entity record holding this pointer is itself freed.
  const addr_t physics = e.physics();
  remove_item_entity_by_reference(rdram, e);
  EXPECT_EQ(entity(slot).address(), 0u);
  EXPECT_EQ(data::item_pickup_active(rdram), 0);
  EXPECT_EQ(recorded.shadows_freed, std::vector<int32_t>{0});
  // The physics record goes before the entity, since its address is stored in the entity.
  EXPECT_EQ(recorded.freed, (std::vector<addr_t>{physics, e.address()}));
  remove_item_entity_by_index(rdram, 7);  // an empty slot: nothing happens
  EXPECT_EQ(recorded.freed.size(), 2u);
}

TEST_F(ItemEntities, FlagSettersAndThePendingCollection) {
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  item_entity_add_flags(rdram, slot, kItemEntityPendingCollect);
  EXPECT_EQ(data::item_pending_collect(rdram), 1);
  EXPECT_EQ(item_pickup_busy(rdram), 1);
  data::item_pending_collect(rdram) = 0;
  item_entity_add_flags(rdram, slot, 0x1);
  EXPECT_EQ(data::item_pending_collect(rdram), 1) << "the held bit raises it again";
  // An entity with the pending bit set fails the touch test, so the bit is cleared before the
  // touch checks below.
  item_entity_clear_flags(rdram, slot, kItemEntityPendingCollect);
  item_entity_move_to(rdram, slot, 4.0f, 5.0f, 6.0f);
  EXPECT_EQ(entity(slot).position_y(), 5.0f);
  // A hidden entity normally cannot be touched. Marking it collected forces one successful test,
  // which uses up the force bit, so the second test falls back to the hidden check and gives 0.
  entity(slot).flags() |= kItemEntityHidden;
  item_entity_mark_collected(rdram, slot);
  EXPECT_NE(data::game_flags(rdram) & kGameFlagItemCollecting, 0u);
  EXPECT_EQ(item_entity_test_player_touch(rdram, entity(slot)), 1) << "the force bit comes first";
  EXPECT_EQ(item_entity_test_player_touch(rdram, entity(slot)), 0);
  item_entity_set_render_group(rdram, 4);
  EXPECT_EQ(item_entity_get_render_group(rdram), 4);
}

TEST_F(ItemEntities, TheTouchTestsDistanceHeightAndGates) {
  place_player(0.0f, 0.0f, 0.0f);
  const ItemEntity e = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  // The grace period would make the first touches fail whatever the distance, so it is removed to
  // leave only geometry and gates.
  e.flags() &= ~kItemEntityGrace;
  struct Case {
    float x, y;
    int32_t touched;
  };
  // 13.5 + 24 / 4 = 19.5 across; from 27 below the player's feet to half its height (19) above.
  for (const Case c : {Case{19.4f, 0.0f, 1}, Case{19.5f, 0.0f, 0}, Case{0.0f, 19.0f, 1}, Case{0.0f, 19.5f, 0},
                       Case{0.0f, -27.0f, 1}, Case{0.0f, -27.5f, 0}}) {
    e.position_x() = c.x;
    e.position_y() = c.y;
    EXPECT_EQ(item_entity_test_player_touch(rdram, e), c.touched) << c.x << " " << c.y;
  }
  // Back at the player's position, the entity passes the geometry, and only a gate can make the
  // test fail.
  e.position_x() = e.position_y() = 0.0f;
  // Each gate is one condition that blocks the touch by itself. The test must succeed again after
  // clear, which proves that the condition was the cause and that nothing carries over into the
  // next gate.
  struct Gate {
    const char* what;
    std::function<void()> set, clear;
  };
  const PlayerRecord player = player_record(rdram);
  const Gate gates[] = {
      {"phase", [&] { data::encounter_phase(rdram) = 1; }, [&] { data::encounter_phase(rdram) = 2; }},
      {"contact", [&] { encounter_status(rdram).contact_kind() = 5; },
       [&] { encounter_status(rdram).contact_kind() = 0; }},
      {"pending", [&] { e.flags() |= kItemEntityPendingCollect; }, [&] { e.flags() &= ~kItemEntityPendingCollect; }},
      {"pickup", [&] { data::item_pickup_active(rdram) = 1; }, [&] { data::item_pickup_active(rdram) = 0; }},
      {"hidden", [&] { e.flags() |= kItemEntityHidden; }, [&] { e.flags() &= ~kItemEntityHidden; }},
      {"freeze", [&] { data::time_freeze_mode(rdram) = 1; }, [&] { data::time_freeze_mode(rdram) = 0; }},
      {"partner",
       [&] {
         partner_action(rdram).partner_ability_active() = 1;
         partner_action(rdram).partner_ability_id() = 9;
       },
       [&] { partner_action(rdram).partner_ability_active() = 0; }},
      {"action", [&] { player.action_state() = 30; }, [&] { player.action_state() = 0; }},
      {"flags", [&] { data::game_flags(rdram) = kGameFlagNoItemCollection; }, [&] { data::game_flags(rdram) = 0; }},
  };
  for (const Gate& gate : gates) {
    gate.set();
    EXPECT_EQ(item_entity_test_player_touch(rdram, e), 0) << gate.what;
    gate.clear();
    EXPECT_EQ(item_entity_test_player_touch(rdram, e), 1) << gate.what;
  }
  // The same action state blocked item 100 in the gates above. Only the item id changes here.
  player.action_state() = 30;
  e.item_id() = kItemCoin;
  EXPECT_EQ(item_entity_test_player_touch(rdram, e), 1) << "a coin is touched while the player is busy";
}

// The countdown is shared, but the grace flag belongs to each entity. Each touched test takes one
// from the countdown and fails until it runs out: with 3, three tests fail and the fourth
// succeeds.
TEST_F(ItemEntities, GraceCountsDownWhileTouchedAndEndsWhenLeft) {
  place_player(0.0f, 0.0f, 0.0f);
  const ItemEntity e = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  data::item_grace_countdown(rdram) = 3;
  for (int32_t test = 1; test <= 3; ++test)
    EXPECT_EQ(item_entity_test_player_touch(rdram, e), 0) << test;
  EXPECT_EQ(item_entity_test_player_touch(rdram, e), 1);
  const ItemEntity left = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  // Set after creation, which had put the countdown back to 30.
  data::item_grace_countdown(rdram) = 3;
  EXPECT_EQ(item_entity_test_player_touch(rdram, left), 0);
  EXPECT_EQ(item_entity_test_player_touch(rdram, left), 0);
  // Two of the three grace tests are used up. The test out of reach fails too, but it also clears
  // the entity's grace flag, so the next touch succeeds at once although the countdown had not run
  // out.
  place_player(100.0f, 0.0f, 0.0f);
  EXPECT_EQ(item_entity_test_player_touch(rdram, left), 0);
  place_player(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(item_entity_test_player_touch(rdram, left), 1) << "stepping off ended the grace";
}

TEST_F(ItemEntities, TheSearchFindsTheLowestCollectableSlotWithinTheRadius) {
  // The first two entities lie at the search centre, so either would win if the search accepted
  // it. The other two are at distances 50 (30, 40) and 5 (3, 4).
  const int32_t fixed = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);
  const int32_t hidden = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 3, 4, -1, 0);
  const int32_t far = make_item_entity(rdram, 100, 30.0f, 0.0f, 40.0f, 0, 0, -1, 0);
  const int32_t near = make_item_entity(rdram, 100, 3.0f, 0.0f, 4.0f, 0, 0, -1, 0);
  // The farther entity must hold the lower slot, or the checks below could not tell slot order
  // from nearness.
  EXPECT_EQ(std::make_tuple(fixed, hidden, far, near), std::make_tuple(0, 1, 2, 3));
  // The distance must be strictly less than the radius. At 50 the far entity is left out and the
  // near one is found, and at 50.5 the far one wins by its lower slot.
  EXPECT_EQ(item_entity_find_near_point(rdram, 0.0f, 0.0f, 0.0f, 50.0f), near) << "a distance equal to the radius";
  EXPECT_EQ(item_entity_find_near_point(rdram, 0.0f, 0.0f, 0.0f, 50.5f), far) << "the lowest slot, not the nearest";
  EXPECT_EQ(item_entity_find_near_point(rdram, 0.0f, 0.0f, 0.0f, 5.0f), -1) << "a distance equal to the radius";
  EXPECT_EQ(item_entity_find_near_point(rdram, 0.0f, 0.0f, 0.0f, 5.5f), near);
  // While a pickup is in progress the search finds nothing, even with both entities well inside
  // the radius.
  data::item_pickup_active(rdram) = 1;
  EXPECT_EQ(item_entity_find_near_point(rdram, 0.0f, 0.0f, 0.0f, 100.0f), -1);
}

}  // namespace
}  // namespace item_entities_test
}  // namespace game::item_testing
