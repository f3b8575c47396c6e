#pragma once

// The shimmer of the hos rooms' vertex copies: every vertex's red and green from one sine
// wave of the colour phase, its blue from a second wave scaled by the red, each channel a
// byte of the wave plus the member's base.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game::hos_vertex_shimmer {

// A vertex copy: its source vertices, the buffer drawn next and their count.
struct VertexCopy {
  guest::addr_t source, buffer;
  int32_t count;
};
inline VertexCopy vertex_copy(guest::Rdram rdram, int32_t slot) {
  guest::Frame frame(rdram);
  const guest::addr_t source = frame.bytes(4), buffer = frame.bytes(4), count = frame.bytes(4);
  call::model_vertex_copy_get(rdram, slot, source, buffer, count);
  return {guest::load<uint32_t>(rdram, source), guest::load<uint32_t>(rdram, buffer),
          guest::load<int32_t>(rdram, count)};
}

inline constexpr uint32_t kVertexBytes = 16, kRed = 0x0C, kGreen = 0x0D, kBlue = 0x0E;

// The bases added to the three waves' bytes.
struct Bases {
  double red, green, blue;
};

// A channel: the wave plus the base in double precision, its low byte.
inline uint8_t channel(int32_t wave, double base) {
  return static_cast<uint8_t>(guest::trunc_w(static_cast<double>(wave) + base) & 0xFF);
}

inline void recolour(guest::Rdram rdram, int32_t slot, uint16_t phase, const Bases& bases) {
  const VertexCopy copy = vertex_copy(rdram, slot);
  const uint32_t p = phase, high = p >> 15 & 1, low = p >> 14 & 1;
  for (int32_t i = 0; i < copy.count; ++i) {
    const uint32_t k = static_cast<uint32_t>(i % 3) + 1, j = static_cast<uint32_t>((i / 2) % 3) + 1;
    const uint16_t a = static_cast<uint16_t>(static_cast<uint32_t>(i) + k * p);
    const int32_t v = (call::sine_s16(rdram, a) + 0x8000) / 2;
    const int32_t w = (v * 155) >> 15;
    const guest::addr_t vertex = copy.buffer + kVertexBytes * static_cast<uint32_t>(i);
    guest::store<uint8_t>(rdram, vertex + kRed, channel(w, bases.red));
    guest::store<uint8_t>(rdram, vertex + kGreen, channel(w, bases.green));
    const uint16_t b_angle = static_cast<uint16_t>(static_cast<uint32_t>(i) + 0x8000u * (j * high - low));
    const int32_t r = guest::load<uint8_t>(rdram, vertex + kRed);
    const int32_t b = ((call::sine_s16(rdram, b_angle) + 0x8000) * r) >> 16;
    guest::store<uint8_t>(rdram, vertex + kBlue, channel(b, bases.blue));
  }
}

}  // namespace game::hos_vertex_shimmer
