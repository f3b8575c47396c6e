// The replacement panel over a texture cache on lavapipe with packs written by the test:
// what each pack set allows, a replacement chosen through the dialog, the shown record
// of the last pack, and the TMEM dump of a draw call's tile.

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>

#include "imgui_frames.h"
#include "pack_fixture.h"
#include "platform/testing/temp_folder.h"
#include "texture_cache_fixture.h"
#include "vyre/gui/draw_call_view.h"
#include "vyre/gui/texture_replacement_panel.h"
#include "vyre/textures/database_file.h"

namespace Vyre {
namespace {

// The one texture key these tests share: database() names it when given a path, the panel is drawn
// for it, and the TMEM upload is stored under it.
constexpr uint64_t kHash = 0x1234567890abcdefull;

// Encodes a 4x4 opaque red image in memory. Each pixel is four bytes, so the row stride is 4 * 4 =
// 16, and the callback appends what the encoder hands it to the string passed as context.
std::string redPng() {
  std::vector<uint32_t> pixels(16, 0xFF0000FFu);
  std::string bytes;
  stbi_write_png_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &bytes, 4, 4, 4, pixels.data(), 16);
  return bytes;
}

// An empty path leaves the texture list empty, giving a pack that loads but replaces nothing. The
// path goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string database(uint32_t hashVersion, const std::string& path) {
  std::string text = R"({"configuration": {"configurationVersion": 3, "hashVersion": )" + std::to_string(hashVersion) +
                     R"(, "defaultOperation": "stall"}, "textures": [)";
  if (!path.empty()) {
    text += R"({"path": ")" + path + R"(", "hashes": {"vyre": ")" + formatHash64(kHash) + "\"}}";
  }
  return text + "]}";
}

struct PanelGpuTest : Testing::TextureCacheFixture {
  void SetUp() override {
    TextureCacheFixture::SetUp();
    frames.windowSize = ImVec2(800, 600);
    // Both callbacks read the member when the dialog is asked, so a test can set its answer after
    // SetUp; an empty path acts as a cancelled dialog. The filters are kept for the test to check.
    dialogs.openFile = [this](const std::vector<FileDialogFilter>& filters) {
      openFilters = filters;
      return chosen;
    };
    dialogs.saveFile = [this](const std::vector<FileDialogFilter>& filters) {
      saveFilters = filters;
      return saveTo;
    };
  }
  void TearDown() override {
    // The panel was built on the cache's raw pointer, so it goes before the base fixture's
    // teardown runs.
    panel.reset();
    TextureCacheFixture::TearDown();
  }
  // Presses "Replace" and tells which popup it opened ("" none).
  std::string pressReplace() {
    // A new panel for each press keeps state from an earlier one out of the result.
    panel = std::make_unique<TextureReplacementPanel>(cache.get(), dialogs);
    ImGuiID button = 0;
    std::string opened;
    const auto body = [&] {
      // The ID depends on the window's ID stack, so it is taken inside the frame, where the panel
      // draws its button.
      button = ImGui::GetID("Replace");
      panel->draw(kHash, 1);
      for (const char* popup : {TextureReplacementPanel::kReplaceErrorPopup,
                                TextureReplacementPanel::kReplaceOutdatedPopup,
                                TextureReplacementPanel::kReplaceDirectoryOnlyPopup}) {
        if (ImGui::IsPopupOpen(popup)) opened = popup;
      }
    };
    const std::optional<ImVec2> at = frames.locate(body, button);
    EXPECT_TRUE(at);
    // Locating the button draws the body as well; only a popup seen during the click may count.
    opened.clear();
    if (at) frames.click(body, *at);
    // A popup left open would get in the way of the next press, so the stack is closed down to its
    // first level.
    frames.frame([] {
      if (GImGui->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, true);
    });
    return opened;
  }
  std::string shown() {
    panel = std::make_unique<TextureReplacementPanel>(cache.get(), dialogs);
    return frames.text([&] { panel->draw(kHash, 1); });
  }

  // ImGuiFrames is itself a gtest fixture, and the empty TestBody makes it concrete so that it can
  // be a member beside the cache fixture.
  struct Frames : testing::ImGuiFrames {
    void TestBody() override {}
  } frames;
  platform::testing::TempFolder temp;
  FileDialogs dialogs;
  std::filesystem::path chosen, saveTo;
  std::vector<FileDialogFilter> openFilters, saveFilters;
  std::unique_ptr<TextureReplacementPanel> panel;
};

