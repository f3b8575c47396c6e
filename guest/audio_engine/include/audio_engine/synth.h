#pragma once

// The synthesizer: the audio heap, the driver record with its 24 voices and four buses,
// the voice operations the engine's request layer calls between updates, and the frame
// builder that turns 184-sample updates into the RSP audio task's command list.

#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The audio heap: a bump allocator that never frees.
struct AuHeap : guest::Record<AuHeap, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, base, 0x00);
  GUEST_FIELD(uint32_t, next_free, 0x04);
  GUEST_FIELD(uint32_t, length, 0x08);
  GUEST_FIELD(uint32_t, count, 0x0C);
};

// One synthesizer voice: its ADPCM decoder, loop, resampler and envelope state.
struct SynthVoice : guest::Record<SynthVoice, 0x7C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x00);  // next voice of the same bus in this update
  GUEST_FIELD(uint32_t, decoder_state, 0x04);
  GUEST_FIELD(uint32_t, loop_state, 0x08);
  GUEST_FIELD(uint32_t, loop_start, 0x0C);
  GUEST_FIELD(uint32_t, loop_end, 0x10);        // 0 = no loop
  GUEST_FIELD(int32_t, loops_remaining, 0x14);  // -1 = endless
  GUEST_FIELD(uint32_t, instrument, 0x18);
  GUEST_FIELD(uint32_t, codebook_size, 0x1C);
  GUEST_FIELD(uint32_t, fetch_routine, 0x20);
  GUEST_FIELD(uint32_t, fetch_state, 0x24);
  GUEST_FIELD(uint32_t, position, 0x28);
  GUEST_FIELD(uint32_t, frame_phase, 0x2C);
  GUEST_FIELD(uint32_t, decoder_first, 0x30);
  GUEST_FIELD(uint32_t, read_address, 0x34);
  GUEST_FIELD(uint32_t, resampler_state, 0x38);
  GUEST_FIELD(float, pitch, 0x3C);
  GUEST_FIELD(float, carry, 0x40);
  GUEST_FIELD(uint32_t, resampler_first, 0x44);
  GUEST_FIELD(uint32_t, envelope_state, 0x48);
  GUEST_FIELD(int16_t, pan, 0x4C);
  GUEST_FIELD(uint8_t, pan_byte, 0x4D);
  GUEST_FIELD(int16_t, volume, 0x4E);
  GUEST_FIELD(int16_t, left_level, 0x50);
  GUEST_FIELD(int16_t, right_level, 0x52);
  GUEST_FIELD(uint16_t, dry_gain, 0x54);
  GUEST_FIELD(uint16_t, wet_gain, 0x56);
  GUEST_FIELD(uint16_t, left_rate_fraction, 0x58);
  GUEST_FIELD(int16_t, left_rate, 0x5A);
  GUEST_FIELD(int16_t, left_target, 0x5C);
  GUEST_FIELD(uint16_t, right_rate_fraction, 0x5E);
  GUEST_FIELD(int16_t, right_rate, 0x60);
  GUEST_FIELD(int16_t, right_target, 0x62);
  GUEST_FIELD(int32_t, ramp_elapsed, 0x64);
  GUEST_FIELD(int32_t, ramp_length, 0x68);
  GUEST_FIELD(uint32_t, envelope_first, 0x6C);
  GUEST_FIELD(uint32_t, play_state, 0x70);  // 1 sounding
  GUEST_FIELD(uint16_t, unused_74, 0x74);
  GUEST_FIELD(uint8_t, bus, 0x78);  // 0xFF or not below the bus count: on no bus
  GUEST_FIELD(uint8_t, number, 0x79);
};

// A bus: its gain, its two effect units and this update's voice list.
struct SynthBus : guest::Record<SynthBus, 0x18> {
  using Record::Record;
  GUEST_FIELD(int16_t, gain, 0x00);
  GUEST_FIELD(uint32_t, left_fx, 0x04);
  GUEST_FIELD(uint32_t, right_fx, 0x08);
  GUEST_FIELD(uint8_t, fx_preset, 0x0C);  // 0: the units are skipped
  GUEST_FIELD(uint32_t, head, 0x10);
  GUEST_FIELD(uint32_t, tail, 0x14);
};

