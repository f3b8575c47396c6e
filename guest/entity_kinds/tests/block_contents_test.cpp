// What blocks hold and how they look: a table of block contents (the item a hit
// releases, its spawn kind, height, angle and pickup flag), the multi-coin block's coins
// and window, the replacement by used blocks, the hidden blocks' opacity and the render
// set-up of translucent blocks.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "entity_kinds/blocks.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace block_contents_test {
namespace {

// The cartridge's used-block and hit-animation blueprints, as the tests write them.
constexpr uint8_t kUsedType = 90, kUsedTypeB = 91, kHitTypeB = 92, kHitTypeAbove = 93, kHitTypeGround = 94;

// Gives the block code the blueprints it creates used blocks and hit animations from, each with
// its own type number, so that a test can tell by type alone which blueprint was chosen.
class BlockContents : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    const struct {
      addr_t at;
      uint8_t type;
    } cartridge[] = {{data::kUsedBlockBlueprint, kUsedType},
                     {data::kUsedBlockBlueprintB, kUsedTypeB},
                     {data::kHitAnimationBlueprintB, kHitTypeB},
                     {data::kHitAnimationBlueprintAbove, kHitTypeAbove},
                     {data::kHitAnimationBlueprintGround, kHitTypeGround}};
    for (const auto& c : cartridge) {
      const EntityKindDescriptor d(rdram, c.at);
      // Clears the whole descriptor first, so that fields the tests do not set, such as callbacks
      // and lists, read as zero.
      for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
        guest::store<uint32_t>(rdram, c.at + i, 0);
      d.type() = c.type;
      d.data_size() = 0x20;
    }
    // A yaw other than 0 shows that release angles follow the camera: the expected values below
    // are 30 + 90 = 120 for facing right and 30 + 270 = 300 for facing left.
    cameras(rdram, 0).yaw() = 30.0f;
  }
  // The entity of the first slot that holds one of this kind, or a null view.
  Entity find_kind(uint8_t type) {
    // Slots are searched from 0 up. A miss gives a null view, not a failure, because several tests
    // expect that no such entity exists.
    for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
      const Entity e = call::entity_lookup(rdram, slot);
      if (!e.is_null() && e.type() == type)
        return e;
    }
    return Entity(rdram, 0);
  }
};

TEST_F(BlockContents, ATableOfContentsEachReleasedOnceAboveTheBlock) {
  // Item entries are 0x20 bytes apart. Item 0x80 has the 0x40 bit and 0x81 has other bits but not
  // that one, so the two rows differ in the spawn kind by this bit.
  guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 0x80 + kItemTypeFlags, 0x40);
  guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 0x81 + kItemTypeFlags, 0x0F);
  struct Case {
    const char* what;
    uint32_t argument;
    uint16_t save_flag;
    float facing;  // the player's sprite facing: 0 right of the camera, 180 left
    bool spawned;
    // The coin spawns as kind 21, an item with flag 0x40 as 11 and one without it as 10.
    int32_t item, kind;
    float height;
    // Items other than the coin get a full extra turn: facing right gives 30 + 90 + 360 = 480,
    // facing left 30 + 270 + 360 = 660.
    int32_t angle;
  } const cases[] = {
      {"a coin", 0x157, 0xFFFF, 0.0f, true, 0x157, 21, 28.0f, 120},
      {"a coin with a pickup flag, facing left", 0x157, 412, 180.0f, true, 0x157, 21, 28.0f, 300},
      {"an item of flag 0x40", 0x80, 7, 0.0f, true, 0x80, 11, 20.0f, 480},
      {"an item without it", 0x81, 0xFFFF, 180.0f, true, 0x81, 10, 20.0f, 660},
      {"no item", 0, 0xFFFF, 0.0f, false, 0, 0, 0, 0},
      {"an item id in the argument's low halfword", 0x20081, 0xFFFF, 0.0f, true, 0x81, 10, 20.0f, 480},
  };
  for (const Case& c : cases) {
    // Each row starts from empty slots and an empty record, so counts and flags do not leak from
    // one row to the next.
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e =
        create(blueprint(0, {.type = 16, .init = call::entity_item_block_init.address}), -8, 45, 16, c.argument);
    block_data(rdram, e).save_flag() = c.save_flag;
    player().sprite_rotation() = c.facing;
    // Released twice on purpose: the item must still be made just once, which the size check below
    // confirms.
    call::entity_item_block_release_item(rdram, e);
    call::entity_item_block_release_item(rdram, e);
    const std::vector<Recorded> made = calls_to(kMakeItem);
    EXPECT_EQ((e.flags() & kBlockItemReleased) != 0, c.spawned) << c.what;
    if (!c.spawned) {
      EXPECT_TRUE(made.empty()) << c.what;
      continue;
    }
    // Stops the test here if nothing was made, since the lines below index the first record.
    ASSERT_EQ(made.size(), 1u) << c.what;
    EXPECT_EQ(made[0].ia(0), c.item) << c.what;
    EXPECT_EQ(made[0].fa(1), -8.0f) << c.what;
    // The height is added to the block's own: a coin comes out at 45 + 28 = 73, another item at 45
    // + 20 = 65.
    EXPECT_EQ(made[0].fa(2), 45.0f + c.height) << c.what;
    EXPECT_EQ(made[0].fa(3), 16.0f) << c.what;
    EXPECT_EQ(made[0].is(0), c.kind) << c.what;
    EXPECT_EQ(made[0].is(1), 0) << c.what;
    EXPECT_EQ(made[0].is(2), c.angle) << c.what;
    EXPECT_EQ(made[0].stack[3], c.save_flag) << c.what;
  }
}

