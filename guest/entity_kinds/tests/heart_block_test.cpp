// The heart block and its content: the set-up that places the heart over its block,
// the grow-in, sparkles and trigger of the block content, the throb, the heal sequence
// run frame by frame against its states, the afterimages and the first-use message.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "entity_kinds/block_content.h"
#include "entity_kinds/blocks.h"
#include "game_data/display_list.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace heart_block_test {
namespace {

// Steps the heart block and the heart above it through guest code and checks each frame's state,
// scale, position, calls and drawing. The fixture writes the tuning values and a heart blueprint
// into guest memory; the block's set-up then creates the heart from that blueprint, and the heart
// finds its block again through its parent slot. A strike on the block is read from the block's
// contact bits and the player's flags, and resumes the heart's command list, which swaps the idle
// step for the heal step. The idle and heal steps keep their progress in the same state field, so
// a test that goes from one to the other must set it.
constexpr double kGrowth = 0.25, kDescent = 1.5, kThrobGrowth = 0.125, kThrobShrink = 0.0625;

class HeartBlock : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The four tuning values are exact in binary, so the scales and heights built from them can be
    // compared for equality.
    data::content_growth_step(rdram) = kGrowth;
    data::heart_orbit_descent(rdram) = kDescent;
    data::heart_throb_growth(rdram) = kThrobGrowth;
    data::heart_throb_shrink(rdram) = kThrobShrink;
    // The cartridge's heart blueprint: a content kind with its set-up.
    const EntityKindDescriptor d(rdram, data::kHeartContentBlueprint);
    // The whole record is cleared first, so fields not set below read as 0 and not as leftovers.
    for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, data::kHeartContentBlueprint + i, 0);
    d.type() = 33;
    d.data_size() = BlockContentData::kSize;
    d.init() = call::entity_HeartBlockContent_setup.address;
    // The third word of a wait is the update function it installs. Resuming the first wait counts
    // test_function(1) and installs the heal step; resuming the second counts test_function(2) and
    // leaves no step.
    d.commands() = list(9, {kWait, 0, call::entity_HeartBlockContent_idle_step.address, kCall, test_function(1), kWait,
                            0, call::entity_HeartBlockContent_heal_step.address, kCall, test_function(2), kWait, 0, 0});
  }
  // The heart block at (10, 50, -6) with its heart; the heart's entity.
  Entity heart_block(uint32_t argument = 0x80000000u) {
    // Only the block is created here; its set-up creates the heart. The heart's slot is not
    // returned, so the loop below looks for the first entity of type 33.
    block = create(blueprint(0, {.type = 17, .init = call::entity_HeartBlock_setup.address}), 10, 50, -6, argument);
    for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
      const Entity e = call::entity_lookup(rdram, slot);
      if (!e.is_null() && e.type() == 33)
        return e;
    }
    ADD_FAILURE() << "no heart";
    // ADD_FAILURE does not end the test, so a value must still be returned; it is an entity at
    // address 0.
    return Entity(rdram, 0);
  }
  Entity block{nullptr, 0};
};

TEST_F(HeartBlock, TheBlockPlacesItsHeartAboveIt) {
  const Entity heart = heart_block(1);
  const BlockContentData d = content_data(rdram, heart);
  EXPECT_EQ(d.parent_slot(), block.slot());
  EXPECT_EQ(d.sparkle_kind(), 6);
  EXPECT_EQ(block_data(rdram, block).base_y(), 50.0f);
  EXPECT_EQ(heart.render_setup(), call::entity_content_setup_render.address);
  EXPECT_NE(heart.flags() & kEntityFacesCamera, 0u);
  // The block's set-up leaves the heart in state 2 at full scale, which is where the grow-in would
  // end.
  EXPECT_EQ(d.state(), 2);
  EXPECT_EQ(heart.scale().x(), 1.0f);
  call::entity_HeartBlockContent_follow_step(rdram, heart);
  EXPECT_EQ(heart.pos().x(), 10.0f);
  // The heart sits 14 above the block's base height of 50.
  EXPECT_EQ(heart.pos().y(), 64.0f);
  EXPECT_EQ(heart.pos().z(), -6.0f);
  // The first heart has to go, because the search by type would otherwise find it again.
  entities_init(rdram, 0);
  EXPECT_EQ(content_data(rdram, heart_block()).sparkle_kind(), 3);
}

