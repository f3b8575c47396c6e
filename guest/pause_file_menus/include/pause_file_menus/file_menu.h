#pragma once

// The file menu: an overlay loaded at 0x80242BA0 for the file select and the language
// select, reached through the lookup. Its entries grow here with the menu.

#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kFileMenuSection, 7);

inline constexpr guest::addr_t kFileMenuDescriptor = 0x8007798C;  // its overlay descriptor (game data)
inline constexpr int32_t kFileMenuFileSelect = 0;
inline constexpr int32_t kFileMenuLanguageSelect = 1;

// One frame of the menu; the menu switches to the exit modes itself.
void filemenu_step(guest::Rdram rdram);
void filemenu_init(guest::Rdram rdram, int32_t kind);
void filemenu_cleanup(guest::Rdram rdram);
// Non-zero when the menu ended with a save file chosen.
int32_t filemenu_get_exit_result(guest::Rdram rdram);

}  // namespace game
