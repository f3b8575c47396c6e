#pragma once

// An entity's drawing transform and counter-rotation, and the player's contacts with
// it: the contact set of a frame, the box overlap and the action-state test the kinds
// use.

#include "game_data/entities.h"
#include "recomp/guest_function.h"

namespace game {

// The fixed-point transform at +0xB8: scale, rotation about z, x, then y, then the
// position; or whatever the entity's own transform function writes.
void entity_build_transform(guest::Rdram rdram, Entity entity);
// The counter-rotation matrix at +0x70 and the bounding radius.
void entity_calc_unrotate_radius(guest::Rdram rdram, Entity entity);
// The contact bits (kContact...) of this frame; takes a pending hit request.
uint32_t entity_collect_contacts(guest::Rdram rdram, Entity entity);
// 1 when the player's collision box overlaps the entity's axis-aligned box.
int32_t entity_player_box_overlap(guest::Rdram rdram, Entity entity);
// 1 when the low byte of `action` is the player's action state.
int32_t entity_player_action_is(guest::Rdram rdram, int32_t action);

}  // namespace game
