#pragma once

// The resident entry points through which game code starts a visual effect: the one of
// effect id N (at 0x8006F890 + 0x60 N) makes the effect's code resident and passes the
// caller's arguments, untouched, to the effect's entry routine named in the catalogue;
// what the entry routine returns is what the caller gets. An effect whose entry routine
// has no code in this program gets an instance that does nothing (reported once per id). The arguments are the
// effect's own; the typed calls below give each the form its callers use.

#include "guest/call.h"

namespace game {

constexpr guest::addr_t effect_spawn_address(int32_t id) { return 0x8006F890 + 0x60 * static_cast<guest::addr_t>(id); }

// The data block of the instance that a spawn of an effect without code gets.
inline constexpr uint32_t kEffectStandInDataSize = 0x200;

namespace effects {

// position
inline constexpr guest::Callee<void(float, float, float)> spawn_effect_01{"spawn_effect_01", 0,
                                                                          effect_spawn_address(0x01)};
// variant, position, angle in degrees
inline constexpr guest::Callee<void(int32_t, float, float, float, float)> spawn_landing_dust{
    "spawn_landing_dust", 0, effect_spawn_address(0x06)};
// (mode, x, y, z, duration in frames): four fluttering green sprites
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_effect_14{"spawn_effect_14", 0,
                                                                                            effect_spawn_address(0x14)};
// (mode, x, y, z, duration in frames): falling, stretching sprites; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, int32_t)> spawn_effect_15{
    "spawn_effect_15", 0, effect_spawn_address(0x15)};
// (variant, x, y, z): a blast's burst
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_17{"spawn_effect_17", 0,
                                                                                   effect_spawn_address(0x17)};
// (variant, x, y, z)
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_19{"spawn_effect_19", 0,
                                                                                   effect_spawn_address(0x19)};
// (kind 0, x, y, z, duration in frames)
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_effect_1a{"spawn_effect_1a", 0,
                                                                                            effect_spawn_address(0x1A)};
// (a word, x, y, z, life in frames): a rising fan of five sprites
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_effect_1c{"spawn_effect_1c", 0,
                                                                                            effect_spawn_address(0x1C)};
// (kind, x, y, z, three floats of a direction it normalises, a flag, the word that
// receives the instance)
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, float, int32_t, guest::addr_t)>
    spawn_effect_3d{"spawn_effect_3d", 0, effect_spawn_address(0x3D)};
// (kind, x, y, z, the state time it starts from)
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_fire_flower{
    "spawn_fire_flower", 0, effect_spawn_address(0x3F)};
// (kind 0, count): particles at random around the camera
inline constexpr guest::Callee<void(int32_t, int32_t)> spawn_effect_45{"spawn_effect_45", 0,
                                                                       effect_spawn_address(0x45)};
// (kind, x, y, z, a word the instance keeps, duration: 0 or less lasts until freed)
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t, int32_t)> spawn_effect_82{
    "spawn_effect_82", 0, effect_spawn_address(0x82)};
// (kind 0 or 1, x, y, z, count)
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_effect_40{"spawn_effect_40", 0,
                                                                                            effect_spawn_address(0x40)};
// variant, position, the sine and cosine of a direction
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float)> spawn_effect_07{
    "spawn_effect_07", 0, effect_spawn_address(0x07)};
// position, angle in degrees
inline constexpr guest::Callee<void(float, float, float, float)> spawn_effect_08{"spawn_effect_08", 0,
                                                                                 effect_spawn_address(0x08)};
// variant, position, a direction in degrees, 0.0 or 1.0
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float)> spawn_effect_09{
    "spawn_effect_09", 0, effect_spawn_address(0x09)};
inline constexpr guest::Callee<void(float, float, float, float)> spawn_effect_0a{"spawn_effect_0a", 0,
                                                                                 effect_spawn_address(0x0A)};
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_0b{"spawn_effect_0b", 0,
                                                                                   effect_spawn_address(0x0B)};
// position, a yaw, 0.0 or 1.0
inline constexpr guest::Callee<void(float, float, float, float, float)> spawn_effect_0c{"spawn_effect_0c", 0,
                                                                                        effect_spawn_address(0x0C)};
// (kind, x, y, z, life in frames): a black shape that rises, tilts and spins
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t)> spawn_effect_0d{"spawn_effect_0d", 0,
                                                                                            effect_spawn_address(0x0D)};