TEST_F(PanelGpuTest, ReplaceNeedsOneFolderPackOfHashVersionFive) {
  pack_testing::writeFolder(temp / "old", {{"vyre.json", database(4, "")}});
  pack_testing::writeFolder(temp / "pack", {{"vyre.json", database(5, "")}, {"sub/x.png", redPng()}});
  // The same folder listed twice still counts as two packs, which is enough for the directory-only
  // popup.
  ASSERT_TRUE(cache->loadPacks({{temp / "pack", ""}, {temp / "pack", ""}}));
  EXPECT_EQ(pressReplace(), TextureReplacementPanel::kReplaceDirectoryOnlyPopup);
  ASSERT_TRUE(cache->loadPackFolder({temp / "old", ""}));
  EXPECT_EQ(pressReplace(), TextureReplacementPanel::kReplaceOutdatedPopup);

  ASSERT_TRUE(cache->loadPackFolder({temp / "pack", ""}));
  chosen.clear();  // cancelled
  EXPECT_EQ(pressReplace(), "");
  ASSERT_EQ(openFilters.size(), 1u);
  EXPECT_EQ(openFilters[0].name, "Image Files");
  EXPECT_EQ(openFilters[0].pattern, "dds,png");
  EXPECT_EQ(shown().find("Replacement:"), std::string::npos);

  // The database started without textures, so the single entry counted below is the one this
  // replacement adds, and its path is shown relative to the pack folder.
  chosen = temp / "pack" / "sub" / "x.png";
  EXPECT_EQ(pressReplace(), "");
  const std::string after = shown();
  EXPECT_NE(after.find("Replacement: sub/x"), std::string::npos) << after;
  EXPECT_EQ(after.find("Properties can only be edited"), std::string::npos);
  EXPECT_EQ(cache->readReplacements([](const ReplacementMap& map) { return map.database.textures.size(); }), 1u);
}

TEST_F(PanelGpuTest, TheLastPackThatNamesTheHashIsShownAndOnlyAFolderAloneIsEditable) {
  pack_testing::writeFolder(temp / "a", {{"vyre.json", database(5, "first")}, {"first.png", redPng()}});
  pack_testing::writeFolder(temp / "b", {{"vyre.json", database(5, "second")}, {"second.png", redPng()}});
  ASSERT_TRUE(cache->loadPacks({{temp / "a", ""}, {temp / "b", ""}}));
  const ReplacementPanelFacts facts = replacementPanelFacts(*cache, kHash);
  ASSERT_TRUE(facts.replacement);
  // Pack indices count from zero, so 1 is folder "b", the later of the two that name the hash.
  EXPECT_EQ(facts.replacement->packIndex, 1u);
  EXPECT_FALSE(facts.singleDirectoryPack);
  const std::string text = shown();
  EXPECT_NE(text.find("Replacement: second"), std::string::npos) << text;
  EXPECT_NE(text.find("Properties can only be edited when loading a texture pack as a single directory."),
            std::string::npos);
}

TEST_F(PanelGpuTest, DumpTmemWritesTheCachedBytes) {
  TileDescriptor tile;
  tile.line = 2;
  const std::vector<uint8_t> tmem = Testing::randomBytes(4096, 5);
  cache->requestUpload(kHash, 1, tmem.data(), 4096, 4, 4, 0, tile, true);
  // The upload is finished elsewhere, so the test waits until the cache holds the bytes before the
  // view is drawn.
  cache->waitForUploads();

  // The least a draw call view needs here: one framebuffer pair and one rectangle call whose
  // single tile carries the uploaded texture's key.
  DebuggerState debugger;
  Workload workload;
  workload.id = 1;
  workload.framebufferPairs.resize(1);
  Projection projection;
  projection.type = ProjectionType::Rectangle;
  StoredDrawCall stored;
  stored.call.tileCount = 1;
  DrawCallTile texture;
  texture.key = kHash;
  workload.drawCallTiles = {texture};
  const TileCopyLookup noCopies;
  TextureReplacementPanel callPanel(cache.get(), dialogs);
  DrawCallFilter filter;
  bool create = false;
  ImGuiID button = 0;
  const auto body = [&] {
    // Pushing the same scopes as the view yields the button's ID; they are popped again before
    // drawing, since the view pushes its own.
    ImGui::PushID(0);  // the tile's scope, then its open node's
    ImGui::PushID("##tile");
    button = ImGui::GetID("Dump TMEM");
    ImGui::PopID();
    ImGui::PopID();
    drawDrawCallView({debugger, workload, workload.framebufferPairs[0], projection, stored, noCopies, callPanel,
                      cache.get(), dialogs, filter, create});
  };
  // The tile's node opens as a focus request opens it.
  debugger.focusPending = true;
  debugger.focusTextureTile = 0;
  frames.frame(body);
  // One frame with the request is enough, as ImGui remembers the open node in the frames that
  // follow.
  debugger.focusPending = false;
  saveTo = temp / "tmem.bin";
  const std::optional<ImVec2> at = frames.locate(body, button, 600, 600);
  ASSERT_TRUE(at);
  frames.click(body, *at);
  ASSERT_EQ(saveFilters.size(), 1u);
  EXPECT_EQ(saveFilters[0].name, "BIN Files");
  // Binary mode keeps the random bytes from being altered by newline translation, so all 4096 can
  // be compared.
  std::ifstream file(saveTo, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, tmem);
}

}  // namespace
}  // namespace Vyre
