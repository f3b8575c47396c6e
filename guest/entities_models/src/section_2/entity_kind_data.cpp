// The entity kinds' data: loaded once per area into the kind-data area, which fills
// downward from its top, and found again by the blueprint's place in the current list.

#include "entities_models/entity_kind_data.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "entities_models/entity_update.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/section_table.h"
#include "script_interpreter/native.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

// The current mode's list and its words-used counter.
struct KindDataList {
  guest::addr_t entries;
  int32_t capacity;
  guest::Field<int32_t> used;
  const char* name;
};
KindDataList current_kind_data_list(guest::Rdram rdram) {
  if (game_status(rdram).in_battle() != 0)
    return {data::battle_kind_blueprints.address, kBattleKindDataKinds, data::battle_kind_words_used(rdram), "battle"};
  return {data::field_kind_blueprints.address, kFieldKindDataKinds, data::field_kind_words_used(rdram), "field"};
}

bool is_split(EntityKindDescriptor blueprint) { return (blueprint.flags() & kBlueprintSplitData) != 0; }
SplitKindLocation location_of(EntityKindDescriptor blueprint) {
  return SplitKindLocation(blueprint.rdram(), blueprint.data_start());
}
int32_t words_between(uint32_t start, uint32_t end) { return static_cast<int32_t>(end - start) / 4; }
int32_t words_of_a(EntityKindDescriptor blueprint) {
  const SplitKindLocation l = location_of(blueprint);
  return words_between(l.start_a(), l.end_a());
}
int32_t words_of_b(EntityKindDescriptor blueprint) {
  const SplitKindLocation l = location_of(blueprint);
  return words_between(l.start_b(), l.end_b());
}

// The split kinds whose two ranges go to a fixed slot of the split area.
bool has_fixed_slot(uint8_t type) { return type >= 0x43 && type <= 0x4A; }

// The words a listed kind holds in the kind-data area. A fixed-slot kind holds none
// there (its data sits in the split area), so the kinds listed after it are found where
// they were loaded.
int32_t area_words(EntityKindDescriptor entry) {
  if (!is_split(entry))
    return words_between(entry.data_start(), entry.data_end());
  return has_fixed_slot(entry.type()) ? 0 : words_of_a(entry) + words_of_b(entry);
}

[[noreturn]] void kind_data_full(guest::Rdram rdram, EntityKindDescriptor blueprint, int32_t words, int32_t used) {
  stop_guest_thread(rdram, "entities", "the kind data of blueprint 0x%08X needs %d words and %d of %d are in use",
                    blueprint.address(), words, used, kKindDataWords - 1);
}

// The overlays of the entity kinds some areas add, by area; any other area loads the
// first.
struct KindOverlay {
  int16_t areas[2];
  uint16_t section;
};
constexpr KindOverlay kKindOverlays[] = {{{8, 17}, 710}, {{10, 16}, 711}};
constexpr uint16_t kDefaultKindOverlay = 709;

}  // namespace

void entity_variant_overlay_load(guest::Rdram rdram) {
  if (data::entity_kind_code_loaded(rdram) != 0)
    return;
  const int16_t area = game_status(rdram).area();
  uint16_t section = kDefaultKindOverlay;
  for (const KindOverlay& overlay : kKindOverlays) {
    if (overlay.areas[0] == area || overlay.areas[1] == area)
      section = overlay.section;
  }
  const guest::CodeSectionRow& row = guest::code_section_rows()[section];
  call::load_rom_range(rdram, row.rom, row.rom + row.size, row.address);
  data::entity_kind_code_loaded(rdram) = 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80110C14, entity_variant_overlay_load)

// Offset A counts the words of the kinds listed before this one. A list that is full
// without this kind stops the thread: a kind that is neither listed nor loaded has no
// place (the list's end marker is kept only while there is room for it).
int32_t entity_kind_data_offset(guest::Rdram rdram, uint32_t, EntityKindDescriptor blueprint, guest::addr_t offset_a,
                                guest::addr_t offset_b) {
  guest::store<int32_t>(rdram, offset_a, 0);
  guest::store<int32_t>(rdram, offset_b, 0);
  const KindDataList list = current_kind_data_list(rdram);
  int32_t words = 0;
  for (int32_t i = 0; i < list.capacity; ++i) {
    const guest::Field<uint32_t> slot(rdram, list.entries + 4u * static_cast<uint32_t>(i));
    const EntityKindDescriptor entry(rdram, slot);
    const bool added = entry.is_null();
    if (!added && entry.data_start() != blueprint.data_start()) {
      words += area_words(entry);
      continue;
    }
    if (added) {
      slot = blueprint.address();
      if (i + 1 < list.capacity)
        guest::store<uint32_t>(rdram, slot.address() + 4, 0);
    }
    guest::store<int32_t>(rdram, offset_a, words);
    if (is_split(blueprint))
      guest::store<int32_t>(rdram, offset_b, words + words_of_a(added ? blueprint : entry));
    return added ? 1 : 0;
  }
  stop_guest_thread(rdram, "entities", "the %s kind-data list holds %d kinds already", list.name, list.capacity);
}
GUEST_FUNCTION(guest::kSection2, 0x8011115C, entity_kind_data_offset)

