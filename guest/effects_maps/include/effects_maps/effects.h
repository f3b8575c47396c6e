#pragma once

// The effect system's records: the catalogue of effect kinds (the game's data), the
// code slots that hold resident effect code, and the 96 effect instances; making an
// effect's code resident and freeing an instance.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

inline constexpr int32_t kEffectIds = 135;
inline constexpr int32_t kEffectCodeSlots = 15;
inline constexpr int32_t kEffectInstances = 96;

struct EffectCatalogEntry : guest::Record<EffectCatalogEntry, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, entry, 0x00);  // the effect's entry routine
  GUEST_FIELD(uint32_t, code_rom_start, 0x04);
  GUEST_FIELD(uint32_t, code_rom_end, 0x08);
  GUEST_FIELD(uint32_t, code_address, 0x0C);
  GUEST_FIELD(uint32_t, graphics_rom_start, 0x10);  // 0: no graphics
  GUEST_FIELD(uint32_t, graphics_rom_end, 0x14);
};

struct EffectCodeSlot : guest::Record<EffectCodeSlot, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0x1 in use, 0x2 eviction pending
  GUEST_FIELD(int32_t, effect_id, 0x04);
  GUEST_FIELD(int32_t, instances_created, 0x08);
  GUEST_FIELD(int32_t, idle_countdown, 0x0C);
  GUEST_FIELD(uint32_t, update, 0x10);
  GUEST_FIELD(uint32_t, render_world, 0x14);
  GUEST_FIELD(uint32_t, render_ui, 0x18);
  GUEST_FIELD(uint32_t, graphics, 0x1C);
};

// One effect instance.
struct EffectObject : guest::Record<EffectObject, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0x1 live, 0x4 made in battle, 0x8 updated once
  GUEST_FIELD(int32_t, effect_id, 0x04);
  GUEST_FIELD(int32_t, part_count, 0x08);
  GUEST_FIELD(uint32_t, data, 0x0C);  // the effect's own data, a general-heap block or 0
  GUEST_FIELD(uint32_t, code_slot, 0x10);
};
inline constexpr uint32_t kEffectEndRequest = 0x10;  // in flags: the effect ends itself

// What an effect's entry routine hands create_effect_object (as a rule on its own stack);
// read during that call only. +0 is not read.
struct EffectDescriptor : guest::Record<EffectDescriptor, 0x18> {
  using Record::Record;
  GUEST_FIELD(int32_t, effect_id, 0x04);  // the id its code was made resident under
  GUEST_FIELD(uint32_t, init, 0x08);      // called once with the new instance; 0: none
  GUEST_FIELD(uint32_t, update, 0x0C);
  GUEST_FIELD(uint32_t, render_world, 0x10);
  GUEST_FIELD(uint32_t, render_ui, 0x14);  // 0: none
};

// Slot flags.
inline constexpr uint32_t kEffectSlotInUse = 0x1, kEffectSlotEvictionPending = 0x2;
// Instance flags.
inline constexpr uint32_t kEffectLive = 0x1, kEffectInBattle = 0x4, kEffectUpdated = 0x8;
// Slot i's code lives in the 4 KB page at this address + 0x1000 x i, mapped through TLB
// entry i at the catalogue's link address; the shared effect library has entry 16 and the
// page behind the slots', mapped at its link address.
inline constexpr guest::addr_t kEffectCodePages = 0x80197000;
inline constexpr int32_t kEffectLibraryTlbEntry = 16;
inline constexpr guest::addr_t kEffectLibraryAddress = 0xE0200000;
inline constexpr int32_t kEffectLibraryPage = 0x1A6000;
inline constexpr uint32_t kEffectLibraryRomStart = 0x325AD0, kEffectLibraryRomEnd = 0x326410;
inline constexpr int32_t kEffectIdleFrames = 3;

inline constexpr guest::GlobalRecordArray<EffectCatalogEntry, kEffectIds> effect_catalog{0x8007F210};
inline constexpr guest::GlobalRecordArray<EffectCodeSlot, kEffectCodeSlots> effect_code_slots{0x800A4000};
inline constexpr guest::GlobalArray<uint32_t, kEffectInstances> effect_instances{0x800B4398};

// The routine a slot holds for a pass its effect does not draw or update in.
void effect_noop(guest::Rdram rdram);
// Stores three words at +4, +8 and +12 of the instance's data; v0 = the data.
guest::addr_t set_effect_data_xyz(guest::Rdram rdram, EffectObject instance, uint32_t x, uint32_t y, uint32_t z);
void effects_empty_stub(guest::Rdram rdram);

// Makes an effect kind's code (and graphics) resident in a code slot, or finds the slot
// that holds it; cancels a pending eviction; answers 1. The code goes into the slot's
// page, mapped through the slot's TLB entry at the link address the catalogue names. All
// 15 slots in use, or no room for the graphics, stops the thread.
int32_t load_effect_code(guest::Rdram rdram, int32_t id);
// A new live instance of the descriptor's effect in the lowest free entry of the table,
// tied to the slot that holds its code; the slot takes its routines from the first
// descriptor after a load request. A full table, no heap block, or no resident slot for
// the id stops the thread.
EffectObject create_effect_object(guest::Rdram rdram, EffectDescriptor descriptor);
// An instance that is not in the table stops the calling thread for good.
void free_effect_instance(guest::Rdram rdram, EffectObject instance);
void purge_battle_effects(guest::Rdram rdram);

}  // namespace game
