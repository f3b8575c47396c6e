#pragma once

// The handlers the audio command tables bind to opcodes, and the fixed-point signal
// processing behind them. Samples are signed 16-bit; DMEM offsets index
// `AlistState::audio_dmem` and wrap at 4 KiB; guest addresses are physical offsets into
// guest memory, checked against its 8 MiB before every access.

#include <cstdint>

#include "rsp/alist.h"

namespace rsp {

void cmd_noop(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_adpcm(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_clear(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_envelope(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_load(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_resample(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_save(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_unknown(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_set_volume(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_move(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_load_codebook(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_mix(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_interleave(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_set_rate_low(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_set_loop(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_gain(AlistState& state, uint32_t w0, uint32_t w1);
void cmd_filter(AlistState& state, uint32_t w0, uint32_t w1);

// The signal-processing routines. Each returns false (after an error message) when a
// guest record it needs lies outside guest memory; nothing is then changed.
bool decode_adpcm(AlistState& state, bool init, bool loop, bool two_bit, uint16_t output, uint16_t input,
                  uint32_t count, const int16_t* codebook, uint32_t loop_address, uint32_t history_address);
bool alist_resample(AlistState& state, bool init, bool flag2, uint16_t output, uint16_t input, uint32_t count,
                    uint32_t pitch, uint32_t address);
bool mix_envelope(AlistState& state, bool init, uint16_t dry_left, uint16_t dry_right, uint16_t wet_left,
                  uint16_t wet_right, uint16_t input, uint32_t count, uint32_t address);
void mix_scaled(AlistState& state, uint16_t output, uint16_t input, uint32_t count, int16_t gain);
void interleave_stereo(AlistState& state, uint16_t output, uint16_t left, uint16_t right, uint32_t count);
void scale_and_attenuate(AlistState& state, uint16_t offset, uint32_t samples, int16_t factor, uint16_t attenuation);
bool filter_pole(AlistState& state, bool init, uint16_t output, uint16_t input, uint32_t count, uint16_t gain,
                 int16_t* table, uint32_t address);
bool filter_iir(AlistState& state, bool init, uint16_t output, uint16_t input, uint32_t count, const int16_t* table,
                uint32_t address);

// Row `row` (0 to 63) of the resampler's table of four taps.
const int16_t* resample_row(unsigned row);

}  // namespace rsp
