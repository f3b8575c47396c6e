// The chapter change card (effect 0x79) spawned through the effect system from its overlay
// on a test cartridge: the record by kind with its text and its width, the life and the end
// request, and the draw: the two images' rectangles with the sliding tile-1 window, clamped
// at the screen's left and top edges, by kind, and the text through the library.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/chapter_change.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace chapter_change_test {
namespace {

// Texts: kind 5 has text 7, kind 9 text 3, kind 12 text 0; every other kind none.
int32_t text_of(int32_t kind) { return kind == 5 ? 7 : kind == 9 ? 3 : kind == 12 ? 0 : -1; }

struct Tile {
  uint32_t list;
  int16_t x, y, width, height;
};

class ChapterChange : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kChapterChangeEffectId, kChapterChangeSection.value, 0xE010E000,
                  call::chapter_change_main.address);
    for (int32_t k = 0; k < 19; ++k)
      overlay_word(data::chapter_change_text_ids.address + 4 * static_cast<uint32_t>(k),
                   static_cast<uint32_t>(text_of(k)));
    put_tiles(data::kChapterChangeSharedFirstTiles, {{0x09000A00, 0, 0, 8, 8}});
    put_tiles(data::kChapterChangeKind9Tiles, {{0x09000900, 0, 0, 8, 8}});
    put_tiles(data::kChapterChangeNumberedFirstTiles, {{0x09000100, 0, 0, 64, 32}, {0x09000200, 64, -60, 32, 32}});
    put_tiles(data::kChapterChangeSharedSecondTiles, {});
    for (uint32_t k = 1; k <= 8; ++k)
      put_tiles(data::kChapterChangeNumberedSecondTiles + 24 * (k - 1), {{0x09000300 + k, 0, 0, 16, 8}});
    testing::message_width().answer = 40;
  }
  void put_tiles(guest::addr_t at, const std::vector<Tile>& tiles) {
    for (const Tile& t : tiles) {
      overlay_word(at, t.list);
      overlay_word(at + 4, static_cast<uint32_t>(static_cast<uint16_t>(t.x)) << 16 | static_cast<uint16_t>(t.y));
      overlay_word(at + 8, static_cast<uint32_t>(static_cast<uint16_t>(t.width)) << 16 |
                               static_cast<uint16_t>(t.height));
      at += 12;
    }
    overlay_word(at, 0);
  }
  EffectObject spawn(int32_t kind, int32_t duration, float x = 100.0f, float y = 50.0f) {
    return EffectObject(rdram, effects::spawn_chapter_change(rdram, kind, x, y, 3.0f, 1.0f, duration));
  }
  ChapterChangePart part(EffectObject effect) const { return effect_part<ChapterChangePart>(rdram, effect, 0); }
  // One rectangle: its list, the window, the rectangle, the texture start and steps.
  static void rect(std::vector<gbi::Command>& out, uint32_t list, gbi::Command window, uint32_t corners_w0,
                   uint32_t corners_w1, uint32_t start) {
    out.push_back({0xDE000000, list});
    out.push_back(window);
    out.push_back({0xE4000000 | corners_w0, corners_w1});
    out.push_back({0xE1000000, start});
    out.push_back({0xF1000000, 0x04000400});
  }
};

TEST_F(ChapterChange, TheEntryFillsTheRecordByKindAndMeasuresItsText) {
  const struct {
    int32_t kind, duration, life, env_alpha;
  } cases[] = {{0, 0, 1000, 0}, {5, 20, 20, 255}, {9, -3, 1000, 255}, {12, 1, 1, 0}, {18, 0, 1000, 0}, {8, 0, 1000, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::message_width().asked.clear();
    // Each spawn keeps its instance, so that each record is a fresh block of the heap.
    const EffectObject effect = spawn(c.kind, c.duration);
    ASSERT_EQ(effect.address(), instances_of(0x79).back().address());
    EXPECT_EQ(effect.effect_id(), 0x79);
    EXPECT_EQ(effect.part_count(), 1);
    const ChapterChangePart p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.first_x(), 100.0f);
    EXPECT_EQ(p.first_y(), 50.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.second_x(), 100.0f);
    EXPECT_EQ(p.second_y(), 50.0f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.prim_rgba(k), 255);
    EXPECT_EQ(p.env_rgba(0), 0);
    EXPECT_EQ(p.env_rgba(1), 0);
    EXPECT_EQ(p.env_rgba(2), 0);
    EXPECT_EQ(p.env_rgba(3), c.env_alpha);
    EXPECT_EQ(p.fifth_argument(), 1.0f);
    const int32_t text = text_of(c.kind);
    EXPECT_EQ(p.text_id(), text);
    if (text >= 0) {
      EXPECT_EQ(p.text_x(), 160);
      EXPECT_EQ(p.text_y(), 160);
      EXPECT_EQ(p.text_width(), 40);
      EXPECT_EQ(p.text_spare(), 24);
      EXPECT_EQ(testing::message_width().asked, (std::vector<int32_t>{text, 0}));
    } else {
      // The block as the heap left it: not written.
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x40), 0xABABABABu);
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x4C), 0xABABABABu);
      EXPECT_TRUE(testing::message_width().asked.empty());
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::chapter_change_update.address);
    EXPECT_EQ(slot.render_world(), call::chapter_change_render.address);
  }
}

