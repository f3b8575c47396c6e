#pragma once

// The text rules by which a pack's database resolves to one image per texture hash:
// file-name hash keys, wildcards and image extensions.

#include <optional>
#include <string>
#include <string_view>

#include "vyre/textures/replacement_entry.h"

namespace Vyre {

// Byte-wise, case-sensitive match of the whole text; "?" is one byte, "*" any run.
bool wildcardMatch(std::string_view pattern, std::string_view text);
// The first run of 16 hexadecimal digits in a file name, lower-cased.
std::optional<std::string> findVyreAutoKey(std::string_view name);
// What lies strictly between the first "#" and the last "_" of a file name, lower-cased.
std::optional<std::string> findRiceAutoKey(std::string_view name);
std::string toLowerCase(std::string_view text);
// The path without a trailing ".dds" or ".png" (compared in lower case).
std::string removeKnownExtension(std::string_view path);
// The extension of a path's last component, lower-cased: from its last "." unless
// that is the component's first character; empty when there is none.
std::string lowerCaseExtension(std::string_view path);

}  // namespace Vyre
