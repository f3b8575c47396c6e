#pragma once

// JSON from outside the program (mod manifests and lists, texture-pack databases, a
// player's files) parsed with a bound on its nesting. Each nested array or object
// costs the parser memory and time of its own, so a few bytes of "[" can cost
// gigabytes; the bound ends the parse at the first value that nests deeper, before
// anything of it is built.

#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace platform::json {

// Deeper than any file the program reads or writes needs (a mod's configuration schema,
// the deepest of them, nests five levels).
inline constexpr size_t kMaxJsonDepth = 64;

// The JSON value that is the whole of `text`; a discarded value (is_discarded()) when
// the text is not one valid value or nests arrays and objects deeper than `max_depth`.
nlohmann::json parse_bounded(std::string_view text, size_t max_depth = kMaxJsonDepth);

// The first JSON value of `stream` (what follows it is not read); false when there is
// none, the value nests deeper than `max_depth`, or the stream fails. Never throws for
// the stream's or the parser's faults.
bool parse_first_bounded(std::istream& stream, nlohmann::json& value, size_t max_depth = kMaxJsonDepth);

// The first JSON value of `stream`, raising the library's parse errors (their texts
// say where the text went wrong), and one of its own kind for nesting past the bound.
nlohmann::json read_first_bounded(std::istream& stream, size_t max_depth = kMaxJsonDepth);

}  // namespace platform::json
