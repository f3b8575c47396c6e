// The world's collision sets built from a room's (or a battle stage's) collision asset,
// colliders tied to models, and the small queries on one collider. Everything parsed
// comes from the collision heap, which a new room re-creates.

#include <cmath>

#include "boot_core/heap.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "effects_maps/asset_archive.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "entities_models/models.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"
#include "system_library/sdk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// A failed allocation stops the game's thread for good: nothing is written through a
// null block.
guest::addr_t collision_alloc(guest::Rdram rdram, uint32_t size) {
  const guest::addr_t block = call::collision_heap_alloc(rdram, size);
  // A request for zero bytes may yield a null block and passes, so an empty section does not stop
  // the thread.
  if (block == 0 && size != 0)
    sdk::pause_self(rdram);
  return block;
}

// A kind other than Colliders selects the zone set.
CollisionSet set_of(guest::Rdram rdram, CollisionSetKind kind) {
  return kind == CollisionSetKind::Colliders ? collider_set(rdram) : zone_set(rdram);
}

void difference(Vec3f to, Vec3f a, Vec3f b) { to.set(a.x() - b.x(), a.y() - b.y(), a.z() - b.z()); }

// The named asset unpacked into a new game_alloc block (the caller frees it).
guest::addr_t read_unpacked_asset(guest::Rdram rdram, guest::addr_t name) {
  guest::Frame frame(rdram);
  // The archive read stores the unpacked size in this word, and that size then sets the length of
  // the output block.
  const guest::addr_t size_word = frame.bytes(4);
  const guest::addr_t packed = call::read_asset_from_archive(rdram, name, size_word);
  const guest::addr_t asset = call::game_alloc(rdram, guest::load<uint32_t>(rdram, size_word));
  if (asset == 0)
    sdk::pause_self(rdram);
  call::decode_lz_asset(rdram, LzAssetHeader(rdram, packed), asset);
  // The packed copy came from the general heap and the result comes from game_alloc, so each must
  // go back through its own free function.
  call::general_heap_free(rdram, packed);
  return asset;
}

// Turns the asset's indices into addresses inside the set's box pool and vertex array, so both
// must be filled before this runs. Offsets in the section count from the start of the asset.
void parse_colliders(guest::Rdram rdram, CollisionSet set, CollisionSetKind kind, guest::addr_t asset,
                     CollisionSectionHeader section) {
  const int32_t count = section.collider_count();
  const guest::addr_t entries = collision_alloc(rdram, static_cast<uint32_t>(count) * ColliderEntry::kSize);
  set.entries_ptr() = entries;
  set.count() = static_cast<int16_t>(count);
  const CollisionAssetCollider first(rdram, asset + section.colliders());
  for (int32_t i = 0; i < count; ++i) {
    const CollisionAssetCollider source = first.at(i);
    const ColliderEntry entry = set.entry(i);
    entry.flags() = 0;
    // The tree links are copied before the triangle test, so a collider without triangles still
    // holds its place among its siblings and children. Its triangles and box fields are not
    // written here, which is why the normal and midpoint queries test triangle_count first.
    entry.next_sibling() = source.next_sibling();
    entry.first_child() = source.first_child();
    entry.triangle_count() = source.triangle_count();
    if (source.triangle_count() == 0)
      continue;
    entry.triangles() =
        collision_alloc(rdram, static_cast<uint32_t>(source.triangle_count()) * ColliderTriangle::kSize);
    // A negative index means the collider has no box, recorded as a null address that later code
    // tests for.
    if (source.box_index() < 0) {
      entry.box() = 0;
    } else {
      // The index counts 4-byte words of the pool, not whole boxes: index 7 lies 28 bytes in.
      const ColliderBoxRecord box(rdram, set.box_pool() + 4u * static_cast<uint32_t>(source.box_index()));
      entry.box() = box.address();
      if (kind == CollisionSetKind::Colliders) {
        // Colliders get a margin of one unit on each side, written into the pool itself: 10 to 20
        // becomes 9 to 21, and a flat floor's box gains a height of 2. Zones keep their exact box
        // and flags of 0.
        box.min().set(box.min().x() - 1.0f, box.min().y() - 1.0f, box.min().z() - 1.0f);
        box.max().set(box.max().x() + 1.0f, box.max().y() + 1.0f, box.max().z() + 1.0f);
        entry.flags() = box.flags();
      }
    }
    for (int32_t k = 0; k < source.triangle_count(); ++k) {
      // One word packs the three vertex indices, the first in the lowest bits, together with the
      // one-sided flag. Corners with the same index get the same address, and
      // link_collider_to_model relies on that to recognise shared vertices.
      const uint32_t word = guest::load<uint32_t>(rdram, asset + source.triangles() + 4u * static_cast<uint32_t>(k));
      const ColliderTriangle triangle = entry.triangle(k);
      constexpr uint32_t kIndexMask = (1u << kTriangleVertexBits) - 1;
      triangle.p1_ptr() = set.vertices() + Vec3f::kSize * (word & kIndexMask);
      triangle.p2_ptr() = set.vertices() + Vec3f::kSize * ((word >> kTriangleVertexBits) & kIndexMask);
      triangle.p3_ptr() = set.vertices() + Vec3f::kSize * ((word >> (2 * kTriangleVertexBits)) & kIndexMask);
      triangle.one_sided() = (word & kTriangleOneSided) != 0 ? 1 : 0;
      // Needs the three corner pointers set above, since it reads the positions through them.
      compute_triangle_geometry(triangle);
    }
  }
}

}  // namespace

