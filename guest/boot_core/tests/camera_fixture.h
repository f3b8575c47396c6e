#pragma once

// The fixture of the camera tests: guest memory with the game's constants, the four
// cameras created as the game creates them, the player record, and collision zones
// laid out in guest memory together with their host copies for the model.

#include <gtest/gtest.h>

#include <functional>

#include "boot_core/camera.h"
#include "boot_core_testing/game_data.h"
#include "camera_reference_zone.h"
#include "data/game_data.h"
#include "game_data/collision.h"
#include "guest/testing/guest_test.h"

namespace game::camera_model {

// Zones in guest memory: settings records, vertices, triangles and zone entries from
// a bump allocator, and the zone set pointing at them.
class ZoneFixture {
 public:
  struct Zone {
    uint32_t settings = 0;
    uint32_t flags = 0;
    std::vector<std::array<V3, 3>> triangles;
  };

  explicit ZoneFixture(Rdram rdram) : rdram_(rdram) {}

  uint32_t add_settings(const Settings& s) {
    const addr_t a = alloc(0x2C);
    store_settings(rdram_, a, s);
    settings_[a] = s;
    return a;
  }
  // A level rectangle at height y, two triangles whose normals point up.
  void add_zone(uint32_t settings, float x0, float z0, float x1, float z1, float y = 0.0f, uint32_t flags = 0) {
    add_zone(settings,
             {{{V3{x0, y, z0}, V3{x0, y, z1}, V3{x1, y, z0}}}, {{V3{x1, y, z1}, V3{x1, y, z0}, V3{x0, y, z1}}}}, flags);
  }
  void add_zone(uint32_t settings, std::vector<std::array<V3, 3>> triangles, uint32_t flags = 0) {
    zones_.push_back({settings, flags, std::move(triangles)});
  }

  // Writes the zone set; call after the last add_zone.
  void install() {
    const addr_t entries = alloc(0x1C * static_cast<uint32_t>(zones_.size()));
    for (size_t i = 0; i < zones_.size(); ++i) {
      const Zone& z = zones_[i];
      const addr_t tris = alloc(0x40 * static_cast<uint32_t>(z.triangles.size()));
      for (size_t t = 0; t < z.triangles.size(); ++t)
        write_triangle(tris + 0x40 * static_cast<addr_t>(t), z.triangles[t]);
      const addr_t e = entries + 0x1C * static_cast<addr_t>(i);
      guest::store<uint32_t>(rdram_, e + 0x00, z.flags);
      guest::store<int16_t>(rdram_, e + 0x0A, static_cast<int16_t>(z.triangles.size()));
      guest::store<uint32_t>(rdram_, e + 0x0C, tris);
      guest::store<uint32_t>(rdram_, e + 0x10, z.settings);
    }
    zone_set(rdram_).entries_ptr() = entries;
    zone_set(rdram_).count() = static_cast<int16_t>(zones_.size());
  }

  // The host answer to "which zone lies straight below": the nearest plane below the
  // point among the triangles whose ground projection holds it (edges included; between
  // equal distances the first zone wins).
  const Zone* zone_below(float x, float y, float z) const {
    const Zone* best = nullptr;
    float best_distance = 32767.0f;
    for (const Zone& zone : zones_) {
      if ((zone.flags & 0x10000) != 0 || zone.settings == 0)
        continue;
      for (const auto& t : zone.triangles) {
        if (!inside(t, x, z))
          continue;
        const float d = y - plane_height(t, x, z);
        if (d > 0.0f && d < best_distance) {
          best_distance = d;
          best = &zone;
        }
      }
    }
    return best;
  }

  void connect(World& w) const {
    w.settings = settings_;
    w.zone_below = [this](float x, float y, float z) {
      const Zone* zone = zone_below(x, y, z);
      return zone != nullptr ? zone->settings : 0u;
    };
    w.zone_triangles_below = [this](float x, float y, float z) {
      const Zone* zone = zone_below(x, y, z);
      return zone != nullptr ? zone->triangles : std::vector<std::array<V3, 3>>{};
    };
  }

  // Settings rewritten in place (the address stays).
  void rewrite(uint32_t address, const Settings& s) {
    store_settings(rdram_, address, s);
    settings_[address] = s;
  }
  const std::map<uint32_t, Settings>& settings() const { return settings_; }

 private:
  addr_t alloc(uint32_t size) {
    const addr_t a = next_;
    next_ += (size + 15) & ~15u;
    return a;
  }

