// The block kinds' collision handler over a table of contacts, player states and
// upgrade levels; the whole road of a block struck from below, from the player's
// collision status through the entity step to the item the block's list releases; and
// the player's own probes naming a block for the step and its handler.

#include <gtest/gtest.h>

#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "effects_maps_testing/entity_box_tables.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/blocks.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace block_hits_test {
namespace {

// Checks how a block reacts to contact with the player, first by calling the handler directly and
// then through the whole entity step. The direct tests set the contact bits, player state and
// levels by hand, and read the outcome from the return value, the command list position and the
// recorded calls. The later ones put an entity's collider number in the player's collision status,
// by hand or through the player's own probes, and let the step turn it into contact bits. A block
// must be started before it is struck, because a hit resumes a list that is waiting.
constexpr uint32_t kFloor = 0x01, kBelow = 0x04, kHammer = 0x40, kForced = 0x80;
// Player flags the handler asks for: a blow from below resumes the list only with the first, and a
// hammer contact counts only with the second.
constexpr uint32_t kJumping = 0x2, kHammerLanded = 0x01000000;

// One decision of the handler: the situation it is given, then what must come of it.
struct HandlerCase {
  const char* what;
  int32_t kind;
  uint32_t contact;
  uint32_t player_flags;
  // In the floor rows 14 and 16 act as heavy landings. 13 and 15 are refused with result 0, and
  // walking, action 1, is taken but has no effect.
  int8_t action;
  // Kinds 21 and 24 break from boots level 1 or hammer level 0, kinds 22 and 25 from boots 2 or
  // hammer 1. Kinds 23 and 26 need hammer level 2 even when struck from above, so boots 3 with
  // hammer 1 does nothing. A hammer level of -1 means no hammer.
  int8_t boots, hammer;
  uint8_t alpha;
  // Not the same as an effect: a contact may give 1 and still neither resume the list nor break
  // the block, as with a blow from below without a jump.
  int32_t result;
  bool resumed;
  // The sound goes with the kind: 0x14F for 21 and 24, 0x150 for 22 and 25, 0x151 for 23 and 26.
  int32_t break_sound;  // 0: no break
  // Whether the start-script flag is set. Among the heavy landings in the table kinds 11, 12 and
  // 29 set it; 12 does so without resuming its list.
  bool marked;
};

// Written from the handler's rules, one row per decision.
constexpr HandlerCase kCases[] = {
    {"invisible and stood on", 14, kFloor | kForced, 0, 14, 0, 0, 0, 0, false, 0, false},
    {"invisible, struck from below", 14, kBelow, kJumping, 0, 0, 0, 0, 1, true, 0, false},
    {"from below, jumping", 14, kBelow, kJumping, 0, 0, 0, 255, 1, true, 0, false},
    {"from below, not jumping", 14, kBelow, 0, 0, 0, 0, 255, 1, false, 0, false},
    {"from below on kind 12", 12, kBelow, kJumping, 0, 0, 0, 255, 0, false, 0, false},
    {"from below on a breakable kind", 22, kBelow | kForced, kJumping, 0, 3, 3, 255, 0, false, 0, false},
    {"from below on kind 40", 40, kBelow, kJumping, 0, 0, 0, 255, 1, true, 0, false},
    {"forced hit", 31, kForced, 0, 0, 0, 0, 255, 1, true, 0, false},
    {"stood on in action 13", 11, kFloor, 0, 13, 0, 0, 255, 0, false, 0, false},
    {"stood on in action 15", 11, kFloor, 0, 15, 0, 0, 255, 0, false, 0, false},
    {"stood on walking", 11, kFloor, 0, 1, 0, 0, 255, 1, false, 0, false},
    {"landed heavily on kind 11", 11, kFloor, 0, 14, 0, 0, 255, 1, true, 0, true},
    {"landed heavily on kind 29", 29, kFloor, 0, 16, 0, 0, 255, 1, true, 0, true},
    {"landed heavily on kind 12", 12, kFloor, 0, 14, 0, 0, 255, 1, false, 0, true},
    {"landed heavily on kind 16", 16, kFloor, 0, 14, 0, 0, 255, 1, true, 0, false},
    {"landed heavily on kind 19", 19, kFloor, 0, 14, 0, 0, 255, 1, false, 0, false},
    {"landed heavily on kind 32", 32, kFloor, 0, 14, 0, 0, 255, 1, false, 0, false},
    {"landed heavily on kind 10", 10, kFloor, 0, 14, 0, 0, 255, 1, false, 0, false},
    {"hammer without the landed flag", 16, kHammer, 0, 0, 0, 2, 255, 1, false, 0, false},
    {"hammer on kind 20", 20, kHammer, kHammerLanded, 0, 0, 0, 255, 1, true, 0, false},
    {"kind 21 from above, level 0", 21, kFloor, 0, 14, 0, 2, 255, 1, false, 0, false},
    {"kind 21 from above, level 1", 21, kFloor, 0, 14, 1, -1, 255, 1, false, 0x14F, false},
    {"kind 24 by hammer, level 0", 24, kHammer, kHammerLanded, 0, 0, 0, 255, 1, false, 0x14F, false},
    {"kind 24 by hammer, no hammer", 24, kHammer, kHammerLanded, 0, 3, -1, 255, 1, false, 0, false},
    {"kind 22 from above, level 1", 22, kFloor, 0, 16, 1, 2, 255, 1, false, 0, false},
    {"kind 25 from above, level 2", 25, kFloor, 0, 16, 2, -1, 255, 1, false, 0x150, false},
    {"kind 22 by hammer, level 1", 22, kHammer, kHammerLanded, 0, 0, 1, 255, 1, false, 0x150, false},
    {"kind 23 by hammer, level 1", 23, kHammer, kHammerLanded, 0, 3, 1, 255, 1, false, 0, false},
    {"kind 23 by hammer, level 2", 23, kHammer, kHammerLanded, 0, 0, 2, 255, 1, false, 0x151, false},
    {"kind 26 from above, hammer level 2", 26, kFloor, 0, 14, 0, 2, 255, 1, false, 0x151, false},
    {"kind 26 from above, jump level 3", 26, kFloor, 0, 14, 3, 1, 255, 1, false, 0, false},
};

class BlockHits : public KindTest {};

TEST_F(BlockHits, TheHandlerDecidesByContactPlayerAndKind) {
  // The call follows the first wait, so one recorded call means that the handler resumed the list.
  const addr_t commands = list(0, {kWait, 0, 0, kCall, test_function(1), kEnd});
  for (const HandlerCase& c : kCases) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e = create(blueprint(0, {.type = static_cast<uint8_t>(c.kind), .commands = commands}), 10, 20, 30);
    start(e);
    // Every row has a bound script, so a row that expects no mark tests the handler's choice and
    // not a missing script.
    e.bound_script_source() = 0x80470000;
    e.contact_set() = static_cast<uint8_t>(c.contact);
    e.alpha() = c.alpha;
    player().flags() = c.player_flags;
    player().action_state() = c.action;
    stats().boots_level() = c.boots;
    stats().hammer_level() = c.hammer;

    EXPECT_EQ(call::entity_block_handle_collision(rdram, e), c.result) << c.what;
    EXPECT_EQ(count(test_function(1)), c.resumed ? 1u : 0u) << c.what;
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, c.marked) << c.what;
    const std::vector<Recorded> sounds = calls_to(kSoundPositional);
    if (c.break_sound == 0) {
      EXPECT_TRUE(sounds.empty()) << c.what;
      // Without a break there must be no sound, and the block must not have been moved to the
      // break list either.
      EXPECT_NE(e.command_position(), data::kBlockBreakList) << c.what;
    } else {
      ASSERT_EQ(sounds.size(), 1u) << c.what;
      EXPECT_EQ(sounds[0].ia(0), c.break_sound) << c.what;
      EXPECT_EQ(sounds[0].a[1], 0u) << c.what;
      EXPECT_EQ(sounds[0].fa(2), 10.0f) << c.what;
      EXPECT_EQ(sounds[0].fa(3), 20.0f) << c.what;
      // The sound takes the block's position of 10, 20, 30. As the fifth argument, z is passed on
      // the stack, which is why it is read with fs and not fa.
      EXPECT_EQ(sounds[0].fs(0), 30.0f) << c.what;
      EXPECT_EQ(e.command_position(), data::kBlockBreakList) << c.what;
      // Breaking swaps the list and sets the wait counter to 1, and does not go through the resume
      // that the other hits use.
      EXPECT_EQ(e.wait_counter(), 1) << c.what;
    }
  }
}