// The edges run p1 to p3, p2 to p1 and p3 to p2, so they close a loop and add up to zero. Their
// directions decide the sign of the normal.
void compute_triangle_edges(ColliderTriangle triangle) {
  const Vec3f p1 = triangle.p1(), p2 = triangle.p2(), p3 = triangle.p3();
  difference(triangle.e1(), p3, p1);
  difference(triangle.e2(), p1, p2);
  difference(triangle.e3(), p2, p3);
}

// The normal is e1 x e2 scaled to length 1, so the corner order decides which way it points. With
// p1 (0,0,0), p2 (0,0,2) and p3 (3,0,0), e1 is (3,0,0) and e2 is (0,0,-2); the product (0,6,0)
// becomes (0,1,0). Swapping p2 and p3 gives (0,-1,0).
void compute_triangle_geometry(ColliderTriangle triangle) {
  compute_triangle_edges(triangle);
  const Vec3f e1 = triangle.e1(), e2 = triangle.e2();
  const float nx = e1.y() * e2.z() - e1.z() * e2.y();
  const float ny = e1.z() * e2.x() - e1.x() * e2.z();
  const float nz = e1.x() * e2.y() - e1.y() * e2.x();
  const float squared = nx * nx + ny * ny + nz * nz;
  // A triangle without area has no direction; it gets a zero normal instead of a division by zero.
  if (squared == 0.0f) {
    triangle.normal().set(0.0f, 0.0f, 0.0f);
    return;
  }
  const float scale = 1.0f / std::sqrt(squared);
  triangle.normal().set(nx * scale, ny * scale, nz * scale);
}

// Takes the section's offset from the map config, not from the asset, so the caller must store it
// there first.
void parse_collision_section(guest::Rdram rdram, int32_t mode, guest::addr_t asset) {
  const auto kind = static_cast<CollisionSetKind>(mode);
  const RoomSetupRecord setup = call::get_loaded_map_config(rdram);
  const uint32_t offset = kind == CollisionSetKind::Colliders ? setup.collider_section() : setup.zone_section();
  // Offset 0 means the asset has no such section; the set then keeps its previous contents and
  // count.
  if (offset == 0)
    return;
  const CollisionSet set = set_of(rdram, kind);
  const CollisionSectionHeader section(rdram, asset + offset);

  // Taken as unsigned 16 bits, so a count above 32767 does not turn into a huge allocation size.
  const uint32_t box_words = static_cast<uint16_t>(section.box_word_count());
  // The words are copied because the callers free the asset right after parsing, while the
  // colliders keep pointing at their boxes.
  set.box_pool() = collision_alloc(rdram, 4 * box_words);
  for (uint32_t w = 0; w < box_words; ++w)
    guest::store<uint32_t>(rdram, set.box_pool() + 4 * w,
                           guest::load<uint32_t>(rdram, asset + section.box_words() + 4 * w));

  const uint32_t vertex_count = static_cast<uint16_t>(section.vertex_count());
  set.vertices() = collision_alloc(rdram, vertex_count * Vec3f::kSize);
  const CollisionAssetVertex first(rdram, asset + section.vertices());
  for (uint32_t v = 0; v < vertex_count; ++v) {
    const CollisionAssetVertex source = first.at(static_cast<int32_t>(v));
    Vec3f(rdram, set.vertices())
        .at(static_cast<int32_t>(v))
        .set(static_cast<float>(source.x()), static_cast<float>(source.y()), static_cast<float>(source.z()));
  }
  // Runs last, because it resolves indices against the box pool and vertices stored above.
  parse_colliders(rdram, set, kind, asset, section);
}

