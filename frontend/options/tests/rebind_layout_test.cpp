// The Gamepad Rebind window's places measured with the window's own font: every list
// and label inside the window and apart from every other control, each list wide
// enough for its longest entry, each column over the part of the drawing it binds.

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "frontend/options/binding_names.h"
#include "frontend/options/rebind_layout.h"

namespace frontend::options {
namespace {

struct Box {
  std::string name;
  float left, top, right, bottom;
};

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A frame of the context the option windows draw with: Dear ImGui's own font and style.
class FontContext {
 public:
  FontContext() : context_(ImGui::CreateContext()) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.DisplaySize = ImVec2(kRebindWidth, kRebindHeight);
    io.IniFilename = nullptr;
    ImGui::NewFrame();
  }
  ~FontContext() {
    ImGui::EndFrame();
    ImGui::DestroyContext(context_);
  }

 private:
  ImGuiContext* context_;
};

TEST(RebindLayout, EveryListAndLabelIsWholeAndApart) {
  FontContext font;
  const float list_height = ImGui::GetFrameHeight();
  const float text_height = ImGui::GetTextLineHeight();
  std::vector<Box> boxes;
  // The header names the controller; SDL's names run to about 40 characters.
  const std::string header = "Controller: " + std::string(40, 'W');
  boxes.push_back({"header", kRebindHeader.x, kRebindHeader.y, kRebindHeader.x + ImGui::CalcTextSize(header.c_str()).x,
                   kRebindHeader.y + text_height});
  for (const RebindPlace* button : {&kRebindApply, &kRebindClose}) {
    boxes.push_back({button == &kRebindApply ? "Apply" : "Close", button->x, button->y, button->x + kRebindButtonWidth,
                     button->y + kRebindButtonHeight});
  }
  for (int row = 0; row < kPadInputCount; ++row) {
    const RebindPlace& place = kRebindLists[static_cast<size_t>(row)];
    const std::string name = kPadInputs[static_cast<size_t>(row)].name;
    const float label_top = place.y - kRebindLabelRise;
    boxes.push_back(
        {name + " label", place.x, label_top, place.x + ImGui::CalcTextSize(name.c_str()).x, label_top + text_height});
    boxes.push_back({name + " list", place.x, place.y, place.x + kRebindListWidth, place.y + list_height});
  }
  for (const Box& box : boxes) {
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= kRebindWidth && box.bottom <= kRebindHeight)
        << box.name << " runs past the window: " << box.left << ", " << box.top << " to " << box.right << ", "
        << box.bottom;
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
  }

  // The closed list shows its entry beside the arrow, inside the frame's padding.
  const ImGuiStyle& style = ImGui::GetStyle();
  for (const GamepadBinding& input : bindable_inputs()) {
    const std::string text = describe_gamepad_binding(input);
    EXPECT_LE(ImGui::CalcTextSize(text.c_str()).x + 2 * style.FramePadding.x + list_height, kRebindListWidth) << text;
  }
}

TEST(RebindLayout, EachGroupStandsOverItsPartOfTheController) {
  // The painted parts' horizontal spans: d-pad, stick, centre button, face buttons.
  struct Group {
    std::vector<int> rows;
    float part_left, part_right;
  } groups[] = {
      {{4, 10, 11, 12, 13}, 110, 214},  // L Trigger and the d-pad
      {{14, 15, 16, 17}, 276, 364},     // the stick
      {{0, 1, 2, 3}, 360, 452},         // A, B, Start and Z beside the centre button
      {{5, 6, 7, 8, 9}, 566, 670},      // R Trigger and the C buttons
  };
  for (const Group& group : groups) {
    for (int row : group.rows) {
      const RebindPlace& place = kRebindLists[static_cast<size_t>(row)];
      EXPECT_TRUE(place.x < group.part_right && place.x + kRebindListWidth > group.part_left)
          << kPadInputs[static_cast<size_t>(row)].name << " is not over its part";
      EXPECT_EQ(place.x, kRebindLists[static_cast<size_t>(group.rows.front())].x)
          << kPadInputs[static_cast<size_t>(row)].name << " leaves its group's column";
    }
  }
}

}  // namespace
}  // namespace frontend::options
