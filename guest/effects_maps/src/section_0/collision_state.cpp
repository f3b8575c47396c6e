// The collision sets across a trip out of the world: the backups of every collider's
// and zone's flags and model link, and the reset of both sets.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "effects_maps/collision.h"
#include "recomp/main_section.h"

namespace game {

namespace {

void back_up(guest::Rdram rdram, CollisionSet set, guest::Global<uint32_t> backup) {
  const int32_t count = set.count();
  const guest::addr_t array =
      call::general_heap_alloc(rdram, static_cast<uint32_t>(count) * ColliderFlagsBackup::kSize);
  backup(rdram) = array;
  for (int32_t i = 0; i < count; ++i) {
    const ColliderFlagsBackup entry = ColliderFlagsBackup(rdram, array).at(i);
    entry.flags() = set.entry(i).flags();
    entry.linked_model() = set.entry(i).linked_model();
  }
}

// The backups are matched to the rebuilt records by index; colliders that followed a
// model are linked to it again and moved to its transform (a saved word of all ones is
// restored but never re-linked), zones never are.
void put_back(guest::Rdram rdram, CollisionSet set, guest::Global<uint32_t> backup, bool relink) {
  for (int32_t i = 0; i < set.count(); ++i) {
    const ColliderFlagsBackup entry = ColliderFlagsBackup(rdram, backup(rdram)).at(i);
    set.entry(i).flags() = entry.flags();
    set.entry(i).linked_model() = entry.linked_model();
    if (relink && entry.flags() != 0xFFFFFFFFu && (entry.flags() & kColliderLinkedToModel) != 0) {
      call::link_collider_to_model(rdram, static_cast<int16_t>(i), entry.linked_model());
      call::update_collider_from_model(rdram, static_cast<int16_t>(i));
    }
  }
  call::general_heap_free(rdram, backup(rdram));
}

}  // namespace

void save_collider_flags(guest::Rdram rdram) {
  back_up(rdram, collider_set(rdram), data::collider_flags_backup);
  back_up(rdram, zone_set(rdram), data::zone_flags_backup);
  zone_set(rdram).count() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005AEA0, save_collider_flags)

void empty_world_hook(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8005AF84, empty_world_hook)

void reset_collision_heap(guest::Rdram rdram) {
  collider_set(rdram).count() = 0;
  zone_set(rdram).count() = 0;
  call::collision_heap_init(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005AF94, reset_collision_heap)

void restore_collider_flags(guest::Rdram rdram) {
  load_collision_assets(rdram);
  put_back(rdram, collider_set(rdram), data::collider_flags_backup, true);
  put_back(rdram, zone_set(rdram), data::zone_flags_backup, false);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005B058, restore_collider_flags)

}  // namespace game
