#pragma once

// The resident entry points through which game code starts a visual effect: the one of
// effect id N (at 0x8006F890 + 0x60 N) makes the effect's code resident and passes the
// caller's arguments, untouched, to the effect's entry routine named in the catalogue;
// what the entry routine returns is what the caller gets. The arguments are the
// effect's own; the calls below give each the form its callers use.

#include "guest/function.h"

namespace game {

constexpr guest::addr_t effect_spawn_address(int32_t id) { return 0x8006F890 + 0x60 * static_cast<guest::addr_t>(id); }

namespace effects {

// position
inline void spawn_effect_01(guest::Rdram rdram, float x, float y, float z) {
  guest::call(rdram, effect_spawn_address(0x01), x, y, z);
}
// variant, position, angle in degrees
inline void spawn_landing_dust(guest::Rdram rdram, int32_t variant, float x, float y, float z, float angle) {
  guest::call(rdram, effect_spawn_address(0x06), variant, x, y, z, angle);
}
// variant, position, the sine and cosine of a direction
inline void spawn_effect_07(guest::Rdram rdram, int32_t variant, float x, float y, float z, float sine, float cosine) {
  guest::call(rdram, effect_spawn_address(0x07), variant, x, y, z, sine, cosine);
}
// position, angle in degrees
inline void spawn_effect_08(guest::Rdram rdram, float x, float y, float z, float angle) {
  guest::call(rdram, effect_spawn_address(0x08), x, y, z, angle);
}
// variant, position, a direction in degrees, 0.0 or 1.0
inline void spawn_effect_09(guest::Rdram rdram, int32_t variant, float x, float y, float z, float direction,
                            float alternate) {
  guest::call(rdram, effect_spawn_address(0x09), variant, x, y, z, direction, alternate);
}
inline void spawn_effect_0a(guest::Rdram rdram, float x, float y, float z, float angle) {
  guest::call(rdram, effect_spawn_address(0x0A), x, y, z, angle);
}
inline void spawn_effect_0b(guest::Rdram rdram, int32_t variant, float x, float y, float z) {
  guest::call(rdram, effect_spawn_address(0x0B), variant, x, y, z);
}
// position, a yaw, 0.0 or 1.0
inline void spawn_effect_0c(guest::Rdram rdram, float x, float y, float z, float yaw, float alternate) {
  guest::call(rdram, effect_spawn_address(0x0C), x, y, z, yaw, alternate);
}
// The emote: kind, the NPC, 0, its height, three placement values, the duration in frames
// and the word that receives the instance.
inline void spawn_effect_10(guest::Rdram rdram, int32_t kind, guest::addr_t npc, int32_t zero, float height, float a,
                            float b, float c, int32_t duration, guest::addr_t out) {
  guest::call(rdram, effect_spawn_address(0x10), kind, npc, zero, height, a, b, c, duration, out);
}
// kind, position, a direction and a count
inline void spawn_damage_stars(guest::Rdram rdram, int32_t kind, float x, float y, float z, float dx, float dy,
                               float dz, int32_t count) {
  guest::call(rdram, effect_spawn_address(0x18), kind, x, y, z, dx, dy, dz, count);
}
inline void spawn_effect_23(guest::Rdram rdram, int32_t variant, float x, float y, float z, float value) {
  guest::call(rdram, effect_spawn_address(0x23), variant, x, y, z, value);
}
inline void spawn_effect_28(guest::Rdram rdram, int32_t variant, float x, float y, float z, float a, float b,
                            int32_t c) {
  guest::call(rdram, effect_spawn_address(0x28), variant, x, y, z, a, b, c);
}
inline void spawn_effect_2c(guest::Rdram rdram, int32_t variant, float x, float y, float z) {
  guest::call(rdram, effect_spawn_address(0x2C), variant, x, y, z);
}
// ... parts, and the word that receives the new instance
inline void spawn_effect_2f(guest::Rdram rdram, int32_t variant, float x, float y, float z, float a, int32_t parts,
                            guest::addr_t out) {
  guest::call(rdram, effect_spawn_address(0x2F), variant, x, y, z, a, parts, out);
}
inline void spawn_effect_3b(guest::Rdram rdram, int32_t variant, float x, float y, float z, float a,
                            guest::addr_t out) {
  guest::call(rdram, effect_spawn_address(0x3B), variant, x, y, z, a, out);
}
// A duration below 1 lasts until the wave is freed; v0 = the new instance.
inline guest::addr_t spawn_energy_orb_wave(guest::Rdram rdram, int32_t variant, float x, float y, float z, float scale,
                                           int32_t duration) {
  return guest::call<guest::addr_t>(rdram, effect_spawn_address(0x52), variant, x, y, z, scale, duration);
}
// kind, position, scale, duration in frames
inline void spawn_energy_in_out(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                int32_t duration) {
  guest::call(rdram, effect_spawn_address(0x6B), kind, x, y, z, scale, duration);
}
inline void spawn_effect_72(guest::Rdram rdram, int32_t variant, float x, float y, float z, float a, float b, float c,
                            int32_t d, int32_t e) {
  guest::call(rdram, effect_spawn_address(0x72), variant, x, y, z, a, b, c, d, e);
}

}  // namespace effects

}  // namespace game
