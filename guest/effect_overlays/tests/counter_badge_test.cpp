// The counter badge (effect 0x41) spawned through the effect system from its overlay on
// a test cartridge: its records by kind, the count stepping up (with its sound) and down
// (with the badges it throws off), the bob, the pop-in, the end request and the thrown
// badge's flight and fade, and both passes of its interface drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/counter_badge.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace counter_badge_test {
namespace {

using guest::addr_t;

// The overlay's data, values of the test's own choosing.
constexpr double kDamping = 0.05;
uint32_t digit(int32_t d) { return 0x09000600 + 0x10 * static_cast<uint32_t>(d); }
// Eighths are exact in binary, so the scales can be compared with EXPECT_EQ. The steps run past
// full size: pop_in(0) is 0.5, pop_in(4) is 1.0 and pop_in(8) is 1.5, which sets the last step
// apart from the settled 1.0.
float pop_in(int32_t k) { return 0.5f + 0.125f * static_cast<float>(k); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

using Sound = testing::PlayedSound;

// Puts the overlay and its tables in place for each test. Record 0 of an instance holds the
// badge's counts, life and age; record 1 holds the part that bobs, flies, scales and fades.
class CounterBadge : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kCounterBadgeEffectId, kCounterBadgeSection.value, call::effect_41_main.address);
    for (int32_t d = 0; d < 10; ++d)
      overlay_word(data::counter_badge_digits.address + 4u * static_cast<uint32_t>(d), digit(d));
    for (int32_t k = 0; k < kCounterBadgePopInSteps; ++k)
      overlay_float(data::counter_badge_pop_in.address + 4u * static_cast<uint32_t>(k), pop_in(k));
    overlay_double(data::counter_badge_bob_damping.address, kDamping);
    record_sounds();
  }
  // Only y can be varied, because the step sound depends on the height; x and z stay at kX and kZ.
  EffectObject spawn(int32_t kind, int32_t target, float y = kY) {
    const addr_t a = effects::spawn_effect_41(rdram, kind, kX, y, kZ, target);
    return EffectObject(rdram, a);
  }
  Effect41Data record(EffectObject effect, int32_t i) const { return effect_part<Effect41Data>(rdram, effect, i); }
  // Scans the instance table in slot order, not in order of spawning. The effect id is tested
  // before the kind, since another effect's record need not have a kind where this one does.
  std::vector<EffectObject> instances_of_kind(int32_t kind) const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == kCounterBadgeEffectId && record({rdram, a}, 0).kind() == kind)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  // The interface pass of one instance, from an empty list and slot 0.
  std::vector<uint32_t> draw_ui(EffectObject effect) {
    // Both resets matter: without them the words would include earlier drawing, and the matrices
    // would not start at matrix_slot(0) as the expected lists assume.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_41_render_ui(rdram, effect);
    return list_words();
  }
};

TEST_F(CounterBadge, TheEntryFillsTheBadgeByItsKind) {
  // Kind 1 drops the target it is given (5 becomes 0) and shows 1 from the start, kind 10 gets the
  // short life of 21, and any other number, such as 7, is filled like kind 0. A negative target is
  // stored as it is.
  const struct {
    int32_t kind, target;
    int32_t shown, kept_target, life;
  } cases[] = {{0, 3, 0, 3, 100}, {1, 5, 1, 0, 100}, {10, 0, 0, 0, 21}, {7, -2, 0, -2, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.target);
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
    EXPECT_EQ(effect.effect_id(), kCounterBadgeEffectId);
    EXPECT_EQ(effect.part_count(), 2);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_41_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_41_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_41_render_ui.address);
    const Effect41Data badge = record(effect, 0), part = record(effect, 1);
    EXPECT_EQ(badge.kind(), c.kind);
    EXPECT_EQ(badge.visible(), 1);
    EXPECT_EQ(badge.x(), kX);
    EXPECT_EQ(badge.y(), kY);
    EXPECT_EQ(badge.z(), kZ);
    EXPECT_EQ(badge.life(), c.life);
    EXPECT_EQ(badge.age(), 0);
    EXPECT_EQ(badge.overall_scale(), 1.0f);
    EXPECT_EQ(badge.shown_count(), c.shown);
    EXPECT_EQ(badge.target_count(), c.kept_target);
    EXPECT_EQ(badge.step_delay(), 0);
    for (const float v : {part.x(), part.y(), part.z(), part.velocity_x(), part.velocity_y(), part.velocity_z(),
                          part.lift(), part.roll()})
      EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(part.alpha(), 255);
    EXPECT_EQ(part.step_counter(), 0);
    call::free_effect_instance(rdram, effect);
  }
}

