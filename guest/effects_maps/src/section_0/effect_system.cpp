// The effect system's code slots and instances.

#include "effects_maps/effects.h"

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "guest/main_section.h"
#include "system_library/sdk.h"

namespace game {

int32_t load_effect_code(guest::Rdram rdram, int32_t id) {
  const EffectCatalogEntry c = effect_catalog(rdram, id);
  int32_t index = 0;
  while (index < kEffectCodeSlots && ((effect_code_slots(rdram, index).flags() & kEffectSlotInUse) == 0 ||
                                      effect_code_slots(rdram, index).effect_id() != id))
    ++index;
  if (index == kEffectCodeSlots) {
    index = 0;
    while (index < kEffectCodeSlots && (effect_code_slots(rdram, index).flags() & kEffectSlotInUse) != 0)
      ++index;
    if (index == kEffectCodeSlots)
      sdk::pause_self(rdram);
    const EffectCodeSlot slot = effect_code_slots(rdram, index);
    const auto page = static_cast<int32_t>((kEffectCodePages + 0x1000u * static_cast<uint32_t>(index)) & 0xFFFFFFu);
    sdk::osMapRange_recomp(rdram, index, 0, c.code_address(), page, -1, -1);
    load_rom_range(rdram, c.code_rom_start(), c.code_rom_end(), c.code_address());
    if (c.graphics_rom_start() != 0) {
      const guest::addr_t block = general_heap_alloc(rdram, c.graphics_rom_end() - c.graphics_rom_start());
      slot.graphics() = block;
      if (block == 0)
        sdk::pause_self(rdram);
      load_rom_range(rdram, c.graphics_rom_start(), c.graphics_rom_end(), block);
    } else {
      slot.graphics() = 0;
    }
  }
  const EffectCodeSlot slot = effect_code_slots(rdram, index);
  slot.effect_id() = id;
  slot.instances_created() = 0;
  slot.flags() = kEffectSlotInUse;
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A564, load_effect_code)

void free_effect_instance(guest::Rdram rdram, EffectObject instance) {
  int32_t index = 0;
  while (index < kEffectInstances && effect_instances(rdram, index) != instance.address())
    ++index;
  if (index == kEffectInstances)
    sdk::pause_self(rdram);
  if (instance.data() != 0)
    general_heap_free(rdram, instance.data());
  general_heap_free(rdram, instance.address());
  effect_instances(rdram, index) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A450, free_effect_instance)

// Frees every instance made in battle, live or not; the code slots are not touched.
void purge_battle_effects(guest::Rdram rdram) {
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = effect_instances(rdram, i);
    if (address == 0)
      continue;
    const EffectObject instance(rdram, address);
    if ((instance.flags() & kEffectInBattle) == 0)
      continue;
    if (instance.data() != 0)
      general_heap_free(rdram, instance.data());
    general_heap_free(rdram, address);
    effect_instances(rdram, i) = 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A4E0, purge_battle_effects)

}  // namespace game