TEST_F(HeartBlock, AContentGrowsInSparklesAndTakesTheGameWhenItsBlockIsStruck) {
  const Entity heart = heart_block();
  const BlockContentData d = content_data(rdram, heart);
  // A second set-up starts hidden; held, it stays so and ignores the trigger.
  call::entity_content_init(rdram, heart);
  // State 0 is hidden and state 1 grows by 0.25 a frame. The first update that is not held only
  // moves 0 to 1, so the scale starts to change one update later and reaches 1.0, and state 2, on
  // the fourth.
  EXPECT_EQ(d.state(), 0);
  block.contact_set() = 0x04;
  player().flags() = 0x2;
  call::entity_content_update(rdram, heart, 1);
  EXPECT_EQ(heart.scale().y(), 0.0f);
  EXPECT_EQ(count(kTimeFreeze), 0u);
  // The strike is taken away before the growth, so that the idle frames that follow do not set off
  // the heal.
  block.contact_set() = 0;
  call::entity_content_update(rdram, heart, 0);
  EXPECT_EQ(d.state(), 1);
  for (const float s : {0.25f, 0.5f, 0.75f, 1.0f}) {
    call::entity_content_update(rdram, heart, 0);
    EXPECT_EQ(heart.scale().x(), s);
    EXPECT_EQ(heart.scale().z(), s);
  }
  EXPECT_EQ(d.state(), 2);
  // Sparkles: on the first idle frame, then every 50 frames while the game flags are 0.
  std::vector<int> sparkle_frames;
  for (int frame = 0; frame < 120; ++frame) {
    // A third sparkle would be due on frame 100; the flag raised from that frame on holds it back.
    data::game_flags(rdram) = frame >= 100 ? 0x100 : 0;
    const size_t before = count(kStarsShimmer);
    call::entity_content_update(rdram, heart, 0);
    if (count(kStarsShimmer) != before)
      sparkle_frames.push_back(frame);
  }
  EXPECT_EQ(sparkle_frames, (std::vector<int>{0, 50}));
  const Recorded shimmer = calls_to(kStarsShimmer)[0];
  EXPECT_EQ(shimmer.ia(0), 3);
  EXPECT_EQ(shimmer.fa(2), 64.0f);
  EXPECT_EQ(shimmer.fs(0), 22.0f);
  EXPECT_EQ(shimmer.fs(1), 8.0f);
  EXPECT_EQ(shimmer.is(2), 4);
  EXPECT_EQ(shimmer.is(3), 20);

  // The loop above leaves 0x100 set. Clearing it lets the check below expect exactly 0x40.
  data::game_flags(rdram) = 0;
  start(heart);
  block.contact_set() = 0x04;
  player().flags() = 0;
  call::entity_content_update(rdram, heart, 0);
  EXPECT_EQ(count(test_function(1)), 0u) << "a hit from below needs a jumping player";
  player().flags() = 0x2;
  // A speed other than 0, so that the stop made by the trigger can be seen.
  player().speed() = 3.0f;
  call::entity_content_update(rdram, heart, 0);
  EXPECT_EQ(count(test_function(1)), 1u);
  // The lock, the 0x200 flag, the time freeze and game flag 0x40 are all taken here, and the last
  // frame of the heal must give each of them back.
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(player().speed(), 0.0f);
  EXPECT_NE(player().flags2() & 0x200u, 0u);
  EXPECT_EQ(calls_to(kTimeFreeze).back().ia(0), 1);
  EXPECT_EQ(data::game_flags(rdram), 0x40u);
}

