#pragma once

// Effect 0x10: a small camera-facing sign near a character, at a point, following the
// player or following a character record, set on an arc round its anchor in the camera's
// plane. It animates from the overlay's byte sequences (a byte a frame: a frame value, -1
// the end, another negative value a jump to sequence -value - 10). Kinds 0, 2, 3 and 4
// draw one sign whose cell follows the byte, in the kind's colour; kind 1 draws three red
// signs fanned 20 degrees apart, shown only on the byte 0. The entry hands the instance
// back through a word.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCharacterSignSection, 38);

inline constexpr int32_t kCharacterSignEffectId = 0x10;
inline constexpr int32_t kCharacterSignKinds = 5;
inline constexpr int32_t kCharacterSignFanKind = 1;
inline constexpr int32_t kCharacterSignUnlimited = 10000;   // frames left that never count down
inline constexpr uint32_t kSignFollowsPlayer = 0xFFFFFFFF;  // the anchor word; 0: none, else a character record

// Record 0 keeps the sequence for the whole instance.
struct Effect10Data : guest::Record<Effect10Data, 64> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the world position
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, offset_x, 0x10);  // from the anchor
  GUEST_FIELD(float, offset_y, 0x14);
  GUEST_FIELD(float, offset_z, 0x18);
  GUEST_FIELD(float, start_angle, 0x1C);  // degrees
  GUEST_FIELD(float, radius, 0x20);
  GUEST_FIELD(float, angle, 0x24);  // this part's on the arc
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(int32_t, frames_left, 0x2C);
  GUEST_FIELD(int32_t, sequence, 0x30);
  GUEST_FIELD(int32_t, position, 0x34);  // in the sequence, in bytes
  GUEST_FIELD(int32_t, current, 0x38);   // the byte last read
  GUEST_FIELD(uint32_t, anchor, 0x3C);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kCharacterSignSection, 0xE0020C90, character_sign_cell_lists, guest::GlobalArray<uint32_t, 5>)   // or 0
GUEST_DATA(kCharacterSignSection, 0xE0020CA4, character_sign_setup_lists, guest::GlobalArray<uint32_t, 5>)  // or 0
GUEST_DATA(kCharacterSignSection, 0xE0020D80, character_sign_sequences, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kCharacterSignSection, 0xE0020D94, character_sign_colours,
           guest::GlobalArray<uint8_t, 9>)  // kind 3, three at a time

// (kind, anchor, offset x, y, z, radius, start angle in degrees, life in frames (0 or
// less: no limit), the word that receives the instance)
void effect_10_main(guest::Rdram rdram, int32_t kind, uint32_t anchor, float x, float y, float z, float radius,
                    float angle, int32_t life, guest::addr_t instance_word);
void effect_10_init(guest::Rdram rdram, EffectObject effect);
void effect_10_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_10_render(guest::Rdram rdram, EffectObject effect);
void effect_10_appendGfx(guest::Rdram rdram, EffectObject effect);
// Sets part `index`'s world position, angle and scale on its arc round the anchor.
void effect_10_place_part(guest::Rdram rdram, Effect10Data part, int32_t index);

}  // namespace game
