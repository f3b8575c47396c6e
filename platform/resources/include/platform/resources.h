#pragma once

// Files linked into the program at build time, found by name.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct Resource {
  std::string_view name;
  std::span<const uint8_t> bytes;
};

// Every resource linked in by velt_embed_resources; empty when none were.
std::span<const Resource> linked_resources();

// The bytes of the named resource, or an empty span when there is none.
std::span<const uint8_t> find_resource(std::string_view name);

}  // namespace platform
