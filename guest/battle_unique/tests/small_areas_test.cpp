// The small battle areas' own functions, each called by a script through the lookup with
// its area brought in: the values written and the services reached, worked out by hand
// from each function's rule.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/s179_area.h"
#include "battle_unique/s180_area.h"
#include "battle_unique/s183_area.h"
#include "battle_unique/s192_area.h"
#include "battle_unique/s193_area.h"
#include "battle_unique/s194_area.h"
#include "battle_unique/s195_area.h"
#include "battle_unique/s196_area.h"
#include "calls/battle_script_api.h"
#include "calls/battle_unique.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/battle_unique.h"
#include "data/player_data.h"

namespace game::battle_testing {
namespace small_areas_test {
namespace {

using testing::ADDR;
using testing::FX;
using testing::LW;

// Brings in one small area at a time, runs its script functions by address and compares what they
// did with hand-worked values. The services they reach are replaced through stand_in, which
// records the arguments or hands back known instances and handles; other results are read from
// guest memory or from the variables of the script that run() returns. Arguments are given as a
// script would give them: whole numbers, FX fractions, LW variables and ADDR addresses. Some tests
// bring in a second area midway, and what they set up in guest memory carries over. Floats held in
// raw words are compared by bit pattern.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Adds to the area fixture an owner whose level can be changed without touching a blueprint that
// other actors use, unless a test shares it on purpose.
class SmallAreas : public AreaTest {
 protected:
  // The owner with one part and a blueprint of its own at `level`.
  BattleActor owner_with_level(uint8_t level) {
    // The blueprint is cleared before its level is set, so nothing left in the allocated memory
    // can pass for a field. The actor holds just its address, which is what lets a second actor
    // share it.
    const BattleActor actor = add_actor(kOwner);
    const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
    clear(blueprint.address(), ActorBlueprint::kSize);
    blueprint.level() = level;
    actor.blueprint_ptr() = blueprint.address();
    return actor;
  }
};

// The script gives only the point; the variant 2 and the zero in the fifth word are the function's
// own.
TEST_F(SmallAreas, S179LandingDustIsVariantTwoAtThePoint) {
  bring_in(kS179AreaSection.value);
  stand_in(effects::spawn_landing_dust.address, record_only<effects::spawn_landing_dust.address>);
  run(call::SpawnLandingDustAt.address, {10, 0, -20});
  const std::vector<Recorded> spawns = calls_to(effects::spawn_landing_dust.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 2);
  EXPECT_EQ(spawns[0].farg(1), 10.0f);
  EXPECT_EQ(spawns[0].farg(2), 0.0f);
  EXPECT_EQ(spawns[0].farg(3), -20.0f);
  EXPECT_EQ(spawns[0].word[4], 0u);
}

TEST_F(SmallAreas, S179BothCopiesQuarterTheSharedLevelAndS196ClearsIt) {
  bring_in(kS179AreaSection.value);
  const BattleActor owner = owner_with_level(64);
  // A second actor made from the same blueprint sees each change.
  const BattleActor twin = add_actor(actor_id::enemy(1));
  // The level lives in the blueprint, not in the actor, so a change made for the owner reaches
  // whichever actors point at the same blueprint.
  twin.blueprint_ptr() = owner.blueprint_ptr();
  // The two copies run in turn on one level: 64 becomes 16, then 4.
  run(call::b_area_s179_QuarterOwnLevel_80218780.address, {});
  EXPECT_EQ(twin.blueprint().level(), 16);
  run(call::b_area_s179_QuarterOwnLevel_80218A30.address, {});
  EXPECT_EQ(twin.blueprint().level(), 4);
  // The division drops the remainder, so a level below 4 ends at 0, with no floor of 1.
  owner.blueprint().level() = 3;
  run(call::b_area_s179_QuarterOwnLevel_80218A30.address, {});
  EXPECT_EQ(owner.blueprint().level(), 0);
  owner.blueprint().level() = 255;  // read unsigned: 63, not -64 / 4
  run(call::b_area_s179_QuarterOwnLevel_80218780.address, {});
  EXPECT_EQ(owner.blueprint().level(), 63);

  // The blueprint keeps its 63 while the area changes, so the 0 read through the twin is this
  // function's work.
  bring_in(kS196AreaSection.value);
  run(call::b_area_s196_ClearOwnLevel.address, {});
  EXPECT_EQ(twin.blueprint().level(), 0);
}

TEST_F(SmallAreas, S180IconIsMadeZoomedShownAndItsTypeKnown) {
  bring_in(kS180AreaSection.value);
  stand_in(call::hud_element_alloc.address, guest::entry<&stand_in_hud_alloc>);
  stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
  stand_in(call::hud_element_set_zoom.address, record_only<call::hud_element_set_zoom.address>);
  stand_in(call::hud_element_remove_flags.address, record_only<call::hud_element_remove_flags.address>);
  // Fixes the handle the allocation gives out, so the same number can be followed into the
  // position call and the script's variable 2.
  next_hud_element() = kFirstHudElement;
  // Fractions on both sides of zero tell truncation from rounding down: -30.5 must give -30, where
  // a floor would give -31.
  const ScriptInstance script = run(call::b_area_s180_CreateHudIcon.address, {FX(12.75), FX(-30.5), LW(2)});
  ASSERT_EQ(calls_to(call::hud_element_alloc.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_alloc.address)[0].word[0], data::kPopupCursorScript);
  const std::vector<Recorded> pos = calls_to(call::hud_element_set_screen_pos.address);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(pos[0].arg(0), kFirstHudElement);
  EXPECT_EQ(pos[0].arg(1), 12);   // truncated
  EXPECT_EQ(pos[0].arg(2), -30);  // toward zero
  ASSERT_EQ(calls_to(call::hud_element_set_zoom.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_set_zoom.address)[0].word[1], bits(1.5f));
  ASSERT_EQ(calls_to(call::hud_element_remove_flags.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_remove_flags.address)[0].word[1], 0x200002u);
  EXPECT_EQ(script.localWords(2), kFirstHudElement);
  // Type 139 = 17 * 8 + 3: bit 3 of the battle's known-type byte 17, no other.
  for (int32_t i = 0; i < 32; ++i)
    EXPECT_EQ(battle().seen_types(i), i == 17 ? 0x08 : 0x00) << i;
}

// The variables receive the near point's two coordinates first, then the far point's. At a draw of
// 90 the first coordinate stays at 100 and the second is -40 + 46 = 6, then -40 + 62 = 22.
TEST_F(SmallAreas, S183RingPointsLieAt46And62AlongTheDrawnAngle) {
  bring_in(kS183AreaSection.value);
  struct Case {
    int32_t draw;
    int32_t want[4];
  };
  // Centre (100, -40): the angle's cosine and sine times 46 and 62, added, truncated.
  const Case cases[] = {
      {0, {146, -40, 162, -40}},
      {360, {146, -40, 162, -40}},  // the top of the draw: the same points as 0
      {90, {100, 6, 100, 22}},
      {180, {54, -40, 38, -40}},
  };
  for (const Case& c : cases) {
    // One draw is queued per run because a single angle serves both points, which therefore lie on
    // one line from the centre.
    queued_draws() = {c.draw};
    const ScriptInstance script =
        run(call::b_area_s183_GetRandomRingPoints.address, {100, -40, LW(0), LW(1), LW(2), LW(3)});
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(script.localWords(i), c.want[i]) << "draw " << c.draw << " word " << i;
    // The draw is the last call recorded, and its argument 360 is the highest value it may return,
    // hence the case of 360 above.
    EXPECT_EQ(recorded().back().word[0], 360u);
  }
}

TEST_F(SmallAreas, S192AndS194SetAnInstancesPositionAndParameter) {
  const addr_t first = make_effect(rdram), second = make_effect(rdram);
  bring_in(kS192AreaSection.value);
  // Here the instance comes first and the parameter last; the s194 function below takes its
  // instance as the last argument instead. The coordinates are whole numbers stored as floats.
  run(call::b_area_s192_SetEffectPosAndData34.address, {ADDR(first), 1, -2, 3, FX(0.5)});
  EXPECT_EQ(data_float(first, 0x04), 1.0f);
  EXPECT_EQ(data_float(first, 0x08), -2.0f);
  EXPECT_EQ(data_float(first, 0x0C), 3.0f);
  EXPECT_EQ(data_float(first, 0x34), 0.5f);
  // The word after the parameter must stay zero, so a write running past 0x34 would show.
  EXPECT_EQ(data_word(first, 0x38), 0u);

  // The fourth word is a variable here: it is resolved and its value changes nothing.
  bring_in(kS194AreaSection.value);
  const ScriptInstance script = run(call::SetEffectPosition.address, {7, 8, -9, LW(4), ADDR(second)});
  EXPECT_EQ(script.localWords(4), 0);
  EXPECT_EQ(data_float(second, 0x04), 7.0f);
  EXPECT_EQ(data_float(second, 0x08), 8.0f);
  EXPECT_EQ(data_float(second, 0x0C), -9.0f);
  EXPECT_EQ(data_word(second, 0x10), 0u);
}

TEST_F(SmallAreas, S194SpawnsFifteenInstancesOfEffect7AInTableOrder) {
  bring_in(kS194AreaSection.value);
  stand_in(effects::spawn_effect_7a.address, stand_in_spawn<effects::spawn_effect_7a.address>);
  // Row r, word w: 0x1000 r + w, as raw patterns.
  for (uint32_t r = 0; r < 15; ++r)
    for (uint32_t w = 0; w < 10; ++w)
      guest::store<uint32_t>(rdram, data::kS194Effect7ATable + 40 * r + 4 * w, 0x1000 * r + w);
  run(call::SpawnEffect7AFromTable.address, {});
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_7a.address);
  ASSERT_EQ(spawns.size(), 15u);
  for (uint32_t r = 0; r < 15; ++r) {
    // The first six words of a row are the spawn's arguments, passed in order; the last four go
    // into the new instance's data from 0x4C on.
    for (uint32_t w = 0; w < 6; ++w)
      EXPECT_EQ(spawns[r].word[w], 0x1000 * r + w) << r << " " << w;
    const addr_t instance = kEffects + kEffectStride * r;
    for (uint32_t w = 0; w < 4; ++w)
      EXPECT_EQ(data_word(instance, 0x4C + 4 * w), 0x1000 * r + 6 + w) << r << " " << w;
    // The word just before the four must stay untouched.
    EXPECT_EQ(data_word(instance, 0x48), 0u);
  }
}

// Kept at namespace scope because record_back is named as a template argument and so cannot
// capture a local. It outlives a test, so the user clears it first.
std::vector<std::string> overlay_calls;
// Writes type and amount into one string, so a single comparison covers both values and the order
// of the calls. std::to_string prints six decimals, hence 150.000000.
void record_back(guest::Rdram, int32_t type, float amount) {
  overlay_calls.push_back("back " + std::to_string(type) + " " + std::to_string(amount));
}

TEST_F(SmallAreas, S194OverlayAmountIsTheBackOverlaysOfType13) {
  bring_in(kS194AreaSection.value);
  stand_in(call::screen_overlay_set_back.address, guest::entry<&record_back>);
  overlay_calls.clear();
  run(call::b_area_s194_SetScreenOverlayAmount.address, {150});
  // A negative amount goes through as it is; the function sets no lower limit.
  run(call::b_area_s194_SetScreenOverlayAmount.address, {-3});
  EXPECT_EQ(overlay_calls, (std::vector<std::string>{"back 13 150.000000", "back 13 -3.000000"}));
}

TEST_F(SmallAreas, S193AnchorTakesThePointAndEffect46FollowsIt) {
  bring_in(kS193AreaSection.value);
  stand_in(effects::spawn_effect_46.address, stand_in_spawn<effects::spawn_effect_46.address>);
  const S193EffectAnchor anchor(rdram, data::kS193EffectAnchor);
  // A marker beyond the position, to catch a function that clears or rewrites the whole anchor.
  guest::store<uint32_t>(rdram, anchor.address() + 0x24, 0xAAAA5555);
  run(call::SpawnEffect46AtPoint.address, {4, 5, -6, FX(-1.5), 30});
  EXPECT_EQ(anchor.position().x(), 4.0f);
  EXPECT_EQ(anchor.position().y(), 5.0f);
  EXPECT_EQ(anchor.position().z(), -6.0f);
  EXPECT_EQ(guest::load<uint32_t>(rdram, anchor.address() + 0x24), 0xAAAA5555u);  // the rest left alone
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_46.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 6);
  // The effect receives the anchor's address rather than the coordinates. The anchor sits at one
  // fixed address, so a second run would overwrite the point given to the first.
  EXPECT_EQ(spawns[0].word[1], data::kS193EffectAnchor);
  EXPECT_EQ(spawns[0].farg(2), -1.5f);  // a negative scale passed on as it is
  EXPECT_EQ(spawns[0].arg(3), 30);
}

TEST_F(SmallAreas, S195PartSizeHandsOutBothBytesUnsigned) {
  bring_in(kS195AreaSection.value);
  // Parts are numbered from 1 in the script but indexed from 0 here: part 2 is the one at index 1.
  const BattleActor owner = add_actor(kOwner, {1, 2});
  part(owner, 1).size_x() = 40;
  part(owner, 1).size_y() = 200;
  const ScriptInstance script = run(call::GetPartSize.address, {actor_id::kSelf, 2, LW(0), LW(1)});
  // The y size goes to the first variable and the x size to the second. 200 is above 127, so a
  // signed read would show.
  EXPECT_EQ(script.localWords(0), 200);  // +0x73 first, not -56
  EXPECT_EQ(script.localWords(1), 40);
  const BattleActor other = add_actor(actor_id::enemy(0), {1});
  part(other, 0).size_y() = 7;
  // A named actor instead of the owner itself, with other variables, so neither the actor nor the
  // outputs can be fixed in the function.
  EXPECT_EQ(run(call::GetPartSize.address, {actor_id::enemy(0), 1, LW(5), LW(6)}).localWords(5), 7);
}

}  // namespace
}  // namespace small_areas_test
}  // namespace game::battle_testing
