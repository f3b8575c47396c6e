// The replacement panel without a texture cache (the hash and its copy), and the path a
// chosen image gets inside the pack.

#include "vyre/gui/texture_replacement_panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"

namespace Vyre {
namespace {

struct ReplacementPanelTest : testing::ImGuiFrames {
  ReplacementPanelTest() { windowSize = ImVec2(800, 600); }
  FileDialogs dialogs;
  TextureReplacementPanel panel{nullptr, dialogs};
};

TEST_F(ReplacementPanelTest, TheHashIsSixteenDigitsAndCopyHashCopiesThem) {
  const auto body = [&] { panel.draw(0xAB, 2); };
  EXPECT_NE(text(body).find("Hash: 0x00000000000000ab"), std::string::npos);
  ImGuiID copy = 0;
  const auto probe = [&] {
    copy = ImGui::GetID("Copy hash");
    body();
  };
  const std::optional<ImVec2> at = locate(probe, copy);
  ASSERT_TRUE(at);
  ImGui::SetClipboardText("");
  click(probe, *at);
  EXPECT_STREQ(ImGui::GetClipboardText(), "00000000000000ab");
  EXPECT_EQ(hashDigits(0xFEDCBA9876543210ull), "fedcba9876543210");
}

TEST(ReplacementPath, IsRelativeToTheCanonicalPackFolder) {
  const platform::testing::TempFolder temp;
  std::filesystem::create_directories(temp / "pack" / "sub");
  std::filesystem::create_directories(temp / "other");
  std::ofstream(temp / "pack" / "sub" / "a.png") << "x";
  std::filesystem::create_directory_symlink(temp / "pack", temp / "link");
  EXPECT_EQ(replacementPathInPack(temp / "pack" / "sub" / "a.png", temp / "pack"), "sub/a.png");
  // Through a link to the folder, and with steps that do not exist yet.
  EXPECT_EQ(replacementPathInPack(temp / "link" / "sub" / "a.png", temp / "pack"), "sub/a.png");
  EXPECT_EQ(replacementPathInPack(temp / "pack" / "new" / ".." / "b.png", temp / "link"), "b.png");
  // Outside the pack on the same drive: a path that climbs out of it.
  EXPECT_EQ(replacementPathInPack(temp / "other" / "c.png", temp / "pack"), "../other/c.png");
}

}  // namespace
}  // namespace Vyre