void load_collision_assets(guest::Rdram rdram) {
  const RoomSetupRecord setup = call::get_loaded_map_config(rdram);
  const guest::addr_t asset = read_unpacked_asset(rdram, data::kMapCollisionAssetName);
  const CollisionAssetHeader header(rdram, asset);
  // Both offsets must be in the config before the two parse calls, which read them back from
  // there.
  setup.collider_section() = header.collider_section();
  setup.zone_section() = header.zone_section();
  parse_collision_section(rdram, static_cast<int32_t>(CollisionSetKind::Colliders), asset);
  parse_collision_section(rdram, static_cast<int32_t>(CollisionSetKind::Zones), asset);
  call::game_free(rdram, asset);
}

void load_battle_collision(guest::Rdram rdram, guest::addr_t name) {
  // No name means a stage without collision: an empty collider set. The zone set is left alone on
  // either path of this function.
  if (name == 0) {
    collider_set(rdram).count() = 0;
    return;
  }
  const RoomSetupRecord setup = call::get_loaded_map_config(rdram);
  const guest::addr_t asset = read_unpacked_asset(rdram, name);
  setup.collider_section() = CollisionAssetHeader(rdram, asset).collider_section();
  parse_collision_section(rdram, static_cast<int32_t>(CollisionSetKind::Colliders), asset);
  call::game_free(rdram, asset);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005B1A0, load_battle_collision)

void pointer_list_add_unique(guest::Rdram rdram, guest::addr_t list, uint32_t value, guest::addr_t count) {
  const int32_t n = guest::load<int32_t>(rdram, count);
  // The search returns n for a missing value, so a smaller result means it is already listed. The
  // list has no capacity check; the caller must provide the room.
  if (pointer_list_index_of(rdram, list, value, count) < n)
    return;
  guest::store<uint32_t>(rdram, list + 4u * static_cast<uint32_t>(n), value);
  guest::store<int32_t>(rdram, count, n + 1);
}

// Answers the first matching index, or the count itself, not -1, when the value is absent.
int32_t pointer_list_index_of(guest::Rdram rdram, guest::addr_t list, uint32_t value, guest::addr_t count) {
  const int32_t n = guest::load<int32_t>(rdram, count);
  for (int32_t i = 0; i < n; ++i) {
    if (guest::load<uint32_t>(rdram, list + 4u * static_cast<uint32_t>(i)) == value)
      return i;
  }
  return n;
}

// Gives the collider its own copies of its vertices, so moving it with the model does not drag
// along other colliders that share vertices in the set's array.
void link_collider_to_model(guest::Rdram rdram, int16_t id, int16_t model) {
  const ColliderEntry entry = collider_set(rdram).entry(id);
  entry.linked_model() = model;
  entry.flags() = entry.flags() | kColliderLinkedToModel;
  const int32_t triangles = entry.triangle_count();

  guest::Frame frame(rdram);
  const guest::addr_t count = frame.bytes(4);
  guest::store<int32_t>(rdram, count, 0);
  // Room for the worst case, three distinct 4-byte addresses per triangle. Two triangles sharing
  // an edge reserve 24 bytes but list only 4 addresses.
  const guest::addr_t list = collision_alloc(rdram, 12u * static_cast<uint32_t>(triangles));
  for (int32_t k = 0; k < triangles; ++k) {
    const ColliderTriangle triangle = entry.triangle(k);
    for (const uint32_t vertex : {triangle.p1_ptr().get(), triangle.p2_ptr().get(), triangle.p3_ptr().get()})
      pointer_list_add_unique(rdram, list, vertex, count);
  }
  const int32_t distinct = guest::load<int32_t>(rdram, count);
  entry.private_vertex_count() = static_cast<int16_t>(distinct);
  entry.private_vertices() = collision_alloc(rdram, static_cast<uint32_t>(distinct) * ColliderVertexCopy::kSize);
  const ColliderVertexCopy copies(rdram, entry.private_vertices());
  for (int32_t v = 0; v < distinct; ++v) {
    // Both positions start as the loaded vertex. Later updates read model_space and write current,
    // so the transform is applied afresh each time and does not accumulate.
    const Vec3f original(rdram, guest::load<uint32_t>(rdram, list + 4u * static_cast<uint32_t>(v)));
    copies.at(v).current().set(original);
    copies.at(v).model_space().set(original);
  }
  // Copy i belongs to list entry i, so a corner whose old address is entry 2 now points at the
  // current position of copy 2. The edges and normals stay valid, as the positions are still
  // equal.
  for (int32_t k = 0; k < triangles; ++k) {
    const ColliderTriangle triangle = entry.triangle(k);
    for (guest::Field<uint32_t> corner : {triangle.p1_ptr(), triangle.p2_ptr(), triangle.p3_ptr()})
      corner = copies.at(pointer_list_index_of(rdram, list, corner, count)).current().address();
  }
  // Only the scratch list is returned; the vertex copies stay in use by the triangles.
  call::collision_heap_free(rdram, list);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005B780, link_collider_to_model)

