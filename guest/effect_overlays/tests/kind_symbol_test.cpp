// The kind symbol (effect 0x86) spawned through the effect system from its overlay on a
// test cartridge: the record, the life and the end request, and the draw: the sprite
// scaled at its point, facing the camera, in its two colours, with the symbol of its
// kind mod 12 over the set-up list.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/kind_symbol.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace kind_symbol_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSetupList = 0x09000030;
// Gives the twelve symbols distinct addresses, 0x40 apart, so a command in the list identifies its
// symbol: symbol 11 is at 0x090006C0.
uint32_t symbol_list(int32_t i) { return 0x09000400 + 0x40 * static_cast<uint32_t>(i); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// Fixture that fills the overlay's table of twelve symbol pointers and its set-up pointer with
// recognisable addresses, which the draw tests then look for in the command list.
class KindSymbol : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kKindSymbolEffectId, kKindSymbolSection.value, 0xE0128000, call::effect_86_main.address);
    for (int32_t i = 0; i < 12; ++i)
      overlay_word(data::kind_symbol_lists.address + 4 * static_cast<uint32_t>(i), symbol_list(i));
    overlay_word(data::kind_symbol_setup_list.address, kSetupList);
  }
  EffectObject spawn(int32_t kind, int32_t duration = 0, float scale = 1.5f) {
    return EffectObject(rdram, effects::spawn_effect_86(rdram, kind, kX, kY, kZ, scale, duration));
  }
  // This is a view of the effect's record, so the draw test can change colours through it and the
  // life test sees each update.
  Effect86Part symbol(EffectObject effect) const { return effect_part<Effect86Part>(rdram, effect, 0); }
};

TEST_F(KindSymbol, TheEntryFillsTheRecordInItsFixedColours) {
  const struct {
    int32_t kind, duration;
    float scale;
    int32_t life;
  } cases[] = {{0, 0, 1.5f, 1000}, {13, 30, 2.0f, 30}, {5, -4, 0.5f, 1000}, {11, 1, 1.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.duration, c.scale);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect86Part p = symbol(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    // The colours do not depend on the arguments, so the same values are expected in every case.
    const int32_t prim[3] = {70, 180, 120}, env[3] = {20, 230, 50};
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.prim(k), prim[k]);
      EXPECT_EQ(p.env(k), env[k]);
    }
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.scale(), c.scale);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_86_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_86_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(KindSymbol, ItLivesItsDurationOrUntilTheEndRequestAndSixteenFramesMore) {
  const EffectObject timed = spawn(0, 5);
  // Five updates bring the life from 5 to 0, but the effect is removed by the update after that,
  // so it can still be drawn with a life of 0.
  step(5);
  EXPECT_EQ(symbol(timed).life(), 0);
  EXPECT_EQ(symbol(timed).age(), 5);
  EXPECT_TRUE(live(timed));
  step();
  EXPECT_FALSE(live(timed)) << "after duration + 1 updates";

  // With no duration the life stays at 1000 while the age goes on counting.
  const EffectObject held = spawn(0, 0);
  step(50);
  EXPECT_EQ(symbol(held).life(), 1000) << "never counted down";
  EXPECT_EQ(symbol(held).age(), 50);
  // The first update after the request consumes it and sets the life to 15. Fifteen more bring it
  // to 0, and the next one removes the effect.
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(symbol(held).life(), 15);
  step(15);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held)) << "17 updates after the request";
}

TEST_F(KindSymbol, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_86_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_86_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One frame by kind: kinds 12 and 0 draw the same symbol, as do 13 and 1.
TEST_F(KindSymbol, TheDrawShowsTheKindsSymbolScaledFacingTheCamera) {
  // 35 is 2 * 12 + 11, so it shares symbol 11 with kind 11. Kind -1 must also reach 11, although
  // C++'s own remainder of -1 by 12 is -1 and would index before the table.
  const struct { int32_t kind, symbol; } cases[] = {{0, 0}, {12, 0}, {1, 1}, {13, 1}, {11, 11}, {35, 11}, {-1, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0, 3.0f);
    const Effect86Part p = symbol(effect);
    p.prim(0) = 0x146;  // the low byte, 0x46, is drawn
    // The low bytes give 0x46 for red and 0xC0 for alpha. With the untouched 180 and 120 (0xB4 and
    // 0x78) the primitive colour becomes 0x46B478C0.
    p.alpha() = 0x1C0;
    p.env(2) = 0x132;
    constexpr guest::addr_t kFacing = 0x80321000;
    // The test stores no matrix at this address; it checks that the camera's pointer reaches the
    // command list unchanged.
    cameras(rdram, 0).billboard_matrix() = kFacing;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_86_appendGfx(rdram, effect);

    std::vector<gbi::Command> expected = opening(effect);
    // The order counts: the placement comes first and the facing matrix is multiplied onto it,
    // then the colours and the set-up list precede the symbol they apply to. The facing matrix is
    // not pushed, so the single pop at the end undoes both.
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xFA000000, 0x46B478C0});
    expected.push_back({0xFB000000, 0x14E63200});
    expected.push_back({0xDE000000, kSetupList});
    expected.push_back({0xDE000000, symbol_list(c.symbol)});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_EQ(m.element(0, 0), 3.0f);
    EXPECT_EQ(m.element(1, 1), 3.0f);
    EXPECT_EQ(m.element(2, 2), 3.0f);
    EXPECT_EQ(m.element(3, 0), kX);
    EXPECT_EQ(m.element(3, 1), kY);
    EXPECT_EQ(m.element(3, 2), kZ);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(KindSymbol, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(4);
  // A freshly spawned effect adds nothing to the frame until it has been updated once, so the draw
  // must be checked on both sides of the step.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t symbols = 0;
  // Counting the symbol's own command ignores whatever else the frame's list contains and would
  // also catch a double draw.
  for (const gbi::Command& c : draw_frame())
    symbols += c == gbi::Command{0xDE000000, symbol_list(4)} ? 1 : 0;
  EXPECT_EQ(symbols, 1u);
}

}  // namespace
}  // namespace kind_symbol_test
}  // namespace game
