// The effect system's code slots and instances.

#include "data/game_data.h"
#include "effects_maps/effects.h"

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "data/effects_maps.h"
#include "effect_update.h"
#include "game_data/game_status.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The slot that holds the id's code, or kEffectCodeSlots when none does.
int32_t resident_slot(guest::Rdram rdram, int32_t id) {
  // The in-use flag is tested along with the id because a slot out of use may still carry an id;
  // without the test, a free slot reading 0 would pass for effect 0. The result kEffectCodeSlots
  // is one past the last slot, so callers must compare before indexing.
  int32_t index = 0;
  while (index < kEffectCodeSlots && ((effect_code_slots(rdram, index).flags() & kEffectSlotInUse) == 0 ||
                                      effect_code_slots(rdram, index).effect_id() != id))
    ++index;
  return index;
}

}  // namespace

EffectUpdateInProgress& effect_update_in_progress() {
  // Each host thread has its own record, so a free marks just an update running on the same
  // thread.
  thread_local EffectUpdateInProgress update;
  return update;
}

void effect_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059C80, effect_noop)

guest::addr_t set_effect_data_xyz(guest::Rdram rdram, EffectObject instance, uint32_t x, uint32_t y, uint32_t z) {
  // The three values are stored as raw words, so float coordinates arrive with their bits
  // unchanged. The instance must already have a data block.
  const guest::addr_t data = instance.data();
  guest::store<uint32_t>(rdram, data + 0x4, x);
  guest::store<uint32_t>(rdram, data + 0x8, y);
  guest::store<uint32_t>(rdram, data + 0xC, z);
  return data;
}
GUEST_FUNCTION(guest::kMainSection, 0x80059C88, set_effect_data_xyz)

void effects_empty_stub(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059D48, effects_empty_stub)

// An id whose catalogue entry names no code (the ids the game has no effect for) gets
// its slot without a mapping or a copy: nothing is mapped at a link address of 0.
int32_t load_effect_code(guest::Rdram rdram, int32_t id) {
  const EffectCatalogEntry c = effect_catalog(rdram, id);
  int32_t index = resident_slot(rdram, id);
  // Code already resident is neither mapped nor copied again; the call then just resets the slot's
  // bookkeeping below.
  if (index == kEffectCodeSlots) {
    index = 0;
    while (index < kEffectCodeSlots && (effect_code_slots(rdram, index).flags() & kEffectSlotInUse) != 0)
      ++index;
    if (index == kEffectCodeSlots)
      sdk::pause_self(rdram);
    const EffectCodeSlot slot = effect_code_slots(rdram, index);
    if (c.code_rom_start() < c.code_rom_end()) {
      // Each slot owns one 0x1000-byte page: slot 2 uses the page at kEffectCodePages + 0x2000.
      // The mask drops the segment bits, turning an address such as 0x80123000 into the physical
      // 0x123000.
      const auto page =
          static_cast<int32_t>((data::kEffectCodePages + 0x1000u * static_cast<uint32_t>(index)) & 0xFFFFFFu);
      // Mapping precedes the copy because the copy writes through the link address, which this
      // call makes point at the slot's page.
      sdk::osMapRange_recomp(rdram, index, 0, c.code_address(), page, -1, -1);
      call::load_rom_range(rdram, c.code_rom_start(), c.code_rom_end(), c.code_address());
    }
    if (c.graphics_rom_start() != 0) {
      const guest::addr_t block = call::general_heap_alloc(rdram, c.graphics_rom_end() - c.graphics_rom_start());
      slot.graphics() = block;
      if (block == 0)
        sdk::pause_self(rdram);
      call::load_rom_range(rdram, c.graphics_rom_start(), c.graphics_rom_end(), block);
    } else {
      slot.graphics() = 0;
    }
  }
  // Both paths end here. Setting instances_created to 0 makes the next create_effect_object
  // install its descriptor's routines in the slot again.
  const EffectCodeSlot slot = effect_code_slots(rdram, index);
  slot.effect_id() = id;
  slot.instances_created() = 0;
  slot.flags() = kEffectSlotInUse;
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A564, load_effect_code)

EffectObject create_effect_object(guest::Rdram rdram, EffectDescriptor descriptor) {
  int32_t index = 0;
  while (index < kEffectInstances && data::effect_instances(rdram, index) != 0)
    ++index;
  if (index == kEffectInstances)
    sdk::pause_self(rdram);
  const guest::addr_t address = call::general_heap_alloc(rdram, EffectObject::kSize);
  data::effect_instances(rdram, index) = address;
  if (address == 0)
    sdk::pause_self(rdram);
  const EffectObject instance(rdram, address);
  instance.flags() = kEffectLive;
  instance.effect_id() = descriptor.effect_id();
  const int32_t holder = resident_slot(rdram, descriptor.effect_id());
  if (holder == kEffectCodeSlots)
    sdk::pause_self(rdram);
  const EffectCodeSlot slot = effect_code_slots(rdram, holder);
  // The first instance after a load decides the slot's routines; later ones share them, and the
  // routines in their descriptors are ignored.
  if (slot.instances_created() == 0) {
    const auto or_noop = [](uint32_t routine) { return routine != 0 ? routine : call::effect_noop.address; };
    slot.update() = or_noop(descriptor.update());
    slot.render_world() = or_noop(descriptor.render_world());
    slot.render_ui() = or_noop(descriptor.render_ui());
  }
  slot.instances_created() += 1;
  instance.code_slot() = slot.address();
  // Runs once the instance has its id and code slot, so init can use both. The battle flag is
  // added afterwards, and init does not see it.
  if (descriptor.init() != 0)
    guest::call_pointer<void(EffectObject)>(rdram, descriptor.init(), instance);
  if (game_status(rdram).in_battle() != 0)
    instance.flags() |= kEffectInBattle;
  return instance;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A2BC, create_effect_object)

void free_effect_instance(guest::Rdram rdram, EffectObject instance) {
  int32_t index = 0;
  while (index < kEffectInstances && data::effect_instances(rdram, index) != instance.address())
    ++index;
  if (index == kEffectInstances)
    sdk::pause_self(rdram);
  // The data goes first, since its address is read from the instance block that is freed next.
  if (instance.data() != 0)
    call::general_heap_free(rdram, instance.data());
  call::general_heap_free(rdram, instance.address());
  data::effect_instances(rdram, index) = 0;
  // Tells an update in progress on this thread that the instance it is working on is gone, so its
  // memory must not be touched again.
  EffectUpdateInProgress& update = effect_update_in_progress();
  if (update.index == index)
    update.freed = true;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A450, free_effect_instance)

// Frees every instance made in battle, live or not; the code slots are not touched.
void purge_battle_effects(guest::Rdram rdram) {
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = data::effect_instances(rdram, i);
    if (address == 0)
      continue;
    const EffectObject instance(rdram, address);
    // Instances created outside battle lack this flag and survive the purge.
    if ((instance.flags() & kEffectInBattle) == 0)
      continue;
    if (instance.data() != 0)
      call::general_heap_free(rdram, instance.data());
    call::general_heap_free(rdram, address);
    data::effect_instances(rdram, i) = 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A4E0, purge_battle_effects)

}  // namespace game
