#pragma once

// The frame's set-up list: the depth clear, the current camera's background fill (or
// the room's background image) and black bands around it; or, while a game state
// asks for it, a capture of the last frame, filtered on the processor and shown,
// darkened, behind everything.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// 0 to 128; its low byte is the primitive alpha of the shown capture.
GUEST_DATA(guest::kMainSection, 0x800741F8, capture_fade, guest::Global<uint32_t>)

void gfx_append_base_lists(guest::Rdram rdram);
void gfx_append_frame_setup(guest::Rdram rdram);
void capture_filter_edges(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, guest::addr_t output);
void capture_sample_pixel(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, int32_t row, int32_t column,
                          guest::addr_t sample);
void capture_resolve_pixel(guest::Rdram rdram, guest::addr_t samples, uint32_t centre, guest::addr_t output);
void capture_filter_median(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, guest::addr_t output);
void capture_median_pixel(guest::Rdram rdram, guest::addr_t samples, guest::addr_t output);
void gfx_append_image_copy(guest::Rdram rdram, guest::addr_t source, guest::addr_t destination);

}  // namespace game
