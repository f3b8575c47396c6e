#pragma once

// The working copy of a game save, which the save code writes to and reads from the
// save medium. The game's persistent flag and byte arrays live inside it for good: the
// script engine's save variables read and write them in place.

#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct GameSaveRecord : guest::Record<GameSaveRecord, 0x1380> {
  using Record::Record;
  static constexpr uint32_t kSaveFlagWords = 64;  // 2,048 flags
  static constexpr uint32_t kSaveBytes = 512;
  static constexpr uint32_t kSaveFlagBWords = 8;  // 256 flags
  static constexpr uint32_t kSaveBytesB = 16;
  GUEST_ARRAY(uint32_t, save_flags, 0xFB0, kSaveFlagWords);
  GUEST_ARRAY(int8_t, save_bytes, 0x10B0, kSaveBytes);
  GUEST_ARRAY(uint32_t, save_flags_b, 0x12B0, kSaveFlagBWords);
  GUEST_ARRAY(int8_t, save_bytes_b, 0x12D0, kSaveBytesB);
};

inline constexpr guest::GlobalRecord<GameSaveRecord> game_save{0x800DACC0};

}  // namespace game
