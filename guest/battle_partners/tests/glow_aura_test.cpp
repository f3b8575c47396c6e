// The fifth partner overlay's aura loop frame by frame: the two variants' instances as the
// switches turn them, the point they are kept at with the partner's bob, the stop that
// frees them, and the scene's tint.

#include <cmath>

#include "battle_partners/flying_moves.h"
#include "glow_fixture.h"

namespace game::battle_testing {
namespace glow_aura_test {
namespace {

class GlowAuraTest : public GlowTest {
 protected:
  int32_t loop(ScriptInstance script, bool first = false) {
    return call::battle_partner5_AuraEffectsLoop(rdram, script, first);
  }
  template <class Native>
  void set(const Native& native, std::initializer_list<int32_t> args = {}) {
    EXPECT_EQ(native(rdram, script_with(args), true), kScriptDoneGoOn);
  }
  EffectObject instance(int32_t variant) { return EffectObject(rdram, data::partner5_aura_effect(rdram, variant)); }
  Vec3f drawn_at(EffectObject e) { return Vec3f(rdram, e.data() + 0x04); }
  void expect_at_anchor(EffectObject e) {
    const auto a = anchor();
    EXPECT_FLOAT_EQ(drawn_at(e).x(), a[0]);
    EXPECT_FLOAT_EQ(drawn_at(e).y(), a[1]);
    EXPECT_FLOAT_EQ(drawn_at(e).z(), a[2]);
  }
  std::vector<Recorded> spawns() { return calls_to(effects::spawn_effect_73.address); }
};

TEST_F(GlowAuraTest, TheLoopStartsBothVariantsAndKeepsTheFirstAtTheAnchorWithTheBob) {
  const ScriptInstance script = script_with({});
  EXPECT_EQ(loop(script, true), kScriptBlocked);
  const auto s = spawns();
  ASSERT_EQ(s.size(), 2u);
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(s[v].arg(0), v);
    EXPECT_FLOAT_EQ(s[v].farg(1), -60.0f);
    EXPECT_FLOAT_EQ(s[v].farg(2), v == 0 ? 5.0f : -1000.0f);
    EXPECT_FLOAT_EQ(s[v].farg(3), -8.0f);
    EXPECT_FLOAT_EQ(s[v].farg(4), 1.0f);
    EXPECT_EQ(s[v].arg(5), 5);
  }
  // The second variant is dismissed at once; the first sits on the anchor.
  const EffectObject second(rdram, kEffects + kEffectStride);
  EXPECT_NE(second.flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(data::partner5_aura_effect(rdram, 1), 0u);
  expect_at_anchor(instance(0));
  EXPECT_EQ(data::partner5_aura_running(rdram), 1);
  // The phase turns 15 degrees a frame and the partner bobs 3 units with its sine.
  for (int frame = 1; frame <= 30; ++frame) {
    SCOPED_TRACE(frame);
    if (frame > 1) {
      EXPECT_EQ(loop(script), kScriptBlocked);
    }
    const int32_t phase = (15 * frame) % 360;
    EXPECT_EQ(data::partner5_aura_phase(rdram), phase);
    const double bob = 3.0 * std::sin(phase * 3.14159265358979 / 180.0);
    // Near a whole unit the game's table sine may fall either side.
    if (std::fabs(bob - std::round(bob)) > 1e-3) {
      EXPECT_EQ(partner.extra_height(), static_cast<int8_t>(bob));
    } else {
      EXPECT_LE(std::abs(partner.extra_height() - static_cast<int>(std::round(bob))), 1);
    }
    expect_at_anchor(instance(0));
  }
  EXPECT_EQ(spawns().size(), 2u);
}

TEST_F(GlowAuraTest, TheSwitchesTurnTheVariantsTheSpinAndTheVisibility) {
  const ScriptInstance script = script_with({});
  EXPECT_EQ(loop(script, true), kScriptBlocked);
  const EffectObject first = instance(0);
  // The second variant, fresh because the first frame dismissed it.
  set(call::battle_partner5_SetAuraVariant, {1});
  EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_NE(first.flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(data::partner5_aura_effect(rdram, 0), 0u);
  ASSERT_EQ(spawns().size(), 3u);
  EXPECT_EQ(spawns()[2].arg(0), 1);
  expect_at_anchor(instance(1));
  // An unknown variant leaves everything as it is.
  set(call::battle_partner5_SetAuraVariant, {2});
  const EffectObject second = instance(1);
  EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_EQ(instance(1).address(), second.address());
  EXPECT_EQ(second.flags() & kEffectEndRequest, 0u);
  // Spin off: the phase stays, and so does the bob.
  set(call::battle_partner5_StopAuraSpin);
  const int32_t phase = data::partner5_aura_phase(rdram);
  const int8_t bob = partner.extra_height();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_EQ(data::partner5_aura_phase(rdram), phase);
  EXPECT_EQ(partner.extra_height(), bob);
  set(call::battle_partner5_StartAuraSpin);
  EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_EQ(data::partner5_aura_phase(rdram), phase + 15);
  // Hidden: the instance is dismissed but the loop goes on; shown again, a new one.
  set(call::battle_partner5_HideAura);
  EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_NE(second.flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(data::partner5_aura_effect(rdram, 1), 0u);
  EXPECT_EQ(loop(script), kScriptBlocked);
  EXPECT_EQ(spawns().size(), 3u);
  set(call::battle_partner5_SetAuraVariant, {0});
  set(call::battle_partner5_ShowAura);
  EXPECT_EQ(loop(script), kScriptBlocked);
  ASSERT_EQ(spawns().size(), 4u);
  EXPECT_EQ(spawns()[3].arg(0), 0);
  expect_at_anchor(instance(0));
}

TEST_F(GlowAuraTest, AwayFromTheFieldTheAuraIsKeptBelowTheFloor) {
  const struct {
    uint32_t flags2;
    bool below;
  } cases[] = {{0x04, true}, {0x14, false}, {0x10, false}, {0x06, true}};
  for (const auto& c : cases) {
    battle().flags2() = c.flags2;
    const ScriptInstance script = script_with({});
    EXPECT_EQ(loop(script, true), kScriptBlocked);
    EXPECT_FLOAT_EQ(drawn_at(instance(0)).y(), c.below ? -1000.0f : anchor()[1]) << c.flags2;
  }
}

TEST_F(GlowAuraTest, StoppingFreesBothInstancesAndEndsTheLoopInItsScript) {
  // Its bytecode lies clear of the scripts the switches are called with.
  const ScriptInstance looping = call_script(call::battle_partner5_AuraEffectsLoop.address, {}, kOwner, 0x400);
  frames(3);
  EXPECT_EQ(looping.localWords(kAfterCall), 0);
  set(call::battle_partner5_SetAuraVariant, {1});
  frames(1);  // now the second variant alone is shown
  const addr_t shown = data::partner5_aura_effect(rdram, 1);
  // A stale first word: the stop frees what either word names.
  data::partner5_aura_effect(rdram, 0) = kEffects;
  set(call::battle_partner5_StopAuraEffects);
  const auto freed = calls_to(call::free_effect_instance.address);
  ASSERT_EQ(freed.size(), 2u);
  EXPECT_EQ(freed[0].word[0], kEffects);
  EXPECT_EQ(freed[1].word[0], shown);
  EXPECT_EQ(data::partner5_aura_effect(rdram, 1), shown);  // the words are left as they are
  frames(1);
  EXPECT_EQ(looping.localWords(kAfterCall), 1);
}

TEST_F(GlowAuraTest, TheTintDarkensEveryModelByTheBlendColour) {
  const addr_t tint = alloc(4);
  guest::store<uint8_t>(rdram, tint, 0);
  data::current_model_byte(rdram) = tint;
  set(call::battle_partner5_EnableModelTint);
  EXPECT_EQ(guest::load<uint8_t>(rdram, tint), 1);
  const auto modes = calls_to(call::all_models_set_tint_mode.address);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].arg(0), 1);
  set(call::battle_partner5_SetModelTintAlpha, {0x1A7});
  const auto colours = calls_to(call::set_model_blend_color.address);
  ASSERT_EQ(colours.size(), 2u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(colours[0].arg(i), 0);
    EXPECT_EQ(colours[1].arg(i), 0);
  }
  EXPECT_EQ(colours[0].arg(3), 0);
  EXPECT_EQ(colours[1].arg(3), 0xA7);
}

// The fourth and the fifth overlay share one address range: whichever came in last is the
// one whose functions the lookup finds.
class OverlayChangeTest : public PartnerTest {
 protected:
  void load(int32_t k) {
    const PartnerOverlay& o = kPartnerOverlays[k - 1];
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
  }
};

TEST_F(OverlayChangeTest, TheFifthOverlayReplacesTheFourthAndTheFourthTheFifth) {
  const addr_t fourth[] = {call::battle_partner4_RankPower.address, call::battle_partner4_BounceFlightStep.address,
                           call::battle_partner4_PowerFromMeter.address};
  const addr_t fifth[] = {call::battle_partner5_StopAuraEffects.address, call::battle_partner5_OrbitPlayerStep.address,
                          call::battle_partner5_AverageTargetChance.address};
  for (const int32_t k : {4, 5, 4}) {
    SCOPED_TRACE(k);
    load(k);
    for (const addr_t a : fourth)
      EXPECT_EQ(recomp::overlays::find_function(a) != nullptr, k == 4) << std::hex << a;
    for (const addr_t a : fifth)
      EXPECT_EQ(recomp::overlays::find_function(a) != nullptr, k == 5) << std::hex << a;
    // Both begin at the shared address, each with its own function.
    const ScriptInstance script = script_with({});
    script.localWords(0) = 50;
    if (k == 4) {
      EXPECT_EQ(call::battle_partner4_PowerFromMeter(rdram, script, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(15), 4);
    } else {
      EXPECT_EQ(call::battle_partner5_RecordHitCount(rdram, script, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(10), 50);
    }
  }
}

}  // namespace
}  // namespace glow_aura_test
}  // namespace game::battle_testing
