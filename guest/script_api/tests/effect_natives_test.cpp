// The effect natives: what the shimmer, trail and target natives hand the effects'
// spawn entries (recorded there), and the operations on a held effect instance.

#include "script_api/effect_natives.h"

#include <gtest/gtest.h>

#include <bit>

#include "game_data/effects.h"
#include "game_data/player_record.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace effect_natives_test {
namespace {

// The spawn entries lie 0x60 bytes apart, so an effect's entry follows from its number: 0x22 gives
// 0x8006F890 + 0xCC0 = 0x80070550.
constexpr addr_t stub_of(int n) { return 0x8006F890 + 0x60 * static_cast<addr_t>(n); }
constexpr addr_t kShimmer = stub_of(0x22), kPuff = stub_of(0x0B), kMark = stub_of(0x10), kFx28 = stub_of(0x28),
                 kFx29 = stub_of(0x29);
constexpr addr_t kRandom = 0x800299FC, kFreeEffect = 0x8005A450;
constexpr addr_t kStandIns[] = {kShimmer, kPuff, kMark, kFx28, kFreeEffect};
constexpr addr_t kBurst = 0x802D7520, kBurstAlt = 0x802D75D8, kTrail = 0x802D7690, kRaiseMark = 0x802D78A0;
constexpr addr_t kAttach28 = 0x802D7E08, kAttach29 = 0x802D8028, kDiscard = 0x802D7AE4, kMarkBit = 0x802D7B10;
constexpr addr_t kStage10 = 0x802D7B44, kStage5 = 0x802D7B74, kWord1C = 0x802D8248;
constexpr addr_t kInstance = 0x80790000, kData = 0x80790100;

// The middle of every random range: no scatter.
void random_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kRandom);
  ctx->r2 = 5;
}
// Word 6 is the address where the caller wants the new instance. Writing a known value there lets
// the test follow it back to the script's local word.
void fx29_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, kFx29);
  guest::store<uint32_t>(rdram, call.word[6], kInstance);
}

class EffectNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // The recorder takes its address as a template argument, which a run-time loop cannot supply,
    // so the table is unfolded at compile time. Within each step the current function is saved
    // before it is replaced; in the other order the recorder itself would be saved.
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((saved.emplace_back(kStandIns[I], get_function(static_cast<int32_t>(kStandIns[I]))),
        recomp::overlays::replace_function(kStandIns[I], &recorder<kStandIns[I]>)),
       ...);
    }
    (std::make_index_sequence<std::size(kStandIns)>{});
    // Saved before the two replacements below, for the same reason.
    for (const addr_t a : {kRandom, kFx29})
      saved.emplace_back(a, get_function(static_cast<int32_t>(a)));
    recomp::overlays::replace_function(kRandom, random_stand_in);
    recomp::overlays::replace_function(kFx29, fx29_stand_in);
  }
  // Puts back every saved function, so that tests outside this fixture find the entries as they
  // were.
  void TearDown() override {
    for (const auto& [address, function] : saved)
      recomp::overlays::replace_function(address, function);
    ScriptApiTest::TearDown();
  }
  // Uses local word 14 as the end marker, as the tests here need the lower words for results, and
  // runs the first frame before returning.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(14), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
  std::vector<std::pair<addr_t, recomp_func_t*>> saved;
};

TEST_F(EffectNativesTest, ShimmerBurstsSpreadBySizeAndSoundAtThePoint) {
  struct Case {
    addr_t native;
    int32_t size, mode, sound;
    float spread;
    int32_t count;
  };
  // The spread is 30 plus the size: 37 for 7 and 23 for -7. The count is 10 plus half the size cut
  // toward zero: 10 + 3 = 13, and 10 - 3 = 7. The negative case matters because rounding down
  // would give 6.
  const Case cases[] = {
      {kBurst, 7, 1, 0x2055, 37.0f, 13}, {kBurst, -7, 1, 0x2055, 23.0f, 7}, {kBurstAlt, 7, 2, 0x378, 37.0f, 13}};
  for (const Case& c : cases) {
    // The checks take the first recorded call, which would otherwise be the one from the case
    // before.
    recorded().clear();
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(c.native), FX(1.5), FX(2.0), FX(-3.0), c.size);
    run(code);
    const Recorded shimmer = calls_to(kShimmer).at(0);
    EXPECT_EQ(shimmer.arg(0), c.mode);
    EXPECT_EQ(
        (std::array<float, 5>{shimmer.farg(1), shimmer.farg(2), shimmer.farg(3), shimmer.farg(4), shimmer.farg(5)}),
        (std::array<float, 5>{1.5f, 2.0f, -3.0f, c.spread, c.spread}));
    EXPECT_EQ(shimmer.arg(6), c.count);
    EXPECT_EQ(shimmer.arg(7), 30);
    const Recorded sound = calls_to(at::sound_play_positional).at(0);
    EXPECT_EQ(sound.arg(0), c.sound);
    EXPECT_EQ(sound.arg(1), 0);
  }
}

TEST_F(EffectNativesTest, ATrailLaysOnePuffACallTowardTheHeading) {
  Bytecode code = bytecode();
  // Heading 90 points along +x. The length 100 is shared by 4 puffs, so they lie 25 apart,
  // starting at the given point itself: 10, 35, 60 and 85.
  code.op(op::CALL_NATIVE, ADDR(kTrail), FX(10.0), FX(0.0), FX(20.0), FX(90.0), FX(100.0), 4);
  const ScriptInstance script = run(code);
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(calls_to(kPuff).size(), static_cast<size_t>(k + 1));
    const Recorded puff = calls_to(kPuff)[static_cast<size_t>(k)];
    EXPECT_NEAR(puff.farg(1), 10.0f + 25.0f * static_cast<float>(k), 0.1f) << k;
    EXPECT_EQ(puff.farg(2), 13.5f) << k;  // lifted 15.5 - 2 with no scatter
    EXPECT_NEAR(puff.farg(3), 20.0f, 0.1f) << k;
    // The native holds the script for one frame per puff and lets it go on in the same frame as
    // the last.
    EXPECT_EQ(script.localWords(14), k == 3 ? 1 : 0) << k;
    frames(1);
  }
  // The loop ran one more frame after the fourth puff, so this shows that the trail has stopped.
  EXPECT_EQ(calls_to(kPuff).size(), 4u);
}

