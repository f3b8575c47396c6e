/*
 * Advances a playing song by one tick: it steps the tempo and volume ramps, turns a queued level
 * list into fades, then runs each active track. A track whose delay has run out reads its byte
 * stream, which starts notes, calls command handlers and sets the next delay; afterwards its
 * voices are brought up to date. Note slots are indexed by voice number, and a voice belongs to
 * the player while its owner priority equals the player's. Dirty flags carry changes from the
 * ramps and the stream to the voice refresh, so they are cleared before both. When a track's
 * stream ends, the player goes back to reading segments.
 */
#include <algorithm>

#include "audio_engine/bgm_player.h"
#include "audio_engine/instrument.h"
#include "audio_engine/sound_archive.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "guest/call.h"

namespace game {

namespace {

// The player's gain of a track: master volume, track volume and level, about 10 bits.
int32_t track_gain(SongPlayer player, SongTrack t) {
  // Each factor is cut to its top bits before multiplying so that the product of three fits in 32
  // bits. With all three at 0x7F000000 each becomes 1016, and the gain is 1000; halving one of
  // them to 0x40000000 gives 504.
  return ((player.master_volume() >> 21) * (t.volume() >> 21) * (t.level() >> 21)) >> 20;
}

// The ratio is stored in the slot every time, since starting a note copies it from there, but the
// synthesizer is asked for a change only when the value differs. This lets callers refresh on each
// tick at little cost.
void refresh_pitch(guest::Rdram rdram, SongNoteSlot s, AuVoice v, int32_t cents) {
  const float ratio = au_cents_to_ratio(rdram, cents) * Instrument(rdram, s.instrument()).tuning();
  s.pitch_ratio() = ratio;
  if (v.pitch() != ratio) {
    v.pitch() = ratio;
    v.request_flags() |= kVoicePitchChanged;
  }
}

// The seed's bits are shuffled into x, 0 to 255, so the offset stays below the amount; the low bit
// of a sum of two other bits picks the side. Pan 64 with amount 32 and x 128 gives 80 or 48. The
// random helpers draw on different bit groups, so one seed per note serves all of them without the
// values moving in step.
uint8_t random_pan(uint32_t r, int32_t p, int32_t amount) {
  const int32_t x = static_cast<int32_t>(((r << 4) & 0xC0) + ((r >> 8) & 0x3F));
  const int32_t d = (amount * x) >> 8;
  const int32_t value = (((r >> 7) + (r >> 2)) & 1) ? p + d : p - d;
  return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

int16_t random_pitch(uint32_t r, int32_t c, int32_t amount) {
  const int32_t x = static_cast<int32_t>(((r * 4) & 0xF0) + ((r >> 6) & 0x0F));
  // One unit of the amount is worth up to 5 cents: amount 20 shifts the pitch by at most 99 cents
  // either way.
  const int32_t d = (x * 5 * amount) >> 8;
  return static_cast<int16_t>((((r >> 4) + (r >> 1)) & 1) ? c + d : c - d);
}

// Variation only lowers the value: x of 0 keeps it whole, while value 100 with amount 64 and x 255
// becomes 50.
uint8_t random_scaled(int32_t x, int32_t v, int32_t amount) {
  return static_cast<uint8_t>((((0x8000 - x * amount) * v) >> 15) & 0xFF);
}
uint8_t random_volume(uint32_t r, int32_t v, int32_t amount) {
  return random_scaled(static_cast<int32_t>((r & 0xE0) + ((r >> 8) & 0x1F)), v, amount);
}
uint8_t random_send(uint32_t r, int32_t v, int32_t amount) {
  return random_scaled(static_cast<int32_t>(((r << 3) & 0xF8) + ((r >> 7) & 7)), v, amount);
}

struct TrackReader {
  guest::Rdram rdram;
  SongTrack t;

  // One byte of the stream; a detour returns after its last byte, inside a command too.
  uint8_t next() const {
    // The byte is loaded from the old position, because the last byte of a detour moves the read
    // position to the return address before the load.
    const uint32_t at = t.read_pos();
    t.read_pos() = at + 1;
    if (t.detour_bytes() != 0) {
      t.detour_bytes() -= 1;
      if (t.detour_bytes() == 0)
        t.read_pos() = t.detour_return().get();
    }
    return guest::load<uint8_t>(rdram, at);
  }
};

// The voice a note of the track takes, or -1 when the note is dropped.
int32_t take_voice(guest::Rdram rdram, SongPlayer player, SongTrack t, int32_t& next_voice) {
  // Free voices are tried first, and the cursor moves past each one handed out so that notes read
  // in the same tick do not meet on a voice. Once none is free, the cursor stays at the end and
  // later notes in this read go straight to taking over a used voice.
  const AuGlobals globals = player.globals();
  const auto owner = [&](int32_t v) { return globals.voice(v).owner_priority().get(); };
  for (int32_t v = next_voice; v < t.voice_end(); ++v) {
    if (owner(v) == 0) {
      next_voice = v + 1;
      return v;
    }
  }
  next_voice = t.voice_end();
  const int32_t first = t.voice_first(), end = t.voice_end();
  int32_t chosen = -1;
  // Tracks of these classes take over only the first voice of their range, and the note is dropped
  // if a higher priority holds it. Other classes search the range in order of least harm: a
  // lower-priority owner, then an own note already released, then the own note with the least time
  // left.
  if (t.voice_class() < 5) {
    if (first >= end)
      return -1;
    player.note_slot(first).length() = 0;
    if (player.priority() < owner(first))
      return -1;
    chosen = first;
  } else {
    for (int32_t v = first; v < end && chosen < 0; ++v) {
      if (owner(v) < player.priority())
        chosen = v;
    }
    for (int32_t v = first; v < end && chosen < 0; ++v) {
      if (owner(v) == player.priority() && player.note_slot(v).length() == 0)
        chosen = v;
    }
    // Note lengths reach at most 16575, so the first eligible slot always beats this start value.
    // Notes started in this tick are not eligible, which keeps the notes of a chord from replacing
    // each other.
    int32_t shortest = 0xFFFF;
    if (chosen < 0) {
      int32_t best = -1;
      for (int32_t v = first; v < end; ++v) {
        const SongNoteSlot s = player.note_slot(v);
        if (owner(v) == player.priority() && s.just_started() == 0 && s.length() < shortest) {
          shortest = s.length();
          best = v;
        }
      }
      if (best >= 0) {
        player.note_slot(best).length() = 0;
        chosen = best;
      }
    }
    if (chosen < 0)
      return -1;
  }
  // A voice taken over may still be sounding, so it is released before the new note is written to
  // it; the free voices returned above do not need this.
  au_voice_release(rdram, globals.voice(chosen), static_cast<uint8_t>(chosen));
  return chosen;
}

void play_note(guest::Rdram rdram, SongPlayer player, SongTrack t, const TrackReader& in, uint8_t first,
               int32_t& next_voice) {
  // The velocity and length bytes are consumed before any reason to drop the note is checked, or
  // the next read would start in the middle of this note. Lengths below 0xC0 take one byte; 0xC1
  // 0x10 gives 256 + 16 + 192 = 464.
  const uint8_t velocity = in.next();
  uint8_t length_byte = in.next();
  int32_t length = length_byte;
  if (length_byte >= 0xC0)
    length = ((length_byte & 0x3F) << 8) + in.next() + 0xC0;
  // A muted track still reads its stream and so keeps time with the track it is linked to.
  if (t.muted() != 0)
    return;
  const int32_t v = take_voice(rdram, player, t, next_voice);
  if (v < 0)
    return;
  const int32_t n = first & 0x7F;
  const SongNoteSlot s = player.note_slot(v);
  const AuGlobals globals = player.globals();
  const AuVoice voice = globals.voice(v);
  const uint32_t r = player.random_seed();
  s.vibrato_depth() = 0;
  // Adding one makes full velocity 128, a power of two that suits the shifts below, while zero
  // stays silent.
  s.velocity() = velocity != 0 ? static_cast<uint8_t>(velocity + 1) : uint8_t{0};
  s.length() = length;
  const int32_t gain = track_gain(player, t);
  const int32_t expression = static_cast<int8_t>(t.expression().get());
  if (t.drum_track() == 0) {
    // For these tracks the slot holds the finished volume: gain 1000, velocity 128 and expression
    // 127 give 31750, within 16 bits.
    s.volume() = static_cast<int16_t>((gain * s.velocity() * expression) >> 9);
    voice.voice_volume() = s.volume().get();
    s.instrument() = t.instrument().get();
    const Instrument ins(rdram, s.instrument());
    // Pitch is in cents, 100 per key. Bend and the player's shift are left out of the stored value
    // because each refresh adds their current values.
    s.pitch() = static_cast<int16_t>(n * 100 + t.coarse_tune() + player.transpose() + t.fine_tune() - ins.key_base());
    refresh_pitch(rdram, s, voice, s.pitch() + t.pitch_bend() + player.pitch_shift());
    voice.pan() = t.random_pan() != 0 ? random_pan(r, t.pan(), t.random_pan()) : t.pan().get();
    voice.fx_amount() = t.effect_send().get();
    voice.attack_script() =
        t.custom_envelope_no() != 0 ? player.custom_envelope(t.custom_envelope_no() - 1) : t.envelope().get();
    voice.release_script() = t.release_envelope().get();
  } else {
    // Notes 0 to 71 use the shared drum table of 12-byte entries, and 72 to 83 use the player's
    // own entries. Bytes 0 and 1 select the instrument, 2 and 3 hold the pitch in cents, 4 to 6
    // the volume, pan and effect send, and 7 to 10 the random amounts for pitch, volume, pan and
    // send.
    const uint32_t entry =
        n < 72 ? globals.drum_table() + 12 * static_cast<uint32_t>(n) : player.drum_entry(n - 72).get();
    const auto byte = [&](uint32_t k) { return int32_t{guest::load<uint8_t>(rdram, entry + k)}; };
    EnvelopePair pair{};
    s.instrument() = au_get_instrument(rdram, globals, static_cast<uint8_t>(byte(0)), byte(1), pair);
    voice.attack_script() = pair.attack;
    voice.release_script() = pair.release;
    const int32_t volume = byte(8) != 0 ? random_volume(r, byte(4), byte(8)) : byte(4);
    // Here the slot holds the drum's volume before gain and expression. A later refresh can then
    // rescale it without drawing a new random value.
    s.volume() = static_cast<int16_t>(volume * s.velocity());
    voice.voice_volume() = static_cast<int16_t>((gain * s.volume() * expression) >> 16);
    const Instrument ins(rdram, s.instrument());
    s.pitch() = static_cast<int16_t>(guest::load<uint16_t>(rdram, entry + 2) + t.coarse_tune() + t.fine_tune() -
                                     ins.key_base());
    int32_t cents = s.pitch() + t.pitch_bend() + player.pitch_shift();
    if (byte(7) != 0) {
      const int16_t varied = random_pitch(r, cents, byte(7));
      // The random offset is kept so that later refreshes add the same one and the drum does not
      // jump in pitch.
      s.random_pitch() = static_cast<int16_t>(varied - cents);
      cents = varied;
    } else {
      s.random_pitch() = 0;
    }
    refresh_pitch(rdram, s, voice, cents);
    voice.pan() = byte(9) != 0 ? random_pan(r, byte(5), byte(9)) : static_cast<uint8_t>(byte(5));
    voice.fx_amount() = byte(10) != 0 ? random_send(r, byte(6), byte(10)) : static_cast<uint8_t>(byte(6));
  }
  voice.instrument() = s.instrument().get();
  voice.pitch() = s.pitch_ratio().get();
  voice.bus() = t.bus().get();
  // A note of length 0 or 1 gets no start request and no owner, so it is not started. For the
  // others, the started mark makes this tick's refresh skip the note and protects it from being
  // taken over. Assigning the request flags also replaces any pitch request raised above, which a
  // fresh start does not need.
  if (s.length() >= 2) {
    s.just_started() = 1;
    s.vibrato_phase() = 0;
    s.vibrato_depth() = t.vibrato_depth().get();
    s.vibrato_delay() = t.vibrato_delay().get();
    voice.request_flags() = kVoiceStartNote;
    voice.owner_priority() = player.priority().get();
    voice.start_priority() = player.priority().get();
  }
}

// Reads the stream until a delay is set or it ends; returns true when it ended.
bool read_stream(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  // The first byte decides: 0 ends the stream or a branch, 0x01 to 0x77 is a delay, 0x78 to 0x7F
  // starts a two-byte delay, 0x80 to 0xD3 is a note, and the rest are commands. Notes and commands
  // follow each other within one tick until a delay is set.
  const TrackReader in{rdram, t};
  int32_t next_voice = t.voice_first();
  while (t.delay() == 0) {
    const uint8_t b = in.next();
    if (b == 0) {
      // Only one return address is held, so a branch is one level deep; clearing it makes the next
      // 0 end the stream.
      if (t.branch_return() != 0) {
        t.read_pos() = t.branch_return().get();
        t.branch_return() = 0;
        continue;
      }
      return true;
    }
    if (b < 0x78) {
      t.delay() = b;
    } else if (b < 0x80) {
      // The long form continues where the short one stops: 0x79 0x10 gives 120 + 256 + 16 = 392
      // ticks.
      t.delay() = 0x78 + ((b & 7) << 8) + in.next();
    } else if (b < 0xD4) {
      play_note(rdram, player, t, in, b, next_voice);
    } else {
      const uint32_t count = std::min<uint32_t>(guest::load<uint8_t>(rdram, data::kBgmCommandArgCounts + b), 4);
      // Arguments are taken off the stream before the handler runs, so a handler that moves the
      // read position starts from the byte after its command.
      for (uint32_t k = 0; k < count; ++k)
        player.cmd_args(static_cast<int32_t>(k)) = in.next();
      const uint32_t handler =
          guest::load<uint32_t>(rdram, data::kBgmCommandHandlers + 4 * static_cast<uint32_t>(b - 0xE0));
      data::au_bgm_handler_called(rdram) = handler;
      guest::call_pointer<void(SongPlayer, SongTrack)>(rdram, handler, player, t);
    }
  }
  return false;
}

void refresh_voices(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  const AuGlobals globals = player.globals();
  const int32_t gain = track_gain(player, t);
  const int32_t expression = static_cast<int8_t>(t.expression().get());
  for (int32_t v = t.voice_first(); v < t.voice_end(); ++v) {
    const AuVoice voice = globals.voice(v);
    if (voice.owner_priority() != player.priority())
      continue;
    const SongNoteSlot s = player.note_slot(v);
    // A note started in this tick is skipped once, so its length begins to count on the next tick.
    // The release is requested only on the step from 1 to 0, not again while the slot stays at 0.
    if (s.just_started() == 0) {
      if (s.length() > 0) {
        s.length() -= 1;
        if (s.length() == 0)
          voice.envelope_flags() |= kEnvReleaseRequested;
      }
      const bool pitch_due = t.pitch_dirty() != 0 || player.pitch_shift() != 0;
      if (t.drum_track() == 0) {
        if (s.vibrato_depth() == 0) {
          if (pitch_due)
            refresh_pitch(rdram, s, voice, s.pitch() + t.pitch_bend() + player.pitch_shift());
        } else if (s.vibrato_delay() != 0) {
          s.vibrato_delay() -= 1;
        } else {
          // The phase walks a triangle in quarters of 64 steps: up, down, then the same below
          // zero. With depth 20, phase 32 gives x 131 and +10 cents, phase 96 gives x 125 and +9,
          // and phase 160 gives -10. The slot's depth only switches vibrato on; the size and rate
          // come from the track, so changes reach notes already sounding.
          s.vibrato_phase() += t.vibrato_rate();
          const int32_t p = s.vibrato_phase();
          int32_t x = (p * 4 + 3) & 0xFF;
          if ((p >> 6) == 1 || (p >> 6) == 3)
            x = 256 - x;
          int32_t offset = (t.vibrato_depth() * x) >> 8;
          if ((p >> 6) == 2 || (p >> 6) == 3)
            offset = -offset;
          refresh_pitch(rdram, s, voice, s.pitch() + offset + t.pitch_bend() + player.pitch_shift());
        }
        // The volume case writes pan and send as well, so the second case is needed only when the
        // volume held still. Drum voices keep the pan and send of their own entry and follow the
        // track's volume only.
        if (t.volume_dirty() != 0) {
          s.volume() = static_cast<int16_t>((gain * s.velocity() * expression) >> 9);
          voice.voice_volume() = s.volume().get();
          voice.envelope_flags() |= kEnvVolumeRequested;
          voice.pan() = t.pan().get();
          voice.fx_amount() = t.effect_send().get();
        } else if (t.pan_dirty() != 0 || t.send_dirty() != 0) {
          voice.pan() = t.pan().get();
          voice.fx_amount() = t.effect_send().get();
          voice.request_flags() |= kVoicePanFxChanged;
        }
      } else {
        if (pitch_due)
          refresh_pitch(rdram, s, voice, s.pitch() + s.random_pitch() + t.pitch_bend() + player.pitch_shift());
        if (t.volume_dirty() != 0) {
          voice.voice_volume() = static_cast<int16_t>((gain * s.volume() * expression) >> 16);
          voice.envelope_flags() |= kEnvVolumeRequested;
        }
      }
    }
    s.just_started() = 0;
  }
}

}  // namespace

void au_bgm_play_tick(guest::Rdram rdram, SongPlayer player) {
  bool segment_ended = false, volume_changed = false;
  // This ramp and those below share one pattern: the last tick assigns the target itself instead
  // of adding the step, so rounding in the steps leaves no error behind.
  if (player.tempo_ticks() != 0) {
    player.tempo_ticks() -= 1;
    if (player.tempo_ticks() == 0) {
      player.tempo() = player.tempo_target().get();
      player.tempo_target() = 0;
      player.tempo_step() = 0;
    } else {
      player.tempo() += player.tempo_step();
    }
    player.tick_step() = player.tempo() * 10;
  }
  if (player.master_volume_ticks() != 0) {
    player.master_volume_ticks() -= 1;
    if (player.master_volume_ticks() == 0) {
      player.master_volume() = player.master_volume_target().get();
      player.master_volume_target() = 0;
      player.master_volume_step() = 0;
    } else {
      player.master_volume() += player.master_volume_step();
    }
    volume_changed = true;
  }
  player.all_tracks_dirty() = 0;
  if (player.pending_track_levels() != 0) {
    uint32_t at = player.pending_track_levels();
    // The list holds at most 16 pairs and ends early at track number 0. Numbers count from 1, so 3
    // means track index 2. Each listed track fades over 48 ticks, and tracks that are not running
    // are passed over.
    for (int32_t pair = 0; pair < 16; ++pair, at += 2) {
      const uint8_t number = guest::load<uint8_t>(rdram, at);
      if (number == 0)
        break;
      player.cmd_args(0) = 0;
      player.cmd_args(1) = 48;
      player.cmd_args(2) = player.track_level_mode() != 0 ? guest::load<uint8_t>(rdram, at + 1) : uint8_t{0};
      const SongTrack t = player.track((number - 1) & 15);
      if (t.read_pos() != 0)
        call::au_bgm_cmd_track_volume_fade(rdram, player, t);
    }
    // The request is cleared once served; otherwise the fades would restart on every tick.
    player.pending_track_levels() = 0;
    player.track_level_mode() = 0;
  }
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack t = player.track(i);
    if (t.read_pos() == 0)
      continue;
    t.pitch_dirty() = 0;
    t.volume_dirty() = 0;
    t.pan_dirty() = 0;
    t.send_dirty() = 0;
    // A change of master volume alters the gain of every track, so all running tracks must
    // recompute their voice volumes.
    if (volume_changed || player.all_tracks_dirty() != 0)
      t.volume_dirty() = 1;
    if (t.volume_ticks() != 0) {
      t.volume_ticks() -= 1;
      if (t.volume_ticks() == 0)
        t.volume() = t.volume_target().get();
      else
        t.volume() += t.volume_step();
      t.volume_dirty() = 1;
    }
    if (t.level_ticks() != 0) {
      t.level_ticks() -= 1;
      if (t.level_ticks() == 0)
        t.level() = t.level_target() << 16;
      else
        t.level() += t.level_step();
      t.volume_dirty() = 1;
    }
    // The ramps above come before the stream is read and the refresh after it, so values set by
    // this tick's commands are heard in this tick.
    t.delay() -= 1;
    if (t.delay() == 0 && read_stream(rdram, player, t))
      segment_ended = true;
    if (t.muted() == 0)
      refresh_voices(rdram, player, t);
  }
  // The switch waits until all tracks have had their tick, so one track ending does not cost the
  // others their last step.
  if (segment_ended)
    player.state() = kBgmReadingSegments;
}

}  // namespace game
