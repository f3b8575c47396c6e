// The collision sets built from a room's collision asset in the cartridge's asset
// archive, queried by rays against an independent ray-triangle model; colliders tied to
// a model; the backups across a trip out of the world.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "boot_core/camera.h"
#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "effects_maps_testing/collision_asset.h"
#include "game_data/models.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace collision_loading_test {
namespace {

using collision_testing::AssetCollider;
using collision_testing::AssetSection;
using collision_testing::AssetTriangle;
using collision_testing::CollisionAssetWriter;
using guest::addr_t;

// Results of a cast land here as seven floats: the hit point at +0, +4 and +8, the distance at +12
// and the normal at +16, +20 and +24. Some tests also keep names, lists and counts from +0x100
// upward, clear of those words.
constexpr addr_t kOut = 0x80640000;
constexpr addr_t kModelList = 0x80641000;
constexpr addr_t kModel = 0x80642000;

// A level square of two triangles at height y over [x0, x1] x [z0, z1], its normal up.
AssetCollider floor_square(AssetSection& s, int16_t x0, int16_t z0, int16_t x1, int16_t z1, int16_t y, uint32_t flags,
                           bool one_sided = false) {
  // Taken before the corners are pushed, so the triangle indices stay right when several squares
  // share one section: the second square added to an empty section gets base 4 and uses vertices 4
  // to 7.
  const auto base = static_cast<uint16_t>(s.vertices.size());
  s.vertices.push_back({x0, y, z0});
  s.vertices.push_back({x0, y, z1});
  s.vertices.push_back({x1, y, z1});
  s.vertices.push_back({x1, y, z0});
  // e1 x e2 = (P3 - P1) x (P1 - P2) points up for corners (0, 1, 2) and (0, 2, 3).
  AssetCollider c;
  c.flags = flags;
  c.triangles = {{{base, uint16_t(base + 1), uint16_t(base + 2)}, one_sided},
                 {{base, uint16_t(base + 2), uint16_t(base + 3)}, one_sided}};
  return c;
}

// An upright square in the plane x = x over [z0, z1] x [y0, y1].
AssetCollider wall_square(AssetSection& s, int16_t x, int16_t z0, int16_t z1, int16_t y0, int16_t y1, bool one_sided) {
  const auto base = static_cast<uint16_t>(s.vertices.size());
  s.vertices.push_back({x, y0, z0});
  s.vertices.push_back({x, y0, z1});
  s.vertices.push_back({x, y1, z1});
  s.vertices.push_back({x, y1, z0});
  AssetCollider c;
  // With this corner order (P3 - P1) x (P1 - P2) points toward -x, so a one-sided wall can be hit
  // only by a ray coming from smaller x and heading toward +x.
  c.triangles = {{{base, uint16_t(base + 1), uint16_t(base + 2)}, one_sided},
                 {{base, uint16_t(base + 2), uint16_t(base + 3)}, one_sided}};
  return c;
}

// Each test starts with the test cartridge, the trigonometry tables, an empty collision heap and a
// zeroed room setup record. It then describes its geometry as asset sections, passes them through
// load() and looks at the resulting sets directly or by casting rays.
class CollisionLoading : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    install_test_cartridge(rdram);
    test_data::install_trigonometry_tables(rdram);
    reset_collision_heap(rdram);
    // The loader finds the asset by this name, so it must match the archive entry that load()
    // writes.
    guest::write_string(rdram, data::kMapCollisionAssetName, "tst_shape");
    // Cleared word by word so that the nonzero section addresses checked after a load can only
    // have come from that load.
    for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, loaded_room_setup.address + i, 0);
  }

  // The unrelated entry stands first in the archive, so taking the first entry instead of looking
  // up the name would fail. An empty optional leaves its section out of the asset.
  void load(const std::optional<AssetSection>& colliders, const std::optional<AssetSection>& zones) {
    build_asset_archive({{"tst_other", {1, 2, 3}}, {"tst_shape", CollisionAssetWriter::write(colliders, zones)}});
    load_collision_assets(rdram);
  }

  // The distance word works both ways: it carries the depth limit in and the hit distance out. It
  // has to be written before every cast, or the distance of an earlier hit would become the limit
  // of the next ray.
  int32_t cast(uint32_t mask, const std::array<float, 3>& o, const std::array<float, 3>& d, float depth) {
    guest::store<float>(rdram, kOut + 12, depth);
    return raycast_world_colliders(rdram, mask, o[0], o[1], o[2], d[0], d[1], d[2], kOut, kOut + 4, kOut + 8, kOut + 12,
                                   kOut + 16, kOut + 20, kOut + 24);
  }
  float out(int i) const { return guest::load<float>(rdram, kOut + 4u * static_cast<addr_t>(i)); }
};