TEST_F(EffectNativesTest, TargetNativesPlaceTheirEffectsOverTheTarget) {
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = 5.0f;
  player.pos_y() = 7.0f;
  player.pos_z() = 9.0f;
  // 38 is not divisible by 3, so the cut to integers shows: 2 * 38 / 3 gives 25 and 38 / 3 gives
  // 12.
  player.collision_height() = 38;
  Bytecode code = bytecode();
  // A known value in the result word, so the call for the absent NPC can be shown to leave it
  // untouched.
  code.op(op::ASSIGN, LW(3), 123)
      .op(op::CALL_NATIVE, ADDR(kRaiseMark), 0, 2, FX(0.5), 44, 0, FX(1.0), FX(1.0), FX(1.0), FX(4.0))
      .op(op::CALL_NATIVE, ADDR(kRaiseMark), 0, 2, FX(0.5), 44, 2, FX(1.0), FX(2.0), FX(3.0), FX(4.0))
      .op(op::CALL_NATIVE, ADDR(kAttach28), 0, 6, FX(0.25), 0, 0, 0, 0, 0, 17)
      .op(op::CALL_NATIVE, ADDR(kAttach29), 77, 6, FX(0.25), 1, 0, 0, 0, 0, LW(3))  // no NPC 77
      .op(op::CALL_NATIVE, ADDR(kAttach29), 0, 6, FX(0.25), 2, FX(1.0), FX(2.0), FX(3.0), FX(8.0), LW(4));
  const ScriptInstance script = run(code);

  const auto marks = calls_to(kMark);
  ASSERT_EQ(marks.size(), 2u);
  // Over the player (anchor -1): offset (0, 2h/3, 0) and size h/3 for h = 38.
  EXPECT_EQ(marks[0].arg(1), -1);
  // The 1, 1, 1 and 4 passed with the call do not appear: for the player, both place and size come
  // from the collision height.
  EXPECT_EQ((std::array<float, 4>{marks[0].farg(2), marks[0].farg(3), marks[0].farg(4), marks[0].farg(5)}),
            (std::array<float, 4>{0.0f, 25.0f, 0.0f, 12.0f}));
  EXPECT_EQ(marks[0].farg(6), 0.5f);
  EXPECT_EQ(marks[0].arg(7), 44);
  // At a point: no anchor, the point and size given.
  EXPECT_EQ(marks[1].arg(1), 0);
  EXPECT_EQ((std::array<float, 4>{marks[1].farg(2), marks[1].farg(3), marks[1].farg(4), marks[1].farg(5)}),
            (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
  const Recorded fx28 = calls_to(kFx28).at(0);
  // This effect gets a world position and not an offset: the player's height 7 plus 25 makes 32,
  // with x and z taken over as they are.
  EXPECT_EQ((std::array<float, 4>{fx28.farg(1), fx28.farg(2), fx28.farg(3), fx28.farg(4)}),
            (std::array<float, 4>{5.0f, 32.0f, 9.0f, 12.0f}));
  EXPECT_EQ(fx28.arg(6), 17);
  // The absent NPC spawns nothing and leaves its result alone; the point gets one.
  ASSERT_EQ(calls_to(kFx29).size(), 1u);
  EXPECT_EQ(calls_to(kFx29)[0].farg(4), 8.0f);
  EXPECT_EQ(script.localWords(3), 123);
  EXPECT_EQ(script.localWords(4), static_cast<int32_t>(kInstance));
}

TEST_F(EffectNativesTest, HeldInstancesAreFlaggedWrittenAndDiscarded) {
  const EffectObject instance(rdram, kInstance);
  zero(kInstance, EffectObject::kSize);
  zero(kData, 0x40);
  instance.flags() = 0x1;
  // The stage and word natives reach their fields through this pointer, so it has to be set before
  // the script runs.
  instance.data() = kData;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kMarkBit), ADDR(kInstance))
      .op(op::CALL_NATIVE, ADDR(kStage10), ADDR(kInstance))
      .op(op::CALL_NATIVE, ADDR(kStage5), ADDR(kInstance))
      .op(op::CALL_NATIVE, ADDR(kWord1C), ADDR(kInstance), -9)
      .op(op::CALL_NATIVE, ADDR(kDiscard), ADDR(kInstance));
  run(code);
  // The mark native adds 0x10 and keeps the bit that was already there.
  EXPECT_EQ(instance.flags(), 0x11u);
  EXPECT_EQ(guest::load<int32_t>(rdram, kData + 0x14), 10);
  EXPECT_EQ(guest::load<int32_t>(rdram, kData + 0x30), 5);
  EXPECT_EQ(guest::load<int32_t>(rdram, kData + 0x1C), -9);
  ASSERT_EQ(calls_to(kFreeEffect).size(), 1u);
  // The free routine is only recorded here, so the instance and its data remain readable for the
  // checks above even though the script discarded it.
  EXPECT_EQ(calls_to(kFreeEffect)[0].word[0], kInstance);
}

}  // namespace
}  // namespace effect_natives_test
}  // namespace game::testing
