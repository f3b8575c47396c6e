/*
 * Checks the texture folder helpers against real files: where the folders lie, how PNG files are
 * found and counted, what the Pelago notice says, when the tool counts as present, and which
 * argument lists start it. Each test gets a fresh fixture with its own temporary folder and builds
 * the tree it needs there. Several tests go on changing that tree between checks, so the order of
 * their steps matters.
 */
#include "frontend/options/texture_tools.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace frontend::options {
namespace {

class TextureToolsTest : public ::testing::Test {
 protected:
  // Creates the parents first, since opening a stream makes no folders. The content is a single
  // "x", so whatever counts as a PNG here does so by its name.
  void touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }
  platform::testing::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const fs::path& root_ = folder_.path();
};

TEST_F(TextureToolsTest, FoldersUnderTheUserFolder) {
  EXPECT_EQ(textures_folder("/u"), fs::path("/u/textures"));
  EXPECT_EQ(texture_replacements_folder("/u"), fs::path("/u/textures/replacements"));
  EXPECT_EQ(texture_dumps_folder("/u"), fs::path("/u/textures/dumps"));
}

TEST_F(TextureToolsTest, PngFilesDirectlyAndInTheTree) {
  // A folder that does not exist gives false and zero, not an exception.
  EXPECT_FALSE(folder_has_png(root_ / "none"));
  EXPECT_EQ(count_png_files(root_ / "none"), 0u);
  touch("d/readme.txt");
  touch("d/sub/a.png");
  touch("d/sub/deeper/b.PNG");
  // A folder with a .png name must not count: the tree total stays at 2, for a.png and b.PNG,
  // while the direct check ignores both because they lie in sub.
  fs::create_directories(root_ / "d/folder.png");
  EXPECT_FALSE(folder_has_png(root_ / "d"));
  EXPECT_EQ(count_png_files(root_ / "d"), 2u);
  touch("d/top.Png");
  EXPECT_TRUE(folder_has_png(root_ / "d"));
  EXPECT_EQ(count_png_files(root_ / "d"), 3u);
  // A link is counted by what it leads to; a dangling one is no file.
  touch("outside.png");
  fs::create_symlink(root_ / "outside.png", root_ / "d/link.png");
  fs::create_symlink(root_ / "gone.png", root_ / "d/dangling.png");
  // The three files from before plus link.png, whose target lies outside the tree.
  EXPECT_EQ(count_png_files(root_ / "d"), 4u);
  EXPECT_FALSE(folder_has_png(root_ / "d/readme.txt"));
}

TEST_F(TextureToolsTest, UnreadableFoldersAreSkipped) {
  touch("d/a.png");
  touch("d/locked/b.png");
  touch("d/open/c.png");
  fs::permissions(root_ / "d/locked", fs::perms::none);
  // The superuser reads everything: the count runs as an ordinary user.
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    for (const char* open : {"", "d", "d/open"}) {
      // Under root the tree belongs to root, so the unprivileged child needs the "others" bits on
      // each folder down to d/open. The empty name stands for root_ itself, and d/locked is left
      // closed.
      fs::permissions(root_ / open, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
  }
  // Giving up root cannot be undone, so it happens in a child. The user id goes last, because
  // without root the groups could no longer be changed.
  EXPECT_CHILD_OK([&] {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      ADD_FAILURE() << "no ordinary user";
    }
    // a.png and open/c.png: the locked folder is passed over without ending the walk.
    EXPECT_EQ(count_png_files(root_ / "d"), 2u);
  });
  // Without this an ordinary user could not remove b.png and the folder around it.
  fs::permissions(root_ / "d/locked", fs::perms::owner_all);
}

TEST_F(TextureToolsTest, PelagoNoticeNamesWhatIsMissing) {
  const fs::path user = root_ / "user";
  PelagoFolders folders = check_pelago_folders(user);
  EXPECT_TRUE(folders.dumps_missing);
  // A missing dump folder is reported as missing only, not also as lacking PNG files.
  EXPECT_FALSE(folders.no_png_dumps);
  EXPECT_TRUE(folders.replacements_missing);
  EXPECT_EQ(pelago_notice_text(folders, user),
            "Pelago could not find everything it normally uses:\n\n- Dump folder was not detected:\n  " +
                (user / "textures/dumps").string() + "\n- Replacement folder was not detected:\n  " +
                (user / "textures/replacements").string() +
                "\n\nTo create/fill these folders, open Graphics > Texture Replacement, then press Dump Textures "
                "while the scene you want is visible. Pelago will edit dumped PNGs and write finished pieces to the "
                "replacements folder.");
  fs::create_directories(user / "textures/dumps/sub");
  fs::create_directories(user / "textures/replacements");
  // A dump in a subfolder is not enough; the notice below still says there are none.
  touch("user/textures/dumps/sub/deep.png");
  folders = check_pelago_folders(user);
  EXPECT_TRUE(any_missing(folders));
  const std::string notice = pelago_notice_text(folders, user);
  // Finding the text at position 0 makes this a prefix check. "To create/fill" right after the
  // dump path shows that the replacement folder is no longer listed.
  EXPECT_EQ(
      notice.rfind("Pelago could not find everything it normally uses:\n\n- Dump folder has no PNG dumps yet:\n  " +
                       (user / "textures/dumps").string() + "\n\nTo create/fill",
                   0),
      0u)
      << notice;
  // One PNG directly in dumps settles it, though replacements is still empty.
  touch("user/textures/dumps/a.png");
  EXPECT_FALSE(any_missing(check_pelago_folders(user)));
}

TEST_F(TextureToolsTest, ToolMustBeARegularFileBesideTheProgram) {
  EXPECT_FALSE(pelago_tool_present(root_));
  touch("elsewhere/PelagoTool");
  // Unlike the PNG checks, this one refuses a link even when it leads to a regular file.
  fs::create_symlink(root_ / "elsewhere/PelagoTool", root_ / "PelagoTool");
  EXPECT_FALSE(pelago_tool_present(root_));
  fs::remove(root_ / "PelagoTool");
  fs::create_directories(root_ / "PelagoTool");
  EXPECT_FALSE(pelago_tool_present(root_));
  fs::remove(root_ / "PelagoTool");
  // A plain file is enough: touch sets no execute permission.
  touch("PelagoTool");
  EXPECT_TRUE(pelago_tool_present(root_));
}

// Every folder reaches the tool as one argument, whatever it holds.
TEST_F(TextureToolsTest, ArgumentsCarryPathsUnchanged) {
  // Quotes, a command substitution, a newline and a semicolon must come through as they are, with
  // no escaping added.
  const fs::path program = "/opt/velt \"quoted\" $(rm -rf ~)";
  const fs::path user = "/home/p\nlayer/it's; user";
  EXPECT_EQ(pelago_arguments(program, user),
            (std::vector<std::string>{program.string() + "/PelagoTool", "--user", user.string(), "--source",
                                      user.string() + "/textures/dumps", "--replacements",
                                      user.string() + "/textures/replacements"}));
  EXPECT_EQ(open_folder_arguments(user), (std::vector<std::string>{"xdg-open", user.string() + "/textures"}));
  // A relative folder becomes absolute, so it can be neither an option nor a name on the search path.
  const std::vector<std::string> relative = pelago_arguments("", "-user");
  EXPECT_EQ(relative[0], (fs::current_path() / "PelagoTool").string());
  EXPECT_EQ(relative[2], (fs::current_path() / "-user").string());
  EXPECT_EQ(open_folder_arguments("-x")[1], (fs::current_path() / "-x/textures").string());
}

}  // namespace
}  // namespace frontend::options
