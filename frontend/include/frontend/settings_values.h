#pragma once

// How the settings file's values become numbers, flags and choices.

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json_fwd.hpp>

namespace frontend {

// A value of the wrong type for its setting; the load stops there.
struct SettingsValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Integer, unsigned and floating numbers (a fraction cut toward zero) and true and
// false (1 and 0), saturated to the range of the result. Anything else throws.
int64_t read_int64(const nlohmann::json& value);
int32_t read_int32(const nlohmann::json& value);
// Numbers only.
double read_double(const nlohmann::json& value);
// true and false only.
bool read_flag(const nlohmann::json& value);

// A choice's text: a value that is not one of `texts` (or not a string) gives 0.
uint32_t read_choice(const nlohmann::json& value, const char* const* texts, uint32_t count);
// A value outside the row writes the first text.
const char* choice_text(uint32_t value, const char* const* texts, uint32_t count);

}  // namespace frontend
