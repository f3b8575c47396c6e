#pragma once

// A Dear ImGui context without a window for the inspector's tests: frames are built and
// rendered to nothing, with the pointer placed and the buttons pressed by the test.

#include <gtest/gtest.h>
#include <imgui.h>

namespace Vyre::testing {

struct ImGuiFrames : ::testing::Test {
  ImGuiFrames() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.IniFilename = nullptr;
    unsigned char* pixels;
    int width, height;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~ImGuiFrames() override { ImGui::DestroyContext(); }
  // When set, the window is placed at the origin with this size.
  ImVec2 windowSize{0, 0};
  // One frame inside a window; the pointer where it is and the left button as given.
  template <class F>
  void frame(F&& body, ImVec2 pointer = ImVec2(-1, -1), bool leftDown = false) {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::GetIO().MousePos = pointer;
    ImGui::GetIO().MouseDown[0] = leftDown;
    ImGui::NewFrame();
    if (windowSize.x > 0) {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(windowSize);
    }
    ImGui::Begin("Presets");
    body();
    ImGui::End();
    ImGui::Render();
  }
};

}  // namespace Vyre::testing
