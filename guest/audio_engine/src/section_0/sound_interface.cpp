/*
 * Turns sound calls into requests and settings for the audio engine, mostly by writing shared
 * state or queueing work rather than playing anything directly. Effect requests are brought to the
 * range the effects player takes and go through push, which drops them until that player exists.
 * Song requests go into an eight-entry ring in one of two song players, or are loaded and started
 * at once from a packed command word. In the other direction, music events collect in a shared
 * list of 16 words that a reader polls by address and then asks to have reset.
 */
#include "audio_engine/sound_interface.h"

#include <algorithm>

#include "audio_engine/audio_engine.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/synth.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The volume moves to the high byte and the low byte is filled, so 127 becomes 0x7FFF, the full
// 16-bit maximum, and 64 becomes 0x40FF. Zero stays exactly 0 rather than turning into 0x00FF.
int16_t request_volume_of(uint8_t v) { return v != 0 ? static_cast<int16_t>(v << 8 | 0xFF) : int16_t{0}; }
// A pan with its top bit set is pinned to 127, so 0x90 gives 127 while 64 passes unchanged.
uint8_t request_pan_of(uint8_t p) { return (p & 0x80) ? uint8_t{127} : p; }
int16_t clamped_shift(int16_t s) { return static_cast<int16_t>(std::clamp<int32_t>(s, -2400, 2400)); }

// Before the engine has started there is no player: its requests are dropped.
bool started(guest::Rdram rdram) { return sfx_player.pointer(rdram) != 0; }

void push(guest::Rdram rdram, uint32_t id, int16_t volume, int16_t shift, uint8_t pan) {
  if (started(rdram))
    au_sfxplayer_push_command(rdram, sfx_player(rdram), id, volume, shift, pan);
}

}  // namespace

void au_sound_interface_init(guest::Rdram rdram, uint32_t) {
  // snd_play_command_word ignores every word unless this is exactly 1.
  data::au_packed_commands_enabled(rdram) = 1;
  data::au_bgm_busy(rdram) = 0;
}