TEST_F(BlockContents, TheMultiCoinBlockGivesTenCoinsThenTurnsIntoAUsedBlock) {
  const Entity e = create(blueprint(0, {.type = 14, .init = call::entity_multi_coin_block_init.address}), 4, 50, 6);
  const BlockData d = block_data(rdram, e);
  EXPECT_EQ(d.coins_left(), 10);
  EXPECT_EQ(d.coin_window(), 123);
  EXPECT_EQ(d.save_flag(), 0xFFFF);
  // Set after init, which leaves 0xFFFF, so that the flag can be recognised in the first coin's
  // arguments.
  d.save_flag() = 55;
  for (int coin = 1; coin <= 10; ++coin) {
    call::entity_multi_coin_block_give_coin(rdram, e);
    call::entity_multi_coin_block_tick_timer(rdram, e);
    // The used block must be missing after coins 1 to 9 and present after the tenth, so both too
    // early and too late a change fail.
    EXPECT_EQ(find_kind(kUsedType).is_null(), coin < 10) << coin;
  }
  const std::vector<Recorded> coins = calls_to(kItemSpawn);
  ASSERT_EQ(coins.size(), 10u);
  for (size_t i = 0; i < coins.size(); ++i) {
    EXPECT_EQ(coins[i].ia(0), 0x157);
    // The block's height of 50 plus the coin's 28.
    EXPECT_EQ(coins[i].fa(2), 78.0f);
    // The first coin differs from the rest: it spawns as kind 21 and carries the save flag 55,
    // while the nine after it are kind 20 with flag 0.
    EXPECT_EQ(coins[i].is(0), i == 0 ? 21 : 20) << i;
    EXPECT_EQ(coins[i].is(1), i == 0 ? 55 : 0) << i;
  }
  EXPECT_EQ(d.used_request(), 1);
  EXPECT_EQ(e.flags() & kBlockReplaced, kBlockReplaced);
  const Entity used = find_kind(kUsedType);
  EXPECT_EQ(used.pos().x(), 4.0f);
  EXPECT_EQ(used.pos().y(), 50.0f);
  // The replacement is put on the list for used blocks after coins, with its wait counter at 1,
  // and stands where the old block stood.
  EXPECT_EQ(used.command_position(), data::kUsedBlockAfterCoinsList);
  EXPECT_EQ(used.wait_counter(), 1);
}

