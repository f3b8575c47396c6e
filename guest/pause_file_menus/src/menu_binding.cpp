/*
 * Ties host functions to the guest addresses that a menu overlay's records name. The overlay's
 * position and size give the range against which each address is checked before the function is
 * registered at its offset.
 */
#include "menu_binding.h"

#include <cstdio>
#include <vector>

namespace game {

int32_t bind_record_functions(int32_t section, const char* menu, std::span<const RecordFunction> functions) {
  const size_t position = recomp::overlays::section_position(section);
  const std::vector<recomp::overlays::LoadedSection> records = recomp::overlays::loaded_sections();
  const recomp::overlays::LoadedSection* loaded = nullptr;
  for (const recomp::overlays::LoadedSection& record : records) {
    if (record.position == position)
      loaded = &record;  // the latest load
  }
  if (position == SIZE_MAX || loaded == nullptr) {
    std::fprintf(stderr, "[WARN] The %s's functions are not bound: its overlay is not loaded\n", menu);
    return 0;
  }
  const uint32_t size = recomp::overlays::get_section_range(position).size;
  int32_t bound = 0;
  for (const RecordFunction& f : functions) {
    // The subtraction is unsigned, so an address below the load address wraps to a large offset;
    // the first comparison below rejects it by address.
    const uint32_t offset = f.address - loaded->load_address;
    const char* refusal = nullptr;
    if (f.address < loaded->load_address || offset >= size)
      refusal = "outside the overlay's code";
    else if (recomp::overlays::find_function(f.address) != f.function &&
             !recomp::overlays::add_section_function(position, offset, f.function))
      refusal = "where another function of the overlay starts";
    if (refusal != nullptr) {
      std::fprintf(stderr, "[WARN] The %s's %s at 0x%08X, %s: %s is not bound\n", menu, f.record.c_str(), f.address,
                   refusal, f.name);
      // A refusal skips only this entry: the others are still tried, and the returned count leaves
      // it out.
      continue;
    }
    ++bound;
  }
  return bound;
}

}  // namespace game
