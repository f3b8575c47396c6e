// The downward ray cast through the zone set.

#include "effects_maps/collision.h"
#include "guest/main_section.h"

namespace game {

namespace {

float dot_from(Vec3f n, Vec3f o, Vec3f p) {
  return (n.x() * (o.x() - p.x()) + n.y() * (o.y() - p.y())) + n.z() * (o.z() - p.z());
}

// The edge value of a ray pointing straight down: (d x e) . (O - P) with d = (0, -1, 0).
float down_edge_value(Vec3f e, Vec3f o, Vec3f p) { return e.x() * (o.z() - p.z()) - e.z() * (o.x() - p.x()); }

void copy(Vec3f to, Vec3f from) {
  to.x() = from.x();
  to.y() = from.y();
  to.z() = from.z();
}

}  // namespace

// An edge value of exactly 0 passes, so a ray through an edge or a vertex hits.
int32_t down_ray_hits_triangle(guest::Rdram rdram, ColliderTriangle tri) {
  const CollisionRayState ray = collision_ray_state(rdram);
  const Vec3f n = tri.normal(), o = ray.origin();
  if (n.x() == 0.0f && n.y() == 0.0f && n.z() == 0.0f)
    return 0;
  const float h = dot_from(n, o, tri.p1());
  const float edges[3] = {down_edge_value(tri.e1(), o, tri.p1()), down_edge_value(tri.e2(), o, tri.p2()),
                          down_edge_value(tri.e3(), o, tri.p3())};
  if (tri.one_sided() == 0) {
    if (h * n.y() <= 0.0f)
      return 0;
    for (const float s : edges) {
      if (s * h < 0.0f)
        return 0;
    }
  } else {
    if (h < 0.0f || n.y() <= 0.0f)
      return 0;
    for (const float s : edges) {
      if (s < 0.0f)
        return 0;
    }
  }
  const float t = h / n.y();
  if (ray.distance() >= 0.0f && t >= ray.distance())
    return 0;
  ray.distance() = t;
  ray.hit().x() = o.x();
  ray.hit().y() = o.y() - t;
  ray.hit().z() = o.z();
  copy(ray.normal(), n);
  return 1;
}

// Every zone is tested in full; between hits at one distance the first found wins.
int32_t raycast_zones(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, guest::addr_t hit_x,
                      guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance, guest::addr_t normal_x,
                      guest::addr_t normal_y, guest::addr_t normal_z) {
  const CollisionRayState ray = collision_ray_state(rdram);
  ray.origin().x() = x;
  ray.origin().y() = y;
  ray.origin().z() = z;
  ray.direction().x() = dx;
  ray.direction().y() = dy;
  ray.direction().z() = dz;
  ray.distance() = guest::load<float>(rdram, distance);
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
  if (result >= 0) {
    guest::store<float>(rdram, hit_x, ray.hit().x());
    guest::store<float>(rdram, hit_y, ray.hit().y());
    guest::store<float>(rdram, hit_z, ray.hit().z());
    guest::store<float>(rdram, distance, ray.distance());
    guest::store<float>(rdram, normal_x, ray.normal().x());
    guest::store<float>(rdram, normal_y, ray.normal().y());
    guest::store<float>(rdram, normal_z, ray.normal().z());
  }
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005D124, raycast_zones)

}  // namespace game
