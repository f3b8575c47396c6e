#pragma once

// The game data of the main section that the audio engine reads to make sound, as a
// cartridge or a test lays it out: the pan law, the cents-to-ratio tables, the ramp and
// pitch constants, the ticks-per-beat table, the music volume levels, the envelope time
// table and the default envelope scripts, and the BGM command table with the commands a
// test song uses. The values are worked out here on the host (a ratio of 2^(cents /
// 1200), a cosine pan law), apart from the engine that reads them.

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "audio_engine/bgm_player.h"
#include "audio_engine/engine.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/sound_interface.h"
#include "audio_engine/synth.h"
#include "audio_engine_testing/engine_setup.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"

namespace game::testing {

// Big-endian bytes at a guest address.
using PutGuestBytes = std::function<void(guest::addr_t, std::span<const uint8_t>)>;

inline constexpr uint8_t kBgmInstrumentCommand = 0xE8;  // bank selector, patch
inline constexpr uint8_t kTicksPerBeat = 48;
inline constexpr uint16_t kFullVolumeLevel = 0x8000;  // level 8

// An envelope time code's duration: code t lasts t milliseconds.
inline int32_t envelope_time_us(uint32_t code) { return static_cast<int32_t>(code * 1000); }

inline void put_audio_engine_game_data(const PutGuestBytes& put) {
  std::vector<uint8_t> bytes;
  const auto u8 = [&](uint8_t v) { bytes.push_back(v); };
  const auto u16 = [&](uint16_t v) {
    u8(static_cast<uint8_t>(v >> 8));
    u8(static_cast<uint8_t>(v));
  };
  const auto u32 = [&](uint32_t v) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
  };
  const auto f32 = [&](double v) { u32(std::bit_cast<uint32_t>(static_cast<float>(v))); };
  const auto f64 = [&](double v) {
    const uint64_t w = std::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(w >> 32));
    u32(static_cast<uint32_t>(w));
  };
  const auto flush = [&](guest::addr_t at) {
    put(at, bytes);
    bytes.clear();
  };
  for (int32_t i = 0; i < 128; ++i)
    u16(static_cast<uint16_t>(pan_law(i)));
  flush(data::au_pan_table.address);
  // Fine steps of one cent, coarse steps of 128 cents, up and down.
  for (const auto& [at, count, step] :
       {std::tuple{data::au_cents_fine_up.address, 128, 1.0}, std::tuple{data::au_cents_coarse_up.address, 32, 128.0},
        std::tuple{data::au_cents_fine_down.address, 128, -1.0},
        std::tuple{data::au_cents_coarse_down.address, 128, -128.0}}) {
    for (int32_t i = 0; i < count; ++i)
      f32(std::exp2(i * step / 1200.0));
    flush(at);
  }
  f64(2.0);
  flush(data::au_pitch_limit.address);
  f64(65536.0);
  flush(data::au_ramp_fraction_scale.address);
  for (int32_t i = 0; i < 8; ++i)
    u8(kTicksPerBeat);
  flush(data::au_bgm_ticks_per_beat.address);
  for (uint16_t level = 0; level <= 8; ++level)
    u16(static_cast<uint16_t>(level * (kFullVolumeLevel / 8)));
  flush(data::au_volume_levels.address);
  // The time codes up to the cents tables that follow the time table.
  for (uint32_t code = 0; data::au_env_time_table.address + 4 * code < data::au_cents_fine_up.address; ++code)
    u32(static_cast<uint32_t>(envelope_time_us(code)));
  flush(data::au_env_time_table.address);
  // The default envelope table (one pair, its scripts right behind it) and its
  // scripts: full level at once, silence at once.
  for (const uint8_t b : {1, 0, 0, 0, 0, 8, 0, 12})
    u8(b);
  flush(data::kDefaultEnvelopes);
  for (const uint8_t b : {0, 127, 0xFF})
    u8(b);
  flush(data::kDefaultAttackScript);
  for (const uint8_t b : {0, 0, 0xFF})
    u8(b);
  flush(data::kDefaultReleaseScript);
  u8(2);
  flush(data::kBgmCommandArgCounts + kBgmInstrumentCommand);
  u32(call::au_bgm_cmd_instrument.address);
  flush(data::kBgmCommandHandlers + 4 * (kBgmInstrumentCommand - 0xE0u));
}

// The same data in guest memory.
inline void install_audio_engine_game_data(guest::Rdram rdram) {
  put_audio_engine_game_data([rdram](guest::addr_t at, std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes)
      guest::store<uint8_t>(rdram, at++, b);
  });
}

}  // namespace game::testing
