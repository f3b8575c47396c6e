#pragma once

// The instrument record every voice and player reads: its sample data, loop, codebook,
// tuning and envelope table, as the bank loader relocates it.

#include "recomp/guest_record.h"

namespace game {

inline constexpr uint8_t kWaveAdpcm = 0;
inline constexpr uint8_t kWaveRaw16 = 1;

struct Instrument : guest::Record<Instrument, 0x30> {
  using Record::Record;
  GUEST_FIELD(uint32_t, sample, 0x00);
  GUEST_FIELD(uint32_t, length, 0x04);
  GUEST_FIELD(uint32_t, loop_state, 0x08);  // 32 bytes of loop predictor state; 0 = none
  GUEST_FIELD(uint32_t, loop_start, 0x0C);
  GUEST_FIELD(uint32_t, loop_end, 0x10);  // 0 = not looped
  GUEST_FIELD(int32_t, loop_count, 0x14);
  GUEST_FIELD(uint32_t, codebook, 0x18);
  GUEST_FIELD(uint16_t, codebook_size, 0x1C);
  GUEST_FIELD(uint16_t, key_base, 0x1E);
  GUEST_FIELD(int32_t, sample_rate, 0x20);  // in the file
  GUEST_FIELD(float, tuning, 0x20);         // after relocation: rate / output rate
  GUEST_FIELD(uint8_t, wave_type, 0x24);
  GUEST_FIELD(uint8_t, medium, 0x25);  // 1: sample data in the cartridge
  GUEST_ARRAY(uint8_t, unread, 0x26, 6);
  GUEST_FIELD(uint32_t, envelopes, 0x2C);
};

}  // namespace game