TEST_F(BlockContents, WhenTheWindowRunsOutTheNextHitGivesTheLastCoin) {
  const Entity e = create(blueprint(0, {.type = 14, .init = call::entity_multi_coin_block_init.address}));
  const BlockData d = block_data(rdram, e);
  call::entity_multi_coin_block_tick_timer(rdram, e);
  EXPECT_EQ(d.coin_window(), 123) << "the window waits for the first coin";
  call::entity_multi_coin_block_give_coin(rdram, e);
  // After the first coin the window loses one per tick, so 123 ticks bring it to 0. The nine coins
  // left are not touched until the tick after that, which cuts them to 1.
  for (int frame = 0; frame < 123; ++frame)
    call::entity_multi_coin_block_tick_timer(rdram, e);
  EXPECT_EQ(d.coin_window(), 0);
  EXPECT_EQ(d.coins_left(), 9);
  call::entity_multi_coin_block_tick_timer(rdram, e);
  EXPECT_EQ(d.coin_window(), 0);
  EXPECT_EQ(d.coins_left(), 1);
  // The second coin is the last one, and giving it makes the used block at once, with no further
  // tick.
  call::entity_multi_coin_block_give_coin(rdram, e);
  EXPECT_EQ(count(kItemSpawn), 2u);
  EXPECT_FALSE(find_kind(kUsedType).is_null());

  // Another kind's block keeps its numbers.
  const Entity other = create(blueprint(1, {.type = 15, .init = call::entity_multi_coin_block_init.address}));
  // Fewer coins than the full ten would let the window run on kind 14. On kind 15 the same tick
  // must leave it at 123.
  block_data(rdram, other).coins_left() = 3;
  call::entity_multi_coin_block_tick_timer(rdram, other);
  EXPECT_EQ(block_data(rdram, other).coin_window(), 123);
}

TEST_F(BlockContents, TheItemBlockIdleTakesForcedHitsAndUsedRequests) {
  floor_at(0.0f);
  // The call sits between two waits, so the count of test_function(1) tells whether the list was
  // resumed past the first one.
  const addr_t commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0});
  const Entity e =
      create(blueprint(0, {.type = 16, .init = call::entity_item_block_init.address, .commands = commands}));
  start(e);
  // Both reasons are set together to see which wins. The forced contact resumes the list first;
  // the request stays pending, and the next idle, with the contact cleared, carries out the
  // replacement.
  block_data(rdram, e).used_request() = 1;
  e.contact_set() = 0x80;
  call::entity_item_block_idle(rdram, e);
  EXPECT_EQ(count(test_function(1)), 1u);
  EXPECT_TRUE(find_kind(kUsedType).is_null()) << "a forced hit skips the replacement that frame";
  e.contact_set() = 0;
  call::entity_item_block_idle(rdram, e);
  EXPECT_FALSE(find_kind(kUsedType).is_null());
  EXPECT_EQ(e.flags() & kBlockReplaced, kBlockReplaced);
}

