// The downward ray cast through the zone set.

#include "effects_maps/collision.h"
#include "ray_casts.h"
#include "recomp/main_section.h"

namespace game {

// Every zone is tested in full; between hits at one distance the first found wins.
int32_t raycast_zones(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, guest::addr_t hit_x,
                      guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance, guest::addr_t normal_x,
                      guest::addr_t normal_y, guest::addr_t normal_z) {
  start_ray(rdram, x, y, z, dx, dy, dz, guest::load<float>(rdram, distance));
  int32_t result = -1;
  const CollisionSet zones = zone_set(rdram);
  for (int32_t i = 0; i < zones.count(); ++i) {
    const ColliderEntry zone = zones.entry(i);
    if ((zone.flags() & kZoneIgnored) != 0 || zone.triangle_count() == 0 || zone.box() == 0)
      continue;
    for (int32_t k = 0; k < zone.triangle_count(); ++k) {
      if (down_ray_hits_triangle(rdram, zone.triangle(k)) != 0)
        result = i;
    }
  }
  if (result >= 0)
    store_ray_hit(rdram, {hit_x, hit_y, hit_z, distance, normal_x, normal_y, normal_z});
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005D124, raycast_zones)

}  // namespace game
