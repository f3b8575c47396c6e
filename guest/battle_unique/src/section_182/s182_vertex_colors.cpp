// Battle area s182's vertex colour waves.

#include "battle_unique/s182_vertex_colors.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr uint32_t kS182VertexBytes = 16;
// Byte offsets of the colours within a vertex. The byte after blue is never written here.
constexpr uint32_t kS182Red = 12, kS182Green = 13, kS182Blue = 14;
// The wave reaches 154 at most, so with the plain base of 100 the sum ends at 254 and still fits a
// byte.
constexpr int32_t kS182WaveRange = 155, kS182PlainBase = 100;
constexpr uint32_t kS182HalfTurn = 0x8000;

// A double's colour byte: truncated to a word, values of 2^31 and up taken unsigned (the
// low byte is the same as that of the value less 2^31), then its low 8 bits.
uint8_t s182_colour_byte(double value) {
  constexpr double kTwo31 = 2147483648.0;
  // A sum above 255 wraps instead of stopping at the top: 300.0 is stored as 44.
  return static_cast<uint8_t>(guest::trunc_w(value >= kTwo31 ? value - kTwo31 : value));
}

// Where each builder's base colours come from: the overlay's doubles, or 100.0.
struct S182WaveBases {
  guest::addr_t red, green, blue;  // 0: 100.0
};
// Address 0 selects the constant 100.0, so a builder can leave out a base that has no double in
// the overlay.
double s182_base(guest::Rdram rdram, guest::addr_t at) {
  return at == 0 ? static_cast<double>(kS182PlainBase) : guest::load<double>(rdram, at);
}

// The phase is multiplied by 1, 2 or 3 according to the vertex's index, so neighbours move at
// different rates. For vertex 4 and phase 100 the angle is 4 + 100 * 2 = 204. The cut to 16 bits
// is a wrap by whole turns.
uint16_t s182_first_angle(uint32_t i, uint32_t phase) { return static_cast<uint16_t>(i + phase * (i % 3 + 1)); }
// Only bits 14 and 15 of the phase count here.
uint16_t s182_second_angle(uint32_t i, uint32_t phase) {
  // The result is i or i plus half a turn. For i = 2 and phase 0xC000 it is 2 + 2 * 0x8000 - 3 *
  // 0x8000, which is 0x8002 in 16 bits; the unsigned borrow does not matter.
  return static_cast<uint16_t>(i + (i / 2 % 3 + 1) * kS182HalfTurn * (phase >> 15) - (phase >> 14) * kS182HalfTurn);
}

// The wave's value 0 to 154 for a sine.
int32_t s182_wave(int16_t sine) { return ((sine + 0x8000) / 2 * kS182WaveRange) / 32768; }

// The vertex copy's buffer and count, then the call of its list after the flip.
template <class Colour>
void s182_recolour(guest::Rdram rdram, int32_t slot, Colour colour) {
  // Slots count from 1, while the phases and the model's vertex copies count from 0.
  const int32_t copy = slot - 1;
  const uint32_t phase = data::s182_vertex_wave_phases(rdram, copy);
  {
    guest::Frame frame(rdram);
    // Three output words. The vertex address is read from the second and the count from the third;
    // the first is filled but not used.
    const guest::addr_t out = frame.bytes(12);
    call::model_vertex_copy_get(rdram, copy, out, out + 4, out + 8);
    const guest::addr_t vertices = guest::load<uint32_t>(rdram, out + 4);
    const int32_t count = guest::load<int32_t>(rdram, out + 8);
    // With a count of 0 no colour changes, but the list is still called and the phase still
    // advances.
    for (int32_t i = 0; i < count; ++i) {
      const auto index = static_cast<uint32_t>(i);
      const guest::addr_t vertex = vertices + kS182VertexBytes * index;
      const int16_t first = call::sine_s16(rdram, s182_first_angle(index, phase));
      const int16_t second = call::sine_s16(rdram, s182_second_angle(index, phase));
      colour(vertex, s182_wave(first), second);
    }
  }
  // Claims the 8 bytes of one command, then fills its two words. The flip supplies the second word
  // and has to follow the recolouring above.
  const guest::addr_t head = data::display_list_head(rdram);
  data::display_list_head(rdram) = head + 8;
  guest::store<uint32_t>(rdram, head, gbi::call_list(0).w0);
  guest::store<uint32_t>(rdram, head + 4, call::model_vertex_copy_flip(rdram, copy));
  // The phase moves once per call, after the loop, so all vertices of a pass share one value. It
  // wraps at 16 bits.
  data::s182_vertex_wave_phases(rdram, copy) = static_cast<uint16_t>(phase + kS182WavePhaseStep);
}

