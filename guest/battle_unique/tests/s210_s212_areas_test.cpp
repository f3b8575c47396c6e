// Battle areas s210's and s212's script functions, called through the lookup by a script
// with the area brought in: the colour list's image-effect calls decoded entry by entry,
// a part's opacity, the effect colourings, the angle, the motion record and the effect
// that follows its actor frame by frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/area_records.h"
#include "battle_unique/s210_area.h"
#include "battle_unique/s212_area.h"
#include "boot_core/trigonometry.h"
#include "calls/battle_unique.h"
#include "calls/hud_sprites.h"
#include "data/battle_unique.h"

namespace game::battle_testing {
namespace s210_s212_areas_test {
namespace {

using testing::ADDR;
using testing::LW;

// The image-effect function is replaced by a recorder, so the tests read the colour cycle from the
// argument words of its calls, in call order.
class S210Area : public AreaTest {
 protected:
  static constexpr int32_t kSprite = 5;

  void SetUp() override {
    AreaTest::SetUp();
    bring_in(kS210AreaSection.value);
    stand_in(call::npc_sprite_apply_imgfx.address, record_only<call::npc_sprite_apply_imgfx.address>);
    // The list gives the part ids, while part() takes an index: index 0 has id 3 and index 1 has
    // id 1. The sprite is put on the second part alone, so a function that simply took the first
    // part would not pass kSprite.
    const BattleActor owner = add_actor(kOwner, {3, 1});
    part(owner, 1).sprite_instance() = kSprite;
  }

  // (sin t + 1) * 56 truncated, the sine the whole-degree table gives.
  uint32_t level(int32_t t) {
    // Levels run from 0 to 112, so each fits in one byte of the packed colour. The sum and product
    // are done in double before truncation, since rounding near a whole number could move a level
    // by one.
    return static_cast<uint32_t>(
        static_cast<int32_t>((static_cast<double>(sine_of_int_degrees(rdram, static_cast<int16_t>(t))) + 1.0) * 56.0));
  }
  // The 20 entries' colour calls for a phase.
  void expect_entries(const std::vector<Recorded>& calls, size_t first, int32_t phase) {
    // The loop indexes 20 calls from first, so a short list has to stop here. The assert leaves
    // this helper only, and the calling test carries on.
    ASSERT_GE(calls.size(), first + 20);
    for (int32_t i = 0; i < 20; ++i) {
      const Recorded& c = calls[first + static_cast<size_t>(i)];
      // Neighbouring entries are 25 degrees apart and the angle is not wrapped: at phase 10, entry
      // 19 stands at 485. Green and blue run 45 and 90 degrees ahead of red.
      const int32_t t = phase + 25 * i;
      const uint32_t colour = level(t) << 24 | level(t + 45) << 16 | level(t + 90) << 8 | 0xFF;
      EXPECT_EQ(c.arg(0), kSprite);
      EXPECT_EQ(c.arg(1), 0);
      EXPECT_EQ(c.arg(2), 12);
      EXPECT_EQ(c.arg(3), i);
      EXPECT_EQ(c.word[4], colour) << "phase " << phase << " entry " << i;
      EXPECT_EQ(c.word[5], 0u);
      EXPECT_EQ(c.arg(6), 255);
      EXPECT_EQ(c.word[7], 0u);
    }
  }
};

// The first frame makes 22 calls: one for the list, one for the component's effect and 20 for the
// entries. Later frames leave out the list call and make 21.
TEST_F(S210Area, FirstFrameSetsUpTheListThenColoursItAtPhaseTen) {
  const ScriptInstance script = call_script(call::CyclePartPaletteColors.address, {});
  // Junk is put in the scratch words before the first frame to show that the set-up clears them.
  // The phase in scratch 1 goes to 0 and is then advanced by 10 in the same frame, so colouring
  // starts at 10, not 0.
  script.scratch(0) = 0x11, script.scratch(2) = 0x22, script.scratch(1) = 0x33;
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 0);  // it never finishes
  EXPECT_EQ(script.scratch(0), 0u);
  EXPECT_EQ(script.scratch(2), 0u);
  EXPECT_EQ(script.scratch(1), 10u);
  const std::vector<Recorded> calls = calls_to(call::npc_sprite_apply_imgfx.address);
  ASSERT_EQ(calls.size(), 22u);
  const uint32_t list[] = {kSprite, 0, 17, 20, 0, 0, 255, 0};
  const uint32_t effect[] = {kSprite, 1, 15, data::kS210ComponentImgFx, 255, 0, 255, 0};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(calls[0].word[i], list[i]) << i;
    EXPECT_EQ(calls[1].word[i], effect[i]) << i;
  }
  expect_entries(calls, 2, 10);

