#pragma once

// The map models' global blend colour: how far tint mode 1 moves a model toward the
// colour, and the colour itself.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// The map fog of the current model set (models_init picks the world or battle record).
struct FogSettings : guest::Record<FogSettings, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, enabled, 0x00);
  GUEST_FIELD(int32_t, red, 0x04);
  GUEST_FIELD(int32_t, green, 0x08);
  GUEST_FIELD(int32_t, blue, 0x0C);
  GUEST_FIELD(int32_t, alpha, 0x10);
  GUEST_FIELD(int32_t, near, 0x14);
  GUEST_FIELD(int32_t, far, 0x18);
};
inline constexpr guest::GlobalPointer<FogSettings> fog_settings{0x80153264};

inline constexpr guest::Global<uint8_t> model_blend_amount{0x8014B74C};  // 255: tint-1 models not drawn
inline constexpr guest::GlobalArray<uint8_t, 3> model_blend_color{0x8014B74D};

void set_model_blend_color(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount);
void all_models_set_tint_mode(guest::Rdram rdram, int32_t mode);
void get_model_blend_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                           guest::addr_t amount);

}  // namespace game
