// The game window's menu bar drawn in frames of its own (no display), the pointer and its
// button as the frames read them: behind a box a menu command put up (MenuInput::HeldBack)
// the bar closes the menus the player had open and opens none at a click, as a box holds
// the player's input back, and the frames after the box take the input again.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "frontend/menu_bar.h"

namespace {

using frontend::MenuInput;

// Places on the bar and in the File menu, in the window's coordinates.
constexpr float kBarY = 9, kFileX = 15, kEntryX = 40, kRestartY = 30, kSaveStateY = 54;

// Frames of a context of the game window's size, each drawing the bar alone.
class MenuFrames {
 public:
  MenuFrames() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.DisplaySize = ImVec2(1280, 960);
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    // The bar's window exists from its first frame: the pointer finds it from the next.
    frame(600, 600, false, MenuInput::Taken);
  }
  ~MenuFrames() { ImGui::DestroyContext(context_); }
  MenuFrames(const MenuFrames&) = delete;
  MenuFrames& operator=(const MenuFrames&) = delete;

  // One frame with the pointer at (x, y), its button down or up: the command chosen.
  int frame(float x, float y, bool down, MenuInput input) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    const int chosen = frontend::draw_menu_bar(input);
    ImGui::Render();
    return chosen;
  }
  // A click at (x, y), the button down in one frame and up in the next: the command chosen.
  int click(float x, float y, MenuInput input) {
    const int pressed = frame(x, y, true, input);
    const int released = frame(x, y, false, input);
    return pressed != 0 ? pressed : released;
  }
  // The menus open (the File menu with its submenu are two).
  int open_menus() const { return context_->OpenPopupStack.Size; }

 private:
  ImGuiContext* context_;
};

TEST(MenuBar, BehindABoxTheBarClosesItsMenusAndTakesNoClickUntilTheBoxIsGone) {
  MenuFrames frames;
  EXPECT_EQ(frames.click(kFileX, kBarY, MenuInput::Taken), 0);
  ASSERT_EQ(frames.open_menus(), 1) << "the File menu did not open";
  for (int i = 0; i < 3; ++i)
    frames.frame(kEntryX, kSaveStateY, false, MenuInput::Taken);
  ASSERT_EQ(frames.open_menus(), 2) << "the Save State submenu did not open";

  // The box is up: the first frame closes both, and clicks where the menu and its first
  // entry were choose nothing and open nothing.
  EXPECT_EQ(frames.frame(kEntryX, kSaveStateY, false, MenuInput::HeldBack), 0);
  EXPECT_EQ(frames.open_menus(), 0);
  EXPECT_EQ(frames.click(kFileX, kBarY, MenuInput::HeldBack), 0);
  EXPECT_EQ(frames.open_menus(), 0);
  EXPECT_EQ(frames.click(kEntryX, kRestartY, MenuInput::HeldBack), 0);
  EXPECT_EQ(frames.open_menus(), 0);

  // The box is gone: the bar opens its menu at a click and takes its entries again.
  EXPECT_EQ(frames.frame(kEntryX, kRestartY, false, MenuInput::Taken), 0);
  EXPECT_EQ(frames.open_menus(), 0) << "a click behind the box opened a menu after it";
  EXPECT_EQ(frames.click(kFileX, kBarY, MenuInput::Taken), 0);
  ASSERT_EQ(frames.open_menus(), 1);
  EXPECT_EQ(frames.click(kEntryX, kRestartY, MenuInput::Taken), frontend::kRestartGame);
}

}  // namespace