void s182_tinted_wave(guest::Rdram rdram, int32_t slot, const S182WaveBases& bases) {
  s182_recolour(rdram, slot, [&](guest::addr_t vertex, int32_t wave, int16_t second) {
    guest::store<uint8_t>(rdram, vertex + kS182Red, s182_colour_byte(wave + s182_base(rdram, bases.red)));
    guest::store<uint8_t>(rdram, vertex + kS182Green, s182_colour_byte(wave + s182_base(rdram, bases.green)));
    // Blue is built from the red byte as stored, after any wrap, so red must be written first.
    // With red 200 and a second sine of 0, the scaled part is 32768 * 200 / 65536 = 100, before
    // the blue base is added.
    const int32_t red = guest::load<uint8_t>(rdram, vertex + kS182Red);
    const int32_t scaled = ((second + 0x8000) * red) / 65536;
    guest::store<uint8_t>(rdram, vertex + kS182Blue, s182_colour_byte(scaled + s182_base(rdram, bases.blue)));
  });
}

}  // namespace

void b_area_s182_animate_vertex_colors(guest::Rdram rdram, int32_t slot) {
  s182_recolour(rdram, slot, [&](guest::addr_t vertex, int32_t wave, int16_t second) {
    // Red and green share one value from 100 to 254. Blue is a fraction of it set by the second
    // sine and stays below it: 254 with a sine of 0 gives 127.
    const int32_t red = kS182PlainBase + wave;
    guest::store<uint8_t>(rdram, vertex + kS182Red, static_cast<uint8_t>(red));
    guest::store<uint8_t>(rdram, vertex + kS182Green, static_cast<uint8_t>(red));
    guest::store<uint8_t>(rdram, vertex + kS182Blue, static_cast<uint8_t>(((0x8000 + second) * red) / 65536));
  });
}
GUEST_FUNCTION(kS182AreaSection, 0x802184C0, b_area_s182_animate_vertex_colors)

void vertex_colour_wave_a(guest::Rdram rdram, int32_t slot) {
  s182_tinted_wave(rdram, slot,
                   {data::s182_wave_a_red.address, data::s182_wave_a_green.address, data::s182_wave_a_blue.address});
}
GUEST_FUNCTION(kS182AreaSection, 0x802186B8, vertex_colour_wave_a)

void vertex_colour_wave_b(guest::Rdram rdram, int32_t slot) {
  // Green has no double in this variant, so its base is 100.0.
  s182_tinted_wave(rdram, slot, {data::s182_wave_b_red.address, 0, data::s182_wave_b_blue.address});
}
GUEST_FUNCTION(kS182AreaSection, 0x802189D0, vertex_colour_wave_b)

void vertex_colour_wave_c(guest::Rdram rdram, int32_t slot) {
  // Here red is the one based on 100.0.
  s182_tinted_wave(rdram, slot, {0, data::s182_wave_c_green.address, data::s182_wave_c_blue.address});
}
GUEST_FUNCTION(kS182AreaSection, 0x80218CEC, vertex_colour_wave_c)

}  // namespace game