struct AuSynthDriver : guest::Record<AuSynthDriver, 0x2C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, sample_clock, 0x00);
  GUEST_FIELD(uint32_t, unused_04, 0x04);
  GUEST_FIELD(int32_t, output_rate, 0x08);
  GUEST_FIELD(int32_t, voice_count, 0x0C);
  GUEST_FIELD(int32_t, bus_count, 0x10);
  GUEST_FIELD(uint32_t, dma_setup, 0x14);
  GUEST_POINTER(AuHeap, heap, 0x18);
  GUEST_FIELD(uint32_t, voices, 0x1C);
  GUEST_FIELD(uint32_t, buses, 0x20);
  GUEST_FIELD(uint32_t, main_accumulator, 0x24);
  GUEST_FIELD(uint32_t, fx_accumulator, 0x28);

  SynthVoice voice(int32_t n) const { return SynthVoice(rdram(), voices()).at(n); }
  SynthBus bus(int32_t n) const { return SynthBus(rdram(), buses()).at(n); }
};

// The start-up configuration handed to au_synth_init.
struct SynthConfig : guest::Record<SynthConfig, 0x18> {
  using Record::Record;
  GUEST_FIELD(int32_t, voice_count, 0x00);
  GUEST_FIELD(int32_t, bus_count, 0x04);
  GUEST_FIELD(int32_t, output_rate, 0x08);
  GUEST_FIELD(uint8_t, fx_type, 0x0C);
  GUEST_FIELD(uint32_t, dma_setup, 0x10);
  GUEST_FIELD(uint32_t, heap, 0x14);
};

inline constexpr guest::GlobalRecord<AuHeap> au_heap{0x800D9248};
inline constexpr guest::GlobalRecord<AuSynthDriver> au_synth_driver_record{0x800B91A0};
GUEST_DATA(guest::kMainSection, 0x80078E50, au_synth_active, guest::Global<uint32_t>)
inline constexpr guest::GlobalPointer<AuSynthDriver> au_synth_driver{0x80078E54};
GUEST_DATA(guest::kMainSection, 0x80078E58, au_master_volume_enabled, guest::Global<uint8_t>)
GUEST_DATA(guest::kMainSection, 0x80078E5A, au_master_volume, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80078E5C, au_output_mode_changed, guest::Global<uint8_t>)
GUEST_DATA(guest::kMainSection, 0x80078181, au_output_stereo, guest::Global<uint8_t>)
// The pan and send gain law, game data: index 64 is the centre.
GUEST_DATA(guest::kMainSection, 0x80078E60, au_pan_table, guest::GlobalArray<uint16_t, 128>)
// Game data: the 16-bit fraction scale of the ramp rates and the pitch limit.
GUEST_DATA(guest::kMainSection, 0x80098938, au_ramp_fraction_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098930, au_pitch_limit, guest::Global<double>)

// The channel delay: one bus's chosen side sounds some updates late.
GUEST_DATA(guest::kNoSection, 0x800A3FE0, au_delay_main_ring, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A3FE4, au_delay_fx_ring, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A3FE8, au_delay_counter, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800A3FEC, au_delay_bus, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x800A3FEE, au_delay_mode, guest::Global<int16_t>)  // 1 left, 2 right, else off
GUEST_DATA(guest::kNoSection, 0x800A3FF0, au_delay_length, guest::Global<int32_t>)

inline constexpr int32_t kUpdateSamples = 184;
inline constexpr int16_t kFullScale = 0x7FFF;

// The audio heap.
void au_heap_init(guest::Rdram rdram, AuHeap heap, uint32_t base, uint32_t length);
uint32_t au_heap_alloc(guest::Rdram rdram, AuHeap heap, uint32_t count, uint32_t size);

