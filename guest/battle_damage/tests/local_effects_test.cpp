// The effects spawned at a script's local point: the kinds and positions passed, the two
// colours of the coloured kind, the actor's size, and the scattered effects' draws.

#include "battle_damage/local_effects.h"

#include <deque>

#include "battle_script_fixture.h"
#include "calls/battle_damage.h"
#include "game_data/effect_spawn.h"

namespace game::battle_testing {
namespace local_effects_test {
namespace {

std::deque<int32_t>& draws() {
  static std::deque<int32_t> d;
  return d;
}
void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  ctx->r2 = draws().front();
  draws().pop_front();
}
void stand_in_effect_31(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_31.address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

class LocalEffectsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    stand_in(effects::spawn_effect_31.address, stand_in_effect_31);
    stand_in(effects::spawn_effect_30.address, record_only<effects::spawn_effect_30.address>);
    stand_in(effects::spawn_effect_72.address, record_only<effects::spawn_effect_72.address>);
    stand_in(effects::spawn_effect_69.address, record_only<effects::spawn_effect_69.address>);
    stand_in(call::random_number.address, stand_in_random);
    draws().clear();
  }
  // The locals are filled in after the script is created but before its first frame, so the native
  // sees them. The mark in kAfterCall after a single frame shows that the call finished in the
  // frame it began.
  ScriptInstance run_at(addr_t native, int32_t x, int32_t y, int32_t z, int32_t word3 = 0) {
    const ScriptInstance s = call_script(native, {});
    s.localWords(0) = x;
    s.localWords(1) = y;
    s.localWords(2) = z;
    s.localWords(3) = word3;
    frames(1);
    EXPECT_EQ(s.localWords(kAfterCall), 1);
    return s;
  }
  // Exact comparison is sound here: the whole numbers used, up to 1000000, are all represented
  // exactly in a float.
  static void expect_point(const Recorded& r, float x, float y, float z) {
    EXPECT_EQ(r.farg(1), x);
    EXPECT_EQ(r.farg(2), y);
    EXPECT_EQ(r.farg(3), z);
  }
};

TEST_F(LocalEffectsTest, Effect31SpawnsItsKindAtTheLocalsAndColoursTheThirdKind) {
  const struct {
    addr_t native;
    int32_t kind;
    std::array<uint8_t, 6> colours;  // all zero: none written
  } cases[] = {
      {call::SpawnEffect31Kind0.address, 0, {}},
      {call::SpawnEffect31Kind1.address, 1, {}},
      {call::SpawnEffect31Amber.address, 2, {200, 120, 0, 234, 193, 0}},
      {call::SpawnEffect31Green.address, 2, {60, 160, 0, 90, 240, 0}},
      {call::SpawnEffect31Crimson.address, 2, {205, 0, 40, 205, 32, 242}},
  };
  for (const auto& c : cases) {
    recorded().clear();
    // Worked out before the run, since spawning moves next_effect on.
    const addr_t effect = kEffects + stand_ins().next_effect;
    run_at(c.native, -40, 7, 1000000);
    const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_31.address);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].arg(0), c.kind);
    expect_point(spawns[0], -40.0f, 7.0f, 1000000.0f);
    const addr_t data = guest::load<uint32_t>(rdram, effect + 0xC);
    for (uint32_t i = 0; i < 6; ++i)
      EXPECT_EQ(guest::load<uint8_t>(rdram, data + 0x38 + i), c.colours[i]) << c.kind << " " << i;
    // The bytes on either side of the six colour bytes at 0x38 to 0x3D have to stay zero, which
    // catches a write that is too wide or misplaced.
    EXPECT_EQ(guest::load<uint8_t>(rdram, data + 0x37), 0);
    EXPECT_EQ(guest::load<uint8_t>(rdram, data + 0x3E), 0);
  }
}

TEST_F(LocalEffectsTest, Effect30SpawnsKindZeroAtTheLocals) {
  run_at(call::SpawnEffect30AtLocals.address, 3, -9, 12);
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_30.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 0);
  expect_point(spawns[0], 3.0f, -9.0f, 12.0f);
}

TEST_F(LocalEffectsTest, Effect72IsSizedByTheActorInLocalWordThree) {
  const BattleActor actor = add_actor(kOwner);
  // An odd width shows the rounding: half of 41 is passed as 20, not 20.5, while the height of 30
  // is passed whole.
  actor.size_x() = 41;
  actor.size_y() = 30;
  run_at(call::SpawnActorSizedEffect72.address, 1, 2, 3, static_cast<int32_t>(actor.address()));
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_72.address);
  ASSERT_EQ(spawns.size(), 2u);
  for (int32_t k = 0; k < 2; ++k) {
    const Recorded& r = spawns[static_cast<size_t>(k)];
    EXPECT_EQ(r.arg(0), k);
    expect_point(r, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(r.farg(4), 30.0f);
    EXPECT_EQ(r.farg(5), 20.0f);
    EXPECT_EQ(r.farg(6), 1.0f);
    EXPECT_EQ(r.arg(7), 10);
  }
}

TEST_F(LocalEffectsTest, TwentyEffectsAreScatteredXDrawnBeforeY) {
  std::vector<int32_t> xs, ys;
  for (int32_t i = 0; i < 20; ++i) {
    // Within 0 to 30 for x and 0 to 20 for y, with no value repeated in either list, so a swapped
    // or skipped draw shows up in the positions.
    xs.push_back((i * 7) % 31);
    ys.push_back((i * 5) % 21);
    draws().push_back(xs.back());
    draws().push_back(ys.back());
  }
  run_at(call::SpawnScatteredEffect69.address, 10, 20, 30);
  EXPECT_TRUE(draws().empty()) << "40 draws";
  const std::vector<Recorded> randoms = calls_to(call::random_number.address);
  ASSERT_EQ(randoms.size(), 40u);
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_69.address);
  ASSERT_EQ(spawns.size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(randoms[2 * i].arg(0), 30);
    EXPECT_EQ(randoms[2 * i + 1].arg(0), 20);
    EXPECT_EQ(spawns[i].arg(0), 0);
    // The point is (10, 20, 30): x and y start 15 below it and add their draw, and z is 5 above.
    // For i = 1 the draws 7 and 5 give (2, 10, 35).
    expect_point(spawns[i], static_cast<float>(-5 + xs[i]), static_cast<float>(5 + ys[i]), 35.0f);
    EXPECT_EQ(spawns[i].farg(4), 1.0f);
    EXPECT_EQ(spawns[i].arg(5), 25);
  }
}

}  // namespace
}  // namespace local_effects_test
}  // namespace game::battle_testing
