/*
 * Pairs prototypes of entity, shadow, kind-data and model routines with rows giving each one's
 * section and guest address; a prototype must match its declaration in the other headers, since
 * different parameters would declare a separate overload.
 */
#pragma once

// The entity-system routines this folder calls whose bodies are built beside it: their
// declarations (under their own names) until they exist.

#include "entities_models/entities.h"
#include "guest/function.h"
#include "guest/resident_sections.h"

namespace game {

uint32_t entity_collect_contacts(guest::Rdram rdram, Entity entity);
GUEST_PENDING(guest::kSection2, 0x801108B8, entity_collect_contacts)
void entity_build_transform(guest::Rdram rdram, Entity entity);
GUEST_PENDING(guest::kSection2, 0x8011022C, entity_build_transform)
void entity_calc_unrotate_radius(guest::Rdram rdram, Entity entity);
GUEST_PENDING(guest::kSection2, 0x801104A4, entity_calc_unrotate_radius)
void entity_shadow_follow(guest::Rdram rdram, Entity entity);
GUEST_PENDING(guest::kSection2, 0x80112344, entity_shadow_follow)
void entity_destroy(guest::Rdram rdram, int32_t slot);
// Takes a slot number, not an Entity like most routines here.
GUEST_PENDING(guest::kSection2, 0x801106D0, entity_destroy)
int32_t step_entity_commandlist(guest::Rdram rdram, Entity entity);
// A result of 1 means the next command runs in the same frame, so callers repeat until 0.
GUEST_PENDING(guest::kSection2, 0x8010FBD8, step_entity_commandlist)
void shadows_step_all(guest::Rdram rdram);
GUEST_PENDING(guest::kSection2, 0x8010FA98, shadows_step_all)
void entity_data_release(guest::Rdram rdram, EntityKindDescriptor blueprint);
GUEST_PENDING(guest::kSection2, 0x801117DC, entity_data_release)
void entity_data_reload_all(guest::Rdram rdram);
GUEST_PENDING(guest::kSection2, 0x80110F10, entity_data_reload_all)
void entity_split_data_relocate(guest::Rdram rdram, EntityKindDescriptor blueprint, guest::addr_t chunk2,
                                guest::addr_t chunk1);
// Chunk 2 comes before chunk 1, and both are plain addresses, so swapped arguments still compile.
GUEST_PENDING(guest::kSection2, 0x801110B4, entity_split_data_relocate)
void entity_model_tick(guest::Rdram rdram, int32_t id);
GUEST_PENDING(guest::kSection2, 0x80120F04, entity_model_tick)
void entity_model_queue_draw(guest::Rdram rdram, int32_t id, guest::addr_t matrix);
// The same address appears in entity_model_pending.h as entity_model_queue_render, which takes a
// FixedMatrix instead of an address.
GUEST_PENDING(guest::kSection2, 0x80121CE8, entity_model_queue_draw)
void shadow_gfx_setup(guest::Rdram rdram, uint32_t alpha);
GUEST_PENDING(guest::kSection2, 0x8010FE68, shadow_gfx_setup)

}  // namespace game