// Kind 0 with target 3: the count steps up on updates 1, 10 and 19, each step holding the
// life, restarting the bob and the pop-in and playing the sound at the point.
TEST_F(CounterBadge, TheCountStepsUpEveryNineUpdatesWithItsSound) {
  const EffectObject effect = spawn(0, 3);
  // These views read guest memory at every call, so they follow the updates without being fetched
  // again.
  const Effect41Data badge = record(effect, 0), part = record(effect, 1);
  int32_t age = 0, pop = 0;
  for (int32_t update = 1; update <= 30; ++update) {
    SCOPED_TRACE(update);
    step();
    const bool stepped = update == 1 || update == 10 || update == 19;
    // The update that steps also counts itself: both counters read 1 after it, not 0.
    age = stepped ? 1 : age + 1;
    pop = stepped ? 1 : pop + 1;
    EXPECT_EQ(badge.shown_count(), update < 10 ? 1 : update < 19 ? 2 : 3);
    EXPECT_EQ(badge.age(), age);
    EXPECT_EQ(badge.life(), 100);
    EXPECT_EQ(part.step_counter(), pop);
    // The formula gives 8 on update 1, 0 on update 9 and 8 again on update 10. From update 28 it
    // would give 8 once more, but the target of 3 is met, so the delay stays at 0.
    EXPECT_EQ(badge.step_delay(), update >= 28 ? 0 : 8 - (update - 1) % 9) << "8 after each step, then down";
    // The scale is looked up with the counter as it stood before the update, hence pop - 1. Steps
    // come nine updates apart, so each one restarts the table just after pop_in(8); the settled
    // 1.0 first shows on update 28, when pop is 10.
    EXPECT_EQ(part.scale(), pop - 1 < 9 ? pop_in(pop - 1) : 1.0f);
  }
  const Sound at_point{0x2107, 0, kX, kY, kZ};
  EXPECT_EQ(testing::sounds_played(), (std::vector<Sound>{at_point, at_point, at_point}));
  EXPECT_TRUE(instances_of_kind(10).empty());

  // At or below -500 the steps are silent.
  testing::sounds_played().clear();
  // The two heights sit on either side of the limit. Both badges must count up to 1, which shows
  // that the height mutes the sound and does not stop the step.
  for (const float y : {-500.0f, -499.0f}) {
    const EffectObject low = spawn(0, 1, y);
    step();
    EXPECT_EQ(record(low, 0).shown_count(), 1);
    call::free_effect_instance(rdram, low);
  }
  ASSERT_EQ(testing::sounds_played().size(), 1u);
  EXPECT_EQ(testing::sounds_played()[0].y, -499.0f);
}

// Shown 2, target 0: updates 1 and 10 throw off a badge of kind 10 at the bob's height.
TEST_F(CounterBadge, EachStepDownThrowsOffABadgeAtTheBobsHeight) {
  const EffectObject effect = spawn(0, 0);
  const Effect41Data badge = record(effect, 0), part = record(effect, 1);
  // A kind 0 badge starts at 0, so the count is raised by hand to leave two steps down to the
  // target.
  badge.shown_count() = 2;
  step();
  EXPECT_EQ(badge.shown_count(), 1);
  std::vector<EffectObject> thrown = instances_of_kind(10);
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(record(thrown[0], 0).y(), kY) << "no bob yet";
  EXPECT_EQ(record(thrown[0], 0).x(), kX);
  step(8);
  // Read before the next step because the badge is thrown at the height of the previous update's
  // bob. Nine updates after the step the lift is 4 cos 108, about -1.24, so the second badge
  // starts near 18.76 rather than 20.
  const float lift = part.lift();
  EXPECT_EQ(lift, 4.0f * cos_deg(12.0f * 9.0f));
  step();
  EXPECT_EQ(badge.shown_count(), 0);
  thrown = instances_of_kind(10);
  ASSERT_EQ(thrown.size(), 2u);
  // Index 1 is the later badge only because it sits in a higher slot than the first, which is
  // still live here.
  EXPECT_EQ(record(thrown[1], 0).y(), kY + lift);
  step(9);
  EXPECT_EQ(instances_of_kind(10).size(), 2u) << "no third";
  // This brings the total to 23 updates. The first badge, thrown on update 1, has used up its 22
  // by then, while the second, thrown on update 10, is still in flight.
  step(4);
  EXPECT_EQ(instances_of_kind(10).size(), 1u) << "the first has ended";
  EXPECT_TRUE(testing::sounds_played().empty());
}

