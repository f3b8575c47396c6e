#pragma once

// The save point: a block with a spinning emblem at which the player saves the game;
// its list pauses the world, shows a first-use message once, asks the save question
// and writes the save. Beside it, the hit-from-below test of the block contents and a
// shadow kind's one-tenth set-up.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "game_data/shadows.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// The message printers' done words and the two printers of the save question.
GUEST_DATA(guest::kNoSection, 0x802EB390, save_point_done_a, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802EB394, save_point_done_b, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802EB398, save_point_choice_printer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802EB39C, save_point_question_printer, guest::Global<uint32_t>)

inline constexpr int32_t kSavePointFirstUseFlag = 95;
inline constexpr int32_t kMessageSavePointFirstUse = 0x1D0000, kMessageSaveQuestion = 0x1D0004,
                         kMessageYesNo = 0x1E000A, kMessageSaved = 0x1D0005;
GUEST_DATA(guest::kSection5, 0x802E99DC, kSavePointDeclineList, guest::addr_t)

void entity_save_point_init(guest::Rdram rdram, Entity entity);
void entity_save_point_idle(guest::Rdram rdram, Entity entity);
void entity_save_point_setup_render(guest::Rdram rdram, int32_t slot);
void entity_save_point_begin_pause(guest::Rdram rdram, Entity entity);
void entity_save_point_end_pause(guest::Rdram rdram, Entity entity);
void entity_save_point_show_first_message(guest::Rdram rdram, Entity entity);
void entity_save_point_await_message(guest::Rdram rdram, Entity entity);
void entity_save_point_open_prompt(guest::Rdram rdram, Entity entity);
void entity_save_point_await_prompt(guest::Rdram rdram, Entity entity);
void entity_save_point_handle_choice(guest::Rdram rdram, Entity entity);
void entity_save_point_show_saved(guest::Rdram rdram, Entity entity);
void entity_save_point_save_game(guest::Rdram rdram, Entity entity);
int32_t entity_is_bumped_from_below(guest::Rdram rdram, Entity entity);
void shadow_init_scale_tenth(guest::Rdram rdram, Shadow shadow);

}  // namespace game
