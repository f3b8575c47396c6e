// Message-box text wrapped for boxes that keep every line whole.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/dialogs.h"

namespace {

TEST(BoxText, LongLinesBreakBetweenWordsAndPathsAfterAFolder) {
  const struct {
    std::string text;
    size_t columns;
    std::string expected;
  } cases[] = {
      {"short line\nand another", 20, "short line\nand another"},
      {"one two three four five", 9, "one two\nthree\nfour five"},
      // A continued line keeps its indentation.
      {"  an indented line of words", 12, "  an\n  indented\n  line of\n  words"},
      // A path too long for a line breaks after a folder, a word without one at the column.
      {"  /home/player/velt/user/textures/dumps", 20, "  /home/player/velt/\n  user/textures/\n  dumps"},
      {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
      {"ends with a break\n", 40, "ends with a break\n"},
      {"", 10, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::wrap_box_text(c.text, c.columns), c.expected) << c.text;
}

TEST(BoxText, EveryLineFitsAndNoCharacterIsLost) {
  const std::string notice =
      "Pelago could not find everything it normally uses:\n\n- Dump folder was not detected:\n  "
      "/tmp/a/rather/long/folder/name/for/the/program/user/textures/dumps/that/goes/on\n\nTo create/fill these "
      "folders, open Graphics > Texture Replacement, then press Dump Textures while the scene you want is "
      "visible. Pelago will edit dumped PNGs and write finished pieces to the replacements folder.";
  const std::string wrapped = platform::wrap_box_text(notice, platform::kBoxColumns);
  std::istringstream lines(wrapped);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), platform::kBoxColumns) << line;
  // Only breaks (and the indentation of continued lines) were added; nothing else changed.
  auto squeeze = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c != ' ' && c != '\n')
        out += c;
    }
    return out;
  };
  EXPECT_EQ(squeeze(wrapped), squeeze(notice));
  EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), std::count(notice.begin(), notice.end(), '\n'));
}

}  // namespace