TEST_F(CounterBadge, ANegativeTargetCountsDownToZeroAndStops) {
  const EffectObject effect = spawn(0, -4);
  const Effect41Data badge = record(effect, 0);
  badge.shown_count() = 2;
  // The count falls on updates 1 and 10. On update 19 it is already 0, but the stored target is
  // still -4, so the delay is set to 8 again instead of resting at 0 as it does when the two are
  // equal.
  step(19);
  EXPECT_EQ(badge.shown_count(), 0);
  EXPECT_EQ(badge.step_delay(), 8) << "the clamped target met: the wait starts again";
  step(30);
  EXPECT_EQ(badge.shown_count(), 0);
  EXPECT_EQ(badge.target_count(), -4);
}

// The end request: life 21, lowered to 20 and kicked at once; then falling, rolling,
// damped and fading, and destroyed on the 21st update after.
TEST_F(CounterBadge, TheEndRequestKicksTheBadgeOffAndFadesItOut) {
  const EffectObject effect = spawn(1, 0);
  const Effect41Data badge = record(effect, 0), part = record(effect, 1);
  // Far more updates than the life of 100, to show that the life does not run down without a
  // request. Kind 1 does not step, so the age is not restarted and stands at 200 when the request
  // comes.
  step(200);
  EXPECT_EQ(badge.life(), 100) << "held";
  request_end(effect);
  // Model of the flight, starting from the kick's upward speed of 4.
  float vy = 4.0f, y = 0.0f, x = 0.0f, roll = 0.0f;
  for (int32_t update = 1; update <= 21; ++update) {
    SCOPED_TRACE(update);
    step();
    ASSERT_TRUE(live(effect));
    const int32_t life = 21 - update;
    // The first update takes the request and clears it; from then on the falling life alone
    // carries the badge to its end.
    EXPECT_FALSE(end_requested(effect));
    EXPECT_EQ(badge.life(), life);
    const int32_t age = 200 + update;
    float lift = 4.0f * cos_deg(static_cast<float>(12 * age));
    // The kicking update sets the velocity but does not move the part. The move then uses the
    // speed from before the slowing: y is 4.0 after update 2, when vy becomes 3.5, and 7.5 after
    // update 3. Swapping the two would put the model off from update 2 on.
    if (update > 1) {
      x += -2.0f;
      y += vy;
    }
    if (life < 20) {
      // With 0.05 the factor is life / 20, from 0.95 at life 19 down to 0 at life 0, so the bob
      // dies out along with the life.
      lift = static_cast<float>(lift * (static_cast<float>(life) * kDamping));
      vy = static_cast<float>(vy - 0.5);
      roll += 10.0f;
    }
    EXPECT_EQ(part.x(), x);
    EXPECT_EQ(part.y(), y);
    EXPECT_EQ(part.velocity_x(), -2.0f);
    EXPECT_EQ(part.velocity_y(), vy);
    EXPECT_EQ(part.lift(), lift);
    EXPECT_EQ(part.roll(), roll);
    // The alpha drops from 255 at life 10 to 225 at life 9, then by 25 an update to 0.
    EXPECT_EQ(part.alpha(), life < 10 ? 25 * life : 255);
    EXPECT_EQ(badge.shown_count(), 1) << "kind 1 never counts";
  }
  EXPECT_EQ(part.alpha(), 0);
  // At life 0 the badge is still live, though fully transparent; it takes one more update to
  // destroy it.
  step();
  EXPECT_FALSE(live(effect));
}