void update_collider_from_model(guest::Rdram rdram, int16_t id) {
  // The collider must have been linked first, since this reads the linked model and the private
  // vertices that linking sets up.
  const ColliderEntry entry = collider_set(rdram).entry(id);
  const Model model = call::model_lookup(rdram, entry.linked_model());
  guest::Frame frame(rdram);
  const FloatMatrix transform = frame.alloc<FloatMatrix>();
  // A model with a fixed-point transform has it converted to floats and combined with its float
  // transform; otherwise the float transform is used alone.
  if (model.fixed_transform() != 0) {
    const FloatMatrix converted = frame.alloc<FloatMatrix>();
    call::mtx_fixed_to_f(rdram, converted, FixedMatrix(rdram, model.fixed_transform()));
    call::mtx_f_multiply(rdram, model.transform(), converted, transform);
  } else {
    call::copy_matrix_f(rdram, model.transform(), transform);
  }
  // Starting values beyond the expected coordinates, so the first vertex replaces both. Vertices
  // at x = -5 and 12 end with low -5 and high 12.
  float low[3] = {999999.9f, 999999.9f, 999999.9f};
  float high[3] = {-999999.9f, -999999.9f, -999999.9f};
  const ColliderVertexCopy copies(rdram, entry.private_vertices());
  for (int32_t v = 0; v < entry.private_vertex_count(); ++v) {
    // The triangles' corners point at current, so writing it moves them without touching the
    // triangles themselves.
    const Vec3f from = copies.at(v).model_space(), to = copies.at(v).current();
    call::mtx_f_transform_point(rdram, transform, from.x(), from.y(), from.z(), to.x().address(), to.y().address(),
                                to.z().address());
    const float at[3] = {to.x(), to.y(), to.z()};
    for (int axis = 0; axis < 3; ++axis) {
      if (at[axis] < low[axis])
        low[axis] = at[axis];
      if (at[axis] > high[axis])
        high[axis] = at[axis];
    }
  }
  if (entry.box() != 0) {
    const ColliderBoxRecord box(rdram, entry.box());
    // The new bounds fit the moved vertices exactly, without the margin that parsing adds.
    box.min().set(low[0], low[1], low[2]);
    box.max().set(high[0], high[1], high[2]);
  }
  // Edges and normals are rebuilt only once all vertices have moved, because triangles share them.
  for (int32_t k = 0; k < entry.triangle_count(); ++k)
    compute_triangle_geometry(entry.triangle(k));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005BA24, update_collider_from_model)

// A collider without triangles or a box leaves the outputs as they are.
void get_collider_normal(guest::Rdram rdram, int32_t id, guest::addr_t x, guest::addr_t y, guest::addr_t z) {
  const ColliderEntry entry = collider_set(rdram).entry(id);
  if (entry.triangle_count() == 0 || entry.triangles() == 0)
    return;
  // The first triangle's normal stands for the whole collider, which describes it fully only when
  // it is flat.
  const Vec3f normal = entry.triangle(0).normal();
  guest::store<float>(rdram, x, normal.x());
  guest::store<float>(rdram, y, normal.y());
  guest::store<float>(rdram, z, normal.z());
}
GUEST_FUNCTION(guest::kMainSection, 0x8005BDD8, get_collider_normal)

void get_collider_midpoint(guest::Rdram rdram, int32_t id, guest::addr_t x, guest::addr_t y, guest::addr_t z) {
  const ColliderEntry entry = collider_set(rdram).entry(id);
  if (entry.triangle_count() == 0 || entry.box() == 0)
    return;
  const ColliderBoxRecord box(rdram, entry.box());
  // This is the centre of the box, not the average of the vertices. The margin added at parsing
  // cancels out: 9 and 21 give 15, as 10 and 20 do.
  guest::store<float>(rdram, x, (box.min().x() + box.max().x()) * 0.5f);
  guest::store<float>(rdram, y, (box.min().y() + box.max().y()) * 0.5f);
  guest::store<float>(rdram, z, (box.min().z() + box.max().z()) * 0.5f);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005BE10, get_collider_midpoint)

}  // namespace game