// (x, y, z, life in frames): a falling shape that keeps round the player
inline constexpr guest::Callee<void(float, float, float, int32_t)> spawn_effect_0e{"spawn_effect_0e", 0,
                                                                                   effect_spawn_address(0x0E)};
// (variant, start x, y, z, end x, y, z, speed): an effect that sets out from the start
// toward the end
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, float, float)> spawn_effect_0f{
    "spawn_effect_0f", 0, effect_spawn_address(0x0F)};
// The emote: kind, the NPC, 0, its height, three placement values, the duration in frames
// and the word that receives the instance.
inline constexpr guest::Callee<void(int32_t, guest::addr_t, int32_t, float, float, float, float, int32_t,
                                    guest::addr_t)>
    spawn_effect_10{"spawn_effect_10", 0, effect_spawn_address(0x10)};
// (0, x, y, z, 0.1, 13): the spell casters' glow at the cast point
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_13{
    "spawn_effect_13", 0, effect_spawn_address(0x13)};
// (kind or count, x, y, z, scale or spread): the sparkles of a hit, or after an HP or FP gain
inline constexpr guest::Callee<void(int32_t, float, float, float, float)> spawn_sparkles{"spawn_sparkles", 0,
                                                                                         effect_spawn_address(0x11)};
// kind, position, a direction and a count
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, float, int32_t)> spawn_damage_stars{
    "spawn_damage_stars", 0, effect_spawn_address(0x18)};
// (variant, x, y, z, scale, word that receives the instance): also the held item's glow
inline constexpr guest::Callee<void(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_1b{
    "spawn_effect_1b", 0, effect_spawn_address(0x1B)};
// (kind, x, y, z, target radius, puffs, start angle in degrees, duration in frames): an
// expanding ring of puffs, the hammer's impact
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t, float, int32_t)> spawn_effect_1d{
    "spawn_effect_1d", 0, effect_spawn_address(0x1D)};
// (kind, x, y, z, direction x, y, z, size): a shape sent back along the direction; the
// instance, or 0 for a zero direction
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float)> spawn_effect_1f{
    "spawn_effect_1f", 0, effect_spawn_address(0x1F)};
// 0, position, a direction in degrees, a distance and a count
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, int32_t)> spawn_effect_21{
    "spawn_effect_21", 0, effect_spawn_address(0x21)};
// variant (above 3 taken as 3), position, scale and the word that receives the instance
inline constexpr guest::Callee<void(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_20{
    "spawn_effect_20", 0, effect_spawn_address(0x20)};
// (kind, x, y, z, scale, angle in degrees): the parasol's effect on the NPC it copies
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float)> spawn_effect_84{
    "spawn_effect_84", 0, effect_spawn_address(0x84)};
// (kind, x, y, z, size, spread, count, duration)
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, int32_t, int32_t)> spawn_stars_shimmer{
    "spawn_stars_shimmer", 0, effect_spawn_address(0x22)};
inline constexpr guest::Callee<void(int32_t, float, float, float, float)> spawn_effect_23{"spawn_effect_23", 0,
                                                                                          effect_spawn_address(0x23)};
// (variant, x, y, z, scale, duration): the hazard's splash and trail
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_27{
    "spawn_effect_27", 0, effect_spawn_address(0x27)};
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, int32_t)> spawn_effect_28{
    "spawn_effect_28", 0, effect_spawn_address(0x28)};
// kind, position, size, a float and the word that receives the instance
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, guest::addr_t)> spawn_effect_29{
    "spawn_effect_29", 0, effect_spawn_address(0x29)};
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_2c{"spawn_effect_2c", 0,
                                                                                   effect_spawn_address(0x2C)};
// where an item is collected: variant, position, scale, a value
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_49{
    "spawn_effect_49", 0, effect_spawn_address(0x49)};
// (0, x, y, z, width, height): the mark over one part of a battle actor
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float)> spawn_effect_4a{
    "spawn_effect_4a", 0, effect_spawn_address(0x4A)};
// ... parts, and the word that receives the new instance
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t, guest::addr_t)> spawn_effect_2f{
    "spawn_effect_2f", 0, effect_spawn_address(0x2F)};
// (kind, x, y, z, scale, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_radial_shimmer{
    "spawn_radial_shimmer", 0, effect_spawn_address(0x33)};
// (type, x, y, z, scale, duration): the rising marks of a battle boost
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_56{
    "spawn_effect_56", 0, effect_spawn_address(0x56)};