TEST_F(HeartBlock, TheHeartThrobsOneBeatEverySeventeenFrames) {
  const Entity heart = heart_block();
  // An odd value as a marker: the throb may change x and y only.
  heart.scale().z() = 7.0f;
  std::vector<float> scales;
  for (int frame = 0; frame < 20; ++frame) {
    call::entity_HeartBlockContent_throb(rdram, heart);
    scales.push_back(heart.scale().x());
    EXPECT_EQ(heart.scale().y(), heart.scale().x());
  }
  EXPECT_EQ(heart.scale().z(), 7.0f);
  // One beat adds 0.125 and then takes off 0.0625 a call until the scale is back at 1: 1.125,
  // 1.0625, 1.0. It then rests at 1.0 until the call at index 19.
  EXPECT_EQ(scales[0], 1.125f);
  EXPECT_EQ(scales[1], 1.0625f);
  EXPECT_EQ(scales[2], 1.0f);
  for (int frame = 3; frame < 18; ++frame)
    EXPECT_EQ(scales[static_cast<size_t>(frame)], 1.0f) << frame;
  EXPECT_EQ(scales[18], 1.0f) << "phase 17 resets";
  EXPECT_EQ(scales[19], 1.125f) << "the next beat";
}

// The heal: each state's effect, frame by frame, from a list that installs the step.
TEST_F(HeartBlock, TheHealRunsItsStatesAndGivesTheGameBack) {
  const Entity heart = heart_block();
  const BlockContentData d = content_data(rdram, heart);
  start(heart);
  block.contact_set() = 0x04;
  player().flags() = 0x2;
  player().collision_height() = 37;
  player().pos_x() = 100.0f;
  player().pos_y() = 0.0f;
  player().pos_z() = 200.0f;
  call::entity_content_update(rdram, heart, 0);  // the trigger: the list installs the heal step
  ASSERT_EQ(heart.update_function(), call::entity_HeartBlockContent_heal_step.address);
  EXPECT_EQ(d.state(), 3) << "the content's idle state";
  // The trigger leaves 3 in the shared field, and 3 means the orbit to the heal step, so without
  // this line the rise and the spin would be skipped.
  d.state() = 0;  // the heal starts from its own first state
  // Calls the function that the entity has installed at that moment, as read from its record, so
  // it follows any change made by the command list.
  const auto frame = [&] { guest::call_pointer<void(Entity)>(rdram, heart.update_function(), heart); };

  frame();
  ASSERT_EQ(count(kSparkles), 1u);
  EXPECT_EQ(calls_to(kSparkles)[0].ia(0), 0);
  EXPECT_EQ(calls_to(kSparkles)[0].fs(0), 2.0f);
  std::vector<float> heights;
  for (int i = 0; i < 4; ++i) {
    frame();
    heights.push_back(heart.pos().y());
  }
  // The rise slows by one unit a frame: the gaps are 5, 4 and 3.
  EXPECT_EQ(heights, (std::vector<float>{70.0f, 75.0f, 79.0f, 82.0f}));
  EXPECT_EQ(d.state(), 2);
  EXPECT_EQ(heart.flags() & kEntityFacesCamera, 0u);
  EXPECT_EQ(d.spin_speed(), -10.0f);
  EXPECT_EQ(heart.render_setup(), call::entity_content_setup_render.address);

  int spin_frames = 0;
  while (d.state() == 2 && spin_frames < 20) {
    frame();
    ++spin_frames;
  }
  EXPECT_EQ(spin_frames, 5);  // -10, -8, ..., -2: the fifth step reaches 0
  // That is 5 more than the collision height of 37 set above, for a player standing at y 0.
  EXPECT_EQ(d.orbit_height(), 42.0f);
  // HP and FP are restored once, as the spin ends and before the orbit begins.
  EXPECT_EQ(count(kRestoreHp), 1u);
  EXPECT_EQ(calls_to(kRestoreHp)[0].ia(0), -1);
  EXPECT_EQ(calls_to(kRestoreFp)[0].ia(0), -1);
  EXPECT_EQ(calls_to(kSoundStart).back().ia(0), 0x131);

  int orbit_frames = 0;
  while (d.state() == 3 && orbit_frames < 100) {
    // The height is read before the frame to work out the next one. The check is skipped on the
    // frame that leaves state 3, because that one is clamped: 42 - 1.5 * 15 is 19.5, and the
    // height stops at 20.
    const float h = d.orbit_height();
    frame();
    ++orbit_frames;
    if (d.state() == 3) {
      EXPECT_EQ(d.orbit_height(), static_cast<float>(h - kDescent));
    }
  }
  EXPECT_EQ(d.orbit_height(), 20.0f);
  EXPECT_EQ(orbit_frames, 15);  // 42 - 1.5 n falls below 20 at n = 15
  EXPECT_EQ(d.orbit_radius(), 10.0f);
  const std::vector<Recorded> sparkles = calls_to(kSparkles);
  EXPECT_EQ(sparkles.size(), 1u + 7u) << "every other orbit frame";
  EXPECT_EQ(sparkles[1].ia(0), 3);
  // The sparkle circles the player, not the block: at 36 degrees and radius 4 around (100, 200) it
  // is at about x 102.35 and z 196.76.
  EXPECT_NEAR(sparkles[1].fa(1), 100.0f + 4.0f * std::sin(36.0 * 3.14159265 / 180.0), 1e-2);
  EXPECT_EQ(sparkles[1].fa(2), 42.0f - 1.5f);
  EXPECT_NEAR(sparkles[1].fa(3), 200.0f - 4.0f * std::cos(36.0 * 3.14159265 / 180.0), 1e-2);
  // The heart already fades by 5 a frame during the orbit, so it enters state 4 at 180.
  EXPECT_EQ(heart.alpha(), 255 - 5 * 15);

  int fade_frames = 0;
  while (d.state() == 4 && fade_frames < 100) {
    frame();
    ++fade_frames;
  }
  // Going from 255 to 5 in steps of 5 takes 50 frames, and the orbit has used 15 of them.
  EXPECT_EQ(fade_frames, 50 - 15);
  EXPECT_EQ(heart.alpha(), 5);
  EXPECT_EQ(d.spin_speed(), 30.0f);
  EXPECT_EQ(d.state(), 5);
  EXPECT_EQ(count(test_function(2)), 0u);
  // Reaching state 5 does not finish the heal; one more frame resumes the list and undoes what the
  // trigger took.
  frame();
  EXPECT_EQ(count(test_function(2)), 1u);
  EXPECT_EQ(player().flags2() & 0x200u, 0u);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(calls_to(kTimeFreeze).back().ia(0), 0);
  EXPECT_EQ(data::game_flags(rdram) & 0x40u, 0u);
  // The yaw history holds the last 11 frames' yaws of states 2 to 4.
  EXPECT_EQ(d.history_index(), (5 + 15 + 35) % 11);
  // The index names the slot to be written next, so the newest yaw is one slot back. Adding 10
  // modulo 11 steps back without going below 0: index 0 gives slot 10.
  const uint16_t last = static_cast<uint16_t>((d.history_index() + 10) % 11);
  EXPECT_EQ(d.yaw_history(last), heart.rotation().y());
}

