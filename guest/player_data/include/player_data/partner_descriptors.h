#pragma once

// The partner descriptors: one 64-byte record per partner in the resident data, through
// which the resident code reaches the partner's overlay (its cartridge range and load
// address, whether it flies, its native callbacks and its scripts), and the record of the
// field item-use overlay. Native slots hold guest addresses, always called through the
// lookup with the partner NPC first; 0 means the callback is absent where it is tested.

#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct PartnerDescriptor : guest::Record<PartnerDescriptor, 0x40> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x00);
  GUEST_FIELD(uint32_t, rom_end, 0x04);  // exclusive
  GUEST_FIELD(uint32_t, load_address, 0x08);
  GUEST_FIELD(uint32_t, is_flying, 0x0C);             // non-zero: the flying follow, else the walking one
  GUEST_FIELD(uint32_t, init, 0x10);                  // (partner NPC), after the NPC is (re)created
  GUEST_FIELD(uint32_t, take_out_script, 0x14);       // brought out with animation
  GUEST_FIELD(uint32_t, update_script, 0x18);         // the resident script while the partner is out
  GUEST_FIELD(uint32_t, use_ability_script, 0x1C);    // while the field ability is used
  GUEST_FIELD(uint32_t, put_away_script, 0x20);       // put away with animation
  GUEST_FIELD(uint32_t, npc_anim, 0x24);              // the partner NPC's blueprint animation
  GUEST_FIELD(uint32_t, test_enemy_collision, 0x28);  // (partner NPC, enemy NPC) -> s32
  GUEST_FIELD(uint32_t, can_use_ability, 0x2C);       // (partner NPC) -> s32, non-zero allows it now
  GUEST_FIELD(uint32_t, can_player_act, 0x30);        // (partner NPC) -> s32, 0 holds the player
  GUEST_FIELD(uint32_t, pre_battle, 0x34);            // (partner NPC), before a battle
  GUEST_FIELD(uint32_t, post_battle, 0x38);           // (partner NPC), after a battle
  GUEST_FIELD(uint32_t, aux_script, 0x3C);            // never run here; handed to room code
};

// By partner number; 0 is "no partner" and is never loaded.
inline constexpr int32_t kPartnerDescriptorCount = 12;
inline constexpr guest::GlobalRecordArray<PartnerDescriptor, kPartnerDescriptorCount> partner_descriptor_table{
    0x800F803C};

// The field item-use overlay: its cartridge range and the script that applies an item.
struct FieldItemOverlay : guest::Record<FieldItemOverlay, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x00);
  GUEST_FIELD(uint32_t, rom_end, 0x04);
  GUEST_FIELD(uint32_t, use_script, 0x08);
};
inline constexpr guest::GlobalRecord<FieldItemOverlay> field_item_overlay{0x800F8010};
inline constexpr guest::addr_t kFieldItemOverlayAddress = 0x802C0000;

}  // namespace game