// (type, x, y, z, scale, duration: 0 or less lasts until the end request): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_57{
    "spawn_effect_57", 0, effect_spawn_address(0x57)};
// (0, x, y, z, scale, duration): a flash, the instance; its data word +0x30 is its level
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_58{
    "spawn_effect_58", 0, effect_spawn_address(0x58)};
inline constexpr guest::Callee<void(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_3b{
    "spawn_effect_3b", 0, effect_spawn_address(0x3B)};
// (variant, x, y, z, size, the word that receives the instance): the size is kept in the
// data words +0x10 and +0x14; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_34{
    "spawn_effect_34", 0, effect_spawn_address(0x34)};
// (0, x, y, z, scale, the word that receives the instance)
inline constexpr guest::Callee<void(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_3c{
    "spawn_effect_3c", 0, effect_spawn_address(0x3C)};
// (variant, x, y, z, scale, a word): the instance; flag kEffectEndRequest closes it
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_65{
    "spawn_effect_65", 0, effect_spawn_address(0x65)};
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_67{
    "spawn_effect_67", 0, effect_spawn_address(0x67)};
// (0, x, y, z, a word): a battle actor's status display, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, int32_t)> spawn_effect_41{
    "spawn_effect_41", 0, effect_spawn_address(0x41)};
// (variant, the record it follows, scale, duration in frames): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, guest::addr_t, float, int32_t)> spawn_effect_46{
    "spawn_effect_46", 0, effect_spawn_address(0x46)};
// A duration below 1 lasts until the wave is freed; v0 = the new instance.
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_energy_orb_wave{
    "spawn_energy_orb_wave", 0, effect_spawn_address(0x52)};
// kind, position, scale, duration in frames: the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_energy_in_out{
    "spawn_energy_in_out", 0, effect_spawn_address(0x6B)};
// (0, x, y, z, scale, duration): a panel on the screen, the instance (its data word +0x08
// holds a screen height)
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_6c{
    "spawn_effect_6c", 0, effect_spawn_address(0x6C)};
// (variant, x, y, z, scale, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_6f{
    "spawn_effect_6f", 0, effect_spawn_address(0x6F)};
// (0, x, y, z, a word, a direction, a scale, a word): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, int32_t, float, float, int32_t)>
    spawn_effect_6e{"spawn_effect_6e", 0, effect_spawn_address(0x6E)};
// (0, x, y, z, two spreads, a size, a scale, a duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t)>
    spawn_effect_64{"spawn_effect_64", 0, effect_spawn_address(0x64)};
// (kind, x, y, z, width, height, sprite scale, sprites, duration): the band of sprites, the
// instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, int32_t, int32_t)>
    spawn_effect_72{"spawn_effect_72", 0, effect_spawn_address(0x72)};
// (kind 0..2, x, y, z): the instance; kind 2 takes its two colours from data +0x38
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float)> spawn_effect_31{"spawn_effect_31", 0,
                                                                                            effect_spawn_address(0x31)};
// (variant, 0, 0, 0): draws its square into the display list being built, for this
// frame only
inline constexpr guest::Callee<void(int32_t, int32_t, int32_t, int32_t)> spawn_effect_50{"spawn_effect_50", 0,
                                                                                         effect_spawn_address(0x50)};
// (kind, x, y, z, scale, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_69{
    "spawn_effect_69", 0, effect_spawn_address(0x69)};

// The battle's hits, damage counts, ratings and status effects:
// (variant, x, y, z, scale, duration in frames): a confetti burst, as of a won battle
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_confetti{
    "spawn_confetti", 0, effect_spawn_address(0x44)};
// (0, x, y, z, scale, size 0..3): the hit of a plain attack
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_43{
    "spawn_effect_43", 0, effect_spawn_address(0x43)};
// (0, x, y, z, scale, duration): the hit of an attack with element bit 0x2
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_24{
    "spawn_effect_24", 0, effect_spawn_address(0x24)};
// (kind, x, y, z, scale, duration)
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_5f{
    "spawn_effect_5f", 0, effect_spawn_address(0x5F)};
// (variant, x, y, z, scale, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_5a{
    "spawn_effect_5a", 0, effect_spawn_address(0x5A)};
// (0, x, y, z): the hit of an attack with element bit 0x8
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_30{"spawn_effect_30", 0,
                                                                                   effect_spawn_address(0x30)};