TEST_F(ChapterChange, ItLivesItsDurationOrSixteenFramesAfterTheRequest) {
  const EffectObject effect = spawn(5, 3);
  step(3);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(part(effect).age(), 3);
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject endless = spawn(0, 0);
  step(100);
  EXPECT_EQ(part(endless).life(), 1000);
  EXPECT_EQ(part(endless).age(), 100);
  request_end(endless);
  step();
  EXPECT_FALSE(end_requested(endless));
  EXPECT_EQ(part(endless).life(), 15);
  step(15);
  EXPECT_TRUE(live(endless));
  step();
  EXPECT_FALSE(live(endless));
}

// Kind 5 after one update, its second image moved to (-2.5, -1.25).
TEST_F(ChapterChange, TheDrawPutsBothImagesRectangleByRectangleAndTheText) {
  const EffectObject effect = spawn(5, 0);
  step();
  const ChapterChangePart p = part(effect);
  p.second_x() = -2.5f;
  p.second_y() = -1.25f;
  const std::vector<gbi::Command> cmds = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back({0xFA000000, 0xFFFFFFFF});
  want.push_back({0xFB000000, 0x000000FF});
  // Age 1: the window 4 texels on from 384 (0x600 + 16 quarters), less the tile's x.
  const gbi::Command window{0xF2610000, 0x0180C000};
  // (100, 50) to (164, 82) in quarter pixels.
  rect(want, 0x09000100, window, 656 << 12 | 328, 400 << 12 | 200, 0);
  // x 64: the window 60 texels back; y -60 + 50 = -10 pixels, clamped, t = 8 x 40.
  rect(want, 0x09000200, {0xF2510000, 0x0170C000}, 784 << 12 | 88, 656 << 12, 0x140);
  want.push_back({0xE7000000, 0});
  // The second image from (-2.5, -1.25): s = 8 x 10, t = 8 x 5.
  rect(want, 0x09000305, window, 54 << 12 | 27, 0, 0x00500028);
  want.push_back({0xE7000000, 0});
  want.push_back({0xE7000000, 0});
  EXPECT_EQ(cmds, want);
  EXPECT_EQ(testing::messages_drawn(), (std::vector<testing::DrawnMessage>{{7, 120, 160, 255, 21, 0}}));
}

TEST_F(ChapterChange, TheKindPicksTheImagesAndTheWindowSlidesWithTheAge) {
  const gbi::Command at_age_1{0xF2610000, 0x0180C000};
  // Kind 9: its own first image and no second, not even the closing sync; its text.
  {
    const EffectObject effect = spawn(9, 0, 0.0f, 0.0f);
    step();
    std::vector<gbi::Command> want = opening(effect);
    want.push_back({0xFA000000, 0xFFFFFFFF});
    want.push_back({0xFB000000, 0x000000FF});
    rect(want, 0x09000900, at_age_1, 32 << 12 | 32, 0, 0);
    want.push_back({0xE7000000, 0});
    want.push_back({0xE7000000, 0});
    EXPECT_EQ(draw_frame(), want);
    EXPECT_EQ(testing::messages_drawn(), (std::vector<testing::DrawnMessage>{{3, 120, 160, 255, 21, 0}}));
    fxlib::destroy_instance(rdram, effect);
  }
  // Kind 0: the shared images, the second list empty (only its sync); no text. Age 32:
  // the window is texels 512 to 639.
  {
    testing::messages_drawn().clear();
    const EffectObject effect = spawn(0, 0, 0.0f, 0.0f);
    step();
    part(effect).age() = 32;
    std::vector<gbi::Command> want = opening(effect);
    want.push_back({0xFA000000, 0xFFFFFFFF});
    want.push_back({0xFB000000, 0x00000000});
    rect(want, 0x09000A00, {0xF2800000, 0x019FC000}, 32 << 12 | 32, 0, 0);
    want.push_back({0xE7000000, 0});
    want.push_back({0xE7000000, 0});
    want.push_back({0xE7000000, 0});
    EXPECT_EQ(draw_frame(), want);
    // 256 frames later the window has come round: 4 x 256 texels is the whole 1024.
    part(effect).age() = 288;
    EXPECT_EQ(draw_frame()[5], (gbi::Command{0xF2800000, 0x019FC000}));
    EXPECT_TRUE(testing::messages_drawn().empty());
    // A kind outside 0 to 18, written after the spawn: no images.
    part(effect).kind() = 19;
    std::vector<gbi::Command> none = opening(effect);
    none.push_back({0xFA000000, 0xFFFFFFFF});
    none.push_back({0xFB000000, 0x00000000});
    none.push_back({0xE7000000, 0});
    EXPECT_EQ(draw_frame(), none);
  }
}

}  // namespace
}  // namespace chapter_change_test
}  // namespace game
