#pragma once

// What the victory celebration draws of the player's choice among three: the framed boxes
// around the three choice icons (the current one set apart) and the content of its two
// windows, the current choice's text and the caption. The celebration state keeps the
// icons, the windows and the choice (`BattleRecord` +0x48: 0, 1, anything else the third).

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// The level-up screen's header HUD elements (+0 HP, +4 and +0xC FP, +8 BP), whose first,
// fourth and third are the icons of the choices, and the words of the stats that cannot
// rise (HP, FP, BP), which select each choice's second text; the celebration state sets them.
GUEST_DATA(guest::kNoSection, 0x8029FA80, btl_levelup_headers, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(guest::kNoSection, 0x8029FB60, btl_celebration_second_text, guest::GlobalArray<int32_t, 3>)

inline constexpr int32_t kCelebrationChoices = 3;
// The choice texts, their second texts, and the caption (messages of the game).
inline constexpr int32_t kCelebrationChoiceTexts[kCelebrationChoices] = {0x1D00A5, 0x1D00A6, 0x1D00A7};
inline constexpr int32_t kCelebrationSecondTexts[kCelebrationChoices] = {0x1D00A8, 0x1D00A9, 0x1D00AA};
inline constexpr int32_t kCelebrationCaption = 0x1D00AB;
// The celebration's sub-states in which the choice text is shown.
inline constexpr int32_t kCelebrationTextSubstates[] = {8, 15, 16};

// mark 1: the current choice's box is drawn at shade 0, the others at 100.
void btl_draw_celebration_choice_boxes(guest::Rdram rdram, int32_t mark);
// Window content callbacks: (callback data, x, y of the window's content).
void btl_celebration_choice_text_draw(guest::Rdram rdram, int32_t data, int32_t x, int32_t y);
void btl_celebration_caption_draw(guest::Rdram rdram, int32_t data, int32_t x, int32_t y);

}  // namespace game
