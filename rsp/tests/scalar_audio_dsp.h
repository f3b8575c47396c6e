#pragma once

// The audio commands' signal processing sample by sample (the interpreter's routines
// of the same names and arguments, without the error lines): the reference of the
// block forms.

#include <cstdint>

#include "rsp/alist.h"

namespace rsp::testing::scalar_audio {

bool decode_adpcm(AlistState& state, bool init, bool loop, bool two_bit, uint16_t output, uint16_t input,
                  uint32_t count, const int16_t* codebook, uint32_t loop_address, uint32_t history_address);
bool alist_resample(AlistState& state, bool init, bool flag2, uint16_t output, uint16_t input, uint32_t count,
                    uint32_t pitch, uint32_t address);
bool mix_envelope(AlistState& state, bool init, uint16_t dry_left, uint16_t dry_right, uint16_t wet_left,
                  uint16_t wet_right, uint16_t input, uint32_t count, uint32_t address);
void mix_scaled(AlistState& state, uint16_t output, uint16_t input, uint32_t count, int16_t gain);
void interleave_stereo(AlistState& state, uint16_t output, uint16_t left, uint16_t right, uint32_t count);

}  // namespace rsp::testing::scalar_audio
