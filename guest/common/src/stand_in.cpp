#include "guest/stand_in.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace guest {

void warn_stand_in(const char* function, size_t section, const char* missing, const char* instead) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, size_t>> warned;
  {
    const std::lock_guard lock(mutex);
    // emplace reports false for a known pair; names are compared as text, not by pointer.
    if (!warned.emplace(function, section).second)
      return;
  }
  std::fprintf(stderr, "[WARN] %s of the room in section %zu stands in: its data is not known (%s), so it %s\n",
               function, section, missing, instead);
}

}  // namespace guest
