/*
 * Looks up entries in a table of labelled values, both from value to index and from index to
 * value.
 */
#include "frontend/options/choice_list.h"

namespace frontend::options {

int entry_of_value(std::span<const Choice> choices, int32_t value, int fallback) {
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].value == value)
      return static_cast<int>(i);
  }
  return fallback;
}

// The last entry not above `value` wins, so the table must ascend: with 1, 2, 4 a value of 3 gives
// entry 1. A value below them all gives entry 0.
int entry_at_most(std::span<const Choice> choices, int32_t value) {
  int entry = 0;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].value <= value)
      entry = static_cast<int>(i);
  }
  return entry;
}

std::optional<int32_t> chosen_value(std::span<const Choice> choices, int selected) {
  if (selected < 0 || static_cast<size_t>(selected) >= choices.size())
    return std::nullopt;
  return choices[static_cast<size_t>(selected)].value;
}

// The pointers are borrowed from the table's texts, which must outlive the result.
std::vector<const char*> choice_texts(std::span<const Choice> choices) {
  std::vector<const char*> texts;
  texts.reserve(choices.size());
  for (const Choice& choice : choices)
    texts.push_back(choice.text);
  return texts;
}

}  // namespace frontend::options
