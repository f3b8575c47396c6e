#pragma once

// A small world of colliders laid out in guest memory as the room loader leaves them:
// level floors and upright walls, two triangles each, with their boxes, in the collider
// set the ray casts read, and an entity table with no entities.

#include <array>
#include <cmath>
#include <vector>

#include "game_data/collision.h"
#include "game_data/entities.h"
#include "recomp/guest_memory.h"

namespace game::collision_testing {

struct Point {
  float x, y, z;
};

class CollisionFixture {
 public:
  CollisionFixture(guest::Rdram rdram, guest::addr_t base) : rdram_(rdram), next_(base) {
    const guest::addr_t entity_table = take(4 * kEntitySlots);
    for (int32_t slot = 0; slot < kEntitySlots; ++slot)
      guest::store<uint32_t>(rdram_, entity_table + 4u * static_cast<guest::addr_t>(slot), 0);
    data::current_entity_table(rdram_) = entity_table;
  }

  // A floor at height y over [x0, x1] × [z0, z1], facing up; its id.
  int32_t add_floor(float x0, float z0, float x1, float z1, float y, uint32_t flags = 0) {
    return add({{{Point{x0, y, z0}, Point{x0, y, z1}, Point{x1, y, z0}}},
                {{Point{x1, y, z1}, Point{x1, y, z0}, Point{x0, y, z1}}}},
               flags);
  }
  // A wall in the plane z = z over [x0, x1] and [y0, y1], facing +z (toward positions
  // with a greater z) when `facing_plus` holds, else -z.
  int32_t add_wall_z(float z, float x0, float x1, float y0, float y1, bool facing_plus, uint32_t flags = 0) {
    std::array<Point, 3> a{Point{x0, y0, z}, Point{x1, y0, z}, Point{x0, y1, z}};
    std::array<Point, 3> b{Point{x1, y1, z}, Point{x0, y1, z}, Point{x1, y0, z}};
    if (!facing_plus) {
      std::swap(a[1], a[2]);
      std::swap(b[1], b[2]);
    }
    return add({a, b}, flags);
  }
  // A wall in the plane x = x over [z0, z1] and [y0, y1], facing -x when `facing_minus`.
  int32_t add_wall_x(float x, float z0, float z1, float y0, float y1, bool facing_minus, uint32_t flags = 0) {
    std::array<Point, 3> a{Point{x, y0, z0}, Point{x, y0, z1}, Point{x, y1, z0}};
    std::array<Point, 3> b{Point{x, y1, z1}, Point{x, y1, z0}, Point{x, y0, z1}};
    if (!facing_minus) {
      std::swap(a[1], a[2]);
      std::swap(b[1], b[2]);
    }
    return add({a, b}, flags);
  }

  // Any collider of triangles (each two-sided); its id.
  int32_t add_triangles(std::vector<std::array<Point, 3>> triangles, uint32_t flags = 0) {
    return add(std::move(triangles), flags);
  }
  // Writes the collider set; call after the last collider.
  void install() {
    const guest::addr_t entries = take(0x1C * static_cast<uint32_t>(colliders_.size()));
    for (size_t i = 0; i < colliders_.size(); ++i) {
      const Collider& c = colliders_[i];
      const guest::addr_t triangles = take(0x40 * static_cast<uint32_t>(c.triangles.size()));
      Point low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
      for (size_t t = 0; t < c.triangles.size(); ++t) {
        write_triangle(triangles + 0x40 * static_cast<guest::addr_t>(t), c.triangles[t]);
        for (const Point& p : c.triangles[t]) {
          low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
          high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
        }
      }
      const guest::addr_t box = take(0x18);
      store_point(box, low);
      store_point(box + 0xC, high);
      const guest::addr_t e = entries + 0x1C * static_cast<guest::addr_t>(i);
      guest::store<uint32_t>(rdram_, e + 0x00, c.flags);
      guest::store<int16_t>(rdram_, e + 0x04, -1);
      guest::store<int16_t>(rdram_, e + 0x06, -1);
      guest::store<int16_t>(rdram_, e + 0x0A, static_cast<int16_t>(c.triangles.size()));
      guest::store<uint32_t>(rdram_, e + 0x0C, triangles);
      guest::store<uint32_t>(rdram_, e + 0x10, box);
    }
    const CollisionSet set = collider_set(rdram_);
    set.entries_ptr() = entries;
    set.count() = static_cast<int16_t>(colliders_.size());
  }

 private:
  struct Collider {
    std::vector<std::array<Point, 3>> triangles;
    uint32_t flags;
  };

  int32_t add(std::vector<std::array<Point, 3>> triangles, uint32_t flags) {
    colliders_.push_back({std::move(triangles), flags});
    return static_cast<int32_t>(colliders_.size() - 1);
  }
  guest::addr_t take(uint32_t size) {
    const guest::addr_t a = next_;
    next_ += (size + 15) & ~15u;
    return a;
  }
  void store_point(guest::addr_t a, Point p) {
    guest::store<float>(rdram_, a, p.x);
    guest::store<float>(rdram_, a + 4, p.y);
    guest::store<float>(rdram_, a + 8, p.z);
  }
  // Vertices, the edges e1 = P3 - P1, e2 = P1 - P2, e3 = P2 - P3, and the unit normal
  // (P2 - P1) × (P3 - P1); two-sided.
  void write_triangle(guest::addr_t t, const std::array<Point, 3>& p) {
    const guest::addr_t vertices = take(36);
    for (int k = 0; k < 3; ++k) {
      store_point(vertices + 12u * static_cast<guest::addr_t>(k), p[k]);
      guest::store<uint32_t>(rdram_, t + 4u * static_cast<guest::addr_t>(k),
                             vertices + 12u * static_cast<guest::addr_t>(k));
    }
    const auto sub = [](Point a, Point b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; };
    store_point(t + 0x0C, sub(p[2], p[0]));
    store_point(t + 0x18, sub(p[0], p[1]));
    store_point(t + 0x24, sub(p[1], p[2]));
    const Point u = sub(p[1], p[0]), v = sub(p[2], p[0]);
    Point n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    store_point(t + 0x30, {n.x / length, n.y / length, n.z / length});
    guest::store<int16_t>(rdram_, t + 0x3C, 0);
  }

  guest::Rdram rdram_;
  guest::addr_t next_;
  std::vector<Collider> colliders_;
};

}  // namespace game::collision_testing
