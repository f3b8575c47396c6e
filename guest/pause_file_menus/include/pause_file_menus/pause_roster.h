#pragma once

// The roster page (page 5): seven figures as NPC sprites at fixed places on a patterned
// backdrop, lit and bobbing once collected, black half-transparent silhouettes before; a
// grid cursor over them and the selected figure's name in a title window.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"

namespace game {

inline constexpr int32_t kPauseRosterFigures = 7;

// A figure's place in the window, and the cursor's place for a selection.
struct PauseRosterPlace : guest::Record<PauseRosterPlace, 8> {
  using Record::Record;
  GUEST_FIELD(int32_t, x, 0x00);
  GUEST_FIELD(int32_t, y, 0x04);
};

// Overlay data.
GUEST_DATA(kPauseMenuSection, 0x8024F8B0, kPauseRosterViewport, guest::addr_t)
inline constexpr guest::GlobalRecordArray<PauseSpriteAnims, kPauseRosterFigures> pause_roster_anims{0x8024F8C0};
inline constexpr guest::GlobalRecordArray<PauseRosterPlace, kPauseRosterFigures> pause_roster_places{0x8024F93C};
GUEST_DATA(guest::kNoSection, 0x8024F974, pause_roster_draw_order, guest::GlobalArray<int32_t, 7>)
inline constexpr guest::GlobalRecordArray<PauseRosterPlace, kPauseRosterFigures> pause_roster_cursor_places{0x8024F990};
GUEST_DATA(kPauseMenuSection, 0x8024F9C8, kPauseRosterWindows, guest::addr_t)  // two descriptors
GUEST_DATA(kPauseMenuSection, 0x8026A2B0, kPauseRosterBackdrop, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026F5A0, kPauseRosterRenderState, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FE78, kPauseRosterBoxStyle, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80270050, pause_roster_bob, guest::GlobalArray<double, 5>)

// The page's state.
GUEST_DATA(guest::kNoSection, 0x802706C0, pause_roster_sprites, guest::GlobalArray<int32_t, 7>)
GUEST_DATA(guest::kNoSection, 0x802706E0, pause_roster_entries, guest::GlobalArray<int32_t, 7>)
GUEST_DATA(guest::kNoSection, 0x802706FC, pause_roster_count, guest::Global<int32_t>)

inline constexpr int32_t kPauseRosterWindow = 39;
inline constexpr int32_t kPauseRosterNames = 0x1D002A;         // + figure
inline constexpr int32_t kPauseRosterDescriptions = 0x1D0031;  // + figure
inline constexpr int32_t kPauseTextNotCollected = 86;

void pause_collection_init(guest::Rdram rdram, MenuPageDesc page);
void pause_roster_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_roster_update(guest::Rdram rdram, MenuPageDesc page);
void pause_roster_cleanup(guest::Rdram rdram, MenuPageDesc page);
void pause_collection_draw_contents(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t opacity, int32_t darkening);
void pause_roster_draw_title(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening);

}  // namespace game
