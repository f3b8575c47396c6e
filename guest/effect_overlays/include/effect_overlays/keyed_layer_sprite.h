#pragma once

// Effect 0x83, the keyed layer sprite: up to four layers of one list each at a point,
// turned to face the camera, each with its own scale and alpha. In its idle state layer 0
// pulses (and, with the flags byte of the first argument set, the point wobbles and the
// state ends after 51 frames); three keyed states animate layers 1 and 2 from two
// 30-entry tables of the overlay, each with a two-frame burst of layer 3. Kinds 2 and 3
// also flash grey over the keyed states. A duration of 0 or less gives 1000, which does
// not count down; the end request then leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKeyedLayerSpriteSection, 150);

inline constexpr int32_t kKeyedLayerSpriteEffectId = 0x83;
inline constexpr int32_t kKeyedLayers = 4;
inline constexpr int32_t kKeyedLayerKeys = 30;  // entries of each table

// The states: idle, the keyed rise, the keyed fall, hidden, and the keyed hold.
inline constexpr int32_t kKeyedIdle = 0, kKeyedRise = 1, kKeyedFall = 4, kKeyedHidden = 5, kKeyedHold = 100;

struct Effect83Part : guest::Record<Effect83Part, 120> {
  using Record::Record;
  GUEST_FIELD(int32_t, flags, 0x00);  // bits 8 to 15 of the first argument
  GUEST_FIELD(int32_t, kind, 0x04);
  GUEST_FIELD(float, x, 0x08);
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(int32_t, life, 0x14);  // frames left
  GUEST_FIELD(int32_t, age, 0x18);
  GUEST_ARRAY(int32_t, prim, 0x1C, 3);  // red, green, blue; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x28);    // the fade's slot; the layers' alphas are drawn
  GUEST_ARRAY(int32_t, env, 0x2C, 4);   // red, green, blue, alpha
  GUEST_FIELD(float, scale, 0x3C);
  GUEST_ARRAY(float, layer_scale, 0x40, kKeyedLayers);    // 0 hides the layer
  GUEST_ARRAY(int32_t, layer_alpha, 0x50, kKeyedLayers);  // 0 hides the layer
  GUEST_ARRAY(int32_t, spare, 0x60, 4);
  GUEST_FIELD(int32_t, state, 0x70);
  GUEST_FIELD(int32_t, tick, 0x74);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122B90, keyed_layer_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122BA0, keyed_layer_flash_list, guest::Global<uint32_t>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122BA4, keyed_layer_setup_list, guest::Global<uint32_t>)  // drawn first
// The keys by tick of the rise and the hold, and of the fall: a halfword size, then a
// byte not read and the alpha byte.
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122BA8, keyed_layer_rise_keys, guest::GlobalArray<uint32_t, 30>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122C20, keyed_layer_fall_keys, guest::GlobalArray<uint32_t, 30>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CA0, keyed_layer_pulse_depth, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CA8, keyed_layer_wobble_rate, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CB0, keyed_layer_hold_key_size, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CB8, keyed_layer_hold_growth, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CC0, keyed_layer_held_key_size, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CC8, keyed_layer_held_growth, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CD0, keyed_layer_hold_outer, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CD8, keyed_layer_rise_key_size, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CE0, keyed_layer_rise_outer, guest::Global<double>)
GUEST_DATA(kKeyedLayerSpriteSection, 0xE0122CE8, keyed_layer_fall_key_size, guest::Global<double>)

// (flags << 8 | kind, x, y, z, scale, duration in frames): the instance
EffectObject effect_83_main(guest::Rdram rdram, int32_t flags_and_kind, float x, float y, float z, float scale,
                            int32_t duration);
void effect_83_init(guest::Rdram rdram, EffectObject effect);
void effect_83_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_83_render(guest::Rdram rdram, EffectObject effect);
void effect_83_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
