/*
 * Turns one voice's record into the audio commands for one update of 184 output samples.
 * au_pull_voice works out how many source samples the pitch uses up, has the ADPCM or raw stage
 * load them into DMEM, then adds the resample and envelope commands. Each stage appends to the
 * same list and moves the voice's position, read address and first-use flags on, so the stages
 * must run once per update and in this order. A sample stage that runs past the data clears
 * play_state, and the voice is rewound after its last commands are written.
 */
#include <algorithm>
#include <bit>

#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/synth.h"
#include "audio_list.h"
#include "calls/vivezuzor.h"
#include "guest/arith.h"
#include "guest/call.h"

namespace game {

namespace {

constexpr uint32_t kVoiceOutput = 0x170;  // decoded or raw samples start here
constexpr uint32_t kDecoderLoops = 2;     // decoder flag: the frame follows the loop state

// The sample fetch routine the voice holds: the physical address of the bytes.
uint32_t fetch(guest::Rdram rdram, SynthVoice v, Instrument instrument, uint32_t address, int32_t bytes) {
  return guest::call_pointer<uint32_t(uint32_t, int32_t, uint32_t, uint32_t)>(
      rdram, v.fetch_routine(), address, bytes, v.fetch_state().get(), uint32_t{instrument.medium()});
}

// A load of the unaligned span [address & ~7, address + bytes) into `dmem`.
void load_span(AudioList& list, uint32_t dmem, uint32_t address, int32_t bytes) {
  // The load starts on an 8-byte boundary, so the wanted bytes begin `misalign` bytes after `dmem`
  // and callers must add address & 7. For 18 bytes at an address ending in 5, n is 23 and 24 are
  // loaded; an n that is already a multiple of 8 gets 8 more.
  const uint32_t misalign = address & 7;
  const uint32_t n = static_cast<uint32_t>(bytes) + misalign;
  list.op(kAudioLoad, ((n - (n & 7) + 8) & 0xFFF) << 12 | (dmem & 0xFFF), address - misalign);
}

int16_t low_half(uint32_t value) { return static_cast<int16_t>(value); }

// The commands of an ADPCM voice's sample stage; returns the DMEM start of its samples.
uint32_t adpcm_stage(guest::Rdram rdram, AudioList& list, SynthVoice v, Instrument ins, int32_t n) {
  int32_t out = kVoiceOutput;
  list.op(kAudioLoadCodebook, v.codebook_size() & 0xFFFFFF, ins.codebook() & 0x1FFFFFFF);
  const uint32_t loop_end = v.loop_end(), loop_start = v.loop_start();
  // Ending exactly on loop_end does not count as looping yet; the next update then takes the jump
  // with 0 samples before it.
  const bool looping = loop_end < v.position() + static_cast<uint32_t>(n) && v.loops_remaining() != 0;
  int32_t phase = static_cast<int32_t>(v.frame_phase().get());
  int32_t samples = looping ? static_cast<int32_t>(loop_end - v.position()) : n;
  const int32_t left = phase != 0 ? 16 - phase : 0;
  int32_t frames = (std::max(samples - left, 0) + 15) >> 4;
  const auto decode = [&](int32_t count, int32_t bytes, int32_t at, uint32_t flags) {
    list.set_position(au_voice_decode_commands(rdram, list.position(), v, count, bytes, at, 0, flags));
  };
  // The decoder writes the previous frame's 16 samples ahead of the new ones. The output therefore
  // starts inside that frame when some are left over, and 32 bytes in when none are.
  const auto skip = [](int32_t ph) { return ph != 0 ? ph * 2 : 32; };

  if (!looping) {
    // The number of bytes by which this read would pass the end of the data. Anything above zero
    // ends the voice, and au_pull_voice rewinds it after this update.
    int32_t overflow =
        static_cast<int32_t>(v.read_address() + static_cast<uint32_t>(frames * 9) - (ins.sample() + ins.length()));
    if (overflow >= 1)
      v.play_state() = 0;
    else
      overflow = 0;
    // Whole missing frames turned into samples, at most all that this update has: an overflow of
    // 18 bytes is 32 samples.
    const int32_t missing = std::min(overflow / 9 * 16, left + frames * 16);
    bool decoded = false;
    if (missing - (missing & 15) < n) {
      decoded = true;
      decode(frames * 16 - missing, frames * 9 - overflow, out, v.decoder_first());
      out += skip(phase);
      phase = (phase + n) & 15;
      v.position() += static_cast<uint32_t>(n);
    } else {
      phase = 0;
    }
    v.read_address() += static_cast<uint32_t>(frames * 9);
    if (missing != 0) {
      phase = 0;
      // Silence goes right behind the samples that could be decoded. With phase 0, 12 frames and
      // 32 samples missing, 160 are decoded and the 64 bytes after them are cleared.
      const int32_t c = decoded ? (left + frames * 16 - missing) * 2 : 0;
      list.clear(static_cast<uint32_t>(low_half(static_cast<uint32_t>(out)) + c), static_cast<uint32_t>(missing * 2));
    }
    v.frame_phase() = static_cast<uint32_t>(phase);
    return static_cast<uint32_t>(out);
  }

  // Decodes up to the loop end. This must come before read_address changes, since the decode
  // commands load from it.
  decode(std::max(samples - left, 0), frames * 9, out, v.decoder_first());
  out += skip(phase);
  int32_t produced = low_half(static_cast<uint32_t>(out));
  phase = static_cast<int32_t>(loop_start & 15);
  v.position() = loop_start;
  // The saved loop state supplies the frame that holds the loop start, so reading resumes with the
  // frame after it: a loop_start of 40 gives phase 8 and byte 27 of the sample.
  v.read_address() = ins.sample() + (((loop_start >> 4) & 0x0FFFFFFF) + 1) * 9;
  // One pass per trip through the loop, until n samples are joined up. loop_end must lie above
  // loop_start, or a pass would yield no samples and n would not shrink.
  while (samples < n) {
    // A spot on a 32-byte boundary behind the samples made so far; the pass is decoded there and
    // then moved down against them.
    const int32_t base = (frames * 32 + produced + 48) & ~31;
    produced += samples * 2;
    // A count of -1 loops without end, so it is not counted down.
    if (v.loops_remaining() != -1 && v.loops_remaining() != 0)
      v.loops_remaining() -= 1;
    n -= samples;
    samples = static_cast<int32_t>(std::min(static_cast<uint32_t>(n), loop_end - loop_start));
    // The loop state's frame already gives 16 - phase samples; only the rest needs new frames.
    // Phase 8 and 50 samples leave 42, or 3 frames.
    const int32_t undecoded = std::max(phase + samples - 16, 0);
    frames = (undecoded + 15) >> 4;
    decode(undecoded, frames * 9, base, v.decoder_first() | kDecoderLoops);
    list.move(static_cast<uint32_t>(phase * 2 + base), static_cast<uint32_t>(produced),
              static_cast<uint32_t>(samples * 2));
  }
  // Here n is what the last pass produced, and position and read_address still stand at the loop
  // start, so one step brings both up to date.
  v.frame_phase() = static_cast<uint32_t>((phase + n) & 15);
  v.position() += static_cast<uint32_t>(n);
  v.read_address() += static_cast<uint32_t>(frames * 9);
  return static_cast<uint32_t>(out);
}

// The commands of a raw 16-bit voice's sample stage.
uint32_t raw_stage(guest::Rdram rdram, AudioList& list, SynthVoice v, Instrument ins, int32_t n) {
  int32_t out = kVoiceOutput;
  const uint32_t loop_end = v.loop_end(), loop_start = v.loop_start();
  const bool looping = loop_end < v.position() + static_cast<uint32_t>(n) && v.loops_remaining() != 0;
  if (looping) {
    int32_t samples = static_cast<int32_t>(loop_end - v.position());
    uint32_t misalign = 0;
    // At the loop end exactly there is nothing to load before the jump.
    if (samples >= 1) {
      const uint32_t at = fetch(rdram, v, ins, v.read_address(), samples * 2);
      misalign = at & 7;
      load_span(list, kVoiceOutput, at, samples * 2);
    }
    out += static_cast<int32_t>(misalign);
    int32_t produced = low_half(static_cast<uint32_t>(out));
    v.position() = loop_start;
    v.read_address() = ins.sample() + loop_start * 2;
    while (samples < n) {
      produced += samples * 2;
      if (v.loops_remaining() != -1 && v.loops_remaining() != 0)
        v.loops_remaining() -= 1;
      n -= samples;
      samples = static_cast<int32_t>(std::min(static_cast<uint32_t>(n), loop_end - loop_start));
      const uint32_t at = fetch(rdram, v, ins, v.read_address(), samples * 2);
      const uint32_t m = at & 7;
      // Loads go to an 8-byte boundary in DMEM, so a pass may land a few bytes late. With produced
      // & 7 = 6 and m = 4, the samples lie 2 + 4 bytes too far on and are moved back to close the
      // gap.
      const int32_t pad = (produced & 7) != 0 ? 8 - (produced & 7) : 0;
      load_span(list, static_cast<uint32_t>(produced + pad), at, samples * 2);
      if (m != 0 || pad != 0)
        list.move(static_cast<uint32_t>(pad + produced) + m, static_cast<uint32_t>(produced),
                  static_cast<uint32_t>(samples * 2));
    }
    v.position() += static_cast<uint32_t>(n);
    v.read_address() += static_cast<uint32_t>(n * 2);
    return static_cast<uint32_t>(out);
  }

  const int32_t bytes = n * 2;
  // Only the bytes that exist are loaded and the rest of the update is silence: for 368 bytes with
  // an overflow of 100, 268 are loaded and 100 cleared behind them.
  int32_t overflow =
      static_cast<int32_t>(v.read_address() + static_cast<uint32_t>(bytes) - (ins.sample() + ins.length()));
  if (overflow >= 1)
    v.play_state() = 0;
  else
    overflow = 0;
  if (bytes < overflow) {
    overflow = bytes;
  } else if (overflow < bytes) {
    uint32_t misalign = 0;
    if (n >= 1) {
      const uint32_t at = fetch(rdram, v, ins, v.read_address(), bytes - overflow);
      misalign = at & 7;
      load_span(list, static_cast<uint32_t>(out), at, bytes - overflow);
    }
    v.position() += static_cast<uint32_t>(n);
    out += static_cast<int32_t>(misalign);
  }
  v.read_address() += static_cast<uint32_t>(bytes);
  if (overflow != 0)
    list.clear(static_cast<uint32_t>(out + std::max(bytes - overflow, 0)), static_cast<uint32_t>(overflow));
  return static_cast<uint32_t>(out);
}

// The envelope mixer's commands: new targets and rates after a change, else a plain mix.
void envelope_stage(guest::Rdram rdram, AudioList& list, SynthVoice v) {
  const uint32_t state = au_physical(rdram, v.envelope_state());
  // A raised flag means some setter changed the voice, so the targets and rates are recomputed and
  // sent ahead of the mix. Otherwise the mixer goes on from the state it saved at `state`.
  if (v.envelope_first() != 0) {
    v.envelope_first() = 0;
    const VoiceLevels targets = au_voice_final_levels(rdram, v);
    v.left_target() = targets.left;
    v.right_target() = targets.right;
    const RampRate left = au_ramp_rate(rdram, v.left_level(), targets.left, v.ramp_length());
    v.left_rate_fraction() = left.fraction;
    v.left_rate() = left.integer;
    const RampRate right = au_ramp_rate(rdram, v.right_level(), targets.right, v.ramp_length());
    v.right_rate_fraction() = right.fraction;
    v.right_rate() = right.integer;
    const auto rate_word = [](RampRate r) {
      return static_cast<uint32_t>(static_cast<uint16_t>(r.integer)) << 16 | r.fraction;
    };
    list.op(kAudioSetVolume, static_cast<uint16_t>(targets.left), rate_word(left));
    list.op(kAudioSetVolume, 0x060000 | static_cast<uint16_t>(v.left_level()),
            static_cast<uint32_t>(v.dry_gain()) << 16 | v.wet_gain());
    list.op(kAudioSetVolume, 0x040000 | static_cast<uint16_t>(targets.right), rate_word(right));
    list.op(kAudioEnvelopeMix, 0x010000 | static_cast<uint16_t>(v.right_level()), state);
  } else {
    list.op(kAudioEnvelopeMix, 0, state);
  }
  // Clamped so that a finished ramp has elapsed equal to length, the test by which capture_levels
  // and the level getters tell it is over.
  v.ramp_elapsed() += kUpdateSamples;
  if (v.ramp_length() < v.ramp_elapsed())
    v.ramp_elapsed() = v.ramp_length().get();
}

// The data ran out: the voice is rewound and reported free to the engine.
void rewind_ended_voice(guest::Rdram rdram, SynthVoice v, Instrument ins) {
  // Must run after the resample and envelope stages, which clear the flags raised here.
  v.envelope_first() = 1;
  v.volume() = 1;
  v.carry() = 0.0f;
  v.resampler_first() = 1;
  v.frame_phase() = 0;
  v.decoder_first() = 1;
  v.position() = 0;
  v.read_address() = ins.sample();
  v.loops_remaining() = ins.loop_count();
  au_engine_voice_free(rdram, v.number());
}

}  // namespace

// Loads the frames at the voice's read address and decodes them to `output`. With no bytes to load
// the decode is still issued, with a sample count the caller chose. read_address is not advanced;
// callers do that, and must also take over the returned list position.
uint32_t au_voice_decode_commands(guest::Rdram rdram, uint32_t commands, SynthVoice voice, int32_t samples,
                                  int32_t bytes, int32_t output, int32_t load, uint32_t flags) {
  AudioList list(rdram, commands);
  uint32_t misalign = 0;
  if (bytes > 0) {
    const Instrument ins(rdram, voice.instrument());
    const uint32_t at = fetch(rdram, voice, ins, voice.read_address(), bytes);
    misalign = at & 7;
    load_span(list, static_cast<uint32_t>(load), at, bytes);
  }
  if (flags & kDecoderLoops)
    list.op(kAudioSetLoop, 0, voice.loop_state() & 0x1FFFFFFF);
  list.op(kAudioAdpcm, voice.decoder_state() & 0xFFFFFF,
          flags << 28 | (static_cast<uint32_t>(samples * 2) & 0xFFF) << 16 | misalign << 12 |
              (static_cast<uint32_t>(output) & 0xFFF));
  voice.decoder_first() = 0;
  return list.position();
}

// A voice that is not playing adds no commands and gets its list position back unchanged.
uint32_t au_pull_voice(guest::Rdram rdram, SynthVoice voice, uint32_t commands) {
  if (voice.play_state() != 1)
    return commands;
  AudioList list(rdram, commands);
  float ratio = voice.pitch();
  if (static_cast<double>(ratio) > data::au_pitch_limit(rdram)) {
    // The replacement lies just under 2.0 and gives 65534 steps. At 2.0 the count would be 65536,
    // which the 16-bit pitch word below would turn into 0.
    ratio = std::bit_cast<float>(0x3FFFFEB0u);
    voice.pitch() = ratio;
  }
  // The pitch is cut to the resampler's 1/32768 steps first, so that the samples counted here
  // match those it uses. The fraction left over goes to the next update: a pitch of 1.01 needs
  // about 185.84, so 185 are taken now and 186 next time.
  const int32_t steps = guest::trunc_w(ratio * 32768.0f);
  const float quantised = static_cast<float>(steps) * (1.0f / 32768.0f);
  const float wanted = quantised * 184.0f + voice.carry();
  const int32_t n = guest::trunc_w(wanted);
  voice.pitch() = quantised;
  voice.carry() = wanted - static_cast<float>(n);

  const Instrument ins(rdram, voice.instrument());
  uint32_t out = kVoiceOutput;
  // A very low pitch can need no new samples in an update; the resampler then works from its saved
  // state.
  if (n != 0)
    out =
        ins.wave_type() == kWaveAdpcm ? adpcm_stage(rdram, list, voice, ins, n) : raw_stage(rdram, list, voice, ins, n);

  const uint32_t pitch_word = static_cast<uint32_t>(guest::trunc_w(quantised * 32768.0f)) & 0xFFFF;
  list.op(kAudioResample, au_physical(rdram, voice.resampler_state()) & 0xFFFFFF,
          voice.resampler_first() << 30 | pitch_word << 14 | (out & 0xFFF) << 2);
  voice.resampler_first() = 0;
  envelope_stage(rdram, list, voice);
  if (voice.play_state() == 0)
    rewind_ended_voice(rdram, voice, ins);
  return list.position();
}

}  // namespace game