void snd_output_stereo(guest::Rdram rdram) {
  au_set_output_mode(rdram, 1);
  au_channel_delay_suspend(rdram, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005615C, snd_output_stereo)

void snd_output_mono(guest::Rdram rdram) {
  au_set_output_mode(rdram, 0);
  au_channel_delay_suspend(rdram, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80056180, snd_output_mono)

// Mono output suspends the channel delay, a stereo effect; stereo asks for it again.
void au_channel_delay_suspend(guest::Rdram rdram, int32_t flag) {
  const AuGlobals globals = au_globals(rdram);
  if (flag & 1) {
    // Set only from 0, so a repeated suspend leaves the present state alone.
    if (globals.delay_suspension() == 0)
      globals.delay_suspension() = 2;
  } else if (globals.delay_suspension() != 0) {
    // Reached only when a suspension was in force: choosing stereo twice in a row asks for the
    // delay once.
    globals.delay_pending() = 1;
    globals.delay_suspension() = 0;
  }
}

void au_set_volume_level(guest::Rdram rdram, uint32_t flags, uint32_t level) {
  // Levels 0 to 8 index the scale table; a higher one changes nothing.
  if (level >= 9)
    return;
  const uint16_t scale = data::au_volume_levels(rdram, static_cast<int32_t>(level));
  // The flags are tested bit by bit, so one call can set music and effects to the same level.
  if (flags & kLevelMusic) {
    for (const uint32_t player : {data::au_bgm_player_0(rdram).get(), data::au_bgm_player_1(rdram).get()}) {
      if (player == 0)
        continue;  // the engine has not been started
      const AuFade fade = SongPlayer(rdram, player).fade();
      fade.output_scale() = scale;
      au_fade_refresh(rdram, fade);
    }
  }
  if ((flags & kLevelEffects) && started(rdram)) {
    const AuFade fade = sfx_player(rdram).fade();
    fade.output_scale() = scale;
    au_fade_refresh(rdram, fade);
  }
}

void snd_set_music_volume_level(guest::Rdram rdram, uint32_t level) { au_set_volume_level(rdram, kLevelMusic, level); }
void snd_set_sfx_volume_level(guest::Rdram rdram, uint32_t level) { au_set_volume_level(rdram, kLevelEffects, level); }

uint8_t au_set_reverb_type(guest::Rdram rdram, uint32_t flags, uint8_t type) {
  if (!(flags & kLevelEffects) || !started(rdram))
    return 0;
  return au_sfxplayer_set_effect_type(rdram, sfx_player(rdram), type);
}
uint8_t snd_set_sfx_reverb_type(guest::Rdram rdram, uint8_t type) {
  return au_set_reverb_type(rdram, kLevelEffects, type);
}

void snd_enable_sfx(guest::Rdram rdram) {
  if (started(rdram))
    au_sfxplayer_set_blocked(rdram, sfx_player(rdram), 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80056204, snd_enable_sfx)

void snd_disable_sfx(guest::Rdram rdram) {
  if (started(rdram))
    au_sfxplayer_set_blocked(rdram, sfx_player(rdram), 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80056228, snd_disable_sfx)

void snd_stop_all_effects(guest::Rdram rdram) { sfx_player(rdram).stop_all() = 1; }

void au_music_events_reset(guest::Rdram rdram) {
  const AuGlobals globals = au_globals(rdram);
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<uint32_t>(rdram, globals.music_events() + 4 * i, 0);
  globals.music_event_count() = 0;
  // Drops the request that snd_reset_music_events raised, since the list is now empty.
  globals.music_event_reset() = 0;
  globals.music_event_write() = globals.music_events().get();
}

void au_music_event_post(guest::Rdram rdram, uint32_t kind, uint32_t sub_kind, uint32_t value) {
  const AuGlobals globals = au_globals(rdram);
  // When the list is full the new event is dropped and the older ones stay. The unsigned compare
  // also turns away a negative count.
  if (static_cast<uint32_t>(globals.music_event_count()) >= 16)
    return;
  // Kind fills the top four bits and sub_kind the next four: kind 1, sub_kind 2, value 5 gives
  // 0x12000005. The value is added unmasked, so it must stay below 0x01000000 or it carries into
  // sub_kind.
  guest::store<uint32_t>(rdram, globals.music_event_write(), value + (kind << 28) + ((sub_kind << 24) & 0x0F000000));
  globals.music_event_write() += 4;
  globals.music_event_count() += 1;
}

void snd_get_music_events(guest::Rdram rdram, uint32_t out_list, uint32_t out_count) {
  const AuGlobals globals = au_globals(rdram);
  // The caller gets the address of the live list, not a copy, while the count is a snapshot.
  guest::store<uint32_t>(rdram, out_list, globals.music_events());
  guest::store<int32_t>(rdram, out_count, globals.music_event_count());
}
GUEST_FUNCTION(guest::kMainSection, 0x8005608C, snd_get_music_events)

void snd_reset_music_events(guest::Rdram rdram) { au_globals(rdram).music_event_reset() = 1; }
GUEST_FUNCTION(guest::kMainSection, 0x800560A8, snd_reset_music_events)

void snd_set_frame_callback(guest::Rdram rdram, uint32_t callback, int32_t slot) {
  guest::store<uint32_t>(rdram, au_globals(rdram).frame_callback().address() + 4 * static_cast<uint32_t>(slot),
                         callback);
}

// The low four bits pick the player and the rest is the request: 0x51 queues 5 for player 0.
void snd_push_bgm_request(guest::Rdram rdram, uint32_t word) {
  const uint32_t which = word & 0xF;
  if ((which != 1 && which != 2) || !au_engine_started(rdram))
    return;
  const SongPlayer player = which == 1 ? bgm_player_0(rdram) : bgm_player_1(rdram);
  if (player.request_count() < 8) {
    player.request_queue(player.request_write()) = word >> 4;
    // The write position wraps from 7 to 0.
    player.request_write() = static_cast<uint8_t>((player.request_write() + 1) % 8);
    player.request_count() += 1;
  } else if (player.request_overflow() < 99) {
    // A request that finds the ring full is lost; only this tally, which stops at 99, records it.
    player.request_overflow() += 1;
  }
}

void snd_play_command_word(guest::Rdram rdram, uint32_t word) {
  if (data::au_packed_commands_enabled(rdram) != 1)
    return;
  switch (word & 0xF) {
    case 1: {
      // Bits 4 to 11 are the song and bits 12 and 13 the start argument: 0x2051 loads song 5 and
      // passes 2.
      const uint32_t result = bgm_load_song(rdram, static_cast<int32_t>((word >> 4) & 0xFF), 0);
      if (result > 0x30202000)  // a song's name rather than an error code
        bgm_start_song(rdram, result, static_cast<int32_t>((word >> 12) & 3));
      break;
    }
    case 4:
      snd_start_effect_shifted(rdram, word >> 4, 0, 0, 0);
      break;
    default:
      break;
  }
}

void snd_start_effect_with_params(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan) {
  push(rdram, id, request_volume_of(volume), 0, request_pan_of(pan));
}
GUEST_FUNCTION(guest::kMainSection, 0x800551E0, snd_start_effect_with_params)
void snd_start_effect_shifted(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan, int16_t shift) {
  push(rdram, id, request_volume_of(volume), clamped_shift(shift), request_pan_of(pan));
}
void snd_adjust_effect(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan) {
  // Bit 0x1000 in the id sets an adjustment apart from a start, as both travel through the same
  // queue; snd_cancel_effect uses 0x8000 likewise.
  push(rdram, id | 0x1000, request_volume_of(volume), 0, request_pan_of(pan));
}
void snd_adjust_effect_shifted(guest::Rdram rdram, uint32_t id, uint8_t volume, uint8_t pan, int16_t shift) {
  push(rdram, id | 0x1000, request_volume_of(volume), clamped_shift(shift), request_pan_of(pan));
}
void snd_cancel_effect(guest::Rdram rdram, uint32_t id) { push(rdram, id | 0x8000, 0, 0, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800553C0, snd_cancel_effect)
void snd_queue_effect_command(guest::Rdram rdram, uint32_t id, int16_t a, int16_t b, uint8_t c) {
  // Values go through as given, without the scaling or clamping of the calls above, so they must
  // already be in the player's form.
  push(rdram, id, a, b, c);
}

}  // namespace game
