#pragma once

// The effect tunings of rooms hos_s446 and hos_02: an effect instance's data record takes
// two sizes and a speed (and, in hos_02, 255 in its word +0x38).

#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game::hos_effect_tuning {

struct Tuning {
  float size_78, size_7c, speed_68;
};
inline constexpr Tuning kTuningA{190.0f, 220.0f, 0.7f}, kTuningB{170.0f, 170.0f, 2.0f};

inline void tune(guest::Rdram rdram, ScriptInstance script, const Tuning& t, bool opaque) {
  ScriptArgs args(script);
  const guest::addr_t data = EffectObject(rdram, static_cast<guest::addr_t>(args.next_int())).data();
  guest::store<float>(rdram, data + 0x78, t.size_78);
  guest::store<float>(rdram, data + 0x7C, t.size_7c);
  guest::store<float>(rdram, data + 0x68, t.speed_68);
  if (opaque)
    guest::store<int32_t>(rdram, data + 0x38, 255);
}

}  // namespace game::hos_effect_tuning
