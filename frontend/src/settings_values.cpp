/*
 * Converts JSON values into the settings' numbers, flags and choices, and choices back into texts.
 * Integers that do not fit end at the nearest limit and fractions are cut off. A wrong type throws
 * an error naming both types, except for choices, which fall back to entry 0.
 */
#include "frontend/settings_values.h"

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace frontend {
namespace {

[[noreturn]] void wrong_type(const char* wanted, const nlohmann::json& value) {
  throw SettingsValueError(std::string("type must be ") + wanted + ", but is " + value.type_name());
}

}  // namespace

int64_t read_int64(const nlohmann::json& value) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (value.is_boolean())
    return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    // Compared as unsigned before the cast: 18446744073709551615 gives the signed maximum, not -1.
    return number > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(number);
  }
  if (value.is_number_integer())
    return value.get<int64_t>();
  if (value.is_number_float()) {
    const double number = std::trunc(value.get<double>());
    if (std::isnan(number))
      return 0;
    // The bound lies a little inside the limit of about 9.22e18, because casting a double beyond
    // the range is undefined. Numbers between the two also end at the limit.
    if (number >= 9.2e18)
      return kMax;
    if (number <= -9.2e18)
      return kMin;
    return static_cast<int64_t>(number);
  }
  wrong_type("number", value);
}

int32_t read_int32(const nlohmann::json& value) {
  const int64_t number = read_int64(value);
  if (number > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (number < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

double read_double(const nlohmann::json& value) {
  if (!value.is_number())
    wrong_type("number", value);
  return value.get<double>();
}

bool read_flag(const nlohmann::json& value) {
  if (!value.is_boolean())
    wrong_type("boolean", value);
  return value.get<bool>();
}

uint32_t read_choice(const nlohmann::json& value, const char* const* texts, uint32_t count) {
  if (!value.is_string())
    return 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (value.get_ref<const std::string&>() == texts[i])
      return i;
  }
  return 0;
}

const char* choice_text(uint32_t value, const char* const* texts, uint32_t count) {
  // A value outside the table is written as the first text, so the table needs at least one entry.
  return texts[value < count ? value : 0];
}

}  // namespace frontend
