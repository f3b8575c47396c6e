#pragma once

// The probes the player, the partner, NPCs, entities and room code use to find the
// floor under a point and to move a point along a heading without passing walls. They
// are built on the world and entity casts of the collision data; a collider id names a
// map collider, or an entity with bit 0x4000, or nothing (-1). The first argument of
// every probe is an ignore mask for the map colliders; its bit 0x40000 also leaves the
// entities out and 0x100000 the map.
//
// Angles are degrees: heading 0 points toward -z, 90 toward +x.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_movement/collision_probes.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr uint32_t kProbeSkipEntities = 0x40000;
inline constexpr uint32_t kProbeSkipWorld = 0x100000;

// The collider of the last accepted floor hit, of the wall-move tests and of the ray test.
GUEST_DATA(guest::kNoSection, 0x8010C978, last_collider_hit, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C98C, floor_probe_hit_a, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C968, floor_probe_hit_b, guest::Global<int32_t>)

// A cast's hit as the probes keep it on their stack.
struct ProbeHit : guest::Record<ProbeHit, 0x1C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, point, 0x00);
  GUEST_FIELD(float, distance, 0x0C);
  GUEST_SUBRECORD(Vec3f, normal, 0x10);
};

}  // namespace game
