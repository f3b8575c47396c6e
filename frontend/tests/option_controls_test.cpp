// The option windows' control kit drawn in a frame of its own (no display): a
// tooltip stays whole inside the window it belongs to.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "frontend/option_window.h"

namespace {

// One window of `width` x `height` with a button at (20, 44) under the pointer,
// drawn for a few frames with `tip` on the button; the tip's window after the last.
ImRect tip_rect(float width, float height, const char* tip, bool& shown) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int atlas_width = 0, atlas_height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlas_width, &atlas_height);
  io.DisplaySize = ImVec2(width, height);
  io.IniFilename = nullptr;
  io.DeltaTime = 1.0f / 60.0f;
  io.MousePos = ImVec2(60, 50);
  ImRect rect;
  shown = false;
  for (int frame = 0; frame < 4; ++frame) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##options", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::SetCursorPos(ImVec2(20, 44));
    frontend::push_button("Continuous Dump", 180, 24);
    frontend::tooltip(tip);
    ImGui::End();
    ImGui::Render();
    for (ImGuiWindow* window : context->Windows) {
      if ((window->Flags & ImGuiWindowFlags_Tooltip) && window->Active) {
        rect = window->Rect();
        shown = true;
      }
    }
  }
  ImGui::DestroyContext(context);
  return rect;
}

TEST(OptionControls, ALongTooltipWrapsInsideItsWindow) {
  const std::string tip =
      "This will constantly dump textures as they are created and can cause massive slowdowns depending on "
      "hardware.";
  for (const ImVec2 window : {ImVec2(420, 260), ImVec2(780, 560), ImVec2(250, 400)}) {
    bool shown = false;
    const ImRect rect = tip_rect(window.x, window.y, tip.c_str(), shown);
    ASSERT_TRUE(shown) << "no tip over the hovered button";
    EXPECT_GE(rect.Min.x, 0) << window.x;
    EXPECT_GE(rect.Min.y, 0) << window.x;
    EXPECT_LE(rect.Max.x, window.x) << "the tip runs past the right edge of a " << window.x << " window";
    EXPECT_LE(rect.Max.y, window.y) << window.x;
    EXPECT_GT(rect.GetHeight(), 30) << "the tip holds its text, over more than one line";
  }
}

}  // namespace
