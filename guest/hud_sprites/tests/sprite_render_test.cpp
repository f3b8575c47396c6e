// Player and NPC sprite drawing: the yaw against the camera, the depth stretch by facing,
// opacity and palette words, the back view, and the component draws each render makes.

#include <gtest/gtest.h>

#include <bit>

#include "sprite_fixture.h"

namespace game {
namespace sprite_render_test {
namespace {

using testing::SpriteTest;

// Tests player and NPC sprite rendering by replacing the component draw with a recorder and
// checking the arguments it receives. SetUp places two one-raster player sprites and animates slot
// 0, so a test can render at once and read the result through draws(). The call log accumulates,
// so tests that expect exactly one draw clear it between renders.
class SpriteRenderTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // The recorder keeps seven argument words per call. It has to be in place before a test
    // renders, as draws() finds its entries by this address.
    recomp::overlays::replace_function(call::sprite_draw_component.address,
                                       &testing::record_call<call::sprite_draw_component.address, 7>);
    // Both sprites share this animation, so a draw shows which one it used only by its raster and
    // palette addresses.
    const guest::addr_t animation = place_words({place_track({0x1000, 0x0000}), kSpriteListEnd});
    front = place_sprite({place_raster(8, 8, 0)}, {0x80610000}, {animation}, 1);
    back = place_sprite({place_raster(8, 8, 0)}, {0x80610020}, {animation}, 1);
    data::player_sprite_table(rdram, 0) = front.address();
    data::player_sprite_table(rdram, 1) = back.address();
    data::player_component_count(rdram) = 1;
    // Slots start without components or an animation; only slot 0 is animated below, which leaves
    // slot 1 as the case of a slot that draws nothing.
    for (int32_t i = 0; i < kPlayerSpriteSlots; ++i) {
      player_sprite_slots(rdram, i).components() = 0;
      player_sprite_slots(rdram, i).animation() = -1;
    }
    player_sprite_animate(rdram, 0, 1u << 16, 1.0f);
  }
  // The draws of the last render: {flags, rasters, palettes, depth}.
  struct Draw {
    uint32_t flags, rasters, palettes;
    float depth;
  };
  std::vector<Draw> draws() const {
    std::vector<Draw> out;
    for (const auto& c : testing::recorded_calls()) {
      // Other replaced functions write to the same log, so entries are filtered by address. The
      // depth was recorded as raw bits and is cast back to a float.
      if (c.address == call::sprite_draw_component.address)
        out.push_back({c.words[0], c.words[3], c.words[4], std::bit_cast<float>(c.words[5])});
    }
    return out;
  }
  // Views of address 0 until SetUp assigns the placed sprites.
  SpriteData front{nullptr, 0}, back{nullptr, 0};
};

// The depth is negative for angles from 91 to 270 inclusive, taken modulo 360: -91 equals 269 and
// faces away, while 361 equals 1 and does not. The stored rotation keeps its sign.
TEST_F(SpriteRenderTest, PlayerDepthFollowsTheYawAgainstTheCamera) {
  const struct {
    uint32_t bits;
    int32_t yaw;
    float camera_yaw;
    float depth;
    int32_t rotation;
  } cases[] = {
      {kSpriteYawIsRelative, 90, 0.0f, 1.5f, 90},
      {kSpriteYawIsRelative, 91, 0.0f, -1.5f, 91},
      {kSpriteYawIsRelative, 270, 0.0f, -1.5f, 270},
      {kSpriteYawIsRelative, 271, 0.0f, 1.5f, 271},
      {kSpriteYawIsRelative, -90, 0.0f, 1.5f, -90},
      {kSpriteYawIsRelative, -91, 0.0f, -1.5f, -91},
      {kSpriteYawIsRelative, 361, 123.0f, 1.5f, 361},  // relative: no adjustment, no wrap
      {0, 90, -271.5f, 1.5f, 1},                       // 90 + 271 = 361 wraps to 1
      {0, -90, 271.0f, 1.5f, -1},                      // -90 - 271 = -361 wraps to -1
      {kSpriteReverseDepth | kSpriteYawIsRelative, 0, 0.0f, -1.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    // Without this, the second case would find two draws and fail the size check.
    testing::recorded_calls().clear();
    cameras(rdram, 0).yaw() = c.camera_yaw;
    EXPECT_EQ(player_sprite_render(rdram, c.bits, c.yaw, 0, 0, kData), 1);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].depth, c.depth);
    // Without kSpriteTranslucent the opacity argument of 0 is ignored and the draw gets 255.
    EXPECT_EQ(draws()[0].flags, 255u | kSpritePlayerRasters);
    EXPECT_EQ(draws()[0].rasters, front.rasters());
    EXPECT_EQ(draws()[0].palettes, front.palettes());
    EXPECT_EQ(data::sprite_rotation(rdram, 1), c.rotation);
  }
}