void entity_load_kind_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint) {
  entity.data_segment() = kKindDataSegment;
  const KindDataList list = current_kind_data_list(rdram);
  int32_t used = list.used;
  const uint32_t bytes = blueprint.data_end() - blueprint.data_start();
  const int32_t words = static_cast<int32_t>(bytes) / 4;
  const guest::addr_t top = data::entity_data_area_end(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t offsets = frame.bytes(8);
  if (call::entity_kind_data_offset(rdram, 0, blueprint, offsets, offsets + 4) != 0) {
    if (words + used >= kKindDataWords)
      kind_data_full(rdram, blueprint, words, used);
    entity.kind_data() = top - 4u * static_cast<uint32_t>(used) - (bytes & ~3u);
    used += static_cast<int32_t>(
                call::load_rom_range(rdram, blueprint.data_start(), blueprint.data_end(), entity.kind_data())) /
            4;
  } else {
    entity.kind_data() = top - 4u * static_cast<uint32_t>(guest::load<int32_t>(rdram, offsets) + words);
  }
  list.used = used;
}
GUEST_FUNCTION(guest::kSection2, 0x801112A4, entity_load_kind_data)

// Range A, then range B; the model is a model animator over range B.
void load_split_entity_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint) {
  const SplitKindLocation where = location_of(blueprint);
  entity.data_segment() = kKindDataSegment;
  const uint32_t bytes_b = where.end_b() - where.start_b();
  const int32_t words_a = words_of_a(blueprint), words_b = words_of_b(blueprint);
  guest::Frame frame(rdram);
  const guest::addr_t offsets = frame.bytes(8);
  guest::addr_t a = 0, b = 0;
  bool loaded = true;
  if (has_fixed_slot(blueprint.type())) {
    if (blueprint.type() == 0x43)
      call::entity_kind_data_offset(rdram, 0, blueprint, offsets, offsets + 4);
    a = data::entity_data_area_start(rdram) + ((blueprint.type() - 0x43) % 2 != 0 ? kSplitSlotOffset : 0);
    b = a + (call::load_rom_range(rdram, where.start_a(), where.end_a(), a) & ~3u);
    call::load_rom_range(rdram, where.start_b(), where.end_b(), b);
  } else {
    const KindDataList list = current_kind_data_list(rdram);
    const guest::addr_t top = data::entity_data_area_end(rdram);
    if (call::entity_kind_data_offset(rdram, 0, blueprint, offsets, offsets + 4) != 0) {
      const int32_t used = list.used;
      if (words_a + words_b + used >= kKindDataWords)
        kind_data_full(rdram, blueprint, words_a + words_b, used);
      a = top - 4u * static_cast<uint32_t>(used + words_a);
      b = a - (bytes_b & ~3u);
      call::load_rom_range(rdram, where.start_a(), where.end_a(), a);
      call::load_rom_range(rdram, where.start_b(), where.end_b(), b);
      list.used = used + words_a + words_b;
    } else {
      a = top - 4u * static_cast<uint32_t>(guest::load<int32_t>(rdram, offsets) + words_a);
      b = top - 4u * static_cast<uint32_t>(guest::load<int32_t>(rdram, offsets + 4) + words_b);
      loaded = false;
    }
  }
  entity.kind_data() = a;
  if (loaded)
    call::entity_split_data_relocate(rdram, blueprint, b, a);
  const int32_t id = call::animator_create_with_base(rdram, blueprint.model_commands(), b);
  entity.model_id() = static_cast<int16_t>(id);
  call::animator_load_tree(rdram, id, b + blueprint.split_parts());
  call::update_model_animator(rdram, id);
  entity.flags() |= kEntityAnimatorModel;
}
GUEST_FUNCTION(guest::kSection2, 0x80111408, load_split_entity_data)

// Asked while the entity being freed has already left its slot: any entity of the
// current table whose kind shares the blueprint's data still uses it.
int32_t entity_kind_data_in_use(guest::Rdram rdram, EntityKindDescriptor blueprint) {
  for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
    const Entity entity = call::entity_lookup(rdram, slot);
    if (entity && entity.blueprint() && entity.blueprint().data_start() == blueprint.data_start())
      return 1;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80111790, entity_kind_data_in_use)

namespace {
int32_t assign_entity_var_index(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, uint32_t offset) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t index = call::evt_var_slot(rdram, script, args.next_raw());
    const Entity entity = call::entity_lookup(rdram, data::current_script_entity(rdram));
    guest::store<int16_t>(rdram, entity.data_buffer() + offset, static_cast<int16_t>(index));
  }
  return kScriptDoneGoOn;
}
}  // namespace

int32_t AssignEntityVarIndex0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return assign_entity_var_index(rdram, script, isInitialCall, 0x0);
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x801120B8, AssignEntityVarIndex0)

int32_t AssignEntityVarIndex4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return assign_entity_var_index(rdram, script, isInitialCall, 0x4);
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80112170, AssignEntityVarIndex4)

int32_t AssignEntityVarIndex6(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return assign_entity_var_index(rdram, script, isInitialCall, 0x6);
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80112114, AssignEntityVarIndex6)

}  // namespace game
