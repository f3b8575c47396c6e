// The copies of MonitorPlayerOrbiting, one in each of its two rooms.

#include "room_shared_1/orbit_monitor.h"

namespace game {

GUEST_COPY_COUNTS(kMonitorPlayerOrbitingCopies, kMonitorPlayerOrbitingCounts);
GUEST_COPY_FAMILY(kMonitorPlayerOrbitingCopies, MonitorPlayerOrbiting, kMonitorPlayerOrbitingSize)

}  // namespace game
