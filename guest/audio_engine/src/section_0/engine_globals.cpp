/*
 * Builds the audio engine's shared record with its players, buffers and defaults, and then drives
 * them on each update. au_engine_globals_init must run first, since the other calls reach the
 * record and players through the pointers it stores. Players and envelopes leave their wishes as
 * flags in the voice records; au_update_players first hands the waiting ones to the synthesizer,
 * then ticks the players, and steps the envelopes last. Notes and volumes decided in one pass
 * therefore wait for the next. Fades and song levels are 16.16 fixed-point ramps counted in
 * updates.
 */
#include "audio_engine/bgm_player.h"
#include "audio_engine/effects.h"
#include "audio_engine/engine.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/sound_interface.h"
#include "audio_engine/synth.h"
#include "guest/call.h"

namespace game {

namespace {

// The request flags of one voice, applied to its synthesizer voice.
void apply_voice_requests(guest::Rdram rdram, AuVoice request, uint8_t n) {
  // The flags are copied once and outlive the stop below, so a voice can be stopped and started
  // again in the same pass.
  const uint8_t flags = request.request_flags();
  // The stop goes first: it clears the envelope position and the priority, both of which a start
  // below sets anew.
  if (request.stop_request() != 0) {
    au_synth_voice_stop(rdram, n);
    request.stop_request() = 0;
    request.envelope_read() = 0;
    request.owner_priority() = 0;
  }
  if (flags & kVoiceStartNote) {
    // The envelope must start before the voice, because it works out the target volume and ramp
    // length that the voice start passes on.
    au_env_start(rdram, request, request.attack_script(), request.release_script());
    au_synth_voice_start(rdram, n, request.bus(), request.instrument(), request.pitch(), request.target_volume(),
                         request.pan(), request.fx_amount(), request.ramp_samples());
    // A priority other than 0 marks the voice as owned, which is what au_voice_release_owned
    // checks.
    request.owner_priority() = request.start_priority().get();
  } else {
    // A start already carries pitch, volume, pan and effect amount, so these changes matter only
    // to a voice that keeps playing.
    if (flags & kVoicePitchChanged)
      au_synth_voice_set_pitch(rdram, n, request.pitch());
    // The volume call sends pan and effect amount too, so the separate call is needed only when
    // the volume did not change.
    if (flags & kVoiceVolumeChanged)
      au_synth_voice_set_mix(rdram, n, request.target_volume(), request.ramp_samples(), request.pan(),
                             request.fx_amount());
    else if (flags & kVoicePanFxChanged)
      au_synth_voice_set_pan_fx(rdram, n, request.pan(), request.fx_amount());
  }
  request.request_flags() = 0;
}

// A BGM player's share of an update: its play count and, when its counter runs out, a tick.
void tick_song_player(guest::Rdram rdram, SongPlayer player) {
  // The count rises once per update, not per tick, and only while a song is set.
  if (player.song_name() != 0)
    player.play_count() += 1;
  // Adding the period instead of resetting the counter keeps the remainder, so the tempo holds on
  // average. With a step of 5750 and a period of 10000, a counter of 3000 falls to -2750, ticks
  // and goes on from 7250. At most one tick runs per update.
  player.tick_counter() -= player.tick_step();
  if (player.tick_counter() <= 0) {
    player.tick_counter() += player.tick_period();
    player.update_result() = au_bgm_player_audio_frame_update(rdram, player);
  }
}

// The engine's record and its players, each a block of the audio heap; the first BGM
// player and the sequence player learn where the sound player and the record are.
AuGlobals engine_globals_alloc_players(guest::Rdram rdram, AuHeap heap) {
  au_globals.pointer(rdram) = au_heap_alloc(rdram, heap, 1, AuGlobals::kSize);
  data::au_bgm_player_0(rdram) = au_heap_alloc(rdram, heap, 1, 2716);
  data::au_bgm_player_1(rdram) = au_heap_alloc(rdram, heap, 1, 2716);
  data::au_unused_song_player(rdram) = au_heap_alloc(rdram, heap, 1, 2716);
  sfx_player.pointer(rdram) = au_heap_alloc(rdram, heap, 1, SfxPlayer::kSize);
  au_seq2_player.pointer(rdram) = au_heap_alloc(rdram, heap, 1, Seq2Player::kSize);
  const AuGlobals globals = au_globals(rdram);
  // The word at offset 4 of the first BGM player receives the address of the sound player; the
  // second BGM player does not get it.
  guest::store<uint32_t>(rdram, data::au_bgm_player_0(rdram) + 4, sfx_player.pointer(rdram));
  au_seq2_player(rdram).globals_ptr() = globals.address();
  return globals;
}

// The song buffers share one block; the other buffers and tables have their own.
void engine_globals_alloc_buffers(guest::Rdram rdram, AuHeap heap, AuGlobals globals) {
  // The first song buffer has 0x5000 bytes before the second begins. The second song buffer and
  // the sequence set buffer are the same address, so they cannot hold different data at once, and
  // 0x2000 bytes later comes the single sequence buffer.
  const uint32_t block = au_heap_alloc(rdram, heap, 1, 0x8000);
  globals.song_buffer_0() = block;
  globals.song_buffer_1() = block + 0x5000;
  globals.single_sequence_buffer() = block + 0x7000;
  globals.sequence_set_buffer() = block + 0x5000;
  // This is the size of one BGM player block.
  globals.suspend_buffer() = au_heap_alloc(rdram, heap, 1, 2716);
  globals.sfx_data() = au_heap_alloc(rdram, heap, 1, kSfxDataBytes);
  globals.default_instrument() = au_heap_alloc(rdram, heap, 1, Instrument::kSize);
  globals.drum_table() = au_heap_alloc(rdram, heap, 1, kDrumTableBytes);
  globals.preset_table() = au_heap_alloc(rdram, heap, 1, kPresetTableBytes);
  globals.music_events() = au_heap_alloc(rdram, heap, 1, 64);
}

// The output rate, the default instrument, drum and preset, and the event, callback and
// bus effect state cleared.
void engine_globals_init_defaults(guest::Rdram rdram, AuGlobals globals, int32_t rate) {
  globals.output_rate() = static_cast<float>(rate);
  au_init_default_instrument(rdram, Instrument(rdram, globals.default_instrument()));
  // The default drum and preset lie inside the record itself, while the default instrument has its
  // own heap block.
  au_init_default_drum(rdram, globals.address() + kDefaultDrumOffset);
  au_init_default_preset(rdram, globals.address() + kDefaultPresetOffset);
  au_music_events_reset(rdram);
  globals.frame_callback() = 0;
  globals.second_callback() = 0;
  globals.suspend_byte_70() = 0;
  globals.suspend_byte_71() = 0;
  for (int32_t k = 0; k < kBusCount; ++k) {
    globals.bus_fx_preset(k) = 0;
    globals.bus_fx_pending(k) = 0;
  }
}

// Every synthesizer voice on bus 0 with the default instrument, its request cleared.
void engine_globals_init_voices(guest::Rdram rdram, AuGlobals globals) {
  for (int32_t n = 0; n < kVoiceCount; ++n) {
    au_synth_voice_set_bus(rdram, static_cast<uint8_t>(n), 0);
    au_synth_voice_set_instrument(rdram, static_cast<uint8_t>(n), globals.default_instrument());
    const AuVoice voice = globals.voice(n);
    // The record holds no instrument even though the synthesizer voice was just given the default
    // one. A start passes on the record's value, so it has to be filled in before kVoiceStartNote
    // is raised.
    voice.instrument() = 0;
    voice.pitch() = 0.0f;
    voice.target_volume() = -1;
    voice.pan() = 0xFF;
    voice.fx_amount() = 0xFF;
    voice.bus() = 0;
    voice.stop_request() = 0;
    voice.request_flags() = 0;
    voice.start_priority() = 0;
    voice.owner_priority() = 0;
  }
}

// The archive index, the song bank buffers, the players set up on their buses, the
// envelopes and the resident banks.
void engine_globals_init_players(guest::Rdram rdram, AuGlobals globals, AuHeap heap) {
  au_load_archive_index(rdram, globals, kSoundArchiveRom, heap);
  for (int32_t i = 0; i < 3; ++i)
    globals.song_bank_buffers(i) = au_heap_alloc(rdram, heap, 1, kSongBankBytes);
  // The values 1 and 2 here, and 4 for the sound player, are the same ones au_get_player accepts
  // for these players.
  au_bgm_player_setup(rdram, bgm_player_0(rdram), 1, 0, globals);
  au_bgm_set_channel_buses(rdram, bgm_player_0(rdram), {0, 3, 0xFF, 0xFF});
  au_bgm_player_setup(rdram, bgm_player_1(rdram), 2, 2, globals);
  au_bgm_set_channel_buses(rdram, bgm_player_1(rdram), {2, 0xFF, 0xFF, 0xFF});
  au_sfxplayer_init(rdram, sfx_player(rdram), 4, 1, globals, 16);
  au_seq2_init(rdram, au_seq2_player(rdram), 6, 1, globals);
  au_env_init_voices(rdram, globals);
  au_load_resident_banks(rdram, globals, heap);
}

// The sound data, drum table and preset table from the archive's extra files.
void engine_globals_load_extra_files(guest::Rdram rdram, AuGlobals globals) {
  // Each file is optional: a failed fetch skips its step and the rest go on. Only the low 24 bits
  // of the size word are the length, so 0x20001000 means 0x1000 bytes.
  ArchiveEntry entry{};
  // Sound-effect data larger than its buffer is not read.
  if (au_fetch_extra_file(rdram, globals, 0, kArchiveSfxData, entry) == kAuOk &&
      (entry.size & 0xFFFFFF) <= kSfxDataBytes)
    au_read_rom(rdram, entry.address, globals.sfx_data(), entry.size & 0xFFFFFF);
  // The tables are bound even when the sound data was not read.
  au_sfxplayer_bind_tables(rdram, sfx_player(rdram));
  if (au_fetch_extra_file(rdram, globals, 1, kArchiveTable, entry) == kAuOk)
    au_load_drum_table(rdram, globals, entry.address);
  if (au_fetch_extra_file(rdram, globals, 2, kArchiveTable, entry) == kAuOk)
    au_load_preset_table(rdram, globals, entry.address);
}

// The instrument groups by the bank sets they come from; set 0 is the record's own group.
void engine_globals_bind_instrument_groups(guest::Rdram rdram, AuGlobals globals) {
  // Group 2 is the one with set 0 and so uses the record's own group; groups 0 and 7 share set 1.
  constexpr int32_t kGroupSets[8] = {1, 2, 0, 3, 4, 5, 6, 1};
  for (int32_t group = 0; group < 8; ++group) {
    globals.instrument_groups(group) = kGroupSets[group] == 0 ? globals.address() + kInstrumentGroup2Offset
                                                              : au_get_BK_instruments(rdram, kGroupSets[group], 0);
  }
}

}  // namespace

// The order matters: the record is allocated before it is filled, the buffers come before the
// defaults because the default instrument is written into one of them, and the voices follow
// because they are given that instrument.
void au_engine_globals_init(guest::Rdram rdram, int32_t rate) {
  const AuHeap heap = au_heap(rdram);
  const AuGlobals globals = engine_globals_alloc_players(rdram, heap);
  engine_globals_alloc_buffers(rdram, heap, globals);
  engine_globals_init_defaults(rdram, globals, rate);
  engine_globals_init_voices(rdram, globals);
  engine_globals_init_players(rdram, globals, heap);
  engine_globals_load_extra_files(rdram, globals);
  engine_globals_bind_instrument_groups(rdram, globals);
  globals.delay_pending() = 0;
  globals.delay_bus() = 0;
  globals.delay_length() = 0;
  globals.delay_side() = 0;
  // Mode 0 leaves the channel delay off, with both rings cleared.
  au_channel_delay_reset(rdram, 0);
  au_sound_interface_init(rdram, heap.address());
}

void au_update_frame(guest::Rdram rdram) {
  const AuGlobals globals = au_globals(rdram);
  // The reset comes before the callback, so it cannot wipe out events that the callback adds in
  // this frame.
  if (globals.music_event_reset() != 0)
    au_music_events_reset(rdram);
  data::au_frame_callback_copy(rdram) = globals.frame_callback().get();
  if (globals.frame_callback() != 0)
    guest::call_pointer<void()>(rdram, globals.frame_callback());
  // Both BGM players take their requests after the callback has run, so whatever it asked of them
  // can be picked up in the same frame.
  au_bgm_take_requests(rdram, bgm_player_0(rdram));
  au_bgm_take_requests(rdram, bgm_player_1(rdram));
  au_sfxplayer_frame_update(rdram, sfx_player(rdram));
}

void au_update_players(guest::Rdram rdram) {
  const AuGlobals globals = au_globals(rdram);
  // This goes first, so it delivers what earlier calls left in the voice records; what the ticks
  // below ask for stays there until it runs again.
  au_apply_engine_requests(rdram, globals);
  const Seq2Player seq2 = au_seq2_player(rdram);
  seq2.tick_counter() -= seq2.tick_step();
  if (seq2.tick_counter() <= 0) {
    seq2.tick_counter() += seq2.tick_period();
    au_seq2_tick(rdram, seq2);
  }
  const SfxPlayer sfx = sfx_player(rdram);
  // A fade with updates remaining moves one step, and the whole part of its level is sent to the
  // bus as a scaled gain.
  if (sfx.fade().remaining() != 0) {
    au_fade_update(rdram, sfx.fade());
    au_bus_set_scaled_gain(rdram, sfx.bus(), static_cast<int16_t>(sfx.fade().level() >> 16), sfx.fade().output_scale());
  }
  sfx.tick_counter() -= sfx.update_time();
  if (sfx.tick_counter() <= 0) {
    sfx.tick_counter() += sfx.tick_period();
    sfx.tick_result() = au_sfxplayer_tick(rdram, sfx);
  }
  if (data::au_bgm_busy(rdram) == 0) {
    const SongPlayer second = bgm_player_1(rdram);
    if (second.fade().remaining() != 0)
      au_bgm_step_fade(rdram, second);
    tick_song_player(rdram, second);
  }
  // The busy flag is read again because the second player's tick has run since the first check.
  if (data::au_bgm_busy(rdram) == 0) {
    // The restore comes before the first player's fade and tick, so both work on the restored
    // state.
    if (globals.restore_suspended() != 0)
      au_bgm_restore_suspended(rdram, globals);
    const SongPlayer first = bgm_player_0(rdram);
    // Song level and fade can run together. The fade step then sends the output; with no fade
    // running the new level has to be pushed separately, or it would not be heard.
    if (first.fade().song_level_remaining() != 0) {
      au_song_level_update(rdram, first.fade());
      if (first.fade().remaining() != 0)
        au_bgm_step_fade(rdram, first);
      else
        au_bgm_push_output_level(rdram, first);
    } else if (first.fade().remaining() != 0) {
      au_bgm_step_fade(rdram, first);
    }
    tick_song_player(rdram, first);
  }
  au_env_update(rdram, globals);
}

void au_apply_engine_requests(guest::Rdram rdram, AuGlobals globals) {
  // The value 2 asks for a suspension: the delay is switched off once and the value becomes 1.
  // While it is not 0, a pending delay change is kept and not lost.
  if (globals.delay_suspension() == 2) {
    globals.delay_suspension() = 1;
    au_channel_delay_off(rdram);
  }
  if (globals.delay_pending() != 0 && globals.delay_suspension() == 0) {
    const uint8_t side = globals.delay_side();
    if (side == 1 || side == 2) {
      // The length goes first because a length below 2 clears the mode, which choosing the side
      // then sets. A length of 1 with side 1 therefore ends up on.
      au_channel_delay_set_length(rdram, globals.delay_length());
      if (side == 1)
        au_channel_delay_set_left(rdram, globals.delay_bus());
      else
        au_channel_delay_set_right(rdram, globals.delay_bus());
      // A side turned on with a ring of no slot stays off.
      if (data::au_delay_length(rdram) <= 0)
        data::au_delay_mode(rdram) = 0;
    } else {
      au_channel_delay_off(rdram);
    }
    globals.delay_pending() = 0;
  }
  for (int32_t k = 0; k < kBusCount; ++k) {
    // Only a pending change loads a preset, since loading clears the delay lines of the bus.
    if (globals.bus_fx_pending(k) != 0) {
      au_bus_set_fx_preset(rdram, static_cast<uint8_t>(k), globals.bus_fx_preset(k));
      globals.bus_fx_pending(k) = 0;
    }
  }
  // Voices come after the buses, so a note started in this pass meets the new effect preset.
  for (int32_t n = 0; n < kVoiceCount; ++n)
    apply_voice_requests(rdram, globals.voice(n), static_cast<uint8_t>(n));
}

// Prepares a ramp without moving anything yet. From 127 to 0 in 100 updates the step is -8323072 /
// 100 = -83230. The end callback is cleared here, so it must be set after this call.
void au_fade_init(guest::Rdram, AuFade fade, int32_t ms, int32_t start, int32_t target) {
  fade.level() = start << 16;
  fade.target() = static_cast<int16_t>(target);
  fade.end_callback() = 0;
  const int16_t updates = au_updates_for_ms(ms);
  // With no time to spend, one update remains and the next au_fade_update jumps straight to the
  // target. This also avoids a division by zero.
  if (ms == 0 || updates == 0) {
    fade.remaining() = 1;
    fade.step() = 0;
    return;
  }
  fade.remaining() = updates;
  fade.step() = ((target << 16) - (start << 16)) / updates;
}

// The fade must have updates remaining, as the callers here check; from 0 the counter would go to
// -1 and the level would keep stepping.
void au_fade_update(guest::Rdram rdram, AuFade fade) {
  fade.remaining() -= 1;
  if (fade.remaining() != 0) {
    fade.level() += fade.step();
    return;
  }
  // The last update sets the exact target, which removes the error left by the truncated step.
  fade.level() = fade.target() << 16;
  if (fade.end_callback() != 0) {
    // The callback receives the fade's address. Step and callback are cleared after it returns, so
    // values it stores in those two fields of this fade do not last.
    guest::call_pointer<void(uint32_t)>(rdram, fade.end_callback(), fade.address());
    fade.step() = 0;
    fade.end_callback() = 0;
  }
}

// The level stays where it is, and the end callback is dropped without being called.
void au_fade_stop(guest::Rdram, AuFade fade) {
  fade.remaining() = 0;
  fade.step() = 0;
  fade.end_callback() = 0;
}

// Gives an idle fade one update that ends at its present level, so that the update pass sends the
// same gain again. A running fade is left alone because it sends its level anyway.
void au_fade_refresh(guest::Rdram, AuFade fade) {
  if (fade.remaining() != 0)
    return;
  fade.remaining() = 1;
  fade.step() = 0;
  fade.target() = static_cast<int16_t>(fade.level() >> 16);
}

void au_song_level_set(guest::Rdram, AuFade fade, int32_t volume) {
  fade.song_level() = volume << 16;
  fade.song_level_target() = static_cast<int16_t>(volume);
  // With nothing remaining, the update pass does not push this level on its own account.
  fade.song_level_remaining() = 0;
  fade.song_level_step() = 0;
}

void au_song_level_ramp(guest::Rdram, AuFade fade, int32_t ms, int32_t target) {
  // A time outside 250 to 100000 ms cancels the ramp under way: the level stays where it is and
  // the new target is ignored.
  if (ms < 250 || ms > 100000) {
    fade.song_level_remaining() = 0;
    fade.song_level_step() = 0;
    return;
  }
  const int16_t updates = au_updates_for_ms(ms);
  fade.song_level_remaining() = updates;
  // The step is taken from the current level, so a ramp begun during another one continues without
  // a jump.
  fade.song_level_step() = ((target << 16) - fade.song_level()) / updates;
  fade.song_level_target() = static_cast<int16_t>(target);
}

void au_song_level_update(guest::Rdram, AuFade fade) {
  fade.song_level_remaining() -= 1;
  if (fade.song_level_remaining() == 0) {
    fade.song_level_step() = 0;
    fade.song_level() = fade.song_level_target() << 16;
  } else {
    fade.song_level() += fade.song_level_step();
  }
}

// The scale is a fraction in which 0x8000 is 1, so volume 0x4000 at scale 0x4000 gives a gain of
// 0x2000. The volume is read as unsigned to keep its top bit from spreading into the product.
void au_bus_set_scaled_gain(guest::Rdram rdram, uint8_t bus, int16_t volume, uint32_t scale) {
  const uint32_t gain = ((static_cast<uint32_t>(static_cast<uint16_t>(volume)) * scale) >> 15) & 0xFFFF;
  au_bus_set_gain(rdram, bus, static_cast<int16_t>(gain));
}

// Ramps the volume to 0 over one update and leaves the stop itself to the next request pass, so
// the voice is not cut at full level. Clearing the flags drops a note that was waiting to start,
// and clearing the envelope position keeps au_env_update away from the voice.
void au_voice_release(guest::Rdram rdram, AuVoice voice, uint8_t number) {
  voice.envelope_read() = 0;
  voice.stop_request() = 1;
  voice.request_flags() = 0;
  au_synth_voice_set_volume(rdram, number, 0, kUpdateSamples);
}

void au_voice_release_owned(guest::Rdram rdram, AuVoice voice, uint8_t number) {
  if (voice.owner_priority() != 0)
    au_voice_release(rdram, voice, number);
}

// The ratio is a fine factor for 0 to 127 cents times a coarse factor for each 128. 1200 cents are
// 9 * 128 + 48, so entries 9 and 48 are multiplied; -1200 uses the same indexes in the downward
// tables. The masks make upward values repeat from 4096 and downward ones from 16384.
float au_cents_to_ratio(guest::Rdram rdram, int32_t cents) {
  if (cents >= 0)
    return data::au_cents_fine_up(rdram, cents & 0x7F) * data::au_cents_coarse_up(rdram, (cents >> 7) & 0x1F);
  const int32_t down = -cents;
  return data::au_cents_fine_down(rdram, down & 0x7F) * data::au_cents_coarse_down(rdram, (down >> 7) & 0x7F);
}

// Only the record is given up; the synthesizer voice is not stopped here.
void au_engine_voice_free(guest::Rdram rdram, uint8_t voice) {
  const AuVoice request = au_globals(rdram).voice(voice);
  request.envelope_read() = 0;
  request.owner_priority() = 0;
}

// Returns 0 for a kind without a player here, so the result must be checked before use.
uint32_t au_get_player(guest::Rdram rdram, int32_t kind) {
  switch (kind) {
    case 1:
      return data::au_bgm_player_0(rdram);
    case 2:
      return data::au_bgm_player_1(rdram);
    case 4:
      return sfx_player.pointer(rdram);
    default:
      return 0;
  }
}

// Index 2 means the first player, just as 0 does. Other indexes store 0, so the output word is
// written in every case.
void au_get_bgm_player(guest::Rdram rdram, int32_t index, uint32_t out_player) {
  const uint32_t player = index == 1                 ? data::au_bgm_player_1(rdram).get()
                          : index == 0 || index == 2 ? data::au_bgm_player_0(rdram).get()
                                                     : 0;
  guest::store<uint32_t>(rdram, out_player, player);
}

void au_get_bgm_player_and_buffer(guest::Rdram rdram, int32_t index, uint32_t out_buffer, uint32_t out_player) {
  const AuGlobals globals = au_globals(rdram);
  uint32_t buffer = 0, player = 0;
  if (index == 1) {
    buffer = globals.song_buffer_1();
    player = data::au_bgm_player_1(rdram);
  } else if (index == 0 || index == 2) {
    buffer = globals.song_buffer_0();
    player = data::au_bgm_player_0(rdram);
  }
  guest::store<uint32_t>(rdram, out_buffer, buffer);
  guest::store<uint32_t>(rdram, out_player, player);
}

uint32_t au_get_suspend_buffer(guest::Rdram rdram, int32_t index) {
  return index == 0 ? au_globals(rdram).suspend_buffer().get() : 0;
}

}  // namespace game