TEST_F(CollisionLoading, TheAssetBuildsBothSetsAsTheRecordsSay) {
  AssetSection colliders;
  colliders.colliders.push_back(floor_square(colliders, -10, -10, 10, 10, 0, 0x12));
  AssetCollider group;  // a grouping node: no triangles, no box
  group.first_child = 0;
  group.next_sibling = 2;
  group.flags = 0x77;
  colliders.colliders.push_back(group);
  // The same kind of square as the first, but without a box, which separates what an entry takes
  // from its box record from what it takes from its triangles.
  AssetCollider boxless = floor_square(colliders, 20, 20, 30, 30, 5, 0x34);
  boxless.has_box = false;
  colliders.colliders.push_back(boxless);
  AssetSection zones;
  zones.colliders.push_back(floor_square(zones, -50, -50, 50, 50, -1, 0x99));
  // Allocated and freed before the load to learn which address the heap gives for this size.
  // Getting the same address again afterwards shows that the loader's temporary buffers went back.
  const addr_t free_probe = general_heap_alloc(rdram, 0x100);
  general_heap_free(rdram, free_probe);
  load(colliders, zones);

  const CollisionSet set = collider_set(rdram);
  ASSERT_EQ(set.count(), 3);
  const ColliderEntry first = set.entry(0);
  EXPECT_EQ(first.flags(), 0x12u) << "from the box record";
  EXPECT_EQ(first.triangle_count(), 2);
  const ColliderBoxRecord box(rdram, first.box());
  EXPECT_EQ(box.min().x(), -11.0f) << "widened by 1.0";
  // The square is flat at y = 0, so its extent in y comes from the margin alone.
  EXPECT_EQ(box.min().y(), -1.0f);
  EXPECT_EQ(box.max().z(), 11.0f);
  EXPECT_EQ(box.flags(), 0x12u);
  const ColliderTriangle t = first.triangle(0);
  EXPECT_EQ(t.p1().x(), -10.0f);
  EXPECT_EQ(t.p2().z(), 10.0f);
  // Here e1.x = 10 - (-10) = 20 and e2.z = -10 - 10 = -20. The edges run P1 to P3 and P2 to P1,
  // and swapping either one would turn the normal downward.
  EXPECT_EQ(t.e1().x(), t.p3().x() - t.p1().x());
  EXPECT_EQ(t.e2().z(), t.p1().z() - t.p2().z());
  EXPECT_EQ(t.normal().y(), 1.0f);
  EXPECT_EQ(t.one_sided(), 0);
  // The asset's 0x77 does not arrive: flags are read from the box record and a grouping node has
  // none. Its child and sibling links are kept all the same.
  EXPECT_EQ(set.entry(1).flags(), 0u);
  EXPECT_EQ(set.entry(1).triangle_count(), 0);
  EXPECT_EQ(set.entry(1).first_child(), 0);
  EXPECT_EQ(set.entry(1).next_sibling(), 2);
  EXPECT_EQ(set.entry(2).box(), 0u);
  EXPECT_EQ(set.entry(2).flags(), 0u) << "no box, no flags";

  const CollisionSet zone = zone_set(rdram);
  ASSERT_EQ(zone.count(), 1);
  EXPECT_EQ(zone.entry(0).flags(), 0u) << "zones keep no flags";
  EXPECT_EQ(ColliderBoxRecord(rdram, zone.entry(0).box()).min().x(), -50.0f) << "zone boxes stay as stored";

  const RoomSetupRecord setup = get_loaded_map_config(rdram);
  EXPECT_NE(setup.collider_section(), 0u);
  EXPECT_NE(setup.zone_section(), 0u);
  EXPECT_EQ(general_heap_alloc(rdram, 0x100), free_probe) << "the packed and unpacked buffers are free again";
}

