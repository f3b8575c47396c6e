// The second overlay's slide (and the third's, the same code) against a model of its
// braking, the spin of the passed targets over frames, the targets' average status
// chance and the meter's damage bands.

#include <cmath>
#include <vector>

#include "battle_partners/blast_power.h"
#include "battle_partners/slide_spin.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace slide_spin_test {
namespace {

class SlideSpinTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(2);
    partner = add_actor(actor_id::kPartner);
  }

  // Target k of the partner's list: an enemy with one part, at list x `x`.
  BattleActor add_target(int32_t k, int16_t x, addr_t statuses = 0) {
    const BattleActor enemy = add_actor(actor_id::enemy(k));
    enemy.status_table() = statuses;
    const TargetEntry entry = partner.target(k);
    entry.actor() = static_cast<int16_t>(actor_id::enemy(k));
    entry.part_index() = 1;
    entry.point(0) = x;
    partner.target_count() = static_cast<int8_t>(k + 1);
    return enemy;
  }

  BattleActor partner{nullptr, 0};
};

TEST_F(SlideSpinTest, TheSlideBrakesByAThirdEachFrameUntilItsSpeedIsBelowOne) {
  using SlideNative = guest::Callee<ScriptNative>;
  const struct {
    int32_t overlay;
    SlideNative slide;
    float speed;
  } cases[] = {{2, call::battle_partner2_SlideStep, 6.0f},
               {3, call::battle_partner3_SlideStep, 6.0f},
               {2, call::battle_partner2_SlideStep, 1.4f},  // 1.4 / 1.5: the first call stops
               {3, call::battle_partner3_SlideStep, 20.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.overlay << " " << c.speed);
    load_overlay(c.overlay);
    recorded().clear();
    partner.position().set(-50.0f, 0.0f, 12.0f);
    partner.motion().position().set(999.0f, 999.0f, 999.0f);  // the first call starts from where it stands
    partner.motion().pace() = c.speed;
    partner.motion().heading() = 90.0f;  // toward +x
    // The model: each frame moves by the speed, then the speed is divided by 1.5.
    std::vector<int32_t> modes;
    double speed = c.speed, x = -50.0;
    int frames = 0;
    do {
      x += speed;
      modes.push_back(speed < 4.0 ? 0 : 1);
      speed = static_cast<float>(speed / 1.5);
      ++frames;
    } while (speed >= 1.0);
    const ScriptInstance script = script_with({});
    for (int i = 0; i < frames; ++i)
      ASSERT_EQ(c.slide(rdram, script, i == 0), i + 1 == frames ? kScriptDoneGoOn : kScriptBlocked) << i;
    EXPECT_NEAR(partner.position().x(), x, 1e-3);
    EXPECT_NEAR(partner.position().z(), 12.0f, 1e-3);
    EXPECT_NEAR(partner.motion().pace(), speed, 1e-6);
    const auto dust = calls_to(call::emit_step_dust.address);
    ASSERT_EQ(dust.size(), modes.size());
    for (size_t i = 0; i < dust.size(); ++i) {
      EXPECT_EQ(dust[i].arg(0), modes[i]) << i;
      EXPECT_FLOAT_EQ(dust[i].farg(4), 90.0f);
    }
  }
}

