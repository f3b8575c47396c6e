#pragma once

// The audio engine in guest memory as tests and benchmarks need it: its fixed places
// cleared, the game data it reads (the pan law, the ramp fraction scale, the pitch
// limit) laid out, the synthesizer started on the audio heap as the start-up starts it,
// and empty engine globals with started players.

#include <cmath>
#include <tuple>

#include "audio_engine/bgm_player.h"
#include "audio_engine/driver.h"
#include "audio_engine/engine.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/synth.h"
#include "calls/audio_engine.h"
#include "guest/frame.h"

namespace game::testing {

// The pan law these set-ups lay out: full on the left at 0, silent at 127.
inline uint32_t pan_law(int32_t i) {
  return static_cast<uint32_t>(std::lround(32767.0 * std::cos(i / 127.0 * M_PI / 2.0)));
}

inline void install_audio_game_data(guest::Rdram rdram) {
  for (const auto& [from, to] :
       {std::pair{0x80078000u, 0x80079000u}, std::pair{0x8009A5C0u, 0x8009A680u}, std::pair{0x800A0F00u, 0x800A4000u},
        std::pair{0x800B91A0u, 0x800B91D0u}, std::pair{0x800D9248u, 0x800D9260u}, std::pair{0x80098900u, 0x800989A0u}})
    for (uint32_t a = from; a < to; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
  for (int32_t i = 0; i < 128; ++i)
    data::au_pan_table(rdram, i) = static_cast<uint16_t>(pan_law(i));
  data::au_ramp_fraction_scale(rdram) = 65536.0;
  data::au_pitch_limit(rdram) = 2.0;
  data::au_output_stereo(rdram) = 1;
}

// The synthesizer's start-up with the engine's configuration.
inline void start_synthesizer(guest::Rdram rdram) {
  au_heap_init(rdram, au_heap(rdram), 0x801AA000, 0x56000);
  guest::Frame frame(rdram);
  const SynthConfig config = frame.alloc<SynthConfig>();
  config.voice_count() = 24;
  config.bus_count() = 4;
  config.output_rate() = 32000;
  config.fx_type() = 0;
  config.dma_setup() = call::au_sample_dma_new.address;
  config.heap() = au_heap.address;
  au_synth_init(rdram, au_synth_driver_record(rdram), config);
}

// Empty engine globals (no requests, no frame callback), a started sound-effect player,
// two BGM players and a second sequence player without data, as the frame and the
// updates need them.
inline void start_engine_records(guest::Rdram rdram) {
  const AuHeap heap = au_heap(rdram);
  au_globals.pointer(rdram) = au_heap_alloc(rdram, heap, 1, AuGlobals::kSize);
  au_globals(rdram).default_instrument() = au_heap_alloc(rdram, heap, 1, 0x30);
  sfx_player.pointer(rdram) = au_heap_alloc(rdram, heap, 1, SfxPlayer::kSize);
  au_sfxplayer_init(rdram, sfx_player(rdram), 4, 1, au_globals(rdram), 16);
  au_seq2_player.pointer(rdram) = au_heap_alloc(rdram, heap, 1, Seq2Player::kSize);
  au_seq2_init(rdram, au_seq2_player(rdram), 6, 1, au_globals(rdram));
  for (const auto& [pointer, priority, bus] : {std::tuple{bgm_player_0, 1, 0}, std::tuple{bgm_player_1, 2, 2}}) {
    pointer.pointer(rdram) = au_heap_alloc(rdram, heap, 1, SongPlayer::kSize);
    au_bgm_player_setup(rdram, pointer(rdram), static_cast<uint8_t>(priority), static_cast<uint8_t>(bus),
                        au_globals(rdram));
  }
  au_bgm_set_channel_buses(rdram, bgm_player_0(rdram), {0, 3, 0xFF, 0xFF});
  au_bgm_set_channel_buses(rdram, bgm_player_1(rdram), {2, 0xFF, 0xFF, 0xFF});
}

}  // namespace game::testing
