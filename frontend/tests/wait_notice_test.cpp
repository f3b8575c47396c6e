// The notice of a request that waits, drawn in frames of its own (no display): whole
// inside the window, centred under the menu bar's place, on one line in the game
// window's size and wrapped in a narrow one.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string_view>

#include "frontend/wait_notice.h"

namespace {

constexpr const char* kNotice = "Save state slot 3: waiting for the game to reach a point where it can be saved...";

// The notice's window after a couple of frames of a context `width` x 960 wide.
ImRect notice_rect(float width) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int atlas_width = 0, atlas_height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlas_width, &atlas_height);
  io.DisplaySize = ImVec2(width, 960);
  io.IniFilename = nullptr;
  io.DeltaTime = 1.0f / 60.0f;
  ImRect rect;
  const frontend::WaitNotice notice(kNotice);
  for (int frame = 0; frame < 2; ++frame) {
    ImGui::NewFrame();
    frontend::draw_wait_notice(notice.number());
    ImGui::Render();
    for (ImGuiWindow* window : context->Windows) {
      if (window->Active && std::string_view(window->Name).find("wait notice") != std::string_view::npos)
        rect = window->Rect();
    }
  }
  ImGui::DestroyContext(context);
  return rect;
}

TEST(WaitNotice, TheNoticeStandsWholeAndCentredUnderTheMenuBarsPlace) {
  struct Case {
    float width;
    bool one_line;
  };
  for (const Case c : {Case{1280, true}, Case{320, false}}) {
    SCOPED_TRACE(c.width);
    const ImRect rect = notice_rect(c.width);
    ASSERT_GT(rect.GetWidth(), 0) << "no notice was drawn";
    EXPECT_GE(rect.Min.x, 0);
    EXPECT_LE(rect.Max.x, c.width);
    EXPECT_LE(std::abs(rect.Min.x - (c.width - rect.Max.x)), 1.0f) << "not centred";
    EXPECT_GE(rect.Min.y, 19) << "over the menu bar";
    EXPECT_LT(rect.Max.y, 120) << "far below the menu bar";
    // A line of the font is 13 pixels, inside 8 of padding above and below.
    EXPECT_EQ(rect.GetHeight() < 40, c.one_line) << rect.GetHeight();
  }
}

}  // namespace
