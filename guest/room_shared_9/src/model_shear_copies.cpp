// The placements of the model shear functions: each copy of ShearModel calls the
// builder's copy of its own room.

#include "room_shared_9/model_shear.h"

namespace game {

namespace {

constexpr bool each_calls_its_rooms_builder() {
  for (const auto& copy : kRoomShearCopies) {
    bool found = false;
    for (const auto& builder : kShearXByYCopies)
      found = found || (builder.section == copy.section && builder.address == copy.values.shear_builder);
    if (!found)
      return false;
  }
  return std::size(kRoomShearCopies) == std::size(kShearXByYCopies);
}
static_assert(each_calls_its_rooms_builder(), "each copy calls the shear builder's copy of its own room");

}  // namespace

GUEST_COPY_FAMILY(kShearXByYCopies, mtx_shear_x_by_y)
GUEST_COPY_FAMILY(kRoomShearCopies, ShearModel)

}  // namespace game