// A zone's box record holds the camera settings the asset gives in its place, and the
// camera's look-up finds them below a point over the zone and none beside it.
TEST_F(CollisionLoading, AZonesGivenBoxWordsAreTheSettingsTheCameraFindsBelowAPoint) {
  AssetSection zones;
  AssetCollider zone = floor_square(zones, -20, -20, 20, 20, 0, 0);
  zone.box_words = {3, 0x43960000, 0x41700000, 0, 0, 0, 0, 0, 0x3F800000, 0, 1};
  zones.colliders.push_back(zone);
  load(std::nullopt, zones);

  const addr_t settings = zone_set(rdram).entry(0).box();
  ASSERT_NE(settings, 0u);
  for (size_t i = 0; i < zone.box_words.size(); ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, settings + 4u * static_cast<addr_t>(i)), zone.box_words[i]) << "word " << i;
  // The point is 10 above the square and inside its range of -20 to 20 on both axes. The next
  // point, at x = 30, passes 10 beside it.
  EXPECT_EQ(get_camera_zone_settings(rdram, 5.0f, 10.0f, -5.0f), settings);
  EXPECT_EQ(get_camera_zone_settings(rdram, 30.0f, 10.0f, 0.0f), 0u) << "beside the zone";
}

TEST_F(CollisionLoading, AMissingSectionLeavesItsSetEmptyAndABattleStageReplacesOnlyTheColliders) {
  AssetSection zones;
  zones.colliders.push_back(floor_square(zones, -5, -5, 5, 5, 0, 0));
  load(std::nullopt, zones);
  EXPECT_EQ(collider_set(rdram).count(), 0);
  EXPECT_EQ(zone_set(rdram).count(), 1);

  AssetSection stage;
  stage.colliders.push_back(floor_square(stage, -5, -5, 5, 5, 0, 0));
  stage.colliders.push_back(floor_square(stage, -5, -5, 5, 5, 3, 0));
  // This archive replaces the earlier one and its asset has no zone section, so the zone that is
  // still counted below must be the one left from the first load.
  build_asset_archive({{"tst_stage", CollisionAssetWriter::write(stage, std::nullopt)}});
  guest::write_string(rdram, kOut + 0x100, "tst_stage");
  load_battle_collision(rdram, kOut + 0x100);
  EXPECT_EQ(collider_set(rdram).count(), 2);
  EXPECT_EQ(zone_set(rdram).count(), 1);
  // A null name address empties the collider set instead of looking up an asset.
  load_battle_collision(rdram, 0);
  EXPECT_EQ(collider_set(rdram).count(), 0);
}

TEST_F(CollisionLoading, DegenerateAndOneSidedTrianglesKeepTheirMarks) {
  AssetSection s;
  // The first two vertices coincide, so both triangles have no area and their cross product is
  // zero. The normal must come out as exact zeros, where dividing by the zero length would give
  // NaN.
  s.vertices = {{0, 0, 0}, {0, 0, 0}, {4, 0, 4}};
  AssetCollider c;
  c.triangles = {{{0, 1, 2}, false}, {{0, 2, 1}, true}};
  s.colliders.push_back(c);
  load(s, std::nullopt);
  const ColliderEntry e = collider_set(rdram).entry(0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(e.triangle(k).normal().x(), 0.0f);
    EXPECT_EQ(e.triangle(k).normal().y(), 0.0f);
    EXPECT_EQ(e.triangle(k).normal().z(), 0.0f);
  }
  EXPECT_EQ(e.triangle(0).one_sided(), 0);
  EXPECT_EQ(e.triangle(1).one_sided(), 1);
}