TEST_F(BlockContents, SpentBlocksAreReplacedByTheirSaveFlag) {
  const addr_t commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0});
  for (const bool flag_set : {false, true}) {
    for (const uint8_t kind : {uint8_t{16}, uint8_t{20}}) {
      entities_init(rdram, 0);
      recorded().clear();
      // Flags are bits in 32-bit words: 98 = 3 x 32 + 2, so it is bit 2 of word 3, at byte offset
      // 4 x 3.
      guest::store<uint32_t>(rdram, 0x800DBC70 + 4 * 3, flag_set ? 1u << 2 : 0u);  // flag 98
      const Entity e = create(
          blueprint(0, {.type = kind, .init = call::entity_block_init_common.address, .commands = commands}), 7, 8, 9);
      e.rotation().y() = 270.0f;
      start(e);
      block_data(rdram, e).save_flag() = 98;
      call::entity_block_check_used(rdram, e);
      // Kind 20 takes its used block from the second blueprint, kind 16 from the first.
      const Entity used = find_kind(kind == 20 ? kUsedTypeB : kUsedType);
      EXPECT_EQ(used.is_null(), !flag_set) << int{kind};
      // One of two things happens: with the flag clear the block's own list goes on, with it set
      // the block moves to the switch list and its function is not called.
      EXPECT_EQ(count(test_function(1)), flag_set ? 0u : 1u) << int{kind};
      if (flag_set) {
        EXPECT_EQ(e.command_position(), data::kUsedBlockSwitchList);
        EXPECT_EQ(used.rotation().y(), 270.0f);
        EXPECT_EQ(used.pos().z(), 9.0f);
      }
      call::entity_block_replace_if_used(rdram, e);
      EXPECT_EQ(e.flags() & kBlockReplaced, flag_set ? kBlockReplaced : 0u) << int{kind};
    }
  }
  // No flag index: never replaced, the list goes on.
  const Entity e =
      create(blueprint(1, {.type = 16, .init = call::entity_item_block_init.address, .commands = commands}));
  start(e);
  // Sets the bits that index 0xFFFF would select: 0xFFFF / 32 = 0x7FF, times 4 bytes = 0x1FFC. The
  // block must still stay, which shows that 0xFFFF is taken as no flag and not looked up.
  guest::store<uint32_t>(rdram, 0x800DBC70 + 0x1FFC, 0xFFFFFFFF);
  call::entity_block_check_used(rdram, e);
  call::entity_block_replace_if_used(rdram, e);
  EXPECT_EQ(e.flags() & kBlockReplaced, 0u);
  // The record was not cleared after the loop, but its last pass had the flag set and called
  // nothing, so the one call comes from here.
  EXPECT_EQ(count(test_function(1)), 1u);
}

TEST_F(BlockContents, AHitBlockSplitsIntoAHiddenUsedBlockAndItsHitAnimation) {
  floor_at(0.0f);
  struct Case {
    uint8_t kind;
    int32_t y;
    bool hidden;
    uint8_t alpha;
    // The used type depends on the kind: 16 gives the first, 18, 19 and 20 the second. For 16 and
    // 19 the hit type follows the height above the floor, 40 against 0, while 18 and 20 use their
    // own. The hit animation starts at opacity 32 if the block was hidden or not fully opaque,
    // else at 255.
    uint8_t used_type, hit_type, hit_alpha;
  } const cases[] = {
      {16, 40, false, 255, kUsedType, kHitTypeAbove, 255},  {16, 0, false, 255, kUsedType, kHitTypeGround, 255},
      {19, 40, false, 255, kUsedTypeB, kHitTypeAbove, 255}, {18, 40, false, 255, kUsedTypeB, kHitTypeB, 255},
      {20, 0, true, 255, kUsedTypeB, kHitTypeB, 32},        {16, 40, false, 200, kUsedType, kHitTypeAbove, 32},
  };
  for (const Case& c : cases) {
    entities_init(rdram, 0);
    const Entity e = create(blueprint(0, {.type = c.kind, .init = call::entity_block_init_common.address}), 0, c.y, 0);
    // The two bits of 0x00040004 must pass to both new entities. The shadow is set so that its
    // removal from the struck block can be seen.
    e.flags() |= 0x00040004 | kEntityShadow | (c.hidden ? kEntityHidden : 0u);
    e.alpha() = c.alpha;
    call::entity_block_split_used(rdram, e);
    const Entity used = find_kind(c.used_type), hit = find_kind(c.hit_type);
    ASSERT_FALSE(used.is_null()) << int{c.kind};
    ASSERT_FALSE(hit.is_null()) << int{c.kind};
    EXPECT_NE(used.flags() & kEntityHidden, 0u);
    EXPECT_EQ(used.flags() & 0x00040004u, 0x00040004u);
    EXPECT_EQ(hit.flags() & 0x00040004u, 0x00040004u);
    EXPECT_EQ(hit.alpha(), c.hit_alpha) << int{c.kind};
    // The hit animation remembers the used block's slot; this link is how entity_block_show_linked
    // finds what to reveal.
    EXPECT_EQ(block_data(rdram, hit).linked_slot(), used.slot());
    EXPECT_EQ(e.flags() & kEntityShadow, 0u);

    call::entity_block_show_linked(rdram, hit);
    EXPECT_EQ(used.flags() & kEntityHidden, 0u);
    call::entity_block_hide(rdram, hit);
    // Masking both bits and expecting one checks that hiding also takes the shadow away.
    EXPECT_EQ(hit.flags() & (kEntityHidden | kEntityShadow), kEntityHidden);
  }
}

