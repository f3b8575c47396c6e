#pragma once

// The warning lines a road on the road's cartridge is expected to print, by their text
// ('*' stands for any run of characters: the numbers and addresses in them), and the
// check that finds every other one in what the road wrote to standard error. A warning
// line is one the program marks "[WARN]", a display-list message of the renderer, or a
// line about a stopped thread or a missing record.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::road_warnings {

// The road's cartridge lays out only the overlays the road runs through: the other
// sections of the catalogues stay unbound, and the game's loads of those it names but
// does not lay out (a room's and a battle area's code range it leaves empty) match none.
// A battle lost for good says once that the game mode after it has no functions.
inline constexpr std::string_view kExpected[] = {
    "[WARN] Section table: * names * overlays where the table has * sections (* to *); they stay unbound",
    "[WARN] Cartridge DMA of * to * matches no bound code section (section * at * has no cartridge range)",
    "[WARN] game mode 6, which follows a lost battle, has no functions; the player's HP and FP are restored, and "
    "the end of the battle and the map change (game modes 9 and 5) take the player to the defeat's map",
};

inline constexpr std::string_view kWarningMarks[] = {"[WARN]", "Display list ", "the thread stops here",
                                                     "has no record"};

// Whether `text` is `pattern`, each '*' of the pattern standing for any run of characters.
inline bool matches(std::string_view text, std::string_view pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos)
    return text == pattern;
  if (text.substr(0, star) != pattern.substr(0, star))
    return false;
  const std::string_view rest = pattern.substr(star + 1);
  for (size_t at = star; at <= text.size(); ++at) {
    if (matches(text.substr(at), rest))
      return true;
  }
  return false;
}

inline bool is_warning(std::string_view line) {
  for (const std::string_view mark : kWarningMarks) {
    if (line.find(mark) != std::string_view::npos)
      return true;
  }
  return false;
}

// The warning lines of `err` that no expected text matches, in their order.
inline std::vector<std::string> unexpected_warnings(std::string_view err) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < err.size();) {
    const size_t end = std::min(err.find('\n', at), err.size());
    const std::string_view line = err.substr(at, end - at);
    at = end + 1;
    if (!is_warning(line))
      continue;
    bool expected = false;
    for (const std::string_view pattern : kExpected)
      expected = expected || matches(line, pattern);
    if (!expected)
      lines.emplace_back(line);
  }
  return lines;
}

}  // namespace game::road_warnings
