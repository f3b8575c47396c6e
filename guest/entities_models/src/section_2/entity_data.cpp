// The entity data area: reloading the field's blueprints, relocating split data and
// releasing the top blueprint's space.

#include "entities_models/entity_data.h"

#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

bool split_data(EntityKindDescriptor blueprint) { return (blueprint.flags() & kEntityAnimatorModel) != 0; }

// Copies [start, end) below the `placed` words at the top of the area and counts it in.
guest::addr_t place_from_top(guest::Rdram rdram, uint32_t start, uint32_t end, int32_t& placed) {
  const guest::addr_t at =
      data::entity_data_area_end(rdram) - 4u * static_cast<uint32_t>(placed) - ((end - start) & ~3u);
  placed += static_cast<int32_t>(call::load_rom_range(rdram, start, end, at) / 4);
  return at;
}

guest::addr_t relocated(uint32_t word, guest::addr_t chunk, uint32_t mask) {
  return word == kEntityDataPartsEnd ? 0 : chunk + (word & mask);
}

}  // namespace

// The words-in-use counter stays as it is: the list is loaded again as it was.
void entity_data_reload_all(guest::Rdram rdram) {
  int32_t placed = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(data::field_kind_blueprints.kCount); ++i) {
    const EntityKindDescriptor blueprint(rdram, data::field_kind_blueprints(rdram, i));
    if (blueprint.is_null())
      break;
    if (!split_data(blueprint)) {
      place_from_top(rdram, blueprint.data_start(), blueprint.data_end(), placed);
      continue;
    }
    const EntitySplitData chunks(rdram, blueprint.data_start());
    guest::addr_t chunk1 = 0, chunk2 = 0;
    if (blueprint.type() == kEntityTypeBottomSplitData) {
      chunk1 = data::entity_data_area_start(rdram);
      const uint32_t c1 = call::load_rom_range(rdram, chunks.start1(), chunks.end1(), chunk1);
      chunk2 = chunk1 + (c1 & ~3u);
      call::load_rom_range(rdram, chunks.start2(), chunks.end2(), chunk2);
    } else {
      chunk1 = place_from_top(rdram, chunks.start1(), chunks.end1(), placed);
      chunk2 = place_from_top(rdram, chunks.start2(), chunks.end2(), placed);
    }
    call::entity_split_data_relocate(rdram, blueprint, chunk2, chunk1);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80110F10, entity_data_reload_all)

void entity_split_data_relocate(guest::Rdram rdram, EntityKindDescriptor blueprint, guest::addr_t chunk2,
                                guest::addr_t chunk1) {
  guest::addr_t p = chunk2 + blueprint.split_parts();
  for (; guest::load<uint32_t>(rdram, p) != kEntityDataPartsEnd; p += 4) {
    const EntityDataPart part(rdram, chunk2 + (guest::load<uint32_t>(rdram, p) & 0xFFFF));
    guest::store<uint32_t>(rdram, p, part.address());
    part.chunk1_data() = relocated(part.chunk1_data(), chunk1, 0xFFFF);
    part.chunk2_data_a() = relocated(part.chunk2_data_a(), chunk2, 0xFFFF);
    part.chunk2_data_b() = relocated(part.chunk2_data_b(), chunk2, 0xFFFF);
    part.chunk1_far_data() = relocated(part.chunk1_far_data(), chunk1, 0xFFFFF);
  }
  guest::store<uint32_t>(rdram, p, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x801110B4, entity_split_data_relocate)

// The field list and counter only, in battle too: the area is a stack, so only the
// blueprint loaded last can give its space back, and a full list keeps it.
void entity_data_release(guest::Rdram rdram, EntityKindDescriptor blueprint) {
  int32_t count = 0;
  while (count < static_cast<int32_t>(data::field_kind_blueprints.kCount) &&
         data::field_kind_blueprints(rdram, count) != 0)
    ++count;
  if (count == static_cast<int32_t>(data::field_kind_blueprints.kCount) || count == 0)
    return;
  if (data::field_kind_blueprints(rdram, count - 1) != blueprint.address())
    return;
  const auto words = [](uint32_t start, uint32_t end) { return static_cast<int32_t>(end - start) >> 2; };
  int32_t used = 0;
  if (split_data(blueprint)) {
    const EntitySplitData chunks(rdram, blueprint.data_start());
    used = words(chunks.start1(), chunks.end1()) + words(chunks.start2(), chunks.end2());
  } else {
    used = words(blueprint.data_start(), blueprint.data_end());
  }
  if (call::entity_kind_data_in_use(rdram, blueprint) == 0) {
    data::field_kind_blueprints(rdram, count - 1) = 0;
    data::field_kind_words_used(rdram) -= used;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801117DC, entity_data_release)

}  // namespace game
