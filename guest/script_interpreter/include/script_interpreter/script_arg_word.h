#pragma once

// Script argument words. Every argument of a command or a native is one 32-bit word
// whose value range says what it stands for:
//
//   w <= -250,000,000                  a literal (the word itself)
//   -250,000,000 < w <= -220,000,000   a fixed-point number, (w + 230,000,000) / 1024
//   ten variable spaces, 20,000,000 wide each, centred on -210,000,000 ... -30,000,000:
//     a space with centre K holds K - 10,000,000 < w <= K + 10,000,000, index w - K
//   w > -20,000,000                    a literal again
//
// The cartridge's bytecode holds these words, so the boundaries are part of its format.

#include <cstdint>

#include "guest/arith.h"

namespace game {

enum class VarSpace : uint8_t {
  ArrayBits,     // bits of the array at the script's `flagArrayAddress`
  ArrayWords,    // words of the array at the script's `arrayAddress`
  SaveBytes,     // the save data's 512 signed bytes
  SaveBytesB,    // the save data's 16 room bytes
  SaveFlags,     // the save data's 2,048 flags
  SaveFlagsB,    // the save data's 256 room flags
  ContextFlags,  // the current context's 96 flags
  LocalFlags,    // the script's 96 local flags
  ContextWords,  // the current context's 16 words
  LocalWords,    // the script's 16 local words
};

struct ScriptArgWord {
  static constexpr int32_t kLiteralMax = -250000000;     // at or below: a literal
  static constexpr int32_t kFixedPointMax = -220000000;  // at or below (and above the literals): fixed point
  static constexpr int32_t kFixedPointZero = -230000000;
  static constexpr int32_t kVariablesMax = -20000000;  // above: a literal
  static constexpr int32_t kSpaceWidth = 20000000;
  static constexpr int32_t kSpaceCount = 10;
  static constexpr float kFixedPointScale = 1024.0f;

  int32_t word;

  constexpr bool is_variable() const { return word > kFixedPointMax && word <= kVariablesMax; }
  constexpr bool is_fixed_point() const { return word > kLiteralMax && word <= kFixedPointMax; }
  // The space of a variable word (only when `is_variable`).
  constexpr VarSpace space() const {
    return static_cast<VarSpace>((static_cast<int64_t>(word) - kFixedPointMax - 1) / kSpaceWidth);
  }
  // The word's index within its space; other words are their own index.
  constexpr int32_t index() const { return is_variable() ? word - centre(space()) : word; }

  static constexpr int32_t centre(VarSpace space) {
    return kFixedPointMax + kSpaceWidth / 2 + kSpaceWidth * static_cast<int32_t>(space);
  }
  // The word naming variable `index` of a space.
  static constexpr ScriptArgWord variable(VarSpace space, int32_t index) { return {centre(space) + index}; }

  // Fixed point: a word at or below -220,000,000 reads as (w + 230,000,000) / 1024 in
  // single precision (the integer nearest float first); any other word as its float.
  static float decode(int32_t x) {
    if (x <= kFixedPointMax)
      return static_cast<float>(x - kFixedPointZero) * (1.0f / kFixedPointScale);
    return static_cast<float>(x);
  }
  // A float stored as a fixed-point word: v * 1024 truncated toward zero, shifted by
  // -230,000,000 with 32-bit wrap.
  static int32_t encode(float v) {
    return static_cast<int32_t>(static_cast<uint32_t>(guest::trunc_w(v * kFixedPointScale)) +
                                static_cast<uint32_t>(kFixedPointZero));
  }
};

}  // namespace game
