/*
 * Keeps the synth voices' records in guest memory and does the arithmetic of their levels. The
 * start, stop and set calls write fields of a voice record, which au_pull_voice later turns into
 * audio commands. A change of volume, pan or effect mix first fixes the level reached so far, then
 * stores the new values and raises envelope_first, so that the next envelope stage works out fresh
 * targets and rates. Gains and volumes are 15-bit fractions, so a product is shifted right by 15.
 * The last routines hold output settings and a simple heap.
 */
#include "audio_engine/instrument.h"
#include "audio_engine/synth.h"
#include "guest/arith.h"

namespace game {

namespace {

SynthVoice voice_at(guest::Rdram rdram, uint8_t voice) { return au_synth_driver(rdram).voice(voice); }

int16_t pan_gain(guest::Rdram rdram, int32_t index) {
  return static_cast<int16_t>(data::au_pan_table(rdram, index).get());
}

// Truncates rather than rounds: a gain of 0x7FFF on a volume of 0x4000 gives 0x3FFF.
int16_t scaled(int32_t gain, int32_t volume) { return static_cast<int16_t>((gain * volume) >> 15); }

// Copies the instrument's loop into the voice (step 2 of a start).
void take_instrument_loop(guest::Rdram rdram, SynthVoice v, Instrument instrument) {
  const uint8_t wave = instrument.wave_type();
  if (wave == kWaveAdpcm) {
    // An ADPCM frame is 9 bytes, so a trailing partial frame is cut off: 100 bytes become 99. The
    // result is written back into the instrument, where adpcm_stage reads it to find the end of
    // the data.
    instrument.length() = instrument.length() / 9 * 9;
    v.codebook_size() = instrument.codebook_size();
  } else if (wave != kWaveRaw16) {
    // Another wave type leaves the voice's loop fields as they were.
    return;
  }
  // A loop_end of 0 means no loop. The voice counts down its own copy of the loop count, so the
  // instrument's count stays whole for the next start.
  if (instrument.loop_end() != 0) {
    v.loop_start() = instrument.loop_start();
    v.loop_end() = instrument.loop_end();
    v.loops_remaining() = instrument.loop_count();
    // ADPCM decoding depends on earlier samples, so a jump to the loop start needs the 16 decoded
    // samples saved in these 32 bytes.
    if (wave == kWaveAdpcm)
      au_copy_bytes(rdram, instrument.loop_state(), v.loop_state(), 32);
  } else {
    v.loop_start() = 0;
    v.loop_end() = 0;
    v.loops_remaining() = 0;
  }
}

// Fixes the levels the running ramp has reached as the start of the next one.
void capture_levels(guest::Rdram rdram, SynthVoice v) {
  // During a ramp the level fields still hold its starting point, so the present level is worked
  // out from the elapsed samples and the rates.
  if (v.ramp_elapsed() < v.ramp_length()) {
    v.left_level() = au_ramp_value(v.left_level(), v.ramp_elapsed(), v.left_rate(), v.left_rate_fraction());
    v.right_level() = au_ramp_value(v.right_level(), v.ramp_elapsed(), v.right_rate(), v.right_rate_fraction());
  } else {
    // With the ramp over, the levels follow from the pan and volume now in the voice, so callers
    // must run this before they store new ones.
    v.ramp_elapsed() = v.ramp_length().get();
    const VoiceLevels final_levels = au_voice_final_levels(rdram, v);
    v.left_level() = final_levels.left;
    v.right_level() = final_levels.right;
  }
  // The next ramp starts from at least 1, the same floor that au_ramp_rate puts under its start
  // and target.
  if (v.left_level() == 0)
    v.left_level() = 1;
  if (v.right_level() == 0)
    v.right_level() = 1;
}

// The two gains come from mirrored entries of the pan table: a mix of 0 takes entries 0 and 127.
// fx_mix must lie in 0 to 127, since a larger one makes the second index negative.
void set_sends(guest::Rdram rdram, SynthVoice v, uint8_t fx_mix) {
  v.dry_gain() = data::au_pan_table(rdram, fx_mix);
  v.wet_gain() = data::au_pan_table(rdram, 127 - fx_mix);
}

// Squaring makes the stored volume fall faster than the requested one: 0x4000 is stored as 0x2000.
int16_t squared(int16_t volume) { return static_cast<int16_t>((volume * volume) >> 15); }

}  // namespace

// The levels a ramp ends at. In stereo, pan 64 reads entry 64 for the left and 63 for the right;
// in mono both sides read entry 64 and the pan has no effect. The volume used is the squared one
// already in the voice.
VoiceLevels au_voice_final_levels(guest::Rdram rdram, SynthVoice voice) {
  const int32_t pan = voice.pan_byte(), volume = voice.volume();
  if (data::au_output_stereo(rdram) != 0)
    return {scaled(pan_gain(rdram, pan), volume), scaled(pan_gain(rdram, 127 - pan), volume)};
  const int16_t centre = scaled(pan_gain(rdram, 64), volume);
  return {centre, centre};
}

// Carry, frame phase and the first-use flags of decoder and resampler are not touched here;
// au_synth_voice_stop and the rewind at the end of the data reset them. The attack is a ramp
// length in output samples.
void au_synth_voice_start(guest::Rdram rdram, uint8_t voice, uint8_t bus, uint32_t instrument, float pitch,
                          int16_t volume, uint8_t pan, uint8_t fx_mix, int32_t attack) {
  const SynthVoice v = voice_at(rdram, voice);
  const Instrument record(rdram, instrument);
  v.bus() = bus;
  v.instrument() = instrument;
  v.read_address() = record.sample();
  v.position() = 0;
  take_instrument_loop(rdram, v, record);
  v.play_state() = 1;
  v.envelope_first() = 1;
  v.ramp_elapsed() = 0;
  v.ramp_length() = attack;
  v.pan() = pan;
  v.volume() = squared(volume);
  set_sends(rdram, v, fx_mix);
  // Without an attack the voice begins at its final levels, which need the pan and volume stored
  // above; with one it climbs from 1.
  if (attack == 0) {
    const VoiceLevels final_levels = au_voice_final_levels(rdram, v);
    v.left_level() = final_levels.left;
    v.right_level() = final_levels.right;
  } else {
    v.left_level() = 1;
    v.right_level() = 1;
  }
  v.pitch() = pitch;
}

// Besides ending play, rewinds the voice to the start of its sample and raises the first-use
// flags, so that the next start carries over no decoder, resampler or envelope state.
void au_synth_voice_stop(guest::Rdram rdram, uint8_t voice) {
  const SynthVoice v = voice_at(rdram, voice);
  v.play_state() = 0;
  v.envelope_first() = 1;
  v.volume() = 1;
  v.carry() = 0.0f;
  v.resampler_first() = 1;
  v.frame_phase() = 0;
  v.decoder_first() = 1;
  v.position() = 0;
  // With no instrument set there is no sample address to go back to.
  if (v.instrument() != 0) {
    const Instrument record(rdram, v.instrument());
    v.read_address() = record.sample();
    if (record.wave_type() <= kWaveRaw16 && record.loop_end() != 0)
      v.loops_remaining() = record.loop_count();
  }
}

// Puts new data under the voice, read from its beginning; pitch, pan, volume, ramp and play state
// stay as they are.
void au_synth_voice_set_instrument(guest::Rdram rdram, uint8_t voice, uint32_t instrument) {
  const SynthVoice v = voice_at(rdram, voice);
  const Instrument record(rdram, instrument);
  v.instrument() = instrument;
  v.position() = 0;
  v.read_address() = record.sample();
  take_instrument_loop(rdram, v, record);
}

void au_synth_voice_set_bus(guest::Rdram rdram, uint8_t voice, uint8_t bus) { voice_at(rdram, voice).bus() = bus; }

void au_synth_voice_set_playing(guest::Rdram rdram, uint8_t voice) { voice_at(rdram, voice).play_state() = 1; }

// The pitch is stored as given; au_pull_voice limits and rounds it when it next runs.
void au_synth_voice_set_pitch(guest::Rdram rdram, uint8_t voice, float pitch) {
  voice_at(rdram, voice).pitch() = pitch;
}

// Ramps from the present level over `ramp` output samples. capture_levels has to come first,
// because it reads the old elapsed count, length and volume that the next lines replace.
void au_synth_voice_set_volume(guest::Rdram rdram, uint8_t voice, int16_t volume, int32_t ramp) {
  const SynthVoice v = voice_at(rdram, voice);
  capture_levels(rdram, v);
  v.ramp_elapsed() = 0;
  v.ramp_length() = ramp;
  v.volume() = squared(volume);
  v.envelope_first() = 1;
}

void au_synth_voice_set_mix(guest::Rdram rdram, uint8_t voice, int16_t volume, int32_t ramp, uint8_t pan,
                            uint8_t fx_mix) {
  const SynthVoice v = voice_at(rdram, voice);
  capture_levels(rdram, v);
  v.ramp_elapsed() = 0;
  v.ramp_length() = ramp;
  v.pan() = pan;
  v.volume() = squared(volume);
  set_sends(rdram, v, fx_mix);
  v.envelope_first() = 1;
}

// Sets new targets without restarting the ramp count, unlike au_synth_voice_set_mix.
void au_synth_voice_set_pan_fx(guest::Rdram rdram, uint8_t voice, uint8_t pan, uint8_t fx_mix) {
  const SynthVoice v = voice_at(rdram, voice);
  capture_levels(rdram, v);
  v.pan() = pan;
  set_sends(rdram, v, fx_mix);
  v.envelope_first() = 1;
}

void au_synth_voice_set_pan(guest::Rdram rdram, uint8_t voice, uint8_t pan) {
  const SynthVoice v = voice_at(rdram, voice);
  capture_levels(rdram, v);
  v.pan() = pan;
  v.envelope_first() = 1;
}

// The gains reach the mixer only when envelope_first is raised, and that also resends the levels,
// so the present ones are captured even though neither volume nor pan changes.
void au_synth_voice_set_fx_mix(guest::Rdram rdram, uint8_t voice, uint8_t fx_mix) {
  const SynthVoice v = voice_at(rdram, voice);
  capture_levels(rdram, v);
  set_sends(rdram, v, fx_mix);
  v.envelope_first() = 1;
}

uint32_t au_synth_voice_get_state(guest::Rdram rdram, uint8_t voice) { return voice_at(rdram, voice).play_state(); }
uint8_t au_synth_voice_get_bus(guest::Rdram rdram, uint8_t voice) { return voice_at(rdram, voice).bus(); }
float au_synth_voice_get_pitch(guest::Rdram rdram, uint8_t voice) { return voice_at(rdram, voice).pitch(); }
uint8_t au_synth_voice_get_pan(guest::Rdram rdram, uint8_t voice) { return voice_at(rdram, voice).pan_byte(); }
int16_t au_synth_voice_get_dry_gain(guest::Rdram rdram, uint8_t voice) {
  return static_cast<int16_t>(voice_at(rdram, voice).dry_gain().get());
}
int16_t au_synth_voice_get_wet_gain(guest::Rdram rdram, uint8_t voice) {
  return static_cast<int16_t>(voice_at(rdram, voice).wet_gain().get());
}

// Computes the level as capture_levels does but stores nothing, and applies no floor of 1.
int16_t au_synth_voice_get_left_level(guest::Rdram rdram, uint8_t voice) {
  const SynthVoice v = voice_at(rdram, voice);
  if (v.ramp_elapsed() < v.ramp_length())
    return au_ramp_value(v.left_level(), v.ramp_elapsed(), v.left_rate(), v.left_rate_fraction());
  return au_voice_final_levels(rdram, v).left;
}

int16_t au_synth_voice_get_right_level(guest::Rdram rdram, uint8_t voice) {
  const SynthVoice v = voice_at(rdram, voice);
  if (v.ramp_elapsed() < v.ramp_length())
    return au_ramp_value(v.right_level(), v.ramp_elapsed(), v.right_rate(), v.right_rate_fraction());
  return au_voice_final_levels(rdram, v).right;
}

RampRate au_ramp_rate(guest::Rdram rdram, double start, double target, int32_t samples) {
  // With no time to ramp over there is no slope: a rise or an unchanged level gets the largest
  // rate, a fall gets zero.
  if (samples == 0)
    return target >= start ? RampRate{0x7FFF, 0xFFFF} : RampRate{0, 0};
  if (target < 1.0)
    target = 1.0;
  if (start <= 0.0)
    start = 1.0;
  // The change per 8 samples, the step au_ramp_value counts in. From 1000 to 712 over 1024 samples
  // it is -2.25.
  const double x = ((target - start) * (1.0 / samples)) * 8.0;
  const int32_t i = guest::trunc_w(x);
  // Adding 1 before the second truncation turns the integer part into a floor and keeps the
  // fraction from going negative: -2.25 gives i = -2, y = 0.75 and j = 0, hence -3 and 0.75.
  const double y = x - static_cast<int16_t>(i) + 1.0;
  const int32_t j = guest::trunc_w(y);
  const double f = y - static_cast<int16_t>(j);
  const auto fraction =
      static_cast<uint16_t>(static_cast<uint32_t>(guest::trunc_l(f * data::au_ramp_fraction_scale(rdram))));
  return {static_cast<int16_t>(i + j - 1), fraction};
}

// The level moves once per 8 samples. From 1000 with rate -3 and fraction 0xC000, 184 samples are
// 23 steps: 1000 - 69 + 17 = 948. Under 8 samples the start is returned unchanged.
int16_t au_ramp_value(int32_t start, int32_t samples, int16_t rate, uint16_t fraction) {
  const int32_t k = samples >> 3;
  if (k == 0)
    return static_cast<int16_t>(start);
  return static_cast<int16_t>(start + k * rate + ((k * fraction) >> 16));
}

void au_copy_bytes(guest::Rdram rdram, uint32_t source, uint32_t destination, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    guest::store<uint8_t>(rdram, destination + i, guest::load<uint8_t>(rdram, source + i));
}

void au_set_output_mode(guest::Rdram rdram, uint8_t stereo) {
  data::au_output_stereo(rdram) = stereo;
  data::au_output_mode_changed(rdram) = 1;
}

void au_enable_master_volume(guest::Rdram rdram) { data::au_master_volume_enabled(rdram) = 1; }
void au_set_master_volume(guest::Rdram rdram, int16_t volume) { data::au_master_volume(rdram) = volume; }
int16_t au_get_master_volume(guest::Rdram rdram) { return data::au_master_volume(rdram); }

void au_heap_init(guest::Rdram rdram, AuHeap heap, uint32_t base, uint32_t length) {
  // The base moves up to a multiple of 16, so 0x1004 becomes 0x1010; with sizes rounded as well,
  // each block starts aligned.
  const uint32_t aligned = (base & 15) == 0 ? base : base + 16 - (base & 15);
  heap.base() = aligned;
  heap.length() = length;
  heap.count() = 0;
  heap.next_free() = aligned;
  for (uint32_t i = 0; i < (length >> 2); ++i)
    guest::store<uint32_t>(rdram, aligned + 4 * i, 0);
}

// Hands out blocks one after another, with no way to give one back. Three items of 10 bytes take
// 32. If the block would pass the end the result is 0 and the heap is unchanged; a size of zero
// returns the next free address without reserving it.
uint32_t au_heap_alloc(guest::Rdram, AuHeap heap, uint32_t count, uint32_t size) {
  const uint32_t need = (count * size + 15) & ~15u;
  const uint32_t block = heap.next_free();
  if (heap.base() + heap.length() < block + need)
    return 0;
  heap.next_free() = block + need;
  return block;
}

}  // namespace game