// (four words and two stack words, all 0 at the battle's start): the display of the player's
// turn-limited effects, the instance; its data record shows their counts
inline constexpr guest::Callee<guest::addr_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> spawn_partner_buff{
    "spawn_partner_buff", 0, effect_spawn_address(0x7F)};
// (0, x, y, z, scale, duration): the burst of a player's hit for the badges that give it
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_7e{
    "spawn_effect_7e", 0, effect_spawn_address(0x7E)};
// (0, x, y, z, launch speed, fan direction in degrees, shown value, the word that receives the
// instance): a damage count
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, int32_t, guest::addr_t)>
    spawn_effect_1e{"spawn_effect_1e", 0, effect_spawn_address(0x1E)};
// (rating type 0..4, x, y, z, scale, duration): the action rating, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_48{
    "spawn_effect_48", 0, effect_spawn_address(0x48)};
// (0, x, y, z, scale, 0): the effect of status key 7, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_81{
    "spawn_effect_81", 0, effect_spawn_address(0x81)};

// (variant, x, y, z, the point it trails toward, size, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t)>
    spawn_effect_59{"spawn_effect_59", 0, effect_spawn_address(0x59)};
// (variant, x, y, z, scale, duration): the instance, a body whose data the caller moves
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_5c{
    "spawn_effect_5c", 0, effect_spawn_address(0x5C)};
// (variant, x, y, z, scale, duration): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_5d{
    "spawn_effect_5d", 0, effect_spawn_address(0x5D)};
// (variant, the start x, y, z, the end x, y, z, a speed, a size): a streak across the field
inline constexpr guest::Callee<void(int32_t, float, float, float, float, float, float, float, float)> spawn_effect_74{
    "spawn_effect_74", 0, effect_spawn_address(0x74)};

// (0, x, y, z, size, segments, 0) -> the effect instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t, int32_t)> spawn_effect_73{
    "spawn_effect_73", 0, effect_spawn_address(0x73)};
// (kind 0: moving, the start point, the end point, duration in frames)
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, int32_t)>
    spawn_effect_12{"spawn_effect_12", 0, effect_spawn_address(0x12)};
// (type, centre x, y, z): the shockwave's rings
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_shockwave{"spawn_shockwave", 0,
                                                                                   effect_spawn_address(0x25)};
// (type, x, y, z): a drifting shape that cycles its colour
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_26{"spawn_effect_26", 0,
                                                                                   effect_spawn_address(0x26)};

// (kind, x, y, z, roll in degrees): shapes turning at a point, four for kind 0; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float)> spawn_effect_32{
    "spawn_effect_32", 0, effect_spawn_address(0x32)};

// (unused, x, y, z, ground height): an object that falls and shatters on the ground
inline constexpr guest::Callee<void(int32_t, float, float, float, float)> spawn_effect_16{"spawn_effect_16", 0,
                                                                                          effect_spawn_address(0x16)};

// (kind, x, y, z): four green sprites round the point for 100 frames; the kind picks
// their motion
inline constexpr guest::Callee<void(int32_t, float, float, float)> spawn_effect_2b{"spawn_effect_2b", 0,
                                                                                   effect_spawn_address(0x2B)};

// (kind, x, y, z, sprite count, duration in frames): the burst of spinning sprites
inline constexpr guest::Callee<void(int32_t, float, float, float, int32_t, int32_t)> spawn_effect_2d{
    "spawn_effect_2d", 0, effect_spawn_address(0x2D)};

// (kind, x, y, z, a word it does not read, duration in frames): the drifting flipbook sprite
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_2e{
    "spawn_effect_2e", 0, effect_spawn_address(0x2E)};

// (kind, x, y, z, a word it does not read, life in frames: 0 or less lasts until ended):
// thirty sparks converging on the point, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_47{
    "spawn_effect_47", 0, effect_spawn_address(0x47)};

// (kind, x, y, z, a word it does not read, life in frames: 0 or less lasts until the end
// request): the radial particle stream's instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, int32_t, int32_t)> spawn_effect_4f{
    "spawn_effect_4f", 0, effect_spawn_address(0x4F)};
// (kind, x, y, z, a word it does not read, life in frames: below 0 lasts until the end
// request): the screen patch with its trail, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, int32_t, int32_t)> spawn_effect_51{
    "spawn_effect_51", 0, effect_spawn_address(0x51)};
