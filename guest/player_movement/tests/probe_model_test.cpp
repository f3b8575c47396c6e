// The probes against an independent ray-triangle model: a small world of floors, a
// slope, walls and a ceiling, and many seeded random rays; for each, the model finds the
// nearest triangle within the reach in double precision, and the probe must report the
// same collider, point and distance. Rays that graze an edge or meet two triangles at
// nearly one distance are left out, where single precision may rightly differ.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "effects_maps_testing/collision_fixture.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_movement/collision_probes.h"

namespace game {
namespace probe_model_test {
namespace {

using collision_testing::CollisionFixture;
using collision_testing::Point;
using guest::addr_t;

// Checks the guest collision probes by casting each random ray twice, once through the
// double-precision model and once through a probe working in guest memory. The fixture's `quad`
// puts the same geometry and collider ids into both, so ids can be compared directly. Each test
// draws a ray, asks the model first, skips the ray if the model refuses it, then writes the
// arguments to a guest frame, calls the probe and compares what it wrote back. Counters at the end
// of each test keep it from passing on rays that were nearly all skipped or missed.
constexpr uint32_t kPlayerSkips = 0x10000;  // the flag the player's casts leave out

struct Triangle {
  Point a, b, c;
  int32_t collider;
  uint32_t flags;
};

struct ModelHit {
  int32_t collider;
  double distance;
  double x, y, z;
  // Kept so that the level-ray test can tell a floor from a wall by the heights of the struck
  // triangle's corners.
  Triangle triangle;
};

// The nearest hit within `reach` of the triangles not masked out, or nothing; an
// ambiguous ray (an edge within `kMargin`, or two hits within `kTie`) is refused.
class RayModel {
 public:
  // The two limits have different units. `kMargin` is a fraction of the triangle, so on the
  // 100-unit floor it is a band about 0.1 wide, while `kTie` is a length along the ray, provided
  // `d` is a unit vector.
  static constexpr double kMargin = 1e-3, kTie = 1e-2;
  void add(const Triangle& t) { triangles_.push_back(t); }

  // Returning false means the ray was refused, and `out` is left untouched. Returning true with an
  // empty `out` is a definite miss, which the probe must then report as -1. Callers have to tell
  // the two apart.
  bool cast(uint32_t mask, Point o, Point d, double reach, std::optional<ModelHit>& out) const {
    std::vector<ModelHit> hits;
    for (const Triangle& t : triangles_) {
      // A triangle sharing any bit with the mask is passed over, so a mask of 0 keeps them all.
      if ((t.flags & mask) != 0)
        continue;
      double distance = 0, u = 0, v = 0;
      if (!intersect(o, d, t, distance, u, v))
        continue;
      // The slack lets hits just past the reach through to the next check. With a reach of 40, a
      // hit at 40.5 is dropped here, but one at 40.005 goes on and refuses the ray.
      if (distance < 0 || distance > reach + kTie)
        continue;
      // The third value is the weight of corner `a`, so the smallest of the three tells how near
      // the closest edge is. One doubtful hit refuses the whole ray, even when a clear hit lies
      // nearer.
      if (std::min({u, v, 1 - u - v}) < kMargin || std::fabs(distance - reach) < kTie)
        return false;
      hits.push_back({t.collider, distance, o.x + d.x * distance, o.y + d.y * distance, o.z + d.z * distance, t});
    }
    std::sort(hits.begin(), hits.end(), [](const ModelHit& a, const ModelHit& b) { return a.distance < b.distance; });
    // Near-equal distances matter only between different colliders; within one collider the
    // expected id is the same either way.
    if (hits.size() >= 2 && hits[1].distance - hits[0].distance < kTie && hits[1].collider != hits[0].collider)
      return false;
    out = hits.empty() ? std::nullopt : std::optional<ModelHit>(hits[0]);
    return true;
  }

