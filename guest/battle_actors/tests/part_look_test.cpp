// The part flash, the image effect and the appearance setters, stepped frame by frame
// as the actor drawing steps them: the white flag over a flash against the sequences of
// each damage class, the colour bands handed to the sprite's image effect, and which
// parts the setters reach.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_appearance.h"
#include "battle_actors/part_flash.h"
#include "battle_actors/part_image_effect.h"
#include "calls/entities_models.h"
#include "part_fixture.h"

namespace game {
namespace part_look_test {
namespace {

using guest::addr_t;
using testing::PartWorld;

// The white flag at each step after the flash is switched on, until the step that
// switches it off (white 0, mode 0).
std::vector<int> flash_whites(guest::Rdram rdram, ActorPartRecord part) {
  std::vector<int> whites;
  // The cap of 40 ends the loop even if the mode never returns to 0; the longest expected list has
  // 16 entries, so a stuck flash fails the comparison instead of hanging the test. White is read
  // after the step, so the last entry belongs to the step that cleared the mode.
  for (int step = 0; step < 40 && part.render().flash_mode() != 0; ++step) {
    call::step_part_flash(rdram, 1, part, 0, 0);
    whites.push_back(part.render().white());
  }
  return whites;
}

class PartLookTest : public testing::PartTest {};

TEST_F(PartLookTest, AFlashBlinksMoreOftenTheMoreDamageTheAttackDid) {
  // The lists are 3, 10 and 16 steps long, with one, two and three white runs. The cases put the
  // borders between damage 2 and 3 and between 4 and 5.
  const std::vector<int> single = {0, 255, 0};
  const std::vector<int> shorter = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0};
  const std::vector<int> longer = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0};
  const struct {
    int16_t damage;
    const std::vector<int>* whites;
  } cases[] = {{0, &single}, {2, &single}, {3, &shorter}, {4, &shorter}, {5, &longer}, {8, &longer}, {20, &longer}};
  for (const auto& c : cases) {
    battle_record(rdram).hit_damage() = c.damage;
    // Each pass needs the flash of the pass before to have ended in mode 0, because the setter
    // ignores a mode that is already running.
    call::apply_flash_mode_to_part(rdram, part(), 1);
    EXPECT_EQ(flash_whites(rdram, part()), *c.whites) << c.damage;
    call::step_part_flash(rdram, 1, part(), 0, 0);
    EXPECT_EQ(render().white(), 0) << "a flash that is off keeps the part unflashed";
  }
}

TEST_F(PartLookTest, AFlashThatDoesNotAdvanceHoldsItsWhiteFlag) {
  battle_record(rdram).hit_damage() = 9;
  call::apply_flash_mode_to_part(rdram, part(), 1);
  for (int step = 0; step < 3; ++step)
    call::step_part_flash(rdram, 1, part(), 0, 0);
  ASSERT_EQ(render().white(), 255);
  for (int step = 0; step < 30; ++step) {
    // The last argument of 1 steps without advancing. Thirty such calls outnumber the 16 steps of
    // the longest flash, so a counter that moved would run out and drop the white flag.
    call::step_part_flash(rdram, 1, part(), 0, 1);
    ASSERT_EQ(render().white(), 255);
  }
  EXPECT_EQ(render().flash_frame(), 11);
  call::apply_flash_mode_to_part(rdram, part(), 1);
  EXPECT_EQ(render().flash_frame(), 11) << "setting the running mode again changes nothing";
}

TEST_F(PartLookTest, OtherFlashModesAndPartsWithoutARenderRecordAreLeftAlone) {
  render().flash_mode() = 2;
  // A restart is left pending so that the test can tell whether the step consumes it: mode 2 must
  // keep both this mark and the white flag.
  render().flash_restart() = 1;
  render().white() = 255;
  call::step_part_flash(rdram, 1, part(), 0, 0);
  EXPECT_EQ(render().white(), 255);
  EXPECT_EQ(render().flash_restart(), 1);
  render().flash_mode() = 0;
  // The flag says the part has no render record, but the fixture's record still exists, so it can
  // be read to see that nothing was written through it.
  part().flags() = ActorPartRecord::kNoRender;
  call::step_part_flash(rdram, 1, part(), 0, 0);
  EXPECT_EQ(render().white(), 255);
}

// Colour cycling: 20 colour entries once, then every call 20 bands 25 degrees apart,
// each channel (sin + 1) x 112 with the channels 45 degrees apart.
TEST_F(PartLookTest, ColourCyclingRecoloursTwentyBandsRoundTheWheel) {
  call::apply_image_effect_to_part(rdram, part(), kImageEffectColourCycle);
  // Field 2 is the wheel's angle. It gains 7 degrees a call and wraps at 360, so 357 becomes 364
  // and then 4, and the next call gives 11.
  render().colour_cycle(2) = 357;
  // Opacity 300 does not fit a byte: the alpha expected below is 255, where the low byte alone
  // would be 44.
  part().opacity() = 300;
  call::step_part_image_effect(rdram, 1, part(), 0, 0);
  ASSERT_EQ(PartWorld::imgfx.size(), 21u);
  EXPECT_EQ(PartWorld::imgfx[0].args, (std::array<int32_t, 6>{kImgfxColourEntries, 20, 0, 0, 255, 0}));
  EXPECT_EQ(render().colour_cycle(2), 4);
  const auto channel = [&](int degrees) {
    // A sine from -1 to 1 gives 0 to 224, which fits the 8 bits each channel has in the colour.
    // With the angle at 4, the channels at 4, 49 and 94 degrees are 119, 196 and 223, so band 0 is
    // 0x77C4DFFF.
    return static_cast<uint32_t>(std::trunc((call::sine_of_int_degrees(rdram, static_cast<int16_t>(degrees)) + 1.0) * 112.0));
  };
  for (int band = 0; band < 20; ++band) {
    const testing::ImgfxCall& call = PartWorld::imgfx[static_cast<size_t>(band) + 1];
    // The angle is not reduced: band 19 starts at 4 + 475 = 479 degrees and its third channel asks
    // for 569, so the sine must accept angles above 360.
    const int a = 4 + 25 * band;
    const uint32_t colour = channel(a) << 24 | channel(a + 45) << 16 | channel(a + 90) << 8 | 255;
    EXPECT_FALSE(call.player);
    EXPECT_EQ(call.instance, testing::kSpriteInstance);
    EXPECT_EQ(call.args, (std::array<int32_t, 6>{kImgfxSetColour, band, static_cast<int32_t>(colour), 0, 255, 0}))
        << band;
    EXPECT_LE(channel(a), 224u);
  }
  EXPECT_EQ(render().colour_cycle(1), -1);
  PartWorld::imgfx.clear();
  part().opacity() = 255;
  // Full opacity on a translucent part gives alpha 120 in the colour's low byte. In the call
  // below, the leading 0 sends the effect to the player's sprite, and the final 1 holds field 1
  // while the angle still moves on.
  part().flags() = ActorPartRecord::kTranslucent;
  call::step_part_image_effect(rdram, 0, part(), 0, 1);
  ASSERT_EQ(PartWorld::imgfx.size(), 20u) << "no new entries after the restart";
  EXPECT_TRUE(PartWorld::imgfx[0].player);
  EXPECT_EQ(PartWorld::imgfx[0].args[2] & 0xFF, 120);
  EXPECT_EQ(render().colour_cycle(2), 11);
  EXPECT_EQ(render().colour_cycle(1), -1) << "a call that does not advance keeps its counter";
}

TEST_F(PartLookTest, ModeZeroTakesTheEffectOffOncePerModeChange) {
  call::step_part_image_effect(rdram, 1, part(), 0, 0);
  EXPECT_TRUE(PartWorld::imgfx.empty()) << "an effect other code applied stays";
  call::apply_image_effect_to_part(rdram, part(), kImageEffectColourCycle);
  call::apply_image_effect_to_part(rdram, part(), kImageEffectNone);
  // Dropping the records leaves just the steps' own calls to count. The first step acts on the
  // change to mode 0, and the two after it find nothing left to do.
  PartWorld::imgfx.clear();
  for (int call = 0; call < 3; ++call)
    call::step_part_image_effect(rdram, 1, part(), 0, 0);
  ASSERT_EQ(PartWorld::imgfx.size(), 1u);
  EXPECT_EQ(PartWorld::imgfx[0].args, (std::array<int32_t, 6>{kImgfxClear, 0, 0, 0, 0, 0}));
  part().flags() = ActorPartRecord::kNoRender;
  render().image_effect_mode() = kImageEffectColourCycle;
  call::step_part_image_effect(rdram, 1, part(), 0, 0);
  EXPECT_EQ(PartWorld::imgfx.size(), 1u);
}

TEST_F(PartLookTest, ASetterRestartsOnlyOnAChangeOfMode) {
  call::apply_palette_mode_to_part(rdram, part(), palette_mode::kHalveShiftX);
  EXPECT_EQ(render().palette_mode(), palette_mode::kHalveShiftX);
  EXPECT_EQ(render().palette_step(), 0);
  EXPECT_EQ(render().palette_restart(), 1);
  // Clearing the mark and moving the step to 4 imitates a mode already under way. Setting the same
  // mode must keep that progress, where a real change would write step 0 and mark 1.
  render().palette_restart() = 0;
  render().palette_step() = 4;
  call::apply_palette_mode_to_part(rdram, part(), palette_mode::kHalveShiftX);
  EXPECT_EQ(render().palette_restart(), 0);
  EXPECT_EQ(render().palette_step(), 4);
  call::reset_part_palette_mode(rdram, part());
  EXPECT_EQ(render().palette_mode(), palette_mode::kNone);
  EXPECT_EQ(render().palette_restart(), 0) << "a reset writes the mode alone";
}

// Part 0 plain, 1 placed on its own, 2 hidden, 3 without an animation table, 4 without a
// render record: which of them each actor-wide setter reaches.
TEST_F(PartLookTest, ActorWideSettersSkipTheExcludedParts) {
  set_parts(5);
  part(1).flags() = ActorPartRecord::kPlacedOnItsOwn;
  part(2).flags() = ActorPartRecord::kHidden;
  part(3).anim_table() = 0;
  part(4).flags() = ActorPartRecord::kNoRender;
  // Lists the parts whose field is non-zero. Part 4's record is read too, so a write to a part
  // flagged as having none would show up.
  const auto reached = [&](auto field) {
    std::vector<int> out;
    for (int32_t i = 0; i < 5; ++i)
      if (field(render(i)) != 0)
        out.push_back(i);
    return out;
  };
  // The palette setter also reaches part 1, which is placed on its own; the image effect and flash
  // setters below pass it over.
  call::apply_palette_mode_to_actor(rdram, actor(), palette_mode::kUseSet1);
  EXPECT_EQ(reached([](PartRenderRecord rr) { return int{rr.palette_mode()}; }), (std::vector<int>{0, 1}));
  call::apply_image_effect_to_actor(rdram, actor(), kImageEffectColourCycle);
  EXPECT_EQ(reached([](PartRenderRecord rr) { return int{rr.image_effect_mode()}; }), (std::vector<int>{0}));
  call::apply_flash_mode_to_actor(rdram, actor(), 1);
  EXPECT_EQ(reached([](PartRenderRecord rr) { return int{rr.flash_mode()}; }), (std::vector<int>{0}));
  call::reset_actor_flash_mode(rdram, actor());
  call::reset_actor_image_effect(rdram, actor());
  EXPECT_EQ(reached([](PartRenderRecord rr) { return rr.flash_mode() + rr.image_effect_mode(); }), (std::vector<int>{}));
}

TEST_F(PartLookTest, ResettingTheActorsPaletteModesKeepsTheCyclingPairs) {
  set_parts(3);
  render(0).palette_mode() = palette_mode::kCyclePair;
  render(1).palette_mode() = palette_mode::kHalveShiftX;
  render(1).palette_restart() = 1;
  render(2).palette_mode() = palette_mode::kCyclePairTimed;
  call::reset_actor_palette_modes(rdram, actor());
  EXPECT_EQ(render(0).palette_mode(), palette_mode::kCyclePair);
  EXPECT_EQ(render(1).palette_mode(), palette_mode::kNone);
  EXPECT_EQ(render(1).palette_restart(), 1);
  EXPECT_EQ(render(2).palette_mode(), palette_mode::kCyclePairTimed);
}

struct ShadowCall {
  int32_t kind;
  float x, y, z;
};
std::vector<ShadowCall> shadow_calls;
std::vector<int32_t> freed_shadows;
int32_t stand_in_create_shadow(guest::Rdram, int32_t kind, float x, float y, float z) {
  shadow_calls.push_back({kind, x, y, z});
  // This id must turn up in the part's shadow field and later among the freed shadows.
  return 0x33;
}
void stand_in_shadow_free(guest::Rdram, int32_t id) { freed_shadows.push_back(id); }

TEST_F(PartLookTest, APartGetsItsOwnShadowSizedByItsWidth) {
  recomp::overlays::replace_function(call::create_shadow_type.address, guest::entry<&stand_in_create_shadow>);
  recomp::overlays::replace_function(call::shadow_free.address, guest::entry<&stand_in_shadow_free>);
  shadow_calls.clear();
  freed_shadows.clear();
  // Enemy ids are looked up in the battle record's slots, so enemy(4) now names the fixture's
  // actor.
  battle_record(rdram).enemy_actors(4) = testing::kActor;
  part().flags() = ActorPartRecord::kNoShadow;
  part().size_x() = 48;
  part().world_position().set(10.0f, 20.0f, -5.0f);
  call::attach_part_shadow(rdram, actor_id::enemy(4), 1);
  ASSERT_EQ(shadow_calls.size(), 1u);
  EXPECT_EQ(shadow_calls[0].kind, 0);
  EXPECT_EQ(shadow_calls[0].x, 10.0f);
  EXPECT_EQ(shadow_calls[0].y, 20.0f);
  EXPECT_EQ(shadow_calls[0].z, -5.0f);
  EXPECT_EQ(part().flags() & ActorPartRecord::kNoShadow, 0u);
  EXPECT_EQ(part().shadow(), 0x33);
  // A width of 48 gives size 2.0, a ratio of 24 to 1.
  EXPECT_EQ(part().shadow_size(), 2.0f);
  call::detach_part_shadow(rdram, actor_id::enemy(4), 1);
  EXPECT_EQ(part().flags() & ActorPartRecord::kNoShadow, ActorPartRecord::kNoShadow);
  EXPECT_EQ(freed_shadows, (std::vector<int32_t>{0x33}));
  call::attach_part_shadow(rdram, actor_id::enemy(5), 1);
  call::detach_part_shadow(rdram, actor_id::enemy(5), 1);
  EXPECT_EQ(shadow_calls.size(), 1u) << "an id that names no actor is left alone";
  EXPECT_EQ(freed_shadows.size(), 1u);
}

}  // namespace
}  // namespace part_look_test
}  // namespace game