TEST_F(HeartBlock, TheAfterimagesTurnByEarlierYawsAndCapTheirAlpha) {
  const Entity heart = heart_block();
  const BlockContentData d = content_data(rdram, heart);
  for (int i = 0; i < 11; ++i)
    d.yaw_history(i) = 10.0f * static_cast<float>(i);
  // With the index at 1, the yaw n places back is in slot (1 + 11 - n) % 11: slot 10 for n = 2 and
  // slot 9 for n = 3.
  d.history_index() = 1;
  // The guest finds the yaw in f0 and its slot's address in v0.
  for (const auto& [n, slot] : {std::pair{2, 10}, std::pair{3, 9}}) {
    // The function returns its result in two registers, so it is run on the raw context. Addresses
    // must be sign-extended, as a 64-bit MIPS register holds them, and r2 is cleared so that an
    // old value can't pass the check.
    ctx.r4 = recomp::sign_extend32(d.address());
    ctx.r5 = n;
    ctx.r2 = 0;
    run(call::entity_content_angle_history_get.address);
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), d.yaw_history(slot).address()) << n;
    EXPECT_EQ(ctx.f0.fl, 10.0f * static_cast<float>(slot)) << n;
  }
  heart.kind_data() = 0x80464000;
  const addr_t head = 0x80466000, pool = 0x80470000;
  for (const uint8_t alpha : {uint8_t{200}, uint8_t{80}}) {
    heart.alpha() = alpha;
    // The head, pool and slot count are set again for each alpha, since drawing moves them on and
    // the expected addresses are fixed.
    data::display_list_head(rdram) = head;
    data::display_list_pool(rdram) = pool;
    data::matrix_slot_count(rdram) = 0;
    call::entity_content_setup_render(rdram, heart.slot());
    // 16 bytes of colour set-up come first, then two copies of 7 commands with 8 bytes each.
    ASSERT_EQ(data::display_list_head(rdram), head + 16 + 2 * 56);
    std::vector<uint32_t> words;
    for (addr_t a = head; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    const uint32_t model = 0x80464000 + 0x808, slot0 = pool + 0x11630;
    // Each cap is an upper limit and not a fixed value: alpha 200 gives 92 and 72, while alpha 80
    // stays 80 for the first and gives 72 for the second.
    const uint32_t cap1 = alpha < 92 ? alpha : 92, cap2 = alpha < 72 ? alpha : 72;
    // Each capped alpha is set after a copy is drawn, so it holds for what comes next: the first
    // copy uses the entity's own alpha, the second uses cap1, and cap2 is left for the drawing
    // that follows.
    EXPECT_EQ(words, (std::vector<uint32_t>{
                         0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000, alpha,      0xDA380000, slot0,      0xE200001C, 0x00504358,
                         0xDE000000, model,      0xE7000000, 0,          0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000, cap1,
                         0xD8380002, 0x40,       0xDA380000, slot0 + 64, 0xE200001C, 0x00504358, 0xDE000000, model,
                         0xE7000000, 0,          0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000, cap2,       0xD8380002, 0x40}));
    for (uint32_t i = 0; i < 64; i += 4)
      EXPECT_EQ(guest::load<uint32_t>(rdram, slot0 + 64 + i),
                guest::load<uint32_t>(rdram, d.afterimage_2().address() + i));
  }
}

