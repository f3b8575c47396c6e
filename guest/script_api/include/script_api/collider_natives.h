#pragma once

// The natives that change the map's collision at run time: collider flag bits on whole
// subtrees, zones taken out of the zone casts, colliders tied to models, their centres
// and sounds there, and the safe-ground colliders the player is brought back to after
// falling into a hazard.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

// A record of a safe-ground list; the list ends with a record whose collider is -1.
struct SafeGroundRecord : guest::Record<SafeGroundRecord, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, collider, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
};

GUEST_DATA(guest::kNoSection, 0x802DADA0, safeGroundList, guest::Global<uint32_t>)
// The last marked collider the player stood on; -1 = none since the list was set.
GUEST_DATA(guest::kNoSection, 0x802DADA4, lastSafeGroundCollider, guest::Global<int32_t>)
inline constexpr uint32_t kColliderSafeGround = 0x100;

// Applies the flag mode (0 OR, 1 AND NOT, 2 replace, 3 replace the surface byte) to the
// collider c, its children's subtrees and its later siblings' subtrees.
void collider_tree_apply_flags(guest::Rdram rdram, int32_t collider, uint32_t bits, int32_t mode);
// Mode 0 sets, mode 1 clears the zones' cast-skip flag over the same reach.
void zone_tree_set_ray_flag(guest::Rdram rdram, int32_t zone, int32_t mode);
// Where the player returns to: 1 from the list, 0 when the recorded collider is not in
// it (nothing written), -1 from the map's entry point when none is recorded.
int32_t find_ground_return_point(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z);

int32_t ChangeColliderFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetZoneRaysIgnored(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LinkColliderToModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RefreshColliderFromModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreColliderCentreInLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EmitSoundFromCollider(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WatchSafeGroundColliders(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
