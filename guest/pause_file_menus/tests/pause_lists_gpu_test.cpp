// The badge and item pages' windows rendered by the renderer on the GPU through the real
// box renderer: the list box, the equipped badges' highlights, the kind boxes (the one
// not chosen darkened) and the refusal popup, each box a style of the test's own in one
// flat colour; the pixels read back and compared with those colours. The pictures are
// written as pause_badge_screen.png and pause_item_screen.png beside the test.

#include <memory>

#include "data/pause_file_menus.h"
#include "hud_sprites/box_render.h"
#include "menu_gpu_screen.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "pause_lists_fixture.h"

namespace game::testing {
namespace pause_lists_gpu_test {

using namespace pause_lists_fixture;

constexpr guest::addr_t kBoxTexture = 0x80420000;  // a 4 x 4 background the combiner ignores

// Colours as RGB bytes, each a multiple of 8 so that 5-bit pixels hold them exactly.
struct Colour {
  uint8_t r, g, b;
  Rgb bits() const { return {r >> 3, g >> 3, b >> 3}; }
};
constexpr Colour kListColour{0x30, 0x58, 0xA0}, kHighlightColour{0xE8, 0xC0, 0x20}, kKindColour{0x40, 0xB0, 0x50};

class PauseListsGpuTest : public PauseListsTest {
 protected:
  void SetUp() override {
    PauseListsTest::SetUp();
    recomp::overlays::replace_function(call::ui_box_render.address, &guest::entry<&ui_box_render>);
    screen.SetUp(rdram);
    box_style(data::kBadgeListBox, kListColour);
    box_style(data::kBadgeEquippedBox, kHighlightColour);
    box_style(data::kBadgeKindBox, kKindColour);
    box_style(data::kItemListBox, kListColour);
    box_style(data::kItemKindBox, kKindColour);
    // The pips' image list of the overlay: empty here (the rectangles are the menu's).
    guest::store<uint32_t>(rdram, data::kBadgePipList, gbi::end_list().w0);
    guest::store<uint32_t>(rdram, data::kBadgePipList + 4, gbi::end_list().w1);
    gfx_append(rdram, gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}));
  }
  void TearDown() override {
    screen.TearDown();
    PauseListsTest::TearDown();
  }
  void box_style(guest::addr_t at, Colour c) { put_flat_box_style(rdram, at, kBoxTexture, c.r, c.g, c.b); }
  Rgb at(uint32_t x, uint32_t y) const { return channels(screen.pixel(x, y)); }
  // A darkened box: each channel below the box's own and above black.
  void expect_darkened(uint32_t x, uint32_t y, Colour c) const {
    const Rgb got = at(x, y), own = c.bits();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_LT(got[i], own[i]) << x << "," << y;
      EXPECT_GT(got[i], own[i] / 4) << x << "," << y;
    }
  }

  MenuScreen screen;
};

TEST_F(PauseListsGpuTest, TheBadgePageShowsItsBoxesHighlightsAndPopup) {
  for (int16_t id = 1; id <= 3; ++id)
    badge(id, id, 1);
  for (int16_t id = 1; id <= 3; ++id)
    player_stats(rdram).badges(id - 1) = id;
  player_stats(rdram).equipped_badges(0) = 2;
  player_stats(rdram).max_bp() = 10;
  ctx.r4 = kPage;
  run(call::pause_badges_init.address);
  data::pause_page_index(rdram) = kPauseBadgePage;
  data::pause_badge_popup(rdram) = 1;
  constexpr int32_t x = 10, y = 30, w = 300, h = 170;
  call::pause_badges_draw_contents(rdram, page(), x, y, w, h, 255, 0);
  screen.render(rdram, kList);
  screen.write_png("pause_badge_screen.png");

  const Rgb background = channels(MenuScreen::kBackground);
  EXPECT_EQ(at(x + 250, y + 150), kListColour.bits()) << "the list box";
  EXPECT_EQ(at(x + 83, y + 150), background) << "left of the list box";
  EXPECT_EQ(at(x + 200, y + 17 + 16 + 6), kHighlightColour.bits()) << "the equipped badge's row";
  EXPECT_EQ(at(x + 200, y + 17 + 6), kListColour.bits()) << "an unequipped badge's row";
  EXPECT_EQ(at(x + 50, y + 20), kKindColour.bits()) << "the chosen kind";
  EXPECT_EQ(at(x + 4, y + 20), background) << "the chosen kind sits 9 pixels in";
  expect_darkened(x + 4, y + 60, kKindColour);
  EXPECT_EQ(at(x + 67 + 100, y + 60 + 13), kKindColour.bits()) << "the popup";
  EXPECT_EQ(at(x + 67 + 150, y + 60 + 13), kListColour.bits()) << "right of the short popup";
}

TEST_F(PauseListsGpuTest, TheItemPageShowsItsListBoxAndKindBoxes) {
  ctx.r4 = kPage;
  run(kItemInit);
  data::pause_page_index(rdram) = kPauseItemPage;
  data::pause_item_kind(rdram) = 1;
  constexpr int32_t x = 10, y = 30, w = 300, h = 170;
  call::pause_items_draw(rdram, page(), x, y, w, h, 255, 0);
  screen.render(rdram, kList);
  screen.write_png("pause_item_screen.png");

  const Rgb background = channels(MenuScreen::kBackground);
  EXPECT_EQ(at(x + 250, y + 150), kListColour.bits());
  EXPECT_EQ(at(x + 67, y + 150), background);
  EXPECT_EQ(at(x + 4, y + 55), background) << "the chosen kind (items) sits 9 pixels in";
  EXPECT_EQ(at(x + 50, y + 55), kKindColour.bits()) << "the chosen kind";
  expect_darkened(x + 4, y + 20, kKindColour);
}

}  // namespace pause_lists_gpu_test
}  // namespace game::testing
