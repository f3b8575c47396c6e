#pragma once

// The world's collision data as the ray casts read it: the collider set and the zone
// set (the zones carry the camera's framing), their colliders and triangles, and the
// downward cast through the zones.
//
// This header holds the records, constants and globals; the functions are declared in
// `effects_maps/collision.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct ColliderTriangle : guest::Record<ColliderTriangle, 0x40> {
  using Record::Record;
  GUEST_POINTER(Vec3f, p1, 0x00);
  GUEST_POINTER(Vec3f, p2, 0x04);
  GUEST_POINTER(Vec3f, p3, 0x08);
  GUEST_SUBRECORD(Vec3f, e1, 0x0C);  // P3 - P1
  GUEST_SUBRECORD(Vec3f, e2, 0x18);  // P1 - P2
  GUEST_SUBRECORD(Vec3f, e3, 0x24);  // P2 - P3
  GUEST_SUBRECORD(Vec3f, normal, 0x30);
  GUEST_FIELD(int16_t, one_sided, 0x3C);  // hit from the normal's side only
};

struct ColliderEntry : guest::Record<ColliderEntry, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(int16_t, next_sibling, 0x04);
  GUEST_FIELD(int16_t, first_child, 0x06);
  GUEST_FIELD(int16_t, linked_model, 0x08);
  GUEST_FIELD(int16_t, triangle_count, 0x0A);
  GUEST_FIELD(uint32_t, triangles, 0x0C);  // ColliderTriangle array
  GUEST_FIELD(uint32_t, box, 0x10);        // its record in the box pool; a zone's is its CameraZoneSettings
  GUEST_FIELD(int16_t, private_vertex_count, 0x14);
  GUEST_FIELD(uint32_t, private_vertices, 0x18);

  ColliderTriangle triangle(int32_t i) const { return ColliderTriangle(rdram(), triangles()).at(i); }
};

inline constexpr uint32_t kZoneIgnored = 0x10000;  // the zone cast passes over such a zone

struct CollisionSet : guest::Record<CollisionSet, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, vertices, 0x0);
  GUEST_POINTER(ColliderEntry, entries, 0x4);
  GUEST_FIELD(uint32_t, box_pool, 0x8);
  GUEST_FIELD(int16_t, count, 0xC);  // 0 = empty

  ColliderEntry entry(int32_t i) const { return entries().at(i); }
};

// The ray being cast and its nearest hit so far, handed between a cast and its
// triangle tests.
struct CollisionRayState : guest::Record<CollisionRayState, 0x34> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, origin, 0x00);
  GUEST_SUBRECORD(Vec3f, direction, 0x0C);
  GUEST_SUBRECORD(Vec3f, hit, 0x18);
  GUEST_FIELD(float, distance, 0x24);  // negative: no hit yet, no limit
  GUEST_SUBRECORD(Vec3f, normal, 0x28);
};

GUEST_DATA(guest::kNoSection, 0x800B42E0, kColliderSet, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800D91D0, kZoneSet, guest::addr_t)
inline constexpr guest::GlobalRecord<CollisionSet> collider_set{data::kColliderSet};
inline constexpr guest::GlobalRecord<CollisionSet> zone_set{data::kZoneSet};
inline constexpr guest::GlobalRecord<CollisionRayState> collision_ray_state{0x800A4230};

// What survives a trip out of the world of each collider and zone: the backups are
// matched to the rebuilt records by index.
struct ColliderFlagsBackup : guest::Record<ColliderFlagsBackup, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);
  GUEST_FIELD(int16_t, linked_model, 0x4);
};
GUEST_DATA(guest::kNoSection, 0x800A4264, collider_flags_backup, guest::Global<uint32_t>)  // general-heap arrays
GUEST_DATA(guest::kNoSection, 0x800A4268, zone_flags_backup, guest::Global<uint32_t>)

// A collider's bounding box and flags word in the set's box pool (seven words).
struct ColliderBoxRecord : guest::Record<ColliderBoxRecord, 0x1C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, min, 0x00);
  GUEST_SUBRECORD(Vec3f, max, 0x0C);
  GUEST_FIELD(uint32_t, flags, 0x18);
};

// A linked collider's own copy of one of its vertices: where it is now (the triangles
// point here) and where it sits in its model's space.
struct ColliderVertexCopy : guest::Record<ColliderVertexCopy, 0x18> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, current, 0x00);
  GUEST_SUBRECORD(Vec3f, model_space, 0x0C);
};

// A collider follows a model once it is linked to it.
inline constexpr uint32_t kColliderLinkedToModel = 0x80000000;

// The unpacked collision asset: its header, a section per set, and the section's
// colliders, vertices (whole units) and box words. Offsets count from the asset's start.
struct CollisionAssetHeader : guest::Record<CollisionAssetHeader, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, collider_section, 0x0);  // 0: none
  GUEST_FIELD(uint32_t, zone_section, 0x4);
};

struct CollisionSectionHeader : guest::Record<CollisionSectionHeader, 0x18> {
  using Record::Record;
  GUEST_FIELD(int16_t, collider_count, 0x00);
  GUEST_FIELD(uint32_t, colliders, 0x04);
  GUEST_FIELD(int16_t, vertex_count, 0x08);
  GUEST_FIELD(uint32_t, vertices, 0x0C);
  GUEST_FIELD(int16_t, box_word_count, 0x10);
  GUEST_FIELD(uint32_t, box_words, 0x14);
};

struct CollisionAssetCollider : guest::Record<CollisionAssetCollider, 0xC> {
  using Record::Record;
  GUEST_FIELD(int16_t, box_index, 0x0);  // in words from the box words' start; negative: no box
  GUEST_FIELD(int16_t, next_sibling, 0x2);
  GUEST_FIELD(int16_t, first_child, 0x4);
  GUEST_FIELD(int16_t, triangle_count, 0x6);
  GUEST_FIELD(uint32_t, triangles, 0x8);  // one word per triangle
};

struct CollisionAssetVertex : guest::Record<CollisionAssetVertex, 0x6> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
};

// A triangle word: three 10-bit vertex indices and the one-sided bit.
inline constexpr uint32_t kTriangleVertexBits = 10;
inline constexpr uint32_t kTriangleOneSided = 0x40000000;

enum class CollisionSetKind : int32_t { Colliders = 0, Zones = 1 };

// Edges and unit normal of a triangle from its vertices, as parsing and re-linking set them.
void compute_triangle_geometry(ColliderTriangle triangle);
// Only the edges e1 = P3 - P1, e2 = P1 - P2, e3 = P2 - P3 (for a triangle whose normal is given).
void compute_triangle_edges(ColliderTriangle triangle);

// Collider ids with this bit name an entity (its slot), not a map collider.
inline constexpr int32_t kEntityColliderBit = 0x4000;
// A probe's result that names an entity (not a world collider, not -1).
inline constexpr bool is_entity_collider(int32_t id) { return id >= 0 && (id & kEntityColliderBit) != 0; }

}  // namespace game
