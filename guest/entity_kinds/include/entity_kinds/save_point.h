#pragma once

// The save point: a block with a spinning emblem at which the player saves the game;
// its list pauses the world, shows a first-use message once, asks the save question
// and writes the save. Beside it, the hit-from-below test of the block contents and a
// shadow kind's one-tenth set-up.

#include "entities_models/entities.h"
#include "entities_models/shadows.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

// The message printers' done words and the two printers of the save question.
inline constexpr guest::Global<uint32_t> save_point_done_a{0x802EB390};
inline constexpr guest::Global<uint32_t> save_point_done_b{0x802EB394};
inline constexpr guest::Global<uint32_t> save_point_choice_printer{0x802EB398};
inline constexpr guest::Global<uint32_t> save_point_question_printer{0x802EB39C};

inline constexpr int32_t kSavePointFirstUseFlag = 95;
inline constexpr int32_t kMessageSavePointFirstUse = 0x1D0000, kMessageSaveQuestion = 0x1D0004,
                         kMessageYesNo = 0x1E000A, kMessageSaved = 0x1D0005;
inline constexpr guest::addr_t kSavePointDeclineList = 0x802E99DC;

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