 private:
  // Möller–Trumbore, both faces.
  static bool intersect(Point o, Point d, const Triangle& t, double& distance, double& u, double& v) {
    const double e1[3] = {t.b.x - t.a.x, t.b.y - t.a.y, t.b.z - t.a.z};
    const double e2[3] = {t.c.x - t.a.x, t.c.y - t.a.y, t.c.z - t.a.z};
    const double p[3] = {d.y * e2[2] - d.z * e2[1], d.z * e2[0] - d.x * e2[2], d.x * e2[1] - d.y * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    // A determinant near zero means the ray runs parallel to the triangle's plane, as vertical
    // rays do to the walls, and dividing by it would be meaningless.
    if (std::fabs(det) < 1e-12)
      return false;
    const double s[3] = {o.x - t.a.x, o.y - t.a.y, o.z - t.a.z};
    u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    v = (d.x * q[0] + d.y * q[1] + d.z * q[2]) / det;
    distance = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    return u >= 0 && v >= 0 && u + v <= 1;
  }
  std::vector<Triangle> triangles_;
};

class ProbeModel : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kWorld = 0x80200000;
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    // Must exist before the first `quad` call, which adds to it.
    world = std::make_unique<CollisionFixture>(rdram, kWorld);
    quad({-50, 0, -50}, {-50, 0, 50}, {50, 0, -50}, {50, 0, 50}, 0);
    quad({-20, 12, -30}, {-20, 12, 5}, {10, 12, -30}, {10, 12, 5}, kPlayerSkips);
    quad({12, 0, -40}, {12, 0, -10}, {40, 20, -40}, {40, 20, -10}, 0);    // a slope rising toward +x
    quad({30, -10, 0}, {30, -10, 50}, {30, 40, 0}, {30, 40, 50}, 0);      // a wall across x
    quad({-50, -10, 40}, {20, -10, 40}, {-50, 40, 40}, {20, 40, 40}, 0);  // a wall across z
    quad({-30, 50, -30}, {-30, 50, 30}, {30, 50, -30}, {30, 50, 30}, 0);  // a ceiling
    world->install();
  }
  // Two triangles a-b-c and d-c-b, one collider.
  void quad(Point a, Point b, Point c, Point d, uint32_t flags) {
    const int32_t id = world->add_triangles({{a, b, c}, {d, c, b}}, flags);
    model.add({a, b, c, id, flags});
    model.add({d, c, b, id, flags});
  }
  std::unique_ptr<CollisionFixture> world;
  RayModel model;
  // Googletest builds a new fixture for each test, so every test starts again from this seed and
  // its rays don't depend on which tests ran before.
  std::mt19937 random{20261219};
  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
};

TEST_F(ProbeModel, TheDownwardProbesFindTheModelsNearestFloor) {
  int compared = 0, hits = 0;
  for (int i = 0; i < 3000; ++i) {
    // The range runs past the floor's edge at 50 and starts below its height of 0, so some rays
    // have nothing beneath them and exercise the miss path. All draws come before any `continue`,
    // so a refused ray does not shift the ones after it.
    const Point o{uniform(-55, 55), uniform(-5, 60), uniform(-55, 55)};
    const float reach = uniform(1, 80);
    const bool player = (i & 1) != 0;
    std::optional<ModelHit> expected;
    if (!model.cast(player ? kPlayerSkips : 0, o, {0, -1, 0}, reach, expected))
      continue;
    ++compared;
    guest::Frame frame(rdram);
    // Four floats, used for both input and output: x, y and z at +0, +4 and +8, the length at +12.
    const addr_t p = frame.bytes(16);
    guest::store<float>(rdram, p, o.x);
    guest::store<float>(rdram, p + 4, o.y);
    guest::store<float>(rdram, p + 8, o.z);
    guest::store<float>(rdram, p + 12, player ? reach : -reach);  // the general probe takes |length|
    const int32_t id = player ? player_floor_ray(rdram, p, p + 4, p + 8, p + 12)
                              : cast_floor_ray(rdram, kProbeSkipEntities, p, p + 4, p + 8, p + 12);
    if (!expected) {
      EXPECT_EQ(id, -1) << "ray " << i;
      EXPECT_EQ(guest::load<float>(rdram, p + 4), o.y) << "a miss writes nothing";
      continue;
    }
    ++hits;
    EXPECT_EQ(id, expected->collider) << "ray " << i;
    // On a hit the probe replaces the height with that of the contact and the length with the
    // distance travelled, leaving x alone.
    EXPECT_NEAR(guest::load<float>(rdram, p + 4), expected->y, 1e-3) << "ray " << i;
    EXPECT_NEAR(guest::load<float>(rdram, p + 12), expected->distance, 1e-3) << "ray " << i;
    EXPECT_EQ(guest::load<float>(rdram, p), o.x);
  }
  // Refused rays are skipped silently, so this limits them to fewer than 500 of the 3000.
  EXPECT_GT(compared, 2500);
  EXPECT_GT(hits, 1000);
}

TEST_F(ProbeModel, TheUpwardProbesFindTheModelsNearestCeiling) {
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const Point o{uniform(-55, 55), uniform(-5, 55), uniform(-55, 55)};
    const float reach = uniform(1, 60);
    const bool player = (i & 1) != 0;
    std::optional<ModelHit> expected;
    if (!model.cast(player ? kPlayerSkips : 0, o, {0, 1, 0}, reach, expected))
      continue;
    guest::Frame frame(rdram);
    const addr_t p = frame.bytes(16);
    guest::store<float>(rdram, p, o.x);
    guest::store<float>(rdram, p + 4, o.y);
    guest::store<float>(rdram, p + 8, o.z);
    guest::store<float>(rdram, p + 12, reach);
    const int32_t id = player ? player_ceiling_ray(rdram, p, p + 4, p + 8, p + 12)
                              : cast_ceiling_ray(rdram, 0, p, p + 4, p + 8, p + 12);
    // Checked before the branch because it holds for hits and misses alike: unlike the downward
    // probes, these hand back only the distance.
    EXPECT_EQ(guest::load<float>(rdram, p + 4), o.y) << "the point is kept";
    if (!expected) {
      EXPECT_EQ(id, -1) << "ray " << i;
      EXPECT_EQ(guest::load<float>(rdram, p + 12), reach);
      continue;
    }
    ++hits;
    EXPECT_EQ(id, expected->collider) << "ray " << i;
    EXPECT_NEAR(guest::load<float>(rdram, p + 12), expected->distance, 1e-3) << "ray " << i;
  }
  EXPECT_GT(hits, 300);
}

TEST_F(ProbeModel, TheGeneralRayFindsTheModelsNearestSurfaceInAnyDirection) {
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Point o{uniform(-45, 45), uniform(1, 45), uniform(-45, 45)};
    // A uniform height `z` with a uniform angle spreads directions evenly over the sphere, and `r`
    // makes the length 1: a `z` of 0.6 gives an `r` of 0.8. Unit length is what lets the model's
    // distance be compared with `reach`.
    const float theta = uniform(0, 6.2831853f), z = uniform(-1, 1);
    const float r = std::sqrt(1 - z * z);
    const Point d{r * std::cos(theta), z, r * std::sin(theta)};
    const float reach = uniform(5, 120);
    std::optional<ModelHit> expected;
    if (!model.cast(0, o, d, reach, expected))
      continue;
    guest::Frame frame(rdram);
    const ProbeHit hit = frame.alloc<ProbeHit>();
    // The field carries the reach in and the hit's distance out, so it has to be set before the
    // call.
    hit.distance() = reach;
    const int32_t id =
        cast_collision_ray(rdram, kProbeSkipEntities, o.x, o.y, o.z, d.x, d.y, d.z, hit.point().x().address(),
                           hit.point().y().address(), hit.point().z().address(), hit.distance().address(),
                           hit.normal().x().address(), hit.normal().y().address(), hit.normal().z().address());
    if (!expected) {
      EXPECT_EQ(id, -1) << "ray " << i;
      continue;
    }
    ++hits;
    EXPECT_EQ(id, expected->collider) << "ray " << i;
    EXPECT_NEAR(hit.distance(), expected->distance, 2e-3) << "ray " << i;
    EXPECT_NEAR(hit.point().x(), expected->x, 2e-3) << "ray " << i;
    EXPECT_NEAR(hit.point().y(), expected->y, 2e-3) << "ray " << i;
    EXPECT_NEAR(hit.point().z(), expected->z, 2e-3) << "ray " << i;
  }
  EXPECT_GT(hits, 1000);
}

