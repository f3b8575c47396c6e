#pragma once

// The data buffers the block kinds and the block-content kinds share: every block kind
// uses the fields of BlockData it needs (the blueprint gives the buffer's size and the
// entity's creation zeroes it), every content kind those of BlockContentData.

#include "game_data/matrix.h"
#include "recomp/guest_record.h"

namespace game {

struct BlockData : guest::Record<BlockData, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, used_request, 0x03);  // non-zero: the item-block idle replaces the block
  GUEST_FIELD(int16_t, coins_left, 0x04);    // multi-coin block
  GUEST_FIELD(int16_t, emblem_angle, 0x04);  // save point: the emblem's turn, whole degrees
  GUEST_FIELD(int16_t, coin_window, 0x06);   // multi-coin block: frames left after the first coin
  GUEST_FIELD(uint16_t, save_flag, 0x0A);    // of the content, kNoSaveFlag none
  GUEST_FIELD(int16_t, sink_state, 0x0E);    // -1 idle, negative sinking, 0..149 at the bottom, 150 rising
  GUEST_FIELD(int16_t, item, 0x10);          // item blocks: the item id; sinking: a riding item entity, -1 none
  GUEST_FIELD(int16_t, linked_slot, 0x12);   // hit-animation entity: its used block; prism block: its content
  GUEST_FIELD(float, base_y, 0x14);          // the entity's y at set-up
  GUEST_FIELD(float, bounce_angle, 0x18);    // degrees
};

inline constexpr uint16_t kNoSaveFlag = 0xFFFF;
inline constexpr int16_t kSinkIdle = -1;
inline constexpr int16_t kSinkRising = 150;

struct BlockContentData : guest::Record<BlockContentData, 0xD8> {
  using Record::Record;
  static constexpr int32_t kHistorySlots = 11;

  GUEST_FIELD(uint8_t, parent_slot, 0x00);
  GUEST_FIELD(uint8_t, state, 0x01);
  GUEST_FIELD(int8_t, sparkle_countdown, 0x02);
  GUEST_FIELD(uint8_t, orbit_sparkle_counter, 0x03);  // heart: frames of the orbit
  GUEST_FIELD(float, orbit_height, 0x04);             // heart: above the player's position
  GUEST_FIELD(uint8_t, throb_phase, 0x08);            // heart: 0 to 17
  GUEST_FIELD(uint8_t, set_up_before, 0x09);          // a second set-up starts hidden
  GUEST_FIELD(uint8_t, sparkle_kind, 0x0A);
  GUEST_FIELD(uint32_t, word_0c, 0x0C);
  GUEST_FIELD(uint32_t, word_10, 0x10);
  GUEST_FIELD(float, rise_speed, 0x14);    // heart
  GUEST_FIELD(float, orbit_angle, 0x18);   // heart: degrees
  GUEST_FIELD(float, orbit_radius, 0x1C);  // heart
  GUEST_FIELD(float, bob_phase, 0x20);     // heart: degrees
  GUEST_FIELD(uint16_t, history_index, 0x24);
  GUEST_ARRAY(float, yaw_history, 0x28, kHistorySlots);  // degrees, one a frame
  GUEST_FIELD(float, spin_speed, 0x54);                  // heart: degrees a frame
  GUEST_SUBRECORD(FixedMatrix, afterimage_1, 0x58);
  GUEST_SUBRECORD(FixedMatrix, afterimage_2, 0x98);
};

}  // namespace game
