#pragma once

// The entity kinds' data: the cartridge ranges a blueprint names, loaded once per area
// downward from the top of the kind-data area and found again for every later entity
// of the kind; the split kinds with two ranges and a model animator; the area's
// entity-kind overlay; and the script functions that bind variables to an entity's
// data buffer.

#include "data/entities_models.h"
#include "game_data/entities.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr uint16_t kBlueprintSplitData = 0x8;
inline constexpr int16_t kKindDataSegment = 10;
// The kind-data area holds fewer words than this.
inline constexpr int32_t kKindDataWords = 24573;
inline constexpr int32_t kFieldKindDataKinds = 30, kBattleKindDataKinds = 4;

// The blueprints whose data is loaded, in load order, ended by 0, are
// `field_kind_blueprints` and `battle_kind_blueprints` (entities.h).
static_assert(data::field_kind_blueprints.kCount == kFieldKindDataKinds &&
              data::battle_kind_blueprints.kCount == kBattleKindDataKinds);
GUEST_DATA(guest::kNoSection, 0x80267FF0, kFieldKindDataTop, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80250000, kFieldSplitArea, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801A7000, kBattleSplitArea, guest::addr_t)
// Where the second of the fixed split kinds' slots starts in the split area.
inline constexpr uint32_t kSplitSlotOffset = 0x6F00;
// The entity-kind overlays, one at a time at this address.
inline constexpr guest::addr_t kEntityKindCode = 0x802BAE00;

// The two cartridge ranges of a split kind.
struct SplitKindLocation : guest::Record<SplitKindLocation, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, start_a, 0x0);
  GUEST_FIELD(uint32_t, end_a, 0x4);
  GUEST_FIELD(uint32_t, start_b, 0x8);
  GUEST_FIELD(uint32_t, end_b, 0xC);
};

void entity_variant_overlay_load(guest::Rdram rdram);
// 1 when the blueprint was added to the current list (its data must be loaded); the
// word offsets of its ranges from the top go to *offset_a and *offset_b.
int32_t entity_kind_data_offset(guest::Rdram rdram, uint32_t unused, EntityKindDescriptor blueprint,
                                guest::addr_t offset_a, guest::addr_t offset_b);
void entity_load_kind_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint);
void load_split_entity_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint);
int32_t entity_kind_data_in_use(guest::Rdram rdram, EntityKindDescriptor blueprint);
// (variable): its index, stored as halfword 0, 4 or 6 of the current script entity's data.
int32_t AssignEntityVarIndex0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignEntityVarIndex4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignEntityVarIndex6(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