TEST_F(SpriteRenderTest, OpacityPalettesAndTheBackView) {
  // Bit 31 with opacity 0 draws nothing; 256 draws at opacity 0.
  EXPECT_EQ(player_sprite_render(rdram, kSpriteTranslucent, 0, 0, 0, kData), 0);
  EXPECT_TRUE(draws().empty());
  // 256 is not zero, so the draw goes ahead, but its low eight bits are 0, which leaves just the
  // player bit in the flags.
  EXPECT_EQ(player_sprite_render(rdram, kSpriteTranslucent | kSpriteOwnPalettes, 0, 256, 0x80615000, kData), 1);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].flags, kSpritePlayerRasters);
  EXPECT_EQ(draws()[0].palettes, 0x80615000u);
  // The back view of sprite index 0 draws sprite 1's rasters with sprite 0's animation.
  testing::recorded_calls().clear();
  // The back view is chosen here and kept in the slot's animation word; the render below passes no
  // such bit.
  player_sprite_animate(rdram, 0, kSpriteBackView | 1u << 16, 1.0f);
  EXPECT_EQ(player_sprite_slots(rdram, 0).animation(), static_cast<int32_t>(kSpriteBackView | 1u << 16));
  EXPECT_EQ(player_sprite_render(rdram, 0, 0, 0, 0, kData), 1);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].rasters, back.rasters());
  // Only the rasters come from the back sprite; the colours stay those of the front.
  EXPECT_EQ(draws()[0].palettes, front.palettes());
  EXPECT_EQ(data::current_player_sprite(rdram), 1);
  // A slot with no animation, or whose sprite is not loaded, draws nothing.
  data::player_sprite_table(rdram, 0) = 0;
  // Slot 0 still has its back-view animation and the back sprite is still loaded, yet the missing
  // front entry alone stops the draw.
  EXPECT_EQ(player_sprite_render(rdram, 0, 0, 0, 0, kData), 0);
  // Here the 1 selects slot 1, whose animation is still -1.
  EXPECT_EQ(player_sprite_render(rdram, 1, 0, 0, 0, kData), 0);
}

TEST_F(SpriteRenderTest, NpcRendersTakeTheirYawAsGivenAndNoPlayerRasters) {
  // Filling the table and the count presents sprite 9 as already loaded, so the instance needs no
  // sprite file.
  data::npc_sprite_table(rdram, 9) = front.address();
  data::npc_sprite_counts(rdram, 9) = 1;
  const int32_t instance = npc_sprite_instantiate(rdram, 9u << 16, 0);
  EXPECT_EQ(npc_sprite_render(rdram, static_cast<uint32_t>(instance), 0, 0, 0, kData), 0);  // no animation yet
  npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 0, 1.0f);
  cameras(rdram, 0).yaw() = 100.0f;
  testing::recorded_calls().clear();
  EXPECT_EQ(npc_sprite_render(rdram, static_cast<uint32_t>(instance) | kSpriteReverseDepth, 0, 0, 0, kData), 1);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].depth, -1.5f);  // 0 + 100 faces away; bit 28 means nothing here
  // No kSpritePlayerRasters here, unlike the player draws.
  EXPECT_EQ(draws()[0].flags, 255u);
  EXPECT_EQ(data::sprite_rotation(rdram, 1), 0);  // the yaw as given
}

TEST_F(SpriteRenderTest, ImageEffectsMarkTheirComponents) {
  const SpriteAnimComponent c(rdram, guest::load<uint32_t>(rdram, player_sprite_slots(rdram, 0).components()));
  const uint32_t instance = c.effect();
  player_sprite_apply_imgfx_simple(rdram, 99, 7, 1, 2, 3, 4, 5);
  // The mark is a bit added to the instance number, so both share one field.
  EXPECT_EQ(c.effect(), instance | kSpriteEffectApplied);
  const auto& calls = testing::recorded_calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().address, call::imgfx_update.address);
  // The update receives the bare instance number without the mark, then the effect and its five
  // arguments; 99 is not passed on.
  EXPECT_EQ(calls.back().words, (std::vector<uint32_t>{instance, 7, 1, 2, 3, 4, 5}));
  player_sprite_apply_imgfx(rdram, 0, 5, 7, 0, 0, 0, 0, 0);  // no component 5: nothing
  EXPECT_EQ(calls.back().words[0], instance);
  // The log is not cleared in this test, so the 2 includes what SetUp recorded.
  EXPECT_EQ(calls.size(), 2u);
  // Effect 0 on component 0 removes the mark and keeps the instance number.
  player_sprite_apply_imgfx(rdram, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(c.effect(), instance);
}

}  // namespace
}  // namespace sprite_render_test
}  // namespace game
