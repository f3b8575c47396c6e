#pragma once

// The full-screen background image behind rooms and battles: its state lives in the
// game-status record (`background_flags` and the fields after it); the background
// drawing reads it.

#include "data/script_interpreter.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

struct BackgroundDescriptor : guest::Record<BackgroundDescriptor, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(int16_t, x, 0x08);
  GUEST_FIELD(int16_t, y, 0x0A);
  GUEST_FIELD(int16_t, width, 0x0C);
  GUEST_FIELD(int16_t, height, 0x0E);
};

GUEST_DATA(guest::kNoSection, 0x80200000, kBackgroundImage, guest::addr_t)  // where a loaded image is unpacked
// State of the background drawing that a clear resets: the scroll value last accepted
// and the wave switch.
GUEST_DATA(guest::kNoSection, 0x801595A0, background_last_scroll, guest::Global<float>)
GUEST_DATA(guest::kSection2, 0x8014F12F, background_wave_enabled, guest::Global<int8_t>)

void background_load(guest::Rdram rdram, guest::addr_t name);
void background_clear(guest::Rdram rdram);
void background_set_image(guest::Rdram rdram, BackgroundDescriptor descriptor);
void background_set_layout(guest::Rdram rdram, int32_t width, int32_t height, int32_t x, int32_t y);
uint16_t blend_u16_by_256(guest::Rdram rdram, int32_t from, int32_t to, int32_t weight);

}  // namespace game
