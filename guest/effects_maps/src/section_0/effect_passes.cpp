#include "effects_maps/effect_passes.h"

#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "effects_maps/effects.h"
#include "guest/call.h"
#include "guest/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Game flags of the time-freeze modes that stop the effects.
constexpr uint32_t kEffectsFrozen = 0x400 | 0x800;

// Whether an instance belongs to the mode the game is in (battle or field).
bool of_current_mode(guest::Rdram rdram, EffectObject instance) {
  return ((instance.flags() & kEffectInBattle) != 0) == (game_status(rdram).in_battle() != 0);
}

}  // namespace

// Every slot is freed and every instance dropped without freeing: each caller re-creates
// the general heap next. The slots' TLB entries stay until a slot is taken again.
void reset_effect_system(guest::Rdram rdram) {
  for (int32_t i = 0; i < kEffectCodeSlots; ++i)
    effect_code_slots(rdram, i).flags() = 0;
  for (int32_t i = 0; i < kEffectInstances; ++i)
    effect_instances(rdram, i) = 0;
  sdk::osMapRange_recomp(rdram, kEffectLibraryTlbEntry, 0, kEffectLibraryAddress, kEffectLibraryPage, -1, -1);
  load_rom_range(rdram, kEffectLibraryRomStart, kEffectLibraryRomEnd, kEffectLibraryAddress);
}
GUEST_FUNCTION(guest::kMainSection, 0x80059C9C, reset_effect_system)

// Updates the live instances of the current mode; a slot no live instance used for four
// frame updates in a row is evicted.
void update_effects_frame(guest::Rdram rdram) {
  if ((game_flags(rdram) & kEffectsFrozen) != 0)
    return;
  for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
    const EffectCodeSlot slot = effect_code_slots(rdram, i);
    if ((slot.flags() & kEffectSlotInUse) != 0 && (slot.flags() & kEffectSlotEvictionPending) == 0) {
      slot.flags() |= kEffectSlotEvictionPending;
      slot.idle_countdown() = kEffectIdleFrames;
    }
  }
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = effect_instances(rdram, i);
    if (address == 0)
      continue;
    const EffectObject instance(rdram, address);
    if ((instance.flags() & kEffectLive) == 0)
      continue;
    const EffectCodeSlot slot(rdram, instance.code_slot());
    slot.flags() &= ~kEffectSlotEvictionPending;
    if (!of_current_mode(rdram, instance))
      continue;
    guest::call_pointer<void(EffectObject)>(rdram, slot.update(), instance);
    if (effect_instances(rdram, i) == address)
      instance.flags() |= kEffectUpdated;
  }
  for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
    const EffectCodeSlot slot = effect_code_slots(rdram, i);
    if ((slot.flags() & (kEffectSlotInUse | kEffectSlotEvictionPending)) !=
        (kEffectSlotInUse | kEffectSlotEvictionPending))
      continue;
    if (slot.idle_countdown() != 0) {
      slot.idle_countdown() -= 1;
      continue;
    }
    if (slot.graphics() != 0) {
      general_heap_free(rdram, slot.graphics());
      slot.graphics() = 0;
    }
    slot.flags() = 0;
    sdk::osUnmapRange_recomp(rdram, i);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80059D50, update_effects_frame)

void draw_effects_world(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059EF4, draw_effects_world)

void draw_effects_ui(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059F94, draw_effects_ui)

}  // namespace game
