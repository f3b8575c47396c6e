#pragma once

// Small services of the base code: integer sign and text, a byte-wise clear, a point
// transform and a copy on the float matrix layout, the story-progress stage the save
// code records, and a list push that nothing calls.

#include "data/boot_core.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The digit characters of int_to_string, "0123456789ABCDEF..." as the guest keeps them.
GUEST_DATA(guest::kMainSection, 0x800743E0, kDigitCharacters, guest::addr_t)

// The head of the list push_onto_linked_list pushes onto (no other user).
GUEST_DATA(guest::kMainSection, 0x80093D6C, pushed_list_head, guest::Global<uint32_t>)

int32_t int_sign(guest::Rdram rdram, int32_t value);
// The text of `value` in `base` (digits from the game's table) copied to `buffer`.
guest::addr_t int_to_string(guest::Rdram rdram, int32_t value, guest::addr_t buffer, int32_t base);
void fill_zero(guest::Rdram rdram, guest::addr_t address, int32_t count);
// The point (x, y, z, 1) through the matrix; the w passed is not read.
void transform_point_homogeneous(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, float w,
                                 guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z, guest::addr_t out_w);
void copy_matrix_f(guest::Rdram rdram, FloatMatrix source, FloatMatrix destination);
// 0 to 7 by the story-progress value, save byte 0.
int32_t story_progress_stage(guest::Rdram rdram);
int32_t push_onto_linked_list(guest::Rdram rdram, guest::addr_t record);

}  // namespace game
