/*
 * Parses "major.minor.patch" with an optional suffix, and keeps one process-wide version that is
 * set and read as a whole under a mutex.
 */
#include "recomp/version.h"

#include <mutex>

namespace recomp {

namespace {

// Decimal digits only, no sign, at most 65535.
bool parse_number(std::string_view digits, uint32_t& out) {
  // Five digits give at most 99999, which cannot overflow 32 bits before the range check below.
  if (digits.empty() || digits.size() > 5)
    return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > 0xFFFF)
    return false;
  out = value;
  return true;
}

std::mutex version_mutex;
// Made once and never destroyed: the mods' configuration saver writes it into each file
// while the process exits.
Version& stored_version = *new Version;

}  // namespace

bool parse_version_string(std::string_view text, Version& out) {
  // The suffix starts at the first '+' or '-' and keeps that sign: "1.2.3-rc1+5" gives "-rc1+5".
  const size_t suffix_start = text.find_first_of("+-");
  const std::string_view numbers = text.substr(0, suffix_start);
  const size_t first_dot = numbers.find('.');
  if (first_dot == std::string_view::npos)
    return false;
  const size_t second_dot = numbers.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos)
    return false;
  Version parsed;
  if (!parse_number(numbers.substr(0, first_dot), parsed.major) ||
      !parse_number(numbers.substr(first_dot + 1, second_dot - first_dot - 1), parsed.minor) ||
      !parse_number(numbers.substr(second_dot + 1), parsed.patch)) {
    return false;
  }
  if (suffix_start != std::string_view::npos)
    parsed.suffix = std::string(text.substr(suffix_start));
  // Reached only once every part has parsed, so a refused text leaves out unchanged.
  out = std::move(parsed);
  return true;
}

void set_project_version(const Version& version) {
  std::lock_guard lock(version_mutex);
  stored_version = version;
}

Version project_version() {
  std::lock_guard lock(version_mutex);
  return stored_version;
}

}  // namespace recomp