TEST_F(SlideSpinTest, PassedTargetsSpinUntilTheMoveEndsAndThenAllFaceFront) {
  partner.position().set(0.0f, 0.0f, 0.0f);
  const BattleActor passed = add_target(0, -10);
  const BattleActor ahead = add_target(1, 10);
  const BattleActor stunned = add_target(2, -20);
  const BattleActor shielded = add_target(3, -30);
  stunned.transparency_key() = 3;
  part(shielded, 0).flags3() = 0x20;
  ahead.yaw() = 45.0f;
  stunned.yaw() = 80.0f;
  shielded.yaw() = 70.0f;
  // The order puts the list's entries backwards.
  for (int8_t i = 0; i < 4; ++i)
    partner.target_order(i) = static_cast<int8_t>(3 - i);
  partner.target_cursor() = 2;
  const ScriptInstance script = script_with({});
  script.scratch(0) = 9;
  for (int frame = 1; frame <= 12; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(call::battle_partner2_SpinTargetsStep(rdram, script, frame == 1), kScriptBlocked);
    EXPECT_EQ(script.scratch(0), 0u);
    EXPECT_EQ(partner.target_cursor(), 0);
    EXPECT_FLOAT_EQ(passed.yaw(), static_cast<float>((33 * frame) % 360));
    EXPECT_FLOAT_EQ(ahead.yaw(), 0.0f);
    EXPECT_FLOAT_EQ(stunned.yaw(), 80.0f);
    EXPECT_FLOAT_EQ(shielded.yaw(), 70.0f);
  }
  // The partner's first variable ends it: every target of the order faces front.
  partner.variables(0) = 1;
  EXPECT_EQ(call::battle_partner2_SpinTargetsStep(rdram, script, false), kScriptDoneGoOn);
  for (const BattleActor& t : {passed, ahead, stunned, shielded})
    EXPECT_FLOAT_EQ(t.yaw(), 0.0f);
}

TEST_F(SlideSpinTest, TheAverageChanceCountsOnlyTheTargetsThatCanTakeTheStatus) {
  const struct {
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> tables;
    std::vector<int8_t> status;  // the status byte per target
    std::vector<uint32_t> part_flags;
    int32_t average;
  } cases[] = {
      {{{{4, 0}}, {{4, 0}}}, {0, 0}, {0, 0}, 0},                     // all immune: no division
      {{{{4, 50}}, {{4, 0}}, {{4, 30}}}, {0, 0, 0}, {0, 0, 0}, 40},  // the immune one does not count
      {{{{4, 50}}, {{4, 31}}}, {0, 0}, {0, 0}, 40},                  // integer division
      {{{{4, 80}}, {{4, 20}}}, {14, 0}, {0, 0}, 20},                 // status 14 leaves it out
      {{{{4, 80}}, {{4, 20}}}, {3, 0}, {0, 0}, 50},                  // other statuses do not
      {{{{4, 80}}, {{4, 20}}}, {0, 0}, {0x20, 0}, 20},               // a part out of the chances
      {{{{2, 60}, {5, 10}}, {{4, 20}}}, {0, 0}, {0, 0}, 40},         // key 2 stands in for key 4
      {{{{5, 10}}}, {0}, {0}, 0},                                    // neither key
      {{{{4, 50}}, {}}, {0, 0}, {0, 0}, 50},                         // no status table at all
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    partner.target_count() = 0;
    for (size_t k = 0; k < c.tables.size(); ++k) {
      if (c.tables[k].empty()) {
        add_target(static_cast<int32_t>(k), 0, 0);
        continue;
      }
      const addr_t statuses = alloc(8 * static_cast<uint32_t>(c.tables[k].size() + 1));
      KeyValueEntry entry(rdram, statuses);
      for (const auto& [key, value] : c.tables[k]) {
        entry.key() = key;
        entry.value() = value;
        entry = entry.at(1);
      }
      entry.key() = 0;
      const BattleActor t = add_target(static_cast<int32_t>(k), 0, statuses);
      t.transparency_key() = c.status[k];
      part(t, 0).flags3() = c.part_flags[k];
    }
    const ScriptInstance script = script_with({});
    script.localWords(0) = -1;
    EXPECT_EQ(call::battle_partner2_AverageTargetChance(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.average);
  }
}

TEST_F(SlideSpinTest, TheMeterValueGivesTheBandAndThePower) {
  const struct {
    int32_t value, band, power;
  } cases[] = {{-5, 0, 1}, {0, 0, 1},  {35, 0, 1}, {36, 1, 3},  {60, 1, 3}, {61, 2, 4},
               {80, 2, 4}, {81, 3, 5}, {99, 3, 5}, {100, 4, 6}, {250, 4, 6}};
  for (const auto& c : cases) {
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.value;
    EXPECT_EQ(call::battle_partner2_PowerFromMeter(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(14), c.band) << c.value;
    EXPECT_EQ(script.localWords(15), c.power) << c.value;
  }
}

}  // namespace
}  // namespace slide_spin_test
}  // namespace game::battle_testing