  frames(1);
  EXPECT_EQ(script.scratch(1), 20u);
  const std::vector<Recorded> next = calls_to(call::npc_sprite_apply_imgfx.address);
  ASSERT_EQ(next.size(), 22u + 21u);  // no new list: the component's effect and 20 entries
  EXPECT_EQ(next[22].arg(2), 15);
  // The recording still holds the first frame's 22 calls and the second frame opens with the
  // component's effect at index 22, so its entries start at 23.
  expect_entries(next, 23, 20);
}

TEST_F(S210Area, PhaseWrapsAtAFullTurnAndTheColoursPackRedGreenBlueAlpha) {
  const ScriptInstance script = call_script(call::CyclePartPaletteColors.address, {});
  // One frame has to pass before the phase is set by hand, because the set-up in the first frame
  // would reset it.
  frames(1);
  recorded().clear();
  script.scratch(1) = 350;  // 360 wraps to 0
  frames(1);
  EXPECT_EQ(script.scratch(1), 0u);
  std::vector<Recorded> calls = calls_to(call::npc_sprite_apply_imgfx.address);
  ASSERT_EQ(calls.size(), 21u);
  // Entry 0 at phase 0: sin 0, sin 45 and sin 90 give 56, 95 and 112.
  EXPECT_EQ(calls[1].word[4], 0x385F70FFu);
  expect_entries(calls, 1, 0);
  recorded().clear();
  // Starting off a multiple of ten shows that the wrap takes 360 away and keeps the remainder,
  // instead of setting the phase back to 0.
  script.scratch(1) = 355;  // 365 wraps to 5
  frames(1);
  EXPECT_EQ(script.scratch(1), 5u);
  calls = calls_to(call::npc_sprite_apply_imgfx.address);
  expect_entries(calls, 1, 5);  // entry 19 at 480: red of 480, blue of 570
}

class S212Area : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    bring_in(kS212AreaSection.value);
  }
};

// The second argument is a part id, not an index: id 4 belongs to the part at index 1. Getting
// back both 255 and -1 shows that the field is wider than a byte and keeps its sign. The self id
// and the owner's own id reach the same actor.
TEST_F(S212Area, PartOpacityIsSignExtended) {
  const BattleActor owner = add_actor(kOwner, {1, 4});
  part(owner, 1).opacity() = 255;
  EXPECT_EQ(run(call::GetPartOpacity.address, {actor_id::kSelf, 4, LW(0)}).localWords(0), 255);
  part(owner, 1).opacity() = -1;
  EXPECT_EQ(run(call::GetPartOpacity.address, {kOwner, 4, LW(0)}).localWords(0), -1);
  part(owner, 0).opacity() = 128;
  EXPECT_EQ(run(call::GetPartOpacity.address, {actor_id::kSelf, 1, LW(0)}).localWords(0), 128);
}

TEST_F(S212Area, EachColouringWritesItsTwoColoursAndNothingBetween) {
  struct Case {
    addr_t function;
    uint32_t first, second;
    uint32_t a[3], b[3];
  };
  const Case cases[] = {
      {call::SetEffectColours.address, 0x18, 0x28, {248, 248, 255}, {128, 224, 255}},
      {call::b_area_s212_SetEffectColors_802182E4.address, 0x30, 0x40, {255, 255, 255}, {200, 240, 255}},
      {call::b_area_s212_SetEffectColors_80218344.address, 0x18, 0x28, {255, 255, 255}, {200, 240, 255}},
  };
  for (const Case& c : cases) {
    const addr_t instance = make_effect(rdram);
    const addr_t data = EffectObject(rdram, instance).data();
    // The block is filled with a marker before the call, so a word the function should leave alone
    // is recognised by still holding it.
    for (uint32_t at = 0; at < 0x60; at += 4)
      guest::store<uint32_t>(rdram, data + at, 0xEEEEEEEE);
    run(c.function, {ADDR(instance)});
    for (uint32_t at = 0; at < 0x60; at += 4) {
      uint32_t want = 0xEEEEEEEE;
      // A colour takes three words, 12 bytes. With the first at 0x18 it ends before 0x24, so that
      // word, lying before the second colour at 0x28, must keep the marker. Offset 0x2C is then
      // entry (0x2C - 0x28) / 4 = 1 of the second colour.
      if (at >= c.first && at < c.first + 12)
        want = c.a[(at - c.first) / 4];
      if (at >= c.second && at < c.second + 12)
        want = c.b[(at - c.second) / 4];
      EXPECT_EQ(data_word(instance, at), want) << std::hex << c.first << " at " << at;
    }
  }
}

