// The game editor's Textures tab over a texture cache on lavapipe with folder packs
// written here: a folder loaded through the folder dialog, its defaults edited in its
// database, several folders loaded in the order chosen, and the packs unloaded.

#include <gtest/gtest.h>

#include <string>

#include "game_editor_frames.h"
#include "pack_fixture.h"
#include "texture_cache_fixture.h"

namespace Vyre {
namespace {

// An empty database whose default operation is Stall.
const std::string kDatabase =
    R"({"configuration": {"configurationVersion": 3, "hashVersion": 5, "defaultOperation": "stall"}, "textures": []})";

struct TexturesTabGpuTest : Testing::TextureCacheFixture {
  void SetUp() override {
    TextureCacheFixture::SetUp();
    editor.textureCache = cache.get();
    editor.dialogs.pickFolder = [this] {
      if (folders.empty()) {
        return std::filesystem::path();
      }
      std::filesystem::path next = folders.front();
      folders.erase(folders.begin());
      return next;
    };
    editor.openTab("Textures");
  }
  ReplacementConfiguration defaults() {
    return cache->readReplacements([](const ReplacementMap& map) { return map.database.configuration; });
  }
  bool has(const std::string& part) {
    const std::string all = editor.shown();
    return all.find(part) != std::string::npos;
  }
  GameEditorChanges press(const char* label) { return editor.press(editor.tabItem("Textures", label)); }

  struct Frames : testing::GameEditorFrames {
    void TestBody() override {}
  } editor;
  platform::testing::TempFolder temp;
  std::vector<std::filesystem::path> folders;
};

TEST_F(TexturesTabGpuTest, AFolderPackIsLoadedEditedAndUnloaded) {
  pack_testing::writeFolder(temp / "a", {{"vyre.json", kDatabase}});
  pack_testing::writeFolder(temp / "b", {{"vyre.json", kDatabase}});
  EXPECT_FALSE(has("Default Shift"));
  EXPECT_FALSE(has("Unload textures"));

  press("Load directory");  // cancelled: nothing loaded
  EXPECT_FALSE(has("Texture replacement path"));
  folders = {temp / "a"};
  press("Load directory");
  EXPECT_TRUE(has("Texture replacement path: " + (temp / "a").string()));
  EXPECT_TRUE(has("Operation modes other than 'Stream' are not good for performance."));
  EXPECT_TRUE(has("Remove unused entries"));
  EXPECT_FALSE(has("Properties can only be edited"));

  // The defaults go into the folder's database.
  editor.press(editor.tabItem("Textures", "Default Operation"));
  int stream = 1;
  editor.press(ImHashStr("Stream", 0, ImHashData(&stream, sizeof(stream), editor.idOf({}, "##Combo_00"))));
  EXPECT_EQ(defaults().defaultOperation, ReplacementOperation::Stream);
  EXPECT_FALSE(has("Operation modes other than"));

  // Several folders, in the order chosen: none can be edited.
  folders = {temp / "b", temp / "a"};
  press("Load directories");
  const std::string all = editor.shown();
  const size_t first = all.find("Texture replacement path: " + (temp / "b").string());
  const size_t second = all.find("Texture replacement path: " + (temp / "a").string());
  ASSERT_NE(first, std::string::npos) << all;
  ASSERT_NE(second, std::string::npos) << all;
  EXPECT_LT(first, second);
  EXPECT_TRUE(has("Properties can only be edited when loading a texture pack as a single directory."));
  EXPECT_FALSE(has("Remove unused entries"));

  press("Unload textures");
  EXPECT_FALSE(has("Texture replacement path"));
  EXPECT_FALSE(has("Unload textures"));
}

}  // namespace
}  // namespace Vyre
