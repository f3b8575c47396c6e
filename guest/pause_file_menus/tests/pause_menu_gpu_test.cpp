// The pause menu's tutorial window rendered by the renderer on the GPU: its dark title bar
// and grey panel drawn through the menu's clipped rectangle with the primitive colour,
// after the projection and the characters' matrices, the pixels read back and compared
// with the panel's colours and the window's rectangle. The picture is written as
// pause_tutorial_screen.png beside the test.

#include "data/pause_file_menus.h"
#include "menu_gpu_screen.h"
#include "pause_menu_fixture.h"

namespace game::testing::pause_menu_gpu {

class PauseMenuGpuTest : public PauseMenuTest {
 protected:
  void SetUp() override {
    PauseMenuTest::SetUp();
    screen.SetUp(rdram);
  }
  void TearDown() override {
    screen.TearDown();
    PauseMenuTest::TearDown();
  }
  MenuScreen screen;
};

TEST_F(PauseMenuGpuTest, TheTutorialWindowShowsItsTitleBarAndPanel) {
  pause_recorder().tutorial = true;
  // The characters' viewport: the whole 320 x 240 screen.
  const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
  for (uint32_t i = 0; i < 8; ++i)
    guest::store<uint16_t>(rdram, data::kPauseTutorialViewport + 2 * i, viewport[i]);
  data::display_list_head(rdram) = kList;
  data::matrix_slot_count(rdram) = 0;
  constexpr int32_t x = 60, y = 50, w = 200, h = 100;
  call::pause_tutorial_draw_contents(rdram, 0, x, y, w, h, 255, 0);
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}));
  screen.render(rdram, kList);
  screen.write_png("pause_tutorial_screen.png");

  // 8-bit colours as the 5-bit frame holds them.
  const auto five = [](int v) { return v * 31 / 255.0; };
  const auto expect_colour = [&](uint32_t px, uint32_t py, double level) {
    const Rgb got = channels(screen.pixel(px, py));
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[static_cast<size_t>(c)], level, 1.0) << px << "," << py;
  };
  for (const uint32_t px : {60u, 100u, 259u}) {
    for (const uint32_t py : {50u, 61u})
      expect_colour(px, py, five(55));
    for (const uint32_t py : {62u, 100u, 149u})
      expect_colour(px, py, five(185));
  }
  const Rgb background = channels(MenuScreen::kBackground);
  for (const auto& [px, py] :
       std::array<std::pair<uint32_t, uint32_t>, 4>{{{59, 100}, {260, 100}, {100, 49}, {100, 150}}})
    EXPECT_EQ(channels(screen.pixel(px, py)), background) << px << "," << py;
}

}  // namespace game::testing::pause_menu_gpu