TEST_F(ProbeModel, ThePlayersLevelRayReportsWallsAndTakesLevelFloorsForFloor) {
  int walls = 0, floors = 0;
  for (int i = 0; i < 3000; ++i) {
    const Point o{uniform(-45, 45), uniform(1, 45), uniform(-45, 45)};
    // Limits the pitch to about 17.5 degrees either way, which favours walls yet still lets some
    // rays meet the floor or ceiling.
    const float theta = uniform(0, 6.2831853f), z = uniform(-0.3f, 0.3f);
    const float r = std::sqrt(1 - z * z);
    const Point d{r * std::cos(theta), z, r * std::sin(theta)};
    const float reach = uniform(5, 60);
    std::optional<ModelHit> expected;
    if (!model.cast(kPlayerSkips, o, d, reach, expected))
      continue;
    guest::Frame frame(rdram);
    const ProbeHit hit = frame.alloc<ProbeHit>();
    hit.distance() = reach;
    const int32_t id =
        player_lateral_ray(rdram, 0, o.x, o.y, o.z, d.x, d.y, d.z, hit.point().x().address(), hit.point().y().address(),
                           hit.point().z().address(), hit.distance().address(), hit.normal().x().address(),
                           hit.normal().y().address(), hit.normal().z().address());
    if (!expected) {
      EXPECT_EQ(id, -1) << "ray " << i;
      continue;
    }
    // The model's surface: level floors and ceilings are floor for the player's rays, the
    // slope (35.5 degrees) and the walls are not.
    const Triangle& t = expected->triangle;
    // Exact comparison works because a level quad's corners are all given the same height
    // constant. The slope's triangles mix 0 and 20, and the walls' -10 and 40.
    const bool level = t.a.y == t.b.y && t.b.y == t.c.y;
    EXPECT_EQ(id, level ? -1 : expected->collider) << "ray " << i;
    // For a level surface the id is -1, just as on a miss, so the written distance is what shows
    // that the ray did find it.
    EXPECT_NEAR(hit.distance(), expected->distance, 2e-3) << "the outputs keep the hit; ray " << i;
    (level ? floors : walls) += 1;
  }
  // Both kinds need their own minimum, or one side of the `level` choice could go almost untested.
  EXPECT_GT(walls, 300);
  EXPECT_GT(floors, 100);
}

}  // namespace
}  // namespace probe_model_test
}  // namespace game
