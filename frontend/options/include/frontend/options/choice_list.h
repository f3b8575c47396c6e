#pragma once

// A drop-down list whose entries stand for setting values: which entry shows a
// stored value, and which value the chosen entry stores.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frontend::options {

struct Choice {
  const char* text;
  int32_t value;
};

// The first entry holding `value`; `fallback` when none does.
int entry_of_value(std::span<const Choice> choices, int32_t value, int fallback);
// The last entry whose value is at most `value` (entries in ascending order); entry 0
// when every entry is above it.
int entry_at_most(std::span<const Choice> choices, int32_t value);
// The value of entry `selected`; none when it is not an entry of the list.
std::optional<int32_t> chosen_value(std::span<const Choice> choices, int selected);
// The entry texts, for the list control.
std::vector<const char*> choice_texts(std::span<const Choice> choices);

}  // namespace frontend::options
