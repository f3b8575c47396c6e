#include "platform/resources.h"

namespace platform {

// Defined by the generated table of the program (or by the empty default below).
std::span<const Resource> linked_resource_table();

std::span<const Resource> linked_resources() { return linked_resource_table(); }

std::span<const uint8_t> find_resource(std::string_view name) {
  for (const Resource& resource : linked_resources()) {
    if (resource.name == name)
      return resource.bytes;
  }
  return {};
}

}  // namespace platform