// The nearest hit of a ray over the asset's triangles, in double precision and apart
// from the game's formulas: the plane's distance, then barycentric containment.
struct ModelHit {
  // An index into the section's colliders, with -1 for no hit, so it compares directly with what
  // the game's cast returns.
  int32_t collider = -1;
  double t = 0;
  bool ambiguous = false;  // near an edge, a tie or the depth: the float result may go either way
};

// Goes through every triangle and keeps the nearest hit, noting on the way whether the outcome is
// too close to call in float. The direction must have unit length for t to be a distance.
ModelHit model_cast(const AssetSection& s, const std::array<float, 3>& o, const std::array<float, 3>& d, double depth) {
  using V = std::array<double, 3>;
  const auto sub = [](V a, V b) { return V{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
  const auto dot = [](V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const auto cross = [](V a, V b) {
    return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const V origin{o[0], o[1], o[2]}, dir{d[0], d[1], d[2]};
  ModelHit best;
  // The distance of the runner-up, needed only to recognise ties. Hits at 30, 20 and 25 in that
  // order leave best.t at 20 and take this from 1e30 to 30 and then to 25.
  double second = 1e30;
  for (size_t i = 0; i < s.colliders.size(); ++i) {
    for (const AssetTriangle& tri : s.colliders[i].triangles) {
      V p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = V{double(s.vertices[tri.vertices[k]][0]), double(s.vertices[tri.vertices[k]][1]),
                 double(s.vertices[tri.vertices[k]][2])};
      // Built from the same edges as the game's normal, so that the front of a one-sided triangle
      // is the same side in both.
      const V n = cross(sub(p[2], p[0]), sub(p[0], p[1]));
      const double len = std::sqrt(dot(n, n));
      if (len == 0)
        continue;
      // h is the signed height of the origin over the plane, and nd is how fast that height
      // changes along the ray.
      const double h = dot(n, sub(origin, p[0])) / len, nd = dot(n, dir) / len;
      // A two-sided triangle needs the ray to approach its plane from either side, a one-sided one
      // only from the front. With h = -5 and nd = 1 the two-sided case goes on with t = 5 and the
      // one-sided case is skipped. A ray parallel to the plane is skipped in both, which keeps the
      // division below from dividing by zero.
      if (tri.one_sided ? (h < 0 || nd >= 0) : (nd * h >= 0))
        continue;
      const double t = -h / nd;
      const V at{origin[0] + t * dir[0], origin[1] + t * dir[1], origin[2] + t * dir[2]};
      // Inside when the point lies on the inner side of every edge, with a margin.
      double nearest_edge = 1e30;
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        const V edge = sub(p[(k + 1) % 3], p[k]);
        // The signed distance from the point to the line through edge k, in world units, so one
        // margin suits triangles of any size.
        const double side = dot(cross(edge, sub(at, p[k])), n) / (len * std::sqrt(dot(edge, edge)));
        inside = inside && side * (dot(cross(sub(p[1], p[0]), sub(p[2], p[0])), n) > 0 ? 1 : -1) >= 0;
        nearest_edge = std::min(nearest_edge, std::fabs(side));
      }
      // The distance is to the edge's whole line, so a point well outside the triangle but in line
      // with an edge also counts as close. The mark stays for the whole ray, even when another
      // triangle gives a clear hit.
      if (nearest_edge < 1e-2) {
        best.ambiguous = true;  // close enough to an edge that float rounding may decide
        continue;
      }
      if (!inside || t >= depth)
        continue;
      if (best.collider < 0 || t < best.t) {
        // The first hit has no runner-up and leaves the value alone; after that the displaced best
        // becomes the runner-up.
        second = best.collider < 0 ? second : best.t;
        best.collider = static_cast<int32_t>(i);
        best.t = t;
      } else {
        second = std::min(second, t);
      }
    }
  }
  if (best.collider >= 0 && (second - best.t < 1e-2 || depth - best.t < 1e-2))
    best.ambiguous = true;
  return best;
}

TEST_F(CollisionLoading, RandomRaysHitWhatAnIndependentModelHits) {
  // A fixed seed repeats the same layout and rays on each run, so a reported ray number can be
  // traced again.
  std::mt19937 random(23);
  std::uniform_int_distribution<int> coordinate(-60, 60);
  AssetSection s;
  for (int i = 0; i < 10; ++i) {
    const int16_t x0 = static_cast<int16_t>(coordinate(random)), z0 = static_cast<int16_t>(coordinate(random));
    const int16_t y = static_cast<int16_t>(coordinate(random) / 2);
    s.colliders.push_back(
        floor_square(s, x0, z0, static_cast<int16_t>(x0 + 25), static_cast<int16_t>(z0 + 25), y, 0, i % 3 == 0));
  }
  for (int i = 0; i < 6; ++i) {
    const int16_t x = static_cast<int16_t>(coordinate(random)), z0 = static_cast<int16_t>(coordinate(random));
    s.colliders.push_back(wall_square(s, x, z0, static_cast<int16_t>(z0 + 30), -30, 30, i % 2 == 0));
  }
  // A slanted ceiling: one triangle with all three coordinates different.
  s.vertices.push_back({-40, 35, -40});
  s.vertices.push_back({45, 20, -35});
  s.vertices.push_back({0, 40, 50});
  AssetCollider slant;
  // Read after the three pushes, so it is the index of the first of them.
  const auto v = static_cast<uint16_t>(s.vertices.size() - 3);
  slant.triangles = {{{v, uint16_t(v + 1), uint16_t(v + 2)}, false}};
  s.colliders.push_back(slant);
  load(s, std::nullopt);

  std::uniform_real_distribution<float> position(-70.0f, 70.0f), unit(-1.0f, 1.0f);
  int compared = 0, hits = 0;
  for (int ray = 0; ray < 3000; ++ray) {
    const std::array<float, 3> o{position(random), position(random) * 0.5f, position(random)};
    std::array<float, 3> d;
    switch (ray % 3) {
      case 0:
        d = {0.0f, -1.0f, 0.0f};  // the straight-down test
        break;
      case 1: {
        const float a = unit(random) * 3.14159f;
        d = {std::sin(a), 0.0f, std::cos(a)};  // the level test
        break;
      }
      default: {
        d = {unit(random), unit(random), unit(random)};
        const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A very short vector would be normalised with poor precision. The continue leaves the
        // switch and moves on to the next ray.
        if (n < 0.1f)
          continue;
        d = {d[0] / n, d[1] / n, d[2] / n};
      }
    }
    // Runs through 40, 60, 80, 100 and 120. As 5 and 3 share no factor, each kind of direction
    // meets each depth.
    const float depth = 40.0f + static_cast<float>(ray % 5) * 20.0f;
    const ModelHit want = model_cast(s, o, d, depth);
    if (want.ambiguous)
      continue;
    ++compared;
    const int32_t got = cast(0, o, d, depth);
    ASSERT_EQ(got, want.collider) << "ray " << ray;
    if (got >= 0) {
      ++hits;
      EXPECT_NEAR(out(3), want.t, 1e-3) << "ray " << ray;
      EXPECT_NEAR(out(0), o[0] + want.t * d[0], 1e-3);
      EXPECT_NEAR(out(1), o[1] + want.t * d[1], 1e-3);
      EXPECT_NEAR(out(2), o[2] + want.t * d[2], 1e-3);
    } else {
      EXPECT_EQ(out(3), depth) << "the depth keeps its value on no hit";
    }
  }
  // Ambiguous and too-short rays are dropped, so these floors make sure that enough rays were
  // compared, and enough of them hit, for the test to mean something.
  EXPECT_GT(compared, 2500);
  EXPECT_GT(hits, 500);
}

TEST_F(CollisionLoading, ALinkedColliderFollowsItsModelAndSurvivesATripOutOfTheWorld) {
  AssetSection s;
  s.colliders.push_back(floor_square(s, 0, 0, 10, 10, 0, 0x5));
  s.colliders.push_back(floor_square(s, 40, 40, 50, 50, 0, 0x6));
  load(s, std::nullopt);

  // Model 3 of the list: moved up by 7 and along x by 100 through its float transform.
  data::current_model_list(rdram) = kModelList;
  // The list holds one 4-byte address per model, which puts model 3 at +12.
  guest::store<uint32_t>(rdram, kModelList + 12, kModel);
  const Model model(rdram, kModel);
  model.fixed_transform() = 0;
  for (int i = 0; i < 16; ++i)
    model.transform().entry(i) = (i % 5 == 0) ? 1.0f : 0.0f;
  // The loop above wrote the identity, as entries 0, 5, 10 and 15 are the diagonal. Row 3 holds
  // the translation, so the corner (0, 0, 0) goes to (100, 7, 0).
  model.transform().m(3, 0) = 100.0f;
  model.transform().m(3, 1) = 7.0f;

  link_collider_to_model(rdram, 0, 3);
  const ColliderEntry linked = collider_set(rdram).entry(0);
  // The link adds the top bit and keeps the asset's 0x5 beneath it.
  EXPECT_EQ(linked.flags(), 0x80000005u);
  EXPECT_EQ(linked.linked_model(), 3);
  EXPECT_EQ(linked.private_vertex_count(), 4) << "shared vertices once, in first-use order";
  const ColliderVertexCopy copies(rdram, linked.private_vertices());
  // Corner 0 belongs to both triangles and both point at one copy, so moving that copy once moves
  // the two together.
  EXPECT_EQ(linked.triangle(0).p1_ptr().get(), copies.at(0).current().address());
  EXPECT_EQ(linked.triangle(1).p1_ptr().get(), copies.at(0).current().address());
  EXPECT_EQ(linked.triangle(0).p1().x(), 0.0f) << "linking moves nothing";

  update_collider_from_model(rdram, 0);
  EXPECT_EQ(linked.triangle(0).p1().x(), 100.0f);
  EXPECT_EQ(linked.triangle(0).p1().y(), 7.0f);
  // Only the current half of the copy moves. The model-space half keeps the coordinates from
  // before the move.
  EXPECT_EQ(copies.at(0).model_space().x(), 0.0f);
  const ColliderBoxRecord box(rdram, linked.box());
  EXPECT_EQ(box.min().x(), 100.0f) << "tight, no margin";
  EXPECT_EQ(box.max().x(), 110.0f);
  EXPECT_EQ(box.min().y(), 7.0f);
  EXPECT_EQ(box.flags(), 0x5u) << "the flags word is left alone";
  // The ray starts at y = 20 over the moved square and meets it at y = 7, 13 below. At the
  // square's old place, x from 0 to 10, it would have missed.
  EXPECT_EQ(cast(0, {105, 20, 5}, {0, -1, 0}, 100), 0);
  EXPECT_EQ(out(1), 7.0f);

  // Out of the world and back: the flags come back, the link is made again.
  collider_set(rdram).entry(1).flags() = 0xFFFFFFFFu;
  // The order matters: save, reset, restore. The saved flags lie in the general heap and so
  // outlast the reset of the collision heap. Saving also empties the zone set.
  save_collider_flags(rdram);
  EXPECT_EQ(zone_set(rdram).count(), 0);
  // Read before the restore frees the block, so that the allocation below can be compared with it.
  const addr_t backups = data::collider_flags_backup(rdram);
  reset_collision_heap(rdram);
  restore_collider_flags(rdram);
  EXPECT_EQ(general_heap_alloc(rdram, 0x10), backups) << "the backups are freed";
  const ColliderEntry back = collider_set(rdram).entry(0);
  EXPECT_EQ(back.flags(), 0x80000005u);
  // The value is 100 and not 200: the new link starts from unmoved vertices, so the translation is
  // applied once.
  EXPECT_EQ(back.triangle(0).p1().x(), 100.0f) << "re-linked and moved";
  EXPECT_EQ(collider_set(rdram).entry(1).flags(), 0xFFFFFFFFu);
  // All ones includes the link bit, yet the triangle still points into the shared vertex array,
  // which holds 8 vertices for the two squares, and not at a private copy.
  const uint32_t still = collider_set(rdram).entry(1).triangle(0).p1_ptr();
  EXPECT_GE(still, collider_set(rdram).vertices()) << "all ones is never re-linked";
  EXPECT_LT(still, collider_set(rdram).vertices() + 8 * Vec3f::kSize);

  // Halfway between 100 and 110 in x, and 7 in y because the square is flat. The move only
  // translates, so the normal read afterwards still points straight up.
  get_collider_midpoint(rdram, 0, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(out(0), 105.0f);
  EXPECT_EQ(out(1), 7.0f);
  get_collider_normal(rdram, 0, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(out(1), 1.0f);
}

TEST_F(CollisionLoading, PointerListsKeepFirstUseOrder) {
  const addr_t list = kOut + 0x200, count = kOut + 0x300;
  // The list has no terminator and its length lives only in this word, so it must be zero before
  // the first add.
  guest::store<int32_t>(rdram, count, 0);
  // The repeated 7 and 9 are dropped, which leaves 7, 9, 3 and puts 3 at index 2.
  for (const uint32_t v : {7u, 9u, 7u, 3u, 9u})
    pointer_list_add_unique(rdram, list, v, count);
  EXPECT_EQ(guest::load<int32_t>(rdram, count), 3);
  EXPECT_EQ(pointer_list_index_of(rdram, list, 3, count), 2);
  EXPECT_EQ(pointer_list_index_of(rdram, list, 4, count), 3) << "absent: the count";
}

TEST_F(CollisionLoading, TheLevelRayOfOneColliderMeasuresItsDistance) {
  AssetSection s;
  // Two-sided, so the misses below come from the length, the heading or the mask and not from the
  // side the wall faces.
  s.colliders.push_back(wall_square(s, 20, -10, 10, -10, 10, false));
  load(s, std::nullopt);
  // Heading 90 casts toward +x.
  EXPECT_NEAR(raycast_one_collider_horizontal(rdram, 0, 0, 0, 0, 0, 100, 90.0f), 20.0f, 1e-3);
  EXPECT_EQ(raycast_one_collider_horizontal(rdram, 0, 0, 0, 0, 0, 10, 90.0f), -1.0f) << "beyond the length";
  EXPECT_EQ(raycast_one_collider_horizontal(rdram, 0, 0, 0, 0, 0, 100, 270.0f), -1.0f) << "away from it";
  // The collider now shares bit 0x4 with the mask passed below, which excludes it from a cast that
  // would otherwise measure 20.
  collider_set(rdram).entry(0).flags() = 0x4;
  EXPECT_EQ(raycast_one_collider_horizontal(rdram, 0x4, 0, 0, 0, 0, 100, 90.0f), -1.0f) << "masked";
}

}  // namespace
}  // namespace collision_loading_test
}  // namespace game::testing
