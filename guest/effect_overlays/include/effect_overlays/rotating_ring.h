#pragma once

// Effect 0x7d, something rotating: seven objects turning about a centre on a vertical
// ring, 4 degrees a frame. Each has its own colour, list and small state machine: its
// owner starts an appearing animation, in which heading, size, brightness and two alphas
// follow the overlay's tables frame by frame, and later a shrinking of its radius to 0,
// after which it is no longer drawn. Below full mode alpha an object is drawn through two
// scrolling texture windows, at full mode alpha solid with its own list. It lives for its
// life, or until the end request and 32 frames more.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRotatingRingSection, 144);

inline constexpr int32_t kRotatingRingEffectId = 0x7D;
inline constexpr int32_t kRotatingRingParts = 8;  // the header and seven objects

// The object states.
enum RingObjectState : uint8_t {
  kRingObjectResting = 0,  // and 6 and above
  kRingObjectAppear = 1,
  kRingObjectAppearing = 2,
  kRingObjectShrink = 3,
  kRingObjectShrinking = 4,
  kRingObjectGone = 5,
};

// Part 0 is the header, parts 1 to 7 the ring's objects; its owner writes an object's state.
struct SomethingRotatingPart : guest::Record<SomethingRotatingPart, 48> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the centre; object: its place, from the update
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // header: frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);   // header: age; object: its state's timer
  GUEST_FIELD(float, size, 0x18);    // header: the scale; object: its size
  GUEST_FIELD(float, tilt, 0x1C);    // object: degrees in its own plane
  GUEST_FIELD(float, heading, 0x20);  // header: the ring's tilt; object: degrees
  GUEST_FIELD(uint8_t, mode_alpha, 0x24);   // object: below 255 scrolling with this alpha, 255 solid
  GUEST_FIELD(uint8_t, solid_alpha, 0x25);  // object
  GUEST_ARRAY(uint8_t, rgb, 0x26, 3);       // object
  GUEST_FIELD(uint8_t, state, 0x29);        // object: RingObjectState
  GUEST_FIELD(float, radius, 0x2C);         // object: its distance from the centre
};

// The overlay's read-only data, as its image brings it: the lists after a solid and a
// scrolling object and before them, each object's solid list and base colour (entry
// i - 1), the appearing animation's tables (heading, mode alpha, solid alpha, brightness,
// size) and the step between neighbours, the brightness unit and the size unit.
GUEST_DATA(kRotatingRingSection, 0xE0116C60, something_rotating_solid_end_list, guest::Global<uint32_t>)
GUEST_DATA(kRotatingRingSection, 0xE0116C64, something_rotating_scroll_end_list, guest::Global<uint32_t>)
GUEST_DATA(kRotatingRingSection, 0xE0116C68, something_rotating_solid_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kRotatingRingSection, 0xE0116C6C, something_rotating_scroll_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kRotatingRingSection, 0xE0116C70, something_rotating_solid_lists, guest::GlobalArray<uint32_t, 7>)
GUEST_DATA(kRotatingRingSection, 0xE0116C8C, something_rotating_colours, guest::GlobalArray<uint8_t, 21>)
GUEST_DATA(kRotatingRingSection, 0xE0116CA4, something_rotating_headings, guest::GlobalArray<int16_t, 41>)
GUEST_DATA(kRotatingRingSection, 0xE0116CF8, something_rotating_mode_alphas, guest::GlobalArray<uint8_t, 13>)
GUEST_DATA(kRotatingRingSection, 0xE0116D08, something_rotating_solid_alphas, guest::GlobalArray<uint8_t, 52>)
GUEST_DATA(kRotatingRingSection, 0xE0116D3C, something_rotating_brightness, guest::GlobalArray<uint8_t, 48>)
GUEST_DATA(kRotatingRingSection, 0xE0116D6C, something_rotating_sizes, guest::GlobalArray<uint8_t, 24>)
GUEST_DATA(kRotatingRingSection, 0xE0116D90, something_rotating_spacing, guest::Global<double>)
GUEST_DATA(kRotatingRingSection, 0xE0116DB0, something_rotating_brightness_unit, guest::Global<double>)
GUEST_DATA(kRotatingRingSection, 0xE0116DB8, something_rotating_size_unit, guest::Global<double>)

// The set-up list of the ring's graphics.
inline constexpr uint32_t kSomethingRotatingSetupList = 0x090042E0;

// (kind, centre x, y, z, scale, life in frames): the instance
EffectObject something_rotating_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                     int32_t life);
void something_rotating_init(guest::Rdram rdram, EffectObject effect);
void something_rotating_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry something_rotating_render(guest::Rdram rdram, EffectObject effect);
// (0 to face the current camera, else not; the object): its matrix loaded, pushing
void something_rotating_push_matrix(guest::Rdram rdram, int32_t mode, SomethingRotatingPart object);
void something_rotating_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
