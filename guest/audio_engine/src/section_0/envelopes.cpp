/*
 * Turns byte scripts into volume ramps for the voices. A script is a row of segments, each a time
 * code and a level, with control bytes between them for loops, scaling and the end. au_env_start
 * reads the first segment, and au_env_update then counts each active voice down by one update and
 * fetches the next segment when the time is up. A voice is active while its envelope_read is not
 * 0. Nothing here ramps sound itself: the results are a target volume, a ramp length and request
 * flags in the voice record.
 */
#include <algorithm>

#include "audio_engine/engine.h"
#include "audio_engine/synth.h"
#include "guest/arith.h"

namespace game {

namespace {

// This is the time of 184 samples at 32000 Hz; segment times are kept in microseconds as well.
constexpr int32_t kUpdateMicroseconds = 5750;
constexpr int32_t kFullEnvelopeScale = 128;
// Control bytes one read may process: a loop whose body holds no segment ends there
// instead of spinning for ever.
constexpr int32_t kControlBytesPerRead = 4096;

// Bytes below 0x80 are time codes, so a control byte has its top bit set. The byte after it is
// read as its argument.
enum EnvelopeByte : uint8_t {  // control bytes of a script
  kEnvLoopEnd = 0xFB,
  kEnvLoopStart = 0xFC,
  kEnvScaleAdd = 0xFD,
  kEnvScaleSet = 0xFE,
  kEnvEnd = 0xFF,
};

uint8_t script_byte(guest::Rdram rdram, uint32_t address) { return guest::load<uint8_t>(rdram, address); }

// The volume at level L, with the player's volume, the level scale and the envelope scale.
int16_t envelope_volume(AuVoice v, int32_t level) {
  // Full scale is 128 for both scales. Level 64 with volume 1000 and a level scale of 128 gives
  // 500, and an envelope scale of 64 halves that to 250.
  const int32_t scaled = (level * v.voice_volume() * v.level_scale()) >> 14;
  return static_cast<int16_t>((scaled * v.envelope_scale()) >> 7);
}

int32_t time_of(guest::Rdram rdram, uint8_t code) { return data::au_env_time_table(rdram, code & 0x7F); }

// The level the running segment has reached after `elapsed` microseconds.
uint8_t level_after(AuVoice v, int32_t elapsed) {
  return static_cast<uint8_t>(v.segment_level() + guest::trunc_w(static_cast<float>(elapsed) * v.segment_slope()));
}

// A new segment reaches the synthesizer: whole, or, when the player changed the volume,
// split so that the change is heard after one update.
void send_segment(AuVoice v) {
  if (v.envelope_flags() & kEnvVolumeRequested) {
    v.envelope_flags() &= static_cast<uint8_t>(~kEnvVolumeRequested);
    // A segment of at most one update cannot be split, so it goes straight to its target.
    if (v.segment_duration() < kUpdateMicroseconds + 1) {
      v.segment_level() = v.segment_target().get();
    } else {
      // The first update is taken off already here, which is why update_voice counts no time when
      // it finishes a split. A segment of 23000 leaves 17250, three more updates.
      v.segment_left() = v.segment_duration() - kUpdateMicroseconds;
      v.envelope_flags() |= kEnvSplitPending;
      v.segment_level() = level_after(v, kUpdateMicroseconds);
    }
    v.ramp_samples() = kUpdateSamples;
    v.target_volume() = envelope_volume(v, v.segment_level());
  } else {
    v.ramp_samples() = au_env_time_to_samples(v.segment_duration());
    v.target_volume() = envelope_volume(v, v.segment_target());
  }
  v.request_flags() |= kVoiceVolumeChanged;
}

void start_release(guest::Rdram rdram, AuVoice v) {
  v.envelope_flags() = static_cast<uint8_t>((v.envelope_flags() & ~kEnvReleaseRequested) | kEnvReleasing);
  // The release starts from the level reached so far. A held segment has -1 left and so takes this
  // branch too, giving the held level.
  if (v.segment_left() < kUpdateMicroseconds + 1)
    v.segment_level() = v.segment_target().get();
  else
    v.segment_level() = level_after(v, v.segment_duration() - v.segment_left());
  // The first two bytes are taken directly as time and level, so a release script must begin with
  // a segment and not with a control byte.
  const uint32_t at = v.release_script();
  const uint8_t code = script_byte(rdram, at), level = script_byte(rdram, at + 1);
  v.envelope_read() = at + 2;
  // A set top bit makes the release relative: the level reached becomes the scale for the levels
  // that follow.
  if (level & 0x80) {
    v.relative_release() = 1;
    v.level_scale() = v.segment_level().get();
  }
  v.segment_target() = static_cast<uint8_t>(level & 0x7F);
  v.time_code() = code;
  v.segment_duration() = time_of(rdram, code);
  v.segment_left() = v.segment_duration().get();
  send_segment(v);
}

void update_voice(guest::Rdram rdram, AuVoice v) {
  const uint8_t flags = v.envelope_flags();
  // A waiting split goes before all else. A release asked for in the same update keeps its flag
  // and is handled in the next one.
  if (flags & kEnvSplitPending) {
    au_env_finish_split(rdram, v);
    return;
  }
  if (flags & kEnvReleaseRequested) {
    start_release(rdram, v);
    return;
  }
  // A value of -1 marks the hold after the attack script has ended; only a volume change or a
  // release request has any effect then.
  if (v.segment_left() == -1) {
    if (flags & kEnvVolumeRequested) {
      v.envelope_flags() &= static_cast<uint8_t>(~kEnvVolumeRequested);
      v.target_volume() = envelope_volume(v, v.segment_level());
      v.request_flags() |= kVoiceVolumeChanged;
    }
    return;
  }
  v.segment_left() -= kUpdateMicroseconds;
  if (v.segment_left() >= 1) {
    if (flags & kEnvVolumeRequested) {
      v.envelope_flags() &= static_cast<uint8_t>(~kEnvVolumeRequested);
      if (v.segment_left() < kUpdateMicroseconds + 1) {
        v.segment_level() = v.segment_target().get();
      } else {
        // The coming update is taken off in advance, so the level is the one due at its end. With
        // 17250 left of 23000 this leaves 11500, and the level is taken at 11500 elapsed.
        v.segment_left() -= kUpdateMicroseconds;
        v.envelope_flags() |= kEnvSplitPending;
        v.segment_level() = level_after(v, v.segment_duration() - v.segment_left());
      }
      v.ramp_samples() = kUpdateSamples;
      v.target_volume() = envelope_volume(v, v.segment_level());
      v.request_flags() |= kVoiceVolumeChanged;
    }
    return;
  }
  const uint8_t code =
      script_byte(rdram, v.envelope_read()) == kEnvEnd ? uint8_t{kEnvEnd} : au_env_read_controls(rdram, v);
  if (code == kEnvEnd) {
    // The end of the release script stops the voice through a request, while the end of the attack
    // script only begins the hold.
    if (v.envelope_flags() & kEnvReleasing) {
      v.envelope_flags() = 0;
      v.envelope_read() = 0;
      v.stop_request() = 1;
    } else {
      v.segment_duration() = -1;
      v.segment_left() = -1;
      v.ramp_samples() = kUpdateSamples;
      v.segment_slope() = 0.0f;
      v.segment_level() = v.segment_target().get();
    }
    return;
  }
  // The old target becomes the new starting level, so it must be saved before the next line
  // replaces it.
  v.segment_level() = v.segment_target().get();
  v.segment_target() = static_cast<uint8_t>(script_byte(rdram, v.envelope_read()) & 0x7F);
  v.envelope_read() += 1;
  v.time_code() = code;
  v.segment_duration() = time_of(rdram, code);
  v.segment_left() = v.segment_duration().get();
  // The slope is in levels per microsecond; a segment of no length gets 0 to avoid dividing by it.
  v.segment_slope() = v.segment_duration() == 0 ? 0.0f
                                                : static_cast<float>(v.segment_target() - v.segment_level()) /
                                                      static_cast<float>(v.segment_duration());
  send_segment(v);
}

}  // namespace

void au_env_init_voices(guest::Rdram, AuGlobals globals) {
  for (int32_t n = 0; n < kVoiceCount; ++n) {
    const AuVoice v = globals.voice(n);
    v.envelope_read() = 0;
    v.envelope_word_20() = 0;
    v.segment_duration() = 0;
    v.segment_left() = 0;
    v.time_code() = 0;
    v.envelope_byte_3c() = 0;
    v.envelope_flags() = 0;
    v.relative_release() = 0;
    v.level_scale() = kFullEnvelopeScale;
  }
}

// Scale and loop start are set before the controls are read, because the script may change them at
// once. No change flag is raised, since the volume found here is passed on with the start of the
// voice.
void au_env_start(guest::Rdram rdram, AuVoice voice, uint32_t attack, uint32_t release) {
  voice.attack_script() = attack;
  voice.envelope_read() = attack;
  voice.release_script() = release;
  voice.envelope_scale() = kFullEnvelopeScale;
  voice.loop_start() = 0;
  const uint8_t code = au_env_read_controls(rdram, voice);
  voice.envelope_flags() = 0;
  voice.segment_level() = 0;
  if (code == kEnvEnd) {
    // A script of no segment: silence at once, then it holds.
    voice.segment_target() = 0;
    voice.time_code() = 0;
    voice.segment_duration() = 0;
  } else {
    voice.segment_target() = script_byte(rdram, voice.envelope_read());
    voice.envelope_read() += 1;
    voice.time_code() = code;
    voice.segment_duration() = time_of(rdram, code);
  }
  voice.segment_left() = voice.segment_duration().get();
  voice.target_volume() =
      static_cast<int16_t>((voice.voice_volume() * voice.segment_target() * voice.envelope_scale()) >> 14);
  voice.ramp_samples() = au_env_time_to_samples(voice.segment_duration());
  voice.segment_slope() = voice.segment_duration() == 0 ? 0.0f
                                                        : static_cast<float>(voice.segment_target()) /
                                                              static_cast<float>(voice.segment_duration());
  voice.relative_release() = 0;
  voice.level_scale() = kFullEnvelopeScale;
}

void au_env_update(guest::Rdram rdram, AuGlobals globals) {
  for (int32_t n = 0; n < kVoiceCount; ++n) {
    const AuVoice v = globals.voice(n);
    if (v.envelope_read() != 0)
      update_voice(rdram, v);
  }
}

// Counts whole updates only: 10000 microseconds give one update of samples, and anything below
// 5750 gives 0.
int32_t au_env_time_to_samples(int32_t microseconds) { return microseconds / kUpdateMicroseconds * kUpdateSamples; }

// 0xFF when the script ends where a segment was due (the read position stays on the end).
uint8_t au_env_read_controls(guest::Rdram rdram, AuVoice voice) {
  for (int32_t step = 0; step < kControlBytesPerRead; ++step) {
    const uint32_t at = voice.envelope_read();
    const uint8_t op = script_byte(rdram, at), arg = script_byte(rdram, at + 1);
    // A time code ends the read, leaving the position on the level byte that the caller takes
    // next.
    if (op < 0x80) {
      voice.envelope_read() = at + 1;
      return op;
    }
    voice.envelope_read() = at + 2;
    switch (op) {
      case kEnvEnd:
        // The script ends where a segment was due: the end stays to be read.
        voice.envelope_read() = at;
        return kEnvEnd;
      case kEnvLoopStart:
        voice.loop_count() = arg;
        voice.loop_start() = at + 2;
        break;
      case kEnvLoopEnd:
        // A count of 0 repeats for ever. A count of 3 plays the body three times, as the third
        // pass brings the counter to 0 and falls through. There is one counter and one start, so
        // loops cannot be nested.
        if (voice.loop_count() == 0) {
          voice.envelope_read() = voice.loop_start().get();
        } else {
          voice.loop_count() -= 1;
          if (voice.loop_count() != 0)
            voice.envelope_read() = voice.loop_start().get();
        }
        break;
      case kEnvScaleAdd:
        // The argument is signed: 0xEC is -20 and takes a scale of 100 to 80. The result stays
        // within 0 to 128.
        voice.envelope_scale() = std::clamp(voice.envelope_scale() + static_cast<int8_t>(arg), 0, kFullEnvelopeScale);
        break;
      case kEnvScaleSet:
        voice.envelope_scale() = std::min(int32_t{arg}, kFullEnvelopeScale);
        break;
      default:
        break;
    }
  }
  return 0;
}

// Sends the rest of a split segment: a ramp to its target over the time left.
void au_env_finish_split(guest::Rdram, AuVoice voice) {
  voice.target_volume() = envelope_volume(voice, voice.segment_target());
  voice.ramp_samples() = au_env_time_to_samples(voice.segment_left());
  voice.envelope_flags() &= static_cast<uint8_t>(~kEnvSplitPending);
  voice.request_flags() |= kVoiceVolumeChanged;
}

// Carries out waiting stops at once, in the same way as the request pass, but leaves the request
// flags as they are.
void au_env_reclaim_ended_voices(guest::Rdram rdram, AuGlobals globals) {
  for (int32_t n = 0; n < kVoiceCount; ++n) {
    const AuVoice v = globals.voice(n);
    if (v.stop_request() == 0)
      continue;
    au_synth_voice_stop(rdram, static_cast<uint8_t>(n));
    v.stop_request() = 0;
    v.envelope_read() = 0;
    v.owner_priority() = 0;
  }
}

// Only marks the change; the new volume is worked out when au_env_update next handles the voice,
// so a voice without an active envelope does not react.
void au_env_request_volume_update(guest::Rdram, AuVoice voice) { voice.envelope_flags() |= kEnvVolumeRequested; }

}  // namespace game
