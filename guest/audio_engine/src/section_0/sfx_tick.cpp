/*
 * Advances each busy sound-effect channel by one tick and passes the outcome to its voice. Every
 * channel is tied to one voice, and the player's priority, written to the voice as its owner,
 * tells whether it may still touch it. Script channels run in fixed order: triggers, commands
 * until one sets a delay, expression ramp, held note, then changed volume and pitch. Simple
 * channels start one note from a fixed byte layout and afterwards only follow changes in pitch,
 * pan and volume until they lose the voice. Random offsets come from a state mixed once per tick.
 */
#include <algorithm>

#include "audio_engine/instrument.h"
#include "audio_engine/sfx_player.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "guest/call.h"

namespace game {

namespace {

uint8_t next_byte(guest::Rdram rdram, SfxChannel c) {
  const uint32_t at = c.read();
  c.read() = at + 1;
  return guest::load<uint8_t>(rdram, at);
}

// Zero position frees the channel, and zero id and priority keep it from matching a stop or
// holding off a new sound.
void end_channel(SfxChannel c) {
  c.read() = 0;
  c.sound_id() = 0;
  c.priority() = 0;
}

bool owned(SfxPlayer player, AuVoice voice) { return voice.owner_priority() == player.priority(); }

uint8_t voice_pan(SfxChannel c) {
  // A requested pan of 0 means no request, so the channel's own pan is used.
  return !(c.flags() & kSfxLockPan) && c.request_pan() != 0 ? c.request_pan().get() : c.pan().get();
}

float ratio_for(guest::Rdram rdram, SfxChannel c, int32_t cents) {
  // The caller's shift is added in cents before conversion; the instrument's tuning then
  // multiplies the ratio.
  if (!(c.flags() & kSfxLockPitch))
    cents += c.request_pitch();
  const Instrument ins(rdram, c.instrument());
  return au_cents_to_ratio(rdram, cents) * ins.tuning();
}

int16_t requested(SfxChannel c, int32_t v) {
  if (!(c.flags() & kSfxLockVolume) && c.request_volume() != 0)
    v = (c.request_volume() * v) >> 15;
  return static_cast<int16_t>(v);
}

// Writes a new note into the voice request, owned by the player from the next update.
void start_voice_note(SfxPlayer player, SfxChannel c, AuVoice voice, uint32_t attack) {
  voice.pan() = voice_pan(c);
  voice.fx_amount() = c.reverb().get();
  voice.attack_script() = attack;
  voice.release_script() = c.release_script().get();
  voice.instrument() = c.instrument().get();
  voice.bus() = player.bus().get();
  // Assigned, not or-ed, so change requests left from the previous note are dropped. Volume is not
  // written here; callers set it themselves.
  voice.request_flags() = kVoiceStartNote;
  voice.owner_priority() = player.priority().get();
  voice.start_priority() = player.priority().get();
}

int32_t long_count(guest::Rdram rdram, SfxChannel c, uint8_t first, uint8_t mask, int32_t base) {
  // Two-byte counts carry on where one-byte ones end: delay 0x77 is 119, and 0x78 0x00 is 120.
  // Note lengths of this form start at 192.
  return ((first & mask) << 8) + next_byte(rdram, c) + base;
}

// A pending start releases the voice the player owns; an armed branch taken on trigger 1;
// the alternate volume on trigger 2.
void tick_script_triggers(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice, uint8_t index) {
  if (c.start_pending() == 1) {
    c.start_pending() = 0;
    if (owned(player, voice))
      au_voice_release(rdram, voice, index);
  }
  if (c.armed_branch() != 0 && c.trigger() == 1) {
    c.read() = c.armed_branch().get();
    c.armed_branch() = 0;
    c.trigger() = 0;
    // The decrement that follows brings this to 0, so the branch target runs in this same tick.
    c.delay() = 1;
  }
  if (c.trigger() == 2) {
    c.volume() = c.alternate_volume().get();
    c.volume_changed() = 1;
  }
}

// A note op: pitch, velocity and length, and the note started when the player may take
// the voice. True when it started.
bool tick_script_note(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice, uint8_t index, uint8_t op) {
  // Note ops 0x80 to 0xD7 give semitones 0 to 87, held as cents: 0xBC is 60, or 6000.
  int32_t pitch = (op & 0x7F) * 100;
  if (c.pitch_random() != 0)
    pitch = au_sfxplayer_random_pitch(player.random(), c.pitch_random(), pitch);
  c.pitch() = pitch << 16;
  uint8_t velocity = next_byte(rdram, c) & 0x7F;
  if (c.velocity_random() != 0)
    velocity = au_sfxplayer_random_velocity(player.random(), c.velocity_random(), velocity);
  c.velocity() = velocity;
  // Velocity and length are read before the ownership test, so the script stays in step even when
  // the note cannot sound.
  const uint8_t length = next_byte(rdram, c);
  c.note_ticks() = static_cast<uint16_t>(length < 0xC0 ? length : long_count(rdram, c, length, 0x3F, 192));
  if (player.priority() < voice.owner_priority())
    return false;
  // The old note is let go first, then volume is computed from the new velocity before the start
  // request is written.
  au_voice_release_owned(rdram, voice, index);
  au_sfxplayer_script_volume(rdram, voice, player, c);
  start_voice_note(player, c, voice, c.attack_override() != 0 ? c.attack_override().get() : c.attack_script().get());
  // The start request carries no pitch; this mark makes tick_script_apply_changes write it later
  // in the tick.
  c.pitch_changed() = 1;
  return true;
}

// Reads ops until one sets a delay. False when the script ended and the channel with it.
bool tick_script_ops(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice, uint8_t index,
                     bool& note_started) {
  // Several commands and notes can run in one tick; only a delay, set by an op or by a polling
  // handler, or the end op stops the loop.
  while (c.delay() == 0) {
    const uint8_t op = next_byte(rdram, c);
    if (op == 0) {
      if (owned(player, voice))
        au_voice_release(rdram, voice, index);
      end_channel(c);
      c.group() = 0;
      return false;
    }
    if (op < 0x78) {
      c.delay() = op;
    } else if (op < 0x80) {
      c.delay() = static_cast<uint16_t>(long_count(rdram, c, op, 7, 120));
    } else if (op < 0xD8) {
      if (tick_script_note(rdram, player, c, voice, index, op))
        note_started = true;
    } else {
      // The table is indexed by the whole op, not by its distance from 0xD8.
      const uint32_t handler = guest::load<uint32_t>(rdram, data::kSfxHandlerTable + 4 * op);
      data::au_sfx_handler_called(rdram) = handler;
      guest::call_pointer<void(SfxPlayer, SfxChannel)>(rdram, handler, player, c);
    }
  }
  return true;
}

// Between notes: the note's length runs out, the pitch slides and pan or reverb changes
// reach the voice.
void tick_script_held_note(SfxPlayer player, SfxChannel c, AuVoice voice) {
  if (c.note_ticks() != 0) {
    c.note_ticks() -= 1;
    // The release is only requested through the envelope flags. A length of 10 reaches this on the
    // tenth tick after the one that started the note.
    if (c.note_ticks() == 0 && owned(player, voice))
      voice.envelope_flags() |= kEnvReleaseRequested;
  }
  if (c.slide_ticks() != 0) {
    c.slide_ticks() -= 1;
    if (c.slide_ticks() != 0)
      c.pitch() += c.slide_step();
    else
      c.pitch() = c.slide_target() << 16;
    c.pitch_changed() = 1;
  }
  if ((c.pan_changed() != 0 || c.reverb_changed() != 0) && owned(player, voice)) {
    voice.pan() = voice_pan(c);
    voice.request_flags() |= kVoicePanFxChanged;
    voice.fx_amount() = c.reverb().get();
  }
}

// Changed volume and pitch reach the voice; the change marks are cleared.
void tick_script_apply_changes(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice) {
  if (c.volume_changed() != 0 && owned(player, voice)) {
    au_sfxplayer_script_volume(rdram, voice, player, c);
    voice.envelope_flags() |= kEnvVolumeRequested;
  }
  if (c.pitch_changed() != 0) {
    const Instrument ins(rdram, c.instrument());
    // Note 60 with transpose 1200 and key base 6000 gives 1200 cents, an octave above the recorded
    // pitch.
    const int32_t cents = (c.pitch() >> 16) + c.transpose() - ins.key_base() + c.fine_tune();
    const float ratio = ratio_for(rdram, c, cents);
    c.ratio() = ratio;
    if (owned(player, voice) && voice.pitch() != ratio) {
      voice.request_flags() |= kVoicePitchChanged;
      voice.pitch() = ratio;
    }
  }
  // Marks are cleared even when the voice is not owned, so a change made then is not sent later; a
  // new note sends pan, reverb and volume afresh.
  c.pitch_changed() = 0;
  c.volume_changed() = 0;
  c.pan_changed() = 0;
  c.reverb_changed() = 0;
}

}  // namespace

int16_t au_sfxplayer_tick(guest::Rdram rdram, SfxPlayer player) {
  // Fixed for the whole tick, so channels using the same random range in one tick get the same
  // offset.
  player.random() = (player.random() & 0xFFFF) + (player.frame_counter() & 0xFFFF);
  const AuGlobals globals = player.globals();
  for (int32_t v = player.first_voice(); v < player.first_voice() + kSfxChannels; ++v) {
    const SfxChannel c = player.channel(v - player.first_voice());
    if (c.read() == 0)
      continue;
    const AuVoice voice = globals.voice(v);
    // Handlers such as au_sfxcmd_wait_voice find their voice through these player fields, so they
    // are set before any command runs.
    player.current_voice_ptr() = voice.address();
    // A higher-priority owner has taken the voice, so the sound is given up, not paused.
    if (voice.owner_priority() > player.priority()) {
      end_channel(c);
      continue;
    }
    player.current_voice_index() = static_cast<uint8_t>(v);
    const uint8_t type = c.flags() & kSfxTypeMask;
    if (type == kSfxScript)
      au_sfxplayer_tick_script(rdram, player, c, voice, static_cast<uint8_t>(v));
    else if (type == kSfxSimple)
      au_sfxplayer_tick_simple(rdram, player, c, voice, static_cast<uint8_t>(v));
  }
  return 0;
}

void au_sfxplayer_tick_simple(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice, uint8_t index) {
  if (c.start_pending() > 1) {
    end_channel(c);
    return;
  }
  const Instrument ins(rdram, c.instrument());
  if (c.start_pending() == 1) {
    // The order of these calls is the byte order of the sound data; each handler leaves the
    // position at the next one's argument.
    call::au_sfxcmd_set_instrument(rdram, player, c);
    call::au_sfxcmd_set_volume(rdram, player, c);
    call::au_sfxcmd_set_pan(rdram, player, c);
    call::au_sfxcmd_set_reverb(rdram, player, c);
    int32_t pitch = (next_byte(rdram, c) & 0x7F) * 100;
    // The range byte is read without moving on; its low four bits times 8 give a range of up to
    // 120.
    c.pitch_random() = static_cast<uint8_t>((guest::load<uint8_t>(rdram, c.read()) & 0xF) * 8);
    if (c.pitch_random() != 0)
      pitch = au_sfxplayer_random_pitch(player.random(), c.pitch_random(), pitch);
    c.pitch() = pitch << 16;
    // Fetched again because the instrument command above has changed the channel's instrument
    // since the first lookup.
    const Instrument current(rdram, c.instrument());
    const float ratio = ratio_for(rdram, c, pitch - current.key_base());
    c.ratio() = ratio;
    if (player.priority() >= voice.owner_priority()) {
      au_voice_release_owned(rdram, voice, index);
      voice.voice_volume() = au_sfxplayer_simple_volume(rdram, player, c);
      start_voice_note(player, c, voice, c.attack_script());
      voice.pitch() = ratio;
    }
    c.start_pending() = 0;
    return;
  }
  // A simple sound has no length of its own: it ends when its voice no longer belongs to the
  // player.
  if (!owned(player, voice)) {
    end_channel(c);
    return;
  }
  if (!(c.flags() & kSfxLockPitch)) {
    const float ratio = ratio_for(rdram, c, (c.pitch() >> 16) - ins.key_base());
    c.ratio() = ratio;
    if (ratio != voice.pitch()) {
      voice.request_flags() |= kVoicePitchChanged;
      voice.pitch() = ratio;
    }
  }
  if (voice_pan(c) != voice.pan()) {
    voice.pan() = voice_pan(c);
    voice.request_flags() |= kVoicePanFxChanged;
  }
  // Recomputed on each tick, so a change of master volume reaches a simple sound without a change
  // mark.
  const int16_t volume = au_sfxplayer_simple_volume(rdram, player, c);
  if (volume != voice.voice_volume()) {
    voice.voice_volume() = volume;
    voice.envelope_flags() |= kEnvVolumeRequested;
  }
}

void au_sfxplayer_tick_script(guest::Rdram rdram, SfxPlayer player, SfxChannel c, AuVoice voice, uint8_t index) {
  tick_script_triggers(rdram, player, c, voice, index);
  bool note_started = false;
  c.delay() -= 1;
  if (!tick_script_ops(rdram, player, c, voice, index, note_started))
    return;
  // Runs after the commands, so a ramp set in this tick takes its first step now, and a one-tick
  // ramp jumps straight to its target.
  if (c.ramp_ticks() != 0) {
    c.ramp_ticks() -= 1;
    if (c.ramp_ticks() != 0)
      c.expression() += c.ramp_step();
    else
      c.expression() = c.ramp_target() << 16;
    c.volume_changed() = 1;
  }
  // Skipped on the tick a note starts, so its length and any slide begin counting on the next one.
  if (!note_started)
    tick_script_held_note(player, c, voice);
  tick_script_apply_changes(rdram, player, c, voice);
}

int16_t au_sfxplayer_simple_volume(guest::Rdram, SfxPlayer player, SfxChannel c) {
  return requested(c, (c.volume() * player.master_volume()) >> 15);
}

void au_sfxplayer_script_volume(guest::Rdram, AuVoice voice, SfxPlayer player, SfxChannel c) {
  // Each factor is scaled back before the next so the products fit 32 bits. Full volume, master,
  // velocity 127 and full expression give 32767, 32511, then 32510.
  int32_t v = (c.volume() * player.master_volume()) >> 15;
  v = (v * c.velocity()) >> 7;
  v = (v * (c.expression() >> 16)) >> 15;
  voice.voice_volume() = requested(c, v);
}

int32_t au_sfxplayer_random_pitch(uint32_t state, uint8_t range, int32_t cents) {
  const uint32_t b = ((state << 3) & 0xF0) | ((state >> 7) & 0x0F);
  // State 0x24 makes b 32, so a range of 16 gives 10 cents; bits 2 and 5 are equal, so they are
  // subtracted.
  const int32_t d = static_cast<int32_t>((b * 5 * range) >> 8);
  return ((state >> 2) & 1) != ((state >> 5) & 1) ? cents + d : cents - d;
}

uint8_t au_sfxplayer_random_velocity(uint32_t state, uint8_t range, uint8_t velocity) {
  const int32_t t = static_cast<int32_t>(((state << 2) & 0x4C) | ((state >> 2) & 0x33));
  // Velocity is only ever lowered. t is at most 127, which keeps the factor positive for any
  // range: velocity 100, range 64 and t 127 give 75.
  return static_cast<uint8_t>((((0x8000 - t * range) * velocity) >> 15) & 0xFF);
}

uint8_t au_sfxplayer_random_pan(uint32_t state, int32_t value, uint8_t range) {
  const int32_t e = static_cast<int32_t>(((state << 3) & 0xE0) | ((state >> 8) & 0x1F));
  const int32_t d = (range * e) >> 8;
  const int32_t pan = ((state >> 3) & 1) != ((state >> 5) & 1) ? value + d : value - d;
  // The clamp keeps a wide range inside the pan scale. Pan 64, range 40 and e 128 shift by 20, to
  // 84 or 44.
  return static_cast<uint8_t>(std::clamp(pan, 0, 127));
}

}  // namespace game