// (kind, x, y, z): the two-layer scrolling shape, the instance, until the end request
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float)> spawn_effect_53{"spawn_effect_53", 0,
                                                                                            effect_spawn_address(0x53)};

// (type, x, y, z, speed step, life in frames): the rising billboard
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_4b{
    "spawn_effect_4b", 0, effect_spawn_address(0x4B)};

// (type, x, y, z, floor height, vertical speed, vertical acceleration, half the scale,
// life in frames): the tumbling drop, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t)>
    spawn_effect_4c{"spawn_effect_4c", 0, effect_spawn_address(0x4C)};

// (a word it keeps, x, y, z, initial scale, initial alpha, target scale, target alpha,
// rate, life in frames): the gnasher drop
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t, float, int32_t, float, int32_t)>
    spawn_gnasher_drop{"spawn_gnasher_drop", 0, effect_spawn_address(0x4D)};

// (a word it keeps, x, y, z): the posed figure, until the end request; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float)> spawn_effect_4e{"spawn_effect_4e", 0,
                                                                                            effect_spawn_address(0x4E)};

// (kind 0 to 3, x, y, z, a float it keeps, the word that receives the instance): streaks
// or spinning shafts at the point until the end request
inline constexpr guest::Callee<void(int32_t, float, float, float, float, guest::addr_t)> spawn_effect_35{
    "spawn_effect_35", 0, effect_spawn_address(0x35)};

// (kind, x, y, z, two floats passed on to effect 0x4a): a shape that tiles scroll through,
// with its companions by kind; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float)> spawn_effect_36{
    "spawn_effect_36", 0, effect_spawn_address(0x36)};

// (kind 0 to 2, start x, y, z, target x, y, z, further copies, interval, duration in frames):
// a sprite that travels from the start to the target, and its chain of copies; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, int32_t, int32_t,
                                             int32_t)>
    spawn_effect_37{"spawn_effect_37", 0, effect_spawn_address(0x37)};

// (kind, x, y, z, size, duration in frames: 0 or less lasts until the end request): a
// threefold cloud of particles; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_38{
    "spawn_effect_38", 0, effect_spawn_address(0x38)};

// (kind, x, y, z, growth, life in updates): a growing glow that starts particle rings
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_39{
    "spawn_effect_39", 0, effect_spawn_address(0x39)};

// (kind, centre x, y, z, radius, vertical spread, particle count, duration: 0 or less
// lasts until the end request): the particle ring, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, int32_t, int32_t)>
    spawn_effect_3a{"spawn_effect_3a", 0, effect_spawn_address(0x3A)};

// (kind, x, y, z, size, life in frames): a camera-facing sprite played through its images;
// a kind other than 0 spins it
inline constexpr guest::Callee<void(int32_t, float, float, float, float, int32_t)> spawn_effect_3e{
    "spawn_effect_3e", 0, effect_spawn_address(0x3E)};

// (kind 0..2, the object whose box breaks, the object drawn while it breaks, puff size,
// a word it does not read, life in frames): the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, int32_t, int32_t, float, int32_t, int32_t)> spawn_effect_42{
    "spawn_effect_42", 0, effect_spawn_address(0x42)};

// (kind, x, y, z): ten sparkles on short paths round the point, until ended; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float)> spawn_effect_54{"spawn_effect_54", 0,
                                                                                            effect_spawn_address(0x54)};

// (kind, x, y, z): a small figure wandering round the point, until ended; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float)> spawn_effect_55{"spawn_effect_55", 0,
                                                                                            effect_spawn_address(0x55)};

// (kind, x, y, z, scale, life in frames: 0 or less lasts until ended): the strip curtain,
// the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_5b{
    "spawn_effect_5b", 0, effect_spawn_address(0x5B)};

// (kind, x, y, z, scale, duration in frames, 0 or less to hold it): the gathering hearts,
// the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_brute_heart_attack{
    "spawn_brute_heart_attack", 0, effect_spawn_address(0x66)};
// (kind, x, y, z, scale, a word the entry does not read): the nested shells, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_68{
    "spawn_effect_68", 0, effect_spawn_address(0x68)};

// (kind, start x, y, z, end x, y, z, width factor, duration in frames: 0 or less lasts
// until the end request): the bolt's instance, or 0 when the two points are one
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t)>
    spawn_effect_5e{"spawn_effect_5e", 0, effect_spawn_address(0x5E)};

