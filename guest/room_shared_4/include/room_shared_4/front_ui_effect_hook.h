#pragma once

// The town rooms' front-UI effect hook: a native script function that hooks the room's
// draw function into the front-UI pass, which then shows effect 0x50 every frame in the
// variant that the room's mode word selects.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a draw copy has of its own: the room's mode word, an argument word resolved
// without a script (1 draws variant 0, 2 variant 1, anything else nothing).
struct FrontUiEffectDrawCopy {
  guest::addr_t mode_word;
};
// What a registering copy has of its own: its room's draw copy and the room's word that
// keeps the hook's id.
struct FrontUiEffectHookCopy {
  guest::addr_t draw;
  guest::addr_t hook_id_word;
};

// Once a frame in the front-UI pass: effect 0x50 in the variant the mode word selects.
void front_ui_effect_draw(guest::Rdram rdram, const FrontUiEffectDrawCopy& copy);
// Hooks the room's draw copy into the front-UI pass (no update) and keeps the hook's id
// in the room's word. Returns 2.
int32_t AddFrontUiEffectHook(guest::Rdram rdram, const FrontUiEffectHookCopy& copy, ScriptInstance script,
                             bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, mode_word) {section, address, {mode_word}},
inline constexpr guest::CopyRow<FrontUiEffectDrawCopy> kFrontUiEffectDrawCopies[] = {
#include "copies/front_ui_effect_draw.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, draw, hook_id_word) {section, address, {draw, hook_id_word}},
inline constexpr guest::CopyRow<FrontUiEffectHookCopy> kAddFrontUiEffectHookCopies[] = {
#include "copies/AddFrontUiEffectHook.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFrontUiEffectDrawCounts[] = {
#include "copies/front_ui_effect_draw.inc"
};
inline constexpr guest::CopyCount kAddFrontUiEffectHookCounts[] = {
#include "copies/AddFrontUiEffectHook.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kFrontUiEffectDrawSize =
#include "copies/front_ui_effect_draw.inc"
    ;
inline constexpr uint32_t kAddFrontUiEffectHookSize =
#include "copies/AddFrontUiEffectHook.inc"
    ;
#undef COPY_SIZE

}  // namespace game