TEST_F(BlockHits, CommonSetUpsAndSmallCallbacks) {
  const Entity e = create(blueprint(0, {.type = 14, .init = call::entity_block_init_common.address}), 0, 35, 0);
  const BlockData d = block_data(rdram, e);
  // The common init leaves item and sink state at -1 and takes the base height from where the
  // block was created.
  EXPECT_EQ(d.item(), -1);
  EXPECT_EQ(d.sink_state(), -1);
  EXPECT_EQ(d.base_y(), 35.0f);
  EXPECT_EQ(e.scale().x(), 1.0f);
  const Entity small =
      create(blueprint(1, {.type = 24, .init = call::entity_small_block_init_common.address}), 0, 12, 0);
  EXPECT_EQ(block_data(rdram, small).base_y(), 12.0f);
  // The small variant shares the base height rule but halves the scale on all three axes.
  EXPECT_EQ(small.scale().x(), 0.5f);
  EXPECT_EQ(small.scale().y(), 0.5f);
  EXPECT_EQ(small.scale().z(), 0.5f);

  // Without a bound script the test answers 0 and must leave the flag alone. With one it answers 1
  // and sets the flag as a side effect.
  EXPECT_EQ(call::entity_block_test_bound(rdram, e), 0);
  EXPECT_EQ(e.flags() & kEntityStartScript, 0u);
  e.bound_script_source() = 0x80470000;
  EXPECT_EQ(call::entity_block_test_bound(rdram, e), 1);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);

  // The recorded effect call answers with a made-up address, so that the last check can see this
  // very value stored as the kept effect.
  results()[kEffect6F] = [](const Recorded&) { return 0x80455500u; };
  e.pos().set(1.0f, 2.0f, 3.0f);
  call::entity_block_play_effect_6f_keep(rdram, e);
  ASSERT_EQ(count(kEffect6F), 1u);
  const Recorded fx = calls_to(kEffect6F)[0];
  EXPECT_EQ(fx.ia(0), 0);
  EXPECT_EQ(fx.fa(1), 1.0f);
  EXPECT_EQ(fx.fa(2), 2.0f);
  EXPECT_EQ(fx.fa(3), 3.0f);
  EXPECT_EQ(fx.fs(0), 1.0f);
  EXPECT_EQ(fx.is(1), 60);
  EXPECT_EQ(data::block_kept_effect(rdram), 0x80455500u);

  // A speed other than 0, so that the launch can be seen to clear it.
  player().speed() = 3.0f;
  call::entity_block_launch_player(rdram, e);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_NE(player().flags() & 0x00800000u, 0u);
  EXPECT_EQ(player().speed(), 0.0f);
  ASSERT_EQ(count(kChangeAction), 1u);
  EXPECT_EQ(calls_to(kChangeAction)[0].ia(0), 8);
  EXPECT_EQ(count(kJumpIntegrator), 1u);
  // Undoes the input lock taken by the launch above, bringing the count from 1 back to 0; the two
  // calls must stay in this order.
  call::entity_block_release_player(rdram, e);
  EXPECT_EQ(player().input_lock_count(), 0);
}

