#pragma once

// The shimmer of the hos rooms' vertex copies: every vertex's red and green from one sine
// wave of the colour phase, its blue from a second wave scaled by the red, each channel a
// byte of the wave plus the member's base.

#include "calls/boot_core.h"
#include "entities_models/vertex_copies.h"
#include "game_data/list_vertex.h"
#include "guest/arith.h"

namespace game::hos_vertex_shimmer {

inline constexpr int kRed = 0, kGreen = 1, kBlue = 2;  // colour bytes of a vertex

// The bases added to the three waves' bytes.
struct Bases {
  double red, green, blue;
};

// A channel: the wave plus the base in double precision, its low byte.
inline uint8_t channel(int32_t wave, double base) {
  return static_cast<uint8_t>(guest::trunc_w(static_cast<double>(wave) + base) & 0xFF);
}

inline void recolour(guest::Rdram rdram, int32_t slot, uint16_t phase, const Bases& bases) {
  const VertexCopyView copy = get_vertex_copy(rdram, slot);
  const uint32_t p = phase, high = p >> 15 & 1, low = p >> 14 & 1;
  for (int32_t i = 0; i < copy.count; ++i) {
    const uint32_t k = static_cast<uint32_t>(i % 3) + 1, j = static_cast<uint32_t>((i / 2) % 3) + 1;
    const uint16_t a = static_cast<uint16_t>(static_cast<uint32_t>(i) + k * p);
    const int32_t v = (call::sine_s16(rdram, a) + 0x8000) / 2;
    const int32_t w = (v * 155) >> 15;
    const ListVertex vertex = ListVertex(rdram, copy.copy).at(i);
    vertex.colour(kRed) = channel(w, bases.red);
    vertex.colour(kGreen) = channel(w, bases.green);
    const uint16_t b_angle = static_cast<uint16_t>(static_cast<uint32_t>(i) + 0x8000u * (j * high - low));
    const int32_t r = vertex.colour(kRed);
    const int32_t b = ((call::sine_s16(rdram, b_angle) + 0x8000) * r) >> 16;
    vertex.colour(kBlue) = channel(b, bases.blue);
  }
}

}  // namespace game::hos_vertex_shimmer
