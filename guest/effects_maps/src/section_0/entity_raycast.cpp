// The ray cast against the world entities' boxes. Each entity is tested as a box in
// its own axes: the ray is moved into them, the box's 12 one-sided triangles come from
// the main segment's two tables, and a hit point goes back into world axes while its
// normal stays the box face's own.

#include <cmath>

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/effects_maps.h"
#include "effects_maps/collision.h"
#include "entities_models/entities.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "ray_casts.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Three corner indices (s16) per triangle, and each triangle's outward normal.
GUEST_DATA(guest::kMainSection, 0x8008FF70, kEntityBoxTriangleTable, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x8008FFB8, kEntityBoxNormalTable, guest::addr_t)
inline constexpr int32_t kEntityBoxTriangles = 12;
inline constexpr int32_t kEntityBoxCorners = 8;

void transform(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, Vec3f out) {
  call::mtx_f_transform_point(rdram, m, x, y, z, out.x().address(), out.y().address(), out.z().address());
}

// The eight corners in the numbering the triangle table uses: 0 to 3 on the floor, 4 to
// 7 above them; the halves lose half a unit of an odd size.
void build_corners(Entity entity, Vec3f corners) {
  const float hx = static_cast<float>(entity.box_size_x() / 2);
  const float hz = static_cast<float>(entity.box_size_z() / 2);
  const float h = static_cast<float>(entity.box_height());
  const float xs[4] = {hx, -hx, -hx, hx};
  const float zs[4] = {hz, hz, -hz, -hz};
  for (int32_t i = 0; i < 4; ++i) {
    corners.at(i).set(xs[i], 0.0f, zs[i]);
    corners.at(i + 4).set(xs[i], h, zs[i]);
  }
}

void fill_triangle(guest::Rdram rdram, ColliderTriangle triangle, Vec3f corners, int32_t k) {
  const guest::addr_t indices = data::kEntityBoxTriangleTable + 6u * static_cast<uint32_t>(k);
  const Vec3f p1 = corners.at(guest::load<int16_t>(rdram, indices));
  const Vec3f p2 = corners.at(guest::load<int16_t>(rdram, indices + 2));
  const Vec3f p3 = corners.at(guest::load<int16_t>(rdram, indices + 4));
  triangle.p1_ptr() = p1.address();
  triangle.p2_ptr() = p2.address();
  triangle.p3_ptr() = p3.address();
  compute_triangle_edges(triangle);
  const Vec3f normal(rdram, data::kEntityBoxNormalTable + Vec3f::kSize * static_cast<uint32_t>(k));
  triangle.normal().set(normal);
  triangle.one_sided() = 1;
}

// Rotation about x, then z, then y, then the move to the entity's position.
void build_world_transform(guest::Rdram rdram, guest::Frame& frame, Entity entity, FloatMatrix out) {
  const FloatMatrix rx = frame.alloc<FloatMatrix>(), rz = frame.alloc<FloatMatrix>();
  const FloatMatrix ry = frame.alloc<FloatMatrix>(), moved = frame.alloc<FloatMatrix>();
  const FloatMatrix xz = frame.alloc<FloatMatrix>(), xzy = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, rx, entity.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, entity.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_rotate_axis(rdram, ry, entity.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_translate(rdram, moved, entity.pos().x(), entity.pos().y(), entity.pos().z());
  call::mtx_f_multiply(rdram, rx, rz, xz);
  call::mtx_f_multiply(rdram, xz, ry, xzy);
  call::mtx_f_multiply(rdram, xzy, moved, out);
}

}  // namespace

// The pre-test around each entity's radius narrows to the best distance found; the
// caller's depth, hit point and normal are written for every entity that improves on
// the best so far, so the last writing is the nearest hit.
int32_t raycast_entity_colliders(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz,
                                 guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                                 guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z) {
  enum class Shape { Down, Level, General };
  const Shape shape = dx == 0.0f && dz == 0.0f && dy < 0.0f ? Shape::Down : dy == 0.0f ? Shape::Level : Shape::General;
  const float depth = guest::load<float>(rdram, distance);
  float reach_h = shape == Shape::Down ? 0.0f : depth;
  float reach_v = shape == Shape::Level ? 0.0f : depth;

  const CollisionRayState ray = collision_ray_state(rdram);
  ray.distance() = -1.0f;
  guest::Frame frame(rdram);
  const Vec3f corners(rdram, frame.bytes(kEntityBoxCorners * Vec3f::kSize));
  const ColliderTriangle triangle = frame.alloc<ColliderTriangle>();
  int32_t result = -1;
  for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
    const Entity entity = call::entity_lookup(rdram, slot);
    if (!entity || (entity.flags() & kEntityNoRaycast) != 0)
      continue;
    const Vec3f at = entity.pos();
    const float r = entity.bounding_radius();
    if (x > at.x() + (r + reach_h) || x < at.x() - (r + reach_h) || z > at.z() + (r + reach_h) ||
        z < at.z() - (r + reach_h) || y > at.y() + (r + r + reach_v) || y < at.y() - (r + r + reach_v))
      continue;
    transform(rdram, entity.inverse_rotation(), dx, dy, dz, ray.direction());
    transform(rdram, entity.inverse_rotation(), x - at.x(), y - at.y(), z - at.z(), ray.origin());
    build_corners(entity, corners);
    for (int32_t k = 0; k < kEntityBoxTriangles; ++k) {
      fill_triangle(rdram, triangle, corners, k);
      if (ray_hits_triangle(rdram, triangle) == 0)
        continue;
      const float t = ray.distance();
      if (t >= guest::load<float>(rdram, distance))
        break;
      result = slot;
      guest::store<float>(rdram, distance, t);
      if (shape != Shape::Down)
        reach_h = t;
      if (shape != Shape::Level)
        reach_v = t;
      guest::Frame matrices(rdram);
      const FloatMatrix world = matrices.alloc<FloatMatrix>();
      build_world_transform(rdram, matrices, entity, world);
      call::mtx_f_transform_point(rdram, world, ray.hit().x(), ray.hit().y(), ray.hit().z(), hit_x, hit_y, hit_z);
      const Vec3f n = ray.normal();
      const float scale = 1.0f / std::sqrt(n.x() * n.x() + n.y() * n.y() + n.z() * n.z());
      guest::store<float>(rdram, normal_x, n.x() * scale);
      guest::store<float>(rdram, normal_y, n.y() * scale);
      guest::store<float>(rdram, normal_z, n.z() * scale);
      break;
    }
  }
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005D448, raycast_entity_colliders)

}  // namespace game