// The player's upward test names the block in the collision status; the entity step
// turns it into contact bit 0x04, the handler resumes the list, and the list's release
// callback throws the block's item out above it. The step also clears the spin impact.
TEST_F(BlockHits, AJumpFromBelowReleasesTheItemThroughTheEntityStep) {
  floor_at(0.0f);
  // The release call stands between two waits on the same idle callback, so the first hit runs it
  // and the list then waits again.
  const addr_t commands =
      list(0, {kWait, 0, call::entity_item_block_idle.address, kCall, call::entity_item_block_release_item.address,
               kWait, 0, call::entity_item_block_idle.address});
  const Entity e = create(blueprint(0, {.type = 16,
                                        .init = call::entity_item_block_init.address,
                                        .commands = commands,
                                        .contact_handler = call::entity_block_handle_collision.address}),
                          40, 60, -20, 0x99);
  EXPECT_EQ(block_data(rdram, e).item(), 0x99);
  EXPECT_EQ(e.render_setup(), call::entity_item_block_setup_render.address);
  // The 0x40 bit makes the item spawn as kind 11, which is checked below.
  guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 0x99 + kItemTypeFlags, 0x40);
  player().sprite_rotation() = 0.0f;  // facing right: camera yaw + 90

  entities_step_all(rdram);  // the list starts and waits in the idle callback
  EXPECT_EQ(count(kMakeItem), 0u);
  player().flags() = kJumping;
  // An entity is named by its slot with the 0x4000 bit added. The jumping flag above is needed
  // too, or the handler would take the contact without resuming the list.
  player_contact(rdram).ceiling_collider() = static_cast<int16_t>(0x4000 | e.slot());
  player_contact(rdram).ground_impact() = 1;
  entities_step_all(rdram);
  EXPECT_EQ(player_contact(rdram).ground_impact(), 0);
  // The handler's result of 1 starts a cool-down of 10 steps.
  EXPECT_EQ(e.contact_timer(), 10);
  ASSERT_EQ(count(kMakeItem), 1u);
  const Recorded item = calls_to(kMakeItem)[0];
  EXPECT_EQ(item.ia(0), 0x99);
  EXPECT_EQ(item.fa(1), 40.0f);
  // The block's height of 60 plus 20 for an item that is not a coin.
  EXPECT_EQ(item.fa(2), 80.0f);
  EXPECT_EQ(item.fa(3), -20.0f);
  EXPECT_EQ(item.is(0), 11);
  EXPECT_EQ(item.is(1), 0);
  // Facing right gives 90 with the camera yaw at 0, and an item that is not a coin gets 360 more,
  // 450 in all.
  EXPECT_EQ(item.is(2), 90 + 360);
  // No save flag was set, so the init value arrives as 65535 and not as -1.
  EXPECT_EQ(item.is(3), 0xFFFF);
  EXPECT_NE(e.flags() & kBlockItemReleased, 0u);

  // Struck again after the cool-down: the item is released once only.
  for (int i = 0; i < 12; ++i)
    entities_step_all(rdram);
  EXPECT_EQ(count(kMakeItem), 1u);
}

