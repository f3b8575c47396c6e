#pragma once

// The effect system's records: the catalogue of effect kinds (the game's data), the
// code slots that hold resident effect code, and the 96 effect instances; making an
// effect's code resident and freeing an instance.
//
// This header holds the records, constants and globals; the functions are declared in
// `effects_maps/effects.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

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
GUEST_DATA(guest::kNoSection, 0x80197000, kEffectCodePages, guest::addr_t)
inline constexpr int32_t kEffectLibraryTlbEntry = 16;
inline constexpr guest::addr_t kEffectLibraryAddress = 0xE0200000;
inline constexpr int32_t kEffectLibraryPage = 0x1A6000;
inline constexpr uint32_t kEffectLibraryRomStart = 0x325AD0, kEffectLibraryRomEnd = 0x326410;
inline constexpr int32_t kEffectIdleFrames = 3;

GUEST_DATA(guest::kMainSection, 0x8007F210, kEffectCatalogTable, guest::addr_t)
inline constexpr guest::GlobalRecordArray<EffectCatalogEntry, kEffectIds> effect_catalog{data::kEffectCatalogTable};
inline constexpr guest::GlobalRecordArray<EffectCodeSlot, kEffectCodeSlots> effect_code_slots{0x800A4000};
GUEST_DATA(guest::kNoSection, 0x800B4398, effect_instances, guest::GlobalArray<uint32_t, 96>)

}  // namespace game