TEST_F(S212Area, AngleToPointIsTruncated) {
  struct Case {
    int32_t x1, z1, x2, z2, want;
  };
  for (const Case& c : {Case{0, 0, 10, 0, 90}, Case{3, 3, 3, 40, 180}, Case{0, 0, -1, 0, 270}}) {
    const ScriptInstance script = run(call::b_area_s212_GetAngleToPoint.address, {LW(2), c.x1, c.z1, c.x2, c.z2});
    EXPECT_EQ(script.localWords(2), c.want);
  }
  // Between the axes the angle has a fraction, dropped.
  const ScriptInstance between = run(call::b_area_s212_GetAngleToPoint.address, {LW(2), 0, 0, 10, 3});
  EXPECT_GT(between.localWords(2), 90);
  EXPECT_LT(between.localWords(2), 180);
}

// The record's address is passed straight in by the script, with no index. The first draw is
// negated for the fall, and the second has 40 added for the rise.
TEST_F(S212Area, MotionRecordAtTheScriptsAddress) {
  const MotionRecord record(rdram, alloc(MotionRecord::kSize));
  clear(record.address(), MotionRecord::kSize);
  queued_draws() = {7, 15};
  run(call::InitRandomMotionRecord.address, {ADDR(record.address()), 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(record.start().x(), 1.0f);
  EXPECT_EQ(record.start().y(), 2.0f);
  EXPECT_EQ(record.start().z(), 3.0f);
  EXPECT_EQ(record.fall(), -7.0f);
  EXPECT_EQ(record.rise(), 55.0f);  // 15 + 40
  EXPECT_EQ(record.time(), 0);
  EXPECT_EQ(record.end().x(), 4.0f);
  EXPECT_EQ(record.end().y(), 5.0f);
  EXPECT_EQ(record.end().z(), 6.0f);
  const std::vector<Recorded> draws = calls_to(call::random_number.address);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].arg(0), 20);
  EXPECT_EQ(draws[1].arg(0), 40);
}

// The function keeps running and copies the actor's position anew in each frame. While the part is
// hidden, y is replaced by -1000; the third step shows that the real y of 8 returns once the flag
// is cleared.
TEST_F(S212Area, EffectFollowsTheActorEveryFrameAndHidesWithItsPart) {
  const BattleActor owner = add_actor(kOwner, {2, 1});
  const ActorPartRecord followed = part(owner, 1);
  followed.scale().set(1.0f, 0.5f, 1.0f);
  owner.position().set(30.0f, 8.0f, -4.0f);
  const addr_t instance = make_effect(rdram);
  const ScriptInstance script = call_script(call::AttachEffectToOwnActor.address, {ADDR(instance)});
  struct Frame {
    float x;
    bool hidden;
    float want_y;
  };
  const Frame steps[] = {{30, false, 8}, {35, true, -1000}, {40, false, 8}};
  for (const Frame& f : steps) {
    owner.position().x() = f.x;
    // The position and flags are set before the frame runs, because the function reads them during
    // it.
    followed.flags() = f.hidden ? ActorPartRecord::kHidden : 0u;
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 0);  // never finished
    EXPECT_EQ(data_float(instance, 0x04), f.x);
    EXPECT_EQ(data_float(instance, 0x08), f.want_y);
    EXPECT_EQ(data_float(instance, 0x0C), -4.0f);
    EXPECT_EQ(data_float(instance, 0x10), 24.0f);
    // The 12 here against the 24 at 0x10 reflects the part's y scale of 0.5 against its x scale of
    // 1.
    EXPECT_EQ(data_float(instance, 0x14), 12.0f);
  }
}

}  // namespace
}  // namespace s210_s212_areas_test
}  // namespace game::battle_testing
