// The interface windows' frames on SDL's dummy video driver, each scenario in a child
// process of its own (SDL's video state and Dear ImGui's current context belong to the
// process).

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/gui.h"
#include "platform/testing/child_process.h"

namespace {

// Who draws a window's first frame: SDL's renderer, or another presenter from the
// frame's draw data once the window gave SDL's renderer up before any frame of it.
struct FirstFrameRow {
  const char* name;
  bool renderer_given_up;
};
void PrintTo(const FirstFrameRow& row, std::ostream* os) { *os << row.name; }

class FirstFrameTest : public ::testing::TestWithParam<FirstFrameRow> {};

// The first frame begins with the font atlas built, and its text is laid out from the
// atlas's glyphs, whichever presenter draws it. A window that gave its renderer up
// before its first frame once began that frame without an atlas, which only SDL's
// renderer built, and Dear ImGui aborted the process.
TEST_P(FirstFrameTest, BeginsWithTheFontAtlasBuiltAndLaysItsTextOutFromIt) {
  const bool give_up = GetParam().renderer_given_up;
  EXPECT_CHILD_OK([give_up] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdl_window = SDL_CreateWindow("First frame", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
    {
      std::unique_ptr<platform::gui::Window> window = platform::gui::Window::attach(sdl_window);
      ASSERT_NE(window, nullptr) << SDL_GetError();
      if (give_up)
        window->detach_renderer();
      EXPECT_EQ(window->has_renderer(), !give_up);
      window->begin_frame();
      EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
      ImGui::TextUnformatted("W");
      window->end_frame(0, 0, 0);
      // The window's context stays current after its frame, for its draw data.
      const ImDrawData* data = ImGui::GetDrawData();
      ASSERT_NE(data, nullptr);
      ASSERT_TRUE(data->Valid);
      // The glyph's quad samples the glyph's place in the atlas.
      const ImFontGlyph* glyph = ImGui::GetFont()->FindGlyphNoFallback('W');
      ASSERT_NE(glyph, nullptr);
      bool glyph_drawn = false;
      for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer)
          glyph_drawn = glyph_drawn || (vertex.uv.x == glyph->U0 && vertex.uv.y == glyph->V0);
      }
      EXPECT_TRUE(glyph_drawn) << "no vertex of the frame samples the glyph";
    }
    SDL_DestroyWindow(sdl_window);
    SDL_Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(Window, FirstFrameTest,
                         ::testing::Values(FirstFrameRow{"ThroughSdlsRenderer", false},
                                           FirstFrameRow{"RendererGivenUpFirst", true}),
                         [](const ::testing::TestParamInfo<FirstFrameRow>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
