// The ray-versus-triangle tests beneath every collision cast: a general ray, one that
// points straight down, and a level one. They read the ray from collision_ray_state and
// lower its distance on an accepted hit. An edge value of exactly 0 passes, so a ray
// through an edge or a vertex hits.

#include "effects_maps/collision.h"
#include "ray_casts.h"

namespace game {

namespace {

float dot_from(Vec3f n, Vec3f o, Vec3f p) {
  return (n.x() * (o.x() - p.x()) + n.y() * (o.y() - p.y())) + n.z() * (o.z() - p.z());
}

struct Cross {
  float x, y, z;
};

float edge_value(Cross c, Vec3f o, Vec3f p) {
  return (c.x * (o.x() - p.x()) + c.y * (o.y() - p.y())) + c.z * (o.z() - p.z());
}

// The side tests and the distance test, shared by the three forms once they have the
// height h of the origin above the plane, n . d and the three edge values.
bool passes(ColliderTriangle tri, float h, float nd, const float (&edges)[3]) {
  if (tri.one_sided() == 0) {
    if (nd * h >= 0.0f)
      return false;
    for (const float s : edges) {
      if (s * h < 0.0f)
        return false;
    }
  } else {
    if (h < 0.0f || nd >= 0.0f)
      return false;
    for (const float s : edges) {
      if (s < 0.0f)
        return false;
    }
  }
  return true;
}

// Accepts a hit at t when it is nearer than the best so far (or there is none yet).
int32_t accept(CollisionRayState ray, ColliderTriangle tri, float t, float x, float y, float z) {
  if (ray.distance() >= 0.0f && t >= ray.distance())
    return 0;
  ray.distance() = t;
  ray.hit().x() = x;
  ray.hit().y() = y;
  ray.hit().z() = z;
  ray.normal().set(tri.normal());
  return 1;
}

bool degenerate(Vec3f n) { return n.x() == 0.0f && n.y() == 0.0f && n.z() == 0.0f; }

}  // namespace

int32_t ray_hits_triangle(guest::Rdram rdram, ColliderTriangle tri) {
  const CollisionRayState ray = collision_ray_state(rdram);
  const Vec3f n = tri.normal(), o = ray.origin(), d = ray.direction();
  if (degenerate(n))
    return 0;
  const float h = dot_from(n, o, tri.p1());
  const float nd = (n.x() * d.x() + n.y() * d.y()) + n.z() * d.z();
  const auto cross = [&](Vec3f e) {
    return Cross{d.y() * e.z() - d.z() * e.y(), d.z() * e.x() - d.x() * e.z(), d.x() * e.y() - d.y() * e.x()};
  };
  const float edges[3] = {edge_value(cross(tri.e1()), o, tri.p1()), edge_value(cross(tri.e2()), o, tri.p2()),
                          edge_value(cross(tri.e3()), o, tri.p3())};
  if (!passes(tri, h, nd, edges))
    return 0;
  const float t = -h / nd;
  return accept(ray, tri, t, o.x() + t * d.x(), o.y() + t * d.y(), o.z() + t * d.z());
}

int32_t down_ray_hits_triangle(guest::Rdram rdram, ColliderTriangle tri) {
  const CollisionRayState ray = collision_ray_state(rdram);
  const Vec3f n = tri.normal(), o = ray.origin();
  if (degenerate(n))
    return 0;
  const float h = dot_from(n, o, tri.p1());
  const auto cross = [](Vec3f e) { return Cross{-e.z(), 0.0f, e.x()}; };
  const float edges[3] = {edge_value(cross(tri.e1()), o, tri.p1()), edge_value(cross(tri.e2()), o, tri.p2()),
                          edge_value(cross(tri.e3()), o, tri.p3())};
  if (!passes(tri, h, -n.y(), edges))
    return 0;
  const float t = h / n.y();
  return accept(ray, tri, t, o.x(), o.y() - t, o.z());
}

int32_t flat_ray_hits_triangle(guest::Rdram rdram, ColliderTriangle tri) {
  const CollisionRayState ray = collision_ray_state(rdram);
  const Vec3f n = tri.normal(), o = ray.origin(), d = ray.direction();
  if (degenerate(n))
    return 0;
  const float h = dot_from(n, o, tri.p1());
  const float nd = n.x() * d.x() + n.z() * d.z();
  const auto cross = [&](Vec3f e) { return Cross{-d.z() * e.y(), d.z() * e.x() - d.x() * e.z(), d.x() * e.y()}; };
  const float edges[3] = {edge_value(cross(tri.e1()), o, tri.p1()), edge_value(cross(tri.e2()), o, tri.p2()),
                          edge_value(cross(tri.e3()), o, tri.p3())};
  if (!passes(tri, h, nd, edges))
    return 0;
  const float t = -h / nd;
  return accept(ray, tri, t, o.x() + t * d.x(), o.y(), o.z() + t * d.z());
}

void store_ray_hit(guest::Rdram rdram, const RayHitOutputs& out) {
  const CollisionRayState ray = collision_ray_state(rdram);
  guest::store<float>(rdram, out.hit_x, ray.hit().x());
  guest::store<float>(rdram, out.hit_y, ray.hit().y());
  guest::store<float>(rdram, out.hit_z, ray.hit().z());
  guest::store<float>(rdram, out.distance, ray.distance());
  guest::store<float>(rdram, out.normal_x, ray.normal().x());
  guest::store<float>(rdram, out.normal_y, ray.normal().y());
  guest::store<float>(rdram, out.normal_z, ray.normal().z());
}

void start_ray(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, float distance) {
  const CollisionRayState ray = collision_ray_state(rdram);
  ray.origin().x() = x;
  ray.origin().y() = y;
  ray.origin().z() = z;
  ray.direction().x() = dx;
  ray.direction().y() = dy;
  ray.direction().z() = dz;
  ray.distance() = distance;
}

}  // namespace game
