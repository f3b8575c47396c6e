#pragma once

// A Dear ImGui context without a window for the inspector's tests: frames are built and
// rendered to nothing, with the pointer placed and the buttons pressed by the test.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>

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
  // The text one frame of the body writes, with every tree node and header open.
  template <class F>
  std::string text(F&& body) {
    std::string out;
    frame([&] {
      ImGui::LogToBuffer(64);
      body();
      out = GImGui->LogBuffer.c_str();
      ImGui::LogFinish();
    });
    return out;
  }
  // Where the pointer hovers the item of `id` (taken inside the body), found by moving
  // the pointer over the top left of the window; none when no point does.
  template <class F>
  std::optional<ImVec2> locate(F&& body, const ImGuiID& id, float width = 500, float height = 300) {
    frame(body);
    for (float y = 2; y < height; y += 3) {
      for (float x = 2; x < width; x += 6) {
        frame(body, ImVec2(x, y));
        if (GImGui->HoveredId != 0 && GImGui->HoveredId == id) {
          return ImVec2(x, y);
        }
      }
    }
    return std::nullopt;
  }
  // A press and release of the left button at `at`.
  template <class F>
  void click(F&& body, ImVec2 at) {
    frame(body, at);
    frame(body, at, true);
    frame(body, at, false);
  }
};

}  // namespace Vyre::testing