// A thrown badge: life 21, kicked by its first update, no bob, full size at once, ended
// by its 22nd update.
TEST_F(CounterBadge, AThrownBadgeLivesTwentyTwoUpdates) {
  const EffectObject effect = spawn(10, 0);
  const Effect41Data badge = record(effect, 0), part = record(effect, 1);
  for (int32_t update = 1; update <= 21; ++update) {
    step();
    ASSERT_TRUE(live(effect)) << update;
    // An ordinary badge would have a lift of 4 cos 12 and a scale of 0.5 after its first update,
    // so these two checks tell the kinds apart at once.
    EXPECT_EQ(part.lift(), 0.0f);
    EXPECT_EQ(part.scale(), 1.0f);
    EXPECT_EQ(part.velocity_x(), -2.0f);
  }
  EXPECT_EQ(badge.life(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CounterBadge, TheScaleIsThePopInTimesTheOverallScaleAndTheAgeWraps) {
  const EffectObject effect = spawn(1, 0);
  const Effect41Data badge = record(effect, 0), part = record(effect, 1);
  badge.overall_scale() = 2.0f;
  for (int32_t update = 1; update <= 12; ++update) {
    step();
    // Doubled, the scale is 1.0 on update 1, 3.0 on update 9 and 2.0 from update 10.
    EXPECT_EQ(part.scale(), (update <= 9 ? pop_in(update - 1) : 1.0f) * 2.0f) << update;
  }
  // Set one short of the limit, so that the first step lands on 324000, which is kept, and the
  // second goes past it.
  badge.age() = 323999;
  step();
  EXPECT_EQ(badge.age(), 324000);
  step();
  EXPECT_EQ(badge.age(), 256) << "324001 is not kept";
  // The bob is worked out from the wrapped age: 12 x 256 is 3072 degrees, the same as 192, a lift
  // of about -3.91.
  EXPECT_EQ(part.lift(), 4.0f * cos_deg(12.0f * 256.0f));
}

// Both passes of a count of 12, command by command.
TEST_F(CounterBadge, TheInterfacePassDrawsTheBadgeAndThenItsDigits) {
  const EffectObject effect = spawn(0, 12);
  // Shown and target are equal, so the update neither steps nor restarts anything; it still has to
  // run, because it fills in the part's scale.
  record(effect, 0).shown_count() = 12;
  step();
  draw_effects_world(rdram);
  EXPECT_EQ(data::render_queue_count(rdram), 0) << "the world pass queues nothing";
  const std::vector<uint32_t> words = draw_ui(effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The segment word carries the physical address, which is the KSEG0 address less 0x80000000. It
  // sets segment 9, through which the 0x09 list addresses resolve.
  const uint32_t segment = slot.graphics() - 0x80000000u;
  // Colour, mode and combiner for an opaque part. Both passes emit the same six words, since each
  // builds the part's matrix afresh.
  const std::vector<uint32_t> part = {0xFA000000, 0x000000FF, 0xE200001C, 0x00551208, 0xFC127E24, 0xFFFFF3F9};
  std::vector<uint32_t> expected = {0xE7000000,     0,          0xDB060024, segment,    0xDA380000,
                                    matrix_slot(0), 0xDE000000, 0x09002100, 0xDA380000, matrix_slot(1)};
  expected.insert(expected.end(), part.begin(), part.end());
  // The end of the badge pass, with two pops for its two matrices and a closing sync, followed by
  // the opening of the number pass on slots 2 and 3.
  for (const uint32_t w :
       {0xDE000000u, 0x09002230u, 0xD8380002u, 0x40u, 0xD8380002u, 0x40u, 0xE7000000u, 0u, 0xE7000000u, 0u, 0xDB060024u,
        segment, 0xDA380000u, matrix_slot(2), 0xDA380000u, matrix_slot(3)})
    expected.push_back(w);
  expected.insert(expected.end(), part.begin(), part.end());
  // The ones digit comes before the tens, and the tens list is called twice: for 12 the order is
  // 2, 1, 1.
  for (const uint32_t w :
       {0xDE000000u, 0x090022B0u, 0xDE000000u, digit(2), 0xDE000000u, digit(1), 0xDE000000u, 0x09002290u, 0xDE000000u,
        digit(1), 0xDE000000u, 0x09002270u, 0xD8380002u, 0x40u, 0xD8380002u, 0x40u, 0xE7000000u, 0u})
    expected.push_back(w);
  EXPECT_EQ(words, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
}

// The digits and the badge by kind and count; nothing while the badge is hidden.
TEST_F(CounterBadge, TheBadgeAndDigitsFollowTheKindAndTheCount) {
  struct Case {
    int32_t kind, count;
    std::vector<uint32_t> badge_lists, digit_lists;  // every list call of each pass
  };
  // A count of 0 draws nothing for kind 0, yet a thrown badge still draws itself without digits.
  // Kind 1 has a badge list of its own, and 100 is drawn as 99, the most two digits can show.
  const Case cases[] = {
      {0, 7, {0x09002100, 0x09002230}, {0x090022B0, digit(7), 0x09002250}},
      {0, 0, {}, {}},
      {1, 1, {0x09002198, 0x09002230}, {0x090022B0, digit(1), 0x09002250}},  // a pass the interface render skips
      {10, 0, {0x09002100, 0x09002230}, {}},
      {0, 40, {0x09002100, 0x09002230}, {0x090022B0, digit(0), digit(4), 0x09002290, digit(4), 0x09002270}},
      {0, 100, {0x09002100, 0x09002230}, {0x090022B0, digit(9), digit(9), 0x09002290, digit(9), 0x09002270}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 1000 + c.count);
    const EffectObject effect = spawn(c.kind, 0);
    record(effect, 0).shown_count() = c.count;
    // No update runs in this test, so the scale one would have written is set by hand.
    record(effect, 1).scale() = 1.0f;
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_41_draw_badge(rdram, effect);
    std::vector<uint32_t> lists;
    const std::vector<gbi::Command> badge = commands();
    for (const gbi::Command& k : badge)
      if (k.w0 == 0xDE000000)
        lists.push_back(k.w1);
    EXPECT_EQ(lists, c.badge_lists);
    // Rewinds the list so that the digits are not mixed with the badge's commands just read.
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_41_draw_number(rdram, effect);
    lists.clear();
    for (const gbi::Command& k : commands())
      if (k.w0 == 0xDE000000)
        lists.push_back(k.w1);
    EXPECT_EQ(lists, c.digit_lists);

    const size_t passes = c.kind == 1 ? 1 : 2;
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_41_render_ui(rdram, effect);
    // Passes are counted by their segment word, not by what they draw: kind 0 with a count of 0
    // opens both, though neither calls a list.
    size_t opened = 0;
    for (const gbi::Command& k : commands())
      opened += k.w0 == 0xDB060024 ? 1 : 0;
    EXPECT_EQ(opened, passes) << "kind 1 has no number pass";
    record(effect, 0).visible() = 0;
    EXPECT_TRUE(draw_ui(effect).empty());
    call::free_effect_instance(rdram, effect);
  }
}

// The part's matrix: moved by its offset, scaled in x and y, rolled, lifted; a fading badge
// takes the second mode and combiner.
TEST_F(CounterBadge, ThePartMatrixLiftsRollsScalesAndMovesTheBadge) {
  const EffectObject effect = spawn(0, 0);
  const Effect41Data part = record(effect, 1);
  part.x() = 5.0f;
  part.y() = 6.0f;
  part.z() = 7.0f;
  part.scale() = 2.0f;
  part.roll() = 90.0f;
  part.lift() = 3.0f;
  // Two things are checked at once: only the low byte, 0xC8, goes into the colour word, and a
  // value other than 255 selects the blended mode.
  part.alpha() = 0x1C8;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_41_part_matrix(rdram, part);
  EXPECT_EQ(list_words(), (std::vector<uint32_t>{0xDA380000, matrix_slot(0), 0xFA000000, 0xC8, 0xE200001C, 0x00504340,
                                                 0xFC123224, 0xFF67FFFF}));
  const FixedMatrix m(rdram, matrix_slot(0));
  // (0, 3, 0) rolled by 90 onto (-3, 0, 0), scaled to (-6, 0, 0), moved by the offset.
  EXPECT_NEAR(m.element(3, 0), -1.0f, 1e-3f);
  // The lift has turned wholly into x, so y is just the offset. Had the lift been applied after
  // the roll, it would show up here.
  EXPECT_NEAR(m.element(3, 1), 6.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), 7.0f, 1e-3f);
  // The x axis, rolled by 90, points along y with the scale of 2, while z below keeps its length
  // of 1.
  EXPECT_NEAR(m.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3f);
}

// One matrix pushed, the index up by one; a yaw of 0 gives the plain translation whatever
// the overall scale; a yaw turns the frame.
TEST_F(CounterBadge, TheFacingMatrixIsThePointTurnedToTheCamera) {
  const EffectObject effect = spawn(0, 0);
  const Effect41Data badge = record(effect, 0);
  badge.overall_scale() = 3.0f;
  for (const float yaw : {0.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    cameras(rdram, 0).yaw() = yaw;
    data::display_list_head(rdram) = testing::kEffectList;
    // Starting from 5 rather than 0 shows that the matrix goes into the slot the count names.
    data::matrix_slot_count(rdram) = 5;
    call::effect_41_push_facing_matrix(rdram, badge);
    EXPECT_EQ(list_words(), (std::vector<uint32_t>{0xDA380000, matrix_slot(5)}));
    EXPECT_EQ(data::matrix_slot_count(rdram), 6);
    const FixedMatrix m(rdram, matrix_slot(5));
    EXPECT_EQ(m.element(3, 0), kX);
    EXPECT_EQ(m.element(3, 1), kY);
    EXPECT_EQ(m.element(3, 2), kZ);
    EXPECT_NEAR(m.element(1, 1), 1.0f, 1e-3f);
    // With an overall scale of 3, a scaled matrix would give 3 here at yaw 0. At yaw 90 the x axis
    // leaves x altogether, and the z axis, checked next, points along -x.
    EXPECT_NEAR(m.element(0, 0), yaw == 0.0f ? 1.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(m.element(2, 0), yaw == 0.0f ? 0.0f : -1.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace counter_badge_test
}  // namespace game