  static float cross(const V3& a, const V3& b, float x, float z) {
    return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
  }
  static bool inside(const std::array<V3, 3>& t, float x, float z) {
    const float c0 = cross(t[0], t[1], x, z), c1 = cross(t[1], t[2], x, z), c2 = cross(t[2], t[0], x, z);
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
  }
  static float plane_height(const std::array<V3, 3>& t, float x, float z) {
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
    const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return static_cast<float>(t[0].y - (nx * (x - t[0].x) + nz * (z - t[0].z)) / ny);
  }

  void write_triangle(addr_t a, const std::array<V3, 3>& t) {
    addr_t vertices[3];
    for (int k = 0; k < 3; ++k) {
      vertices[k] = alloc(12);
      store_v3(rdram_, vertices[k], t[static_cast<size_t>(k)]);
      guest::store<uint32_t>(rdram_, a + 4 * static_cast<addr_t>(k), vertices[k]);
    }
    const auto minus = [](const V3& p, const V3& q) { return V3{p.x - q.x, p.y - q.y, p.z - q.z}; };
    const V3 e1 = minus(t[2], t[0]), e2 = minus(t[0], t[1]), e3 = minus(t[1], t[2]);
    store_v3(rdram_, a + 0x0C, e1);
    store_v3(rdram_, a + 0x18, e2);
    store_v3(rdram_, a + 0x24, e3);
    const double nx = double(e1.y) * e2.z - double(e1.z) * e2.y, ny = double(e1.z) * e2.x - double(e1.x) * e2.z,
                 nz = double(e1.x) * e2.y - double(e1.y) * e2.x;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    store_v3(rdram_, a + 0x30, V3{float(nx / len), float(ny / len), float(nz / len)});
    guest::store<int16_t>(rdram_, a + 0x3C, 0);
  }

  Rdram rdram_;
  addr_t next_ = 0x80300000;
  std::vector<Zone> zones_;
  std::map<uint32_t, Settings> settings_;
};

class CameraTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_game_status(rdram);
    install_constants(rdram);
    for (addr_t a = 0; a < CollisionSet::kSize; a += 4)
      guest::store<uint32_t>(rdram, data::kZoneSet + a, 0);  // no zones
    guest::store<uint32_t>(rdram, kPlayerPointer, kPlayer);
    for (addr_t a = 0; a < 0x288; a += 4)
      guest::store<uint32_t>(rdram, kPlayer + a, 0);
    guest::store<int16_t>(rdram, kPartnerStickX, 0);
    for (const addr_t a : {kBlended, kBlended + 0x1Cu})
      for (addr_t k = 0; k < 0x1C; k += 4)
        guest::store<uint32_t>(rdram, a + k, 0);
    for (addr_t a = 0; a < 4 * kCameraSize; a += 4)
      guest::store<uint32_t>(rdram, kCameraArray + a, 0);  // zero-initialised data, as at boot
    init_all_cameras(rdram);
    world.rdram = rdram;
  }

  // The player record as the world of the model sees it.
  void set_player(float speed, float yaw, V3 pos = {}, uint32_t flags = 0, uint32_t flags2 = 0, int32_t stick = 0) {
    guest::store<uint32_t>(rdram, kPlayer + 0x00, flags);
    guest::store<uint32_t>(rdram, kPlayer + 0x04, flags2);
    store_v3(rdram, kPlayer + 0x28, pos);
    guest::store<float>(rdram, kPlayer + 0x54, speed);
    guest::store<float>(rdram, kPlayer + 0x84, yaw);
    guest::store<int32_t>(rdram, kPlayer + 0xE8, stick);
    world.player_speed = speed, world.player_yaw = yaw, world.player_pos = pos, world.player_flags = flags,
    world.player_flags2 = flags2, world.player_stick_x = stick;
  }

  // Runs the guest and the model side by side for `frames` frames on camera `index`:
  // `move` changes the start of each frame on both sides, `step` runs both and
  // compares them. Stops at the first frame that differs (failures from before the
  // call do not count).
  void side_by_side(int index, int frames, Camera& model, const std::function<void(int, Camera&)>& move,
                    const std::function<void()>& step) {
    const bool failed_before = HasFailure();
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE(frame);
      if (move) {
        Camera g = load(index);
        move(frame, g);
        move(frame, model);
        store(index, g);
      }
      step();
      if (HasFailure() && !failed_before)
        return;
    }
  }

  CameraRecord record(int i) const { return cameras(rdram, i); }
  Camera load(int i) const { return load_camera(rdram, camera_address(i)); }
  void store(int i, const Camera& m) const { store_camera(rdram, camera_address(i), m); }

  World world;
};

}  // namespace game::camera_model