// The player's own probes name the block: the ceiling rays of a jump under it and the
// floor ray of a heavy landing on it; the entity step turns each into its contact bit and
// the block's handler acts on it, as the table above says for those rows.
TEST_F(BlockHits, ThePlayersProbesReachTheBlocksHandlerThroughTheEntityStep) {
  // The probes test against the entities' boxes, so these tables must be in place before the block
  // is created and stepped.
  collision_testing::install_entity_box_tables(rdram);
  const addr_t commands = list(0, {kWait, 0, 0, kCall, test_function(1), kEnd});
  struct Case {
    const char* what;
    int32_t kind;
    // The block stands at height 60. A player at 40 who is 30 tall has the head at 70, so the
    // upward rays meet the block; at 80 the player is above it for the floor ray.
    float player_y;
    uint32_t player_flags;
    int8_t action;
    bool from_below;
    uint8_t contact;
    bool marked;
  } const cases[] = {
      {"a jump from below", 14, 40.0f, kJumping, 0, true, kBelow, false},
      {"a heavy landing on top", 11, 80.0f, 0, 14, false, kFloor, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entities_init(rdram, 0);
    floor_at(0.0f);
    recorded().clear();
    const Entity e = create(blueprint(0, {.type = static_cast<uint8_t>(c.kind),
                                          .commands = commands,
                                          .contact_handler = call::entity_block_handle_collision.address}),
                            40, 60, -20);
    start(e);
    e.bound_script_source() = 0x80470000;
    // Fills the collision status with -1 in every halfword, meaning no collider, so that a name
    // found later must come from the probe.
    for (uint32_t i = 0; i < 0x34; i += 2)
      guest::store<int16_t>(rdram, player_contact.address + i, -1);
    entities_step_all(rdram);  // the first step places the block's box
    // The same x and z as the block, so that the rays run straight through it.
    player().pos_x() = 40.0f;
    player().pos_y() = c.player_y;
    player().pos_z() = -20.0f;
    player().collision_height() = 30;
    player().collision_width() = 20;
    player().flags() = c.player_flags;
    player().action_state() = c.action;
    if (c.from_below)
      call::player_check_ceiling(rdram);
    else
      call::player_check_floor_contact(rdram);
    // The probe must give the number that the previous test wrote by hand, which ties the two
    // tests together.
    const int16_t named = static_cast<int16_t>(0x4000 | e.slot());
    EXPECT_EQ(c.from_below ? player_contact(rdram).ceiling_collider() : player_contact(rdram).floor_collider(), named);

    entities_step_all(rdram);
    // Compares the whole set and not one bit, so a stray second contact would fail as well.
    EXPECT_EQ(e.contact_set(), c.contact);
    EXPECT_EQ(e.contact_timer(), 10) << "the handler took the contact";
    EXPECT_EQ(count(test_function(1)), 1u) << "the handler resumed the block's list";
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, c.marked);
  }
}

}  // namespace
}  // namespace block_hits_test
}  // namespace game::kind_testing
