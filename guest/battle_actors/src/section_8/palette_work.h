#pragma once

// What the palette modes share: the colour rules, the capture of a sprite's palette
// list, the draw opacity and the end of every mode's draw.

#include <cstdint>

#include "battle_actors/palette_adjust.h"
#include "guest/arith.h"

namespace game::palette_work {

inline constexpr uint32_t kListEnd = 0xFFFFFFFF;
inline constexpr int32_t kColours = PartRenderRecord::kPaletteColours;
inline constexpr int32_t kPlayerPalettesPerSet = 6;

constexpr uint32_t red(uint16_t c) { return c >> 11; }
constexpr uint32_t green(uint16_t c) { return (c >> 6) & 31; }
constexpr uint32_t blue(uint16_t c) { return (c >> 1) & 31; }
constexpr uint32_t alpha(uint16_t c) { return c & 1; }
constexpr uint16_t build(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return static_cast<uint16_t>(((r & 0xFF) << 11) | ((g & 0xFF) << 6) | ((b & 0xFF) << 1) | a);
}

// A channel times a factor, converted to unsigned as the guest's code does: a product of
// 2^31 or more is reduced by 2^31 before the conversion and gets bit 31 back.
inline uint32_t scale_channel(uint32_t channel, double factor) {
  const double product = static_cast<double>(channel) * factor;
  if (product >= 2147483648.0)
    return static_cast<uint32_t>(guest::trunc_w(product - 2147483648.0)) | 0x80000000u;
  return static_cast<uint32_t>(guest::trunc_w(product));
}
inline uint16_t scale(uint16_t c, double fr, double fg, double fb) {
  return build(scale_channel(red(c), fr), scale_channel(green(c), fg), scale_channel(blue(c), fb), alpha(c));
}
constexpr uint32_t blend_channel(uint32_t from, uint32_t to, int32_t w) {
  return static_cast<uint32_t>((static_cast<int32_t>(from) * (255 - w) + static_cast<int32_t>(to) * w) / 255);
}
constexpr uint16_t blend(uint16_t from, uint16_t to, int32_t w) {
  return build(blend_channel(red(from), red(to), w), blend_channel(green(from), green(to), w),
               blend_channel(blue(from), blue(to), w), alpha(to));
}

// Entry i of the captured palette list as it lies in memory.
inline guest::addr_t list_entry(guest::Rdram rdram, PartRenderRecord rr, int32_t i) {
  return guest::load<uint32_t>(rdram, rr.sprite_palettes() + 4u * static_cast<uint32_t>(i));
}
// Palette i of the captured list (0: missing). A mode that uses more palettes than the
// sprite's list holds finds the ones past its end missing, never the words after it.
inline guest::addr_t entry(guest::Rdram rdram, PartRenderRecord rr, int32_t i) {
  return i < rr.palette_count() ? list_entry(rdram, rr, i) : 0;
}
inline guest::Field<uint16_t> buffer(PartRenderRecord rr, int32_t slot, int32_t colour) {
  return rr.adjusted_palette(slot * kColours + colour);
}

// Buffer `slot` := each colour of `palette` through `rule`; a missing palette leaves
// the buffer as it was.
template <class Rule>
void fill_buffer(guest::Rdram rdram, PartRenderRecord rr, int32_t slot, guest::addr_t palette, Rule rule) {
  if (palette == 0)
    return;
  for (int32_t c = 0; c < kColours; ++c)
    buffer(rr, slot, c) = rule(guest::load<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(c)));
}
inline void copy_buffer(guest::Rdram rdram, PartRenderRecord rr, int32_t slot, guest::addr_t palette) {
  fill_buffer(rdram, rr, slot, palette, [](uint16_t c) { return c; });
}
// Buffer `slot` := the blend of palettes `from` and `to`. A blend with a missing
// palette (a sprite whose list lacks the entries the mode uses) leaves the buffer as it
// was rather than read guest address 0.
inline void blend_buffer(guest::Rdram rdram, PartRenderRecord rr, int32_t slot, guest::addr_t from, guest::addr_t to,
                         int32_t w) {
  if (from == 0 || to == 0)
    return;
  for (int32_t c = 0; c < kColours; ++c) {
    const uint32_t offset = 2u * static_cast<uint32_t>(c);
    buffer(rr, slot, c) = blend(guest::load<uint16_t>(rdram, from + offset), guest::load<uint16_t>(rdram, to + offset), w);
  }
}

// The sprite id of the part's current animation (player sprite ids count from 1).
inline int32_t sprite_id(ActorPartRecord part) { return static_cast<uint16_t>(static_cast<uint32_t>(part.anim()) >> 16); }

// Captures the palette list of the part's current sprite and counts it, from `first`
// on (entries before it are taken as present). The buffers hold 27 palettes, so a
// longer list is counted as 27: its further palettes are not adjusted, and a draw
// through the palettes-to-draw list never reaches past the buffers.
void capture(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int8_t first = 0);
// The palettes per set of the part's sprite: 6 for the player sprite.
void set_palettes_per_set(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part);
// Slot i of the palettes-to-draw list := buffer i, for every i below the count.
void point_slots(PartRenderRecord rr);
// The adjusted draw of the part's sprite kind.
void draw_adjusted(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);
void draw_default(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);

// The opacity the part is drawn with: `flag` is 0x80000000 when `alpha` is to be used.
struct DrawOpacity {
  uint32_t flag;
  int32_t alpha;
};
DrawOpacity draw_opacity(ActorPartRecord part);

}  // namespace game::palette_work
