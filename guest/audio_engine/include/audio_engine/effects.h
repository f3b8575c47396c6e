#pragma once

// The effects bus: each bus's two effect units (multi-tap delay lines with feedback,
// an optional low-pass and an optional chorus), the bus gains and the channel delay.

#include "audio_engine/synth.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

struct FxLowPass : guest::Record<FxLowPass, 0x30> {
  using Record::Record;
  GUEST_FIELD(int16_t, cutoff, 0x00);
  GUEST_FIELD(int16_t, gain, 0x02);
  GUEST_ARRAY(int16_t, coefficients, 0x08, 16);
  GUEST_FIELD(uint32_t, state, 0x28);
  GUEST_FIELD(uint32_t, first, 0x2C);
};

struct FxResampler : guest::Record<FxResampler, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, state, 0x00);
  GUEST_FIELD(float, carry, 0x08);
  GUEST_FIELD(uint32_t, first, 0x0C);
};

struct FxTap : guest::Record<FxTap, 0x30> {
  using Record::Record;
  GUEST_FIELD(uint32_t, input_delay, 0x00);
  GUEST_FIELD(uint32_t, output_delay, 0x04);
  GUEST_FIELD(int16_t, feed_forward, 0x08);
  GUEST_FIELD(int16_t, feedback, 0x0A);
  GUEST_FIELD(int16_t, gain, 0x0C);
  GUEST_FIELD(float, chorus_rate, 0x10);
  GUEST_FIELD(float, chorus_phase, 0x14);
  GUEST_FIELD(int32_t, chorus_offset, 0x18);
  GUEST_FIELD(float, chorus_depth, 0x1C);
  GUEST_FIELD(uint32_t, lowpass_in_use, 0x20);
  GUEST_POINTER(FxLowPass, lowpass, 0x24);
  GUEST_FIELD(uint32_t, chorus_in_use, 0x28);
  GUEST_POINTER(FxResampler, resampler, 0x2C);
};

struct FxUnit : guest::Record<FxUnit, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, line, 0x00);
  GUEST_FIELD(uint32_t, write, 0x04);
  GUEST_FIELD(uint32_t, line_length, 0x08);  // in samples
  GUEST_FIELD(uint32_t, taps, 0x0C);
  GUEST_FIELD(uint8_t, tap_count, 0x10);

  FxTap tap(int32_t i) const { return FxTap(rdram(), taps()).at(i); }
};

inline constexpr uint32_t kFxLineSamples = 2576;

// A single echo with its own low-pass, which only au_echo_create makes (nothing calls it).
struct EchoUnit : guest::Record<EchoUnit, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, line, 0x00);
  GUEST_FIELD(int16_t, first_coefficient, 0x06);
  GUEST_FIELD(int16_t, second_coefficient, 0x08);
  GUEST_FIELD(uint32_t, lowpass_in_use, 0x0C);  // the low-pass record's address, or 0
  GUEST_POINTER(FxLowPass, lowpass, 0x10);
};
inline constexpr uint32_t kEchoLineSamples = 5152;
inline constexpr int16_t kEchoFirstCutoff = 0x5000;

// Game data: the preset blocks and the two chorus depth scales.
GUEST_DATA(guest::kMainSection, 0x8007F1D0, au_fx_default_preset, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x8007F1F8, au_fx_preset_words, guest::GlobalArray<uint32_t, 4>)  // presets 6 to 9
GUEST_DATA(guest::kMainSection, 0x80098968, au_fx_depth_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098990, au_fx_param_depth_scale, guest::Global<double>)

void au_bus_set_fx_preset(guest::Rdram rdram, uint8_t bus, uint8_t preset);
void au_bus_set_fx_param(guest::Rdram rdram, uint8_t bus, int16_t tap, int16_t parameter, int32_t value);
uint16_t au_bus_get_gain(guest::Rdram rdram, uint8_t bus);
void au_fx_create(guest::Rdram rdram, FxUnit unit, uint8_t preset, AuHeap heap);
void au_fx_load_preset(guest::Rdram rdram, FxUnit unit, uint8_t preset);
int32_t au_fx_param_hdl(guest::Rdram rdram, FxUnit unit, int16_t tap, int16_t parameter, int32_t value);
void au_fx_lowpass_init(guest::Rdram rdram, FxLowPass lowpass);
uint32_t au_pull_fx(guest::Rdram rdram, FxUnit unit, uint32_t commands, uint32_t buffer, uint32_t scratch);
uint32_t au_fx_load_line(guest::Rdram rdram, FxUnit unit, uint32_t position, uint32_t dmem, int32_t samples,
                         uint32_t commands);
float au_fx_chorus_step(guest::Rdram rdram, FxTap tap, int32_t samples);
// The echo's line and low-pass from the heap, then no echo and the first cut-off.
void au_echo_create(guest::Rdram rdram, EchoUnit echo, AuHeap heap);
// Both coefficients; a cut-off of 0 turns the low-pass off, any other sets it up.
void au_echo_set_params(guest::Rdram rdram, EchoUnit echo, int16_t first, int16_t second, int16_t cutoff);

void au_channel_delay_set_left(guest::Rdram rdram, uint8_t bus);
void au_channel_delay_set_right(guest::Rdram rdram, uint8_t bus);
void au_channel_delay_reset(guest::Rdram rdram, int16_t mode);
void au_channel_delay_off(guest::Rdram rdram);
void au_channel_delay_set_length(guest::Rdram rdram, int32_t length);

}  // namespace game