// (kind, x, y, z, scale, duration in frames: 0 or less lasts until the end request): the
// snowman doll's instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_snowman_doll{
    "spawn_snowman_doll", 0, effect_spawn_address(0x60)};

// (kind, x, y, z, scale, duration in frames: 0 or less lasts until the end request): the
// fright jar's instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_fright_jar{
    "spawn_fright_jar", 0, effect_spawn_address(0x61)};

// (kind, x, y, z, scale, duration in frames: 0 or less lasts until the end request): the
// swaying ribbons' instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_62{
    "spawn_effect_62", 0, effect_spawn_address(0x62)};

// (kind, start x, y, z, end x, y, z, scale, travel time in frames, duration in frames:
// 0 or less lasts until the end request): the puff stream's instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t,
                                             int32_t)>
    spawn_effect_63{"spawn_effect_63", 0, effect_spawn_address(0x63)};

// (kind, x, y, z, scale): a colour-cycling burst for ten frames; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float)> spawn_effect_6d{
    "spawn_effect_6d", 0, effect_spawn_address(0x6D)};

// (kind, x, y, z, band width, height, scale, sprite count, duration in frames, rise factor,
// rise target factor): a band of drifting sprites round the point; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, int32_t, int32_t, float,
                                             float)>
    spawn_effect_70{"spawn_effect_70", 0, effect_spawn_address(0x70)};

// (kind, x, y, z, scale, duration in frames: 0 or less lasts until the end request): two
// waving ribbons facing the camera, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_71{
    "spawn_effect_71", 0, effect_spawn_address(0x71)};

// (kind 0 or 1, x, y, z, scale, duration in frames: 0 or less lasts until the end
// request): the two-layer shimmer facing the camera, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_75{
    "spawn_effect_75", 0, effect_spawn_address(0x75)};

// (kind, x, y, z, scale, duration; its one caller passes zeros and the effect reads none):
// eleven piglets its owner places, shows and drives through the record; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_lil_piglet{
    "spawn_lil_piglet", 0, effect_spawn_address(0x7C)};

// (kind, centre x, y, z, scale, life in frames): seven objects turning on an upright ring
// round the centre, their states written by the owner; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_something_rotating{
    "spawn_something_rotating", 0, effect_spawn_address(0x7D)};

// (kind, x, y, z, scale, life in frames): an image beside the point facing the camera,
// its grey level and frame mode driven by its holder; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_80{
    "spawn_effect_80", 0, effect_spawn_address(0x80)};

// (kind 0 to 2, x, y, z, velocity x, y, z, target size, duration: 0 or less lasts until
// ended): the approaching sparkle and its constellation; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, float, float, float, int32_t)>
    spawn_effect_77{"spawn_effect_77", 0, effect_spawn_address(0x77)};

// (kind: 0 hides the top figure, x, y, z, scale, duration: 0 or less lasts until ended): a
// central figure with eight small figures round it; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_78{
    "spawn_effect_78", 0, effect_spawn_address(0x78)};

// (kind 0 to 18, x, y, z, a float it keeps, duration: 0 or less lasts until ended): the
// chapter change card, whose owner moves and fades it through its record; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_chapter_change{
    "spawn_chapter_change", 0, effect_spawn_address(0x79)};

// (kind, x, y, z, scale, duration: 0 or less lasts until ended): a spinning flipbook sprite
// thrown at random, bouncing for kinds 2 and above; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_7a{
    "spawn_effect_7a", 0, effect_spawn_address(0x7A)};

// (kind, x, y, z, scale, duration: 0 or less lasts until ended): a tilted figure facing the
// camera, with its band of sprites for kinds 0 and 1; the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_7b{
    "spawn_effect_7b", 0, effect_spawn_address(0x7B)};

// (flags << 8 | kind, x, y, z, scale, duration in frames: 0 or less lasts until the end
// request): the keyed layer sprite, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_83{
    "spawn_effect_83", 0, effect_spawn_address(0x83)};

// (kind, x, y, z, size, duration in frames: 0 or less lasts until the end request): the
// afterimage shape, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_85{
    "spawn_effect_85", 0, effect_spawn_address(0x85)};

// (kind, x, y, z, scale, duration in frames: 0 or less lasts until the end request): the
// symbol of the kind, the instance
inline constexpr guest::Callee<guest::addr_t(int32_t, float, float, float, float, int32_t)> spawn_effect_86{
    "spawn_effect_86", 0, effect_spawn_address(0x86)};

}  // namespace effects

}  // namespace game