TEST_F(BlockContents, HiddenBlocksFadeWithThePlayerFlagAndAreRevealedInEightSteps) {
  const Entity e =
      create(blueprint(0, {.type = 16, .init = call::entity_hidden_item_block_init.address}), 0, 0, 0, 0x157);
  EXPECT_EQ(e.alpha(), 0);
  EXPECT_EQ(block_data(rdram, e).item(), 0x157);
  struct Step {
    uint8_t from;
    bool shown;
    uint8_t to;
  } const fades[] = {{0, true, 32},  {160, true, 192}, {161, true, 192}, {192, true, 192},
                     {32, false, 0}, {48, false, 16},  {33, false, 1},   {0, false, 0}};
  for (const Step& s : fades) {
    e.alpha() = s.from;
    player().flags2() = s.shown ? 1u : 0u;
    call::entity_hidden_block_fade(rdram, e);
    EXPECT_EQ(e.alpha(), s.to) << int{s.from} << s.shown;
  }
  e.alpha() = 192;
  std::vector<int> seen;
  for (int i = 0; i < 11; ++i) {
    call::entity_hidden_block_reveal(rdram, e);
    seen.push_back(e.alpha());
  }
  // From 192 the first call gives 224 and the second 0. Then come the eight steps, each one below
  // a multiple of 32, from 32 - 1 = 31 up to 256 - 1 = 255, and the eleventh call shows that it
  // stays there.
  EXPECT_EQ(seen, (std::vector<int>{224, 0, 31, 63, 95, 127, 159, 191, 223, 255, 255}));
}

TEST_F(BlockContents, TranslucentBlocksDrawOpaqueOnlyAtFullOpacity) {
  const Entity e = create(blueprint(0, {.type = 16, .init = call::entity_translucent_block_init.address}));
  EXPECT_EQ(e.render_setup(), call::entity_translucent_block_setup_render.address);
  const addr_t head = 0x80460000;
  for (const uint8_t alpha : {uint8_t{255}, uint8_t{77}}) {
    for (const addr_t setup :
         {call::entity_translucent_block_setup_render.address, call::entity_item_block_setup_render.address}) {
      // Moves the head back before each run, so that the words always start at the same place.
      // Four commands of 8 bytes make the 32 bytes checked below.
      data::display_list_head(rdram) = head;
      e.alpha() = alpha;
      // Goes through the stored guest address with a slot number, the same form that
      // render_setup() holds.
      guest::call_pointer<void(int32_t)>(rdram, setup, int32_t{e.slot()});
      ASSERT_EQ(data::display_list_head(rdram), head + 32);
      std::vector<uint32_t> words;
      for (addr_t a = head; a < head + 32; a += 4)
        words.push_back(guest::load<uint32_t>(rdram, a));
      // The opaque list sets the render mode and then the combiner. The faded one leaves the
      // render mode alone and ends with the primitive colour, whose lowest byte is the alpha of
      // 77.
      const std::vector<uint32_t> opaque{0xE3001001, 0,          0xD7000002, 0xFFFFFFFF,
                                         0xE200001C, 0x00552078, 0xFC121824, 0xFF33FFFF};
      const std::vector<uint32_t> faded{0xE3001001, 0, 0xD7000002, 0xFFFFFFFF, 0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000, 77};
      EXPECT_EQ(words, alpha == 255 ? opaque : faded);
    }
  }
}

}  // namespace
}  // namespace block_contents_test
}  // namespace game::kind_testing
