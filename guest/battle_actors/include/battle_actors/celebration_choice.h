#pragma once

// What the victory celebration draws of the player's choice among three: the framed boxes
// around the three choice icons (the current one set apart) and the content of its two
// windows, the current choice's text and the caption. The celebration state keeps the
// icons, the windows and the choice (`BattleRecord` +0x48: 0, 1, anything else the third).

#include "battle_core/battle_core.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

// The HUD element of each choice's icon, and the words that select each choice's second
// text; the celebration state sets them.
inline constexpr guest::Global<int32_t> btl_celebration_icon_0{0x8029FA80};
inline constexpr guest::Global<int32_t> btl_celebration_icon_1{0x8029FA8C};
inline constexpr guest::Global<int32_t> btl_celebration_icon_2{0x8029FA88};
inline constexpr guest::GlobalArray<int32_t, 3> btl_celebration_second_text{0x8029FB60};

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
