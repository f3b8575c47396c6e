#pragma once

// Ends the process on an impossible state: the message goes to the user, then the
// failing location.

namespace zuvududezi::detail {

[[noreturn]] void fail(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace zuvududezi::detail

#define ZUVU_FAIL(...) ::zuvududezi::detail::fail(__FILE__, __LINE__, __func__, __VA_ARGS__)
