// The copies of ShearModelAboutHeight, each calling the shear builder's copy that its
// own overlay holds just before it.

#include "room_shared_5/shear.h"

namespace game {

namespace {

constexpr bool each_calls_its_sections_builder() {
  if (std::size(kShearModelCopies) != std::size(kShearBuilderCopies))
    return false;
  for (size_t i = 0; i < std::size(kShearModelCopies); ++i) {
    const auto& copy = kShearModelCopies[i];
    const auto& builder = kShearBuilderCopies[i];
    if (copy.section != builder.section || copy.values.shear_builder != builder.address ||
        copy.address != builder.address + kShearBuilderSize)
      return false;
  }
  return true;
}
static_assert(each_calls_its_sections_builder(),
              "each copy calls the shear builder's copy of its own section, which ends where the copy begins");

}  // namespace

GUEST_COPY_COUNTS(kShearModelCopies, kShearModelCounts);
GUEST_COPY_FAMILY(kShearModelCopies, ShearModelAboutHeight, kShearModelSize)

}  // namespace game
