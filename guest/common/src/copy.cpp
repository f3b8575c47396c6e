/*
 * Names the family whose copy was called without its lookup on standard error, then takes the
 * platform's error exit.
 */
#include "guest/copy.h"

#include <cstdio>

#include "platform/error_report.h"

namespace guest::abi {

void copy_called_without_lookup(const char* family) {
  std::fprintf(stderr, "A copy of %s was called without the lookup that names it\n", family);
  platform::exit_with_error_location("guest::copy_entry", 1);
}

}  // namespace guest::abi