// Voice operations (voice numbers 0 to 23, unchecked).
void au_synth_voice_start(guest::Rdram rdram, uint8_t voice, uint8_t bus, uint32_t instrument, float pitch,
                          int16_t volume, uint8_t pan, uint8_t fx_mix, int32_t attack);
void au_synth_voice_stop(guest::Rdram rdram, uint8_t voice);
void au_synth_voice_set_instrument(guest::Rdram rdram, uint8_t voice, uint32_t instrument);
void au_synth_voice_set_bus(guest::Rdram rdram, uint8_t voice, uint8_t bus);
void au_synth_voice_set_playing(guest::Rdram rdram, uint8_t voice);
void au_synth_voice_set_pitch(guest::Rdram rdram, uint8_t voice, float pitch);
void au_synth_voice_set_volume(guest::Rdram rdram, uint8_t voice, int16_t volume, int32_t ramp);
void au_synth_voice_set_mix(guest::Rdram rdram, uint8_t voice, int16_t volume, int32_t ramp, uint8_t pan,
                            uint8_t fx_mix);
void au_synth_voice_set_pan_fx(guest::Rdram rdram, uint8_t voice, uint8_t pan, uint8_t fx_mix);
void au_synth_voice_set_pan(guest::Rdram rdram, uint8_t voice, uint8_t pan);
void au_synth_voice_set_fx_mix(guest::Rdram rdram, uint8_t voice, uint8_t fx_mix);
uint32_t au_synth_voice_get_state(guest::Rdram rdram, uint8_t voice);
uint8_t au_synth_voice_get_bus(guest::Rdram rdram, uint8_t voice);
float au_synth_voice_get_pitch(guest::Rdram rdram, uint8_t voice);
uint8_t au_synth_voice_get_pan(guest::Rdram rdram, uint8_t voice);
int16_t au_synth_voice_get_dry_gain(guest::Rdram rdram, uint8_t voice);
int16_t au_synth_voice_get_wet_gain(guest::Rdram rdram, uint8_t voice);
int16_t au_synth_voice_get_left_level(guest::Rdram rdram, uint8_t voice);
int16_t au_synth_voice_get_right_level(guest::Rdram rdram, uint8_t voice);

// A ramp's step per 8 samples as an integer part and a 16-bit fraction.
struct RampRate {
  int16_t integer;
  uint16_t fraction;
};
RampRate au_ramp_rate(guest::Rdram rdram, double start, double target, int32_t samples);
int16_t au_ramp_value(int32_t start, int32_t samples, int16_t rate, uint16_t fraction);
void au_copy_bytes(guest::Rdram rdram, uint32_t source, uint32_t destination, int32_t count);

// The two levels a voice settles at: its pan and volume by the stereo or mono rule.
struct VoiceLevels {
  int16_t left;
  int16_t right;
};
VoiceLevels au_voice_final_levels(guest::Rdram rdram, SynthVoice voice);

void au_set_output_mode(guest::Rdram rdram, uint8_t stereo);
void au_enable_master_volume(guest::Rdram rdram);
void au_set_master_volume(guest::Rdram rdram, int16_t volume);
int16_t au_get_master_volume(guest::Rdram rdram);

// The synthesizer's start-up and one audio frame's commands.
void au_synth_init(guest::Rdram rdram, AuSynthDriver driver, SynthConfig config);
uint32_t au_build_audio_frame(guest::Rdram rdram, uint32_t list, uint32_t count_pointer, uint32_t output,
                              int32_t samples);
void au_synth_disable(guest::Rdram rdram);

// One voice's commands for one update (the command pointer is a guest address).
uint32_t au_pull_voice(guest::Rdram rdram, SynthVoice voice, uint32_t commands);
uint32_t au_voice_decode_commands(guest::Rdram rdram, uint32_t commands, SynthVoice voice, int32_t samples,
                                  int32_t bytes, int32_t output, int32_t load, uint32_t flags);

}  // namespace game