TEST_F(HeartBlock, TheFirstUseMessageShowsOncePerSaveFile) {
  // No set-up function is given, so this block has no heart; the list calls the same test function
  // after both waits, and its count is the number of resumes.
  const Entity e = create(blueprint(0, {.type = 17,
                                        .commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0, kCall,
                                                             test_function(1), kWait, 0, 0})}));
  start(e);
  call::entity_HeartBlock_first_use_message(rdram, e);
  ASSERT_EQ(count(kMessageOpen), 1u);
  EXPECT_EQ(calls_to(kMessageOpen)[0].ia(0), kMessageHeartFirstUse);
  // The message gets the address of the done word, which is the word that the await step polls.
  EXPECT_EQ(calls_to(kMessageOpen)[0].a[1], data::heart_message_done.address);
  EXPECT_EQ(data::game_flags(rdram), 0x40u);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(count(test_function(1)), 0u);
  // 96 is 3 * 32, hence bit 0 of the word at offset 12.
  EXPECT_NE(guest::load<uint32_t>(rdram, 0x800DBC70 + 12) & 1u, 0u) << "save flag 96";
  call::entity_HeartBlock_await_message(rdram, e);
  EXPECT_EQ(count(test_function(1)), 0u);
  // The test plays the message's part here by writing the done word itself.
  data::heart_message_done(rdram) = 1;
  call::entity_HeartBlock_await_message(rdram, e);
  EXPECT_EQ(count(test_function(1)), 1u);
  EXPECT_EQ(data::game_flags(rdram), 0u);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(calls_to(kTimeFreeze).back().ia(0), 0);
  // With the save flag set, the same call skips the message and resumes the list at once.
  call::entity_HeartBlock_first_use_message(rdram, e);
  EXPECT_EQ(count(kMessageOpen), 1u);
  EXPECT_EQ(count(test_function(1)), 2u);

  // With the partner byte set it never shows and never sets the flag.
  guest::store<uint32_t>(rdram, 0x800DBC70 + 12, 0);
  stats().partner_in_party(1) = 1;
  // The first list has used up both of its counted calls, so a new one is needed to see the
  // resume.
  call::entity_start_commandlist(rdram, e, list(1, {kWait, 0, 0, kCall, test_function(2), kWait, 0, 0}));
  start(e);
  call::entity_HeartBlock_first_use_message(rdram, e);
  EXPECT_EQ(count(kMessageOpen), 1u);
  EXPECT_EQ(count(test_function(2)), 1u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800DBC70 + 12), 0u);
}

}  // namespace
}  // namespace heart_block_test
}  // namespace game::kind_testing
