#pragma once

// The partner page (page 4): the recruited partners as NPC sprites on a carousel turning
// about a vertical axis, a strip of their portraits beside it, the selected partner's
// name and rank, and on A the list of that partner's moves.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

// A sprite's animations: word 0 the one it is created with and shows when not selected,
// word 1 the one while selected; the row is also the list of animations kept loaded.
struct PauseSpriteAnims : guest::Record<PauseSpriteAnims, 16> {
  using Record::Record;
  GUEST_FIELD(uint32_t, idle, 0x00);
  GUEST_FIELD(uint32_t, selected, 0x04);
};

// The partner slots: eight fixed places, each one partner.
inline constexpr int32_t kPausePartnerSlots = 8;

// Overlay data.
GUEST_DATA(guest::kNoSection, 0x8024F600, pause_partner_hud_scripts, guest::GlobalArray<uint32_t, 8>)
inline constexpr guest::GlobalRecordArray<PauseSpriteAnims, kPausePartnerSlots> pause_partner_anims{0x8024F630};
GUEST_DATA(guest::kNoSection, 0x8024F6B0, pause_partner_ids, guest::GlobalArray<int32_t, 8>)  // partner id by slot
GUEST_DATA(guest::kNoSection, 0x8024F6D0, pause_partner_help, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x8024F6F0, pause_partner_first_move, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x8024F718, pause_partner_portrait_names, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x8024F73C, pause_partner_portrait_images, guest::GlobalArray<uint32_t, 2>)   // 150 x 106, 8-bit
GUEST_DATA(guest::kNoSection, 0x8024F744, pause_partner_portrait_buffers, guest::GlobalArray<uint32_t, 2>)  // unpacked; the palette
GUEST_DATA(guest::kNoSection, 0x8024F7C0, pause_partner_portrait_cached, guest::GlobalArray<int32_t, 2>)    // slot held by each
GUEST_DATA(kPauseMenuSection, 0x8024F7C8, kPausePartnerWindows, guest::addr_t)                // five descriptors
inline constexpr int32_t kPausePartnerWindowCount = 5;
GUEST_DATA(kPauseMenuSection, 0x8024F620, kPausePartnerViewport, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8024F750, kPausePartnerPortraitRenderState, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FD98, kPausePartnerBoxStyle, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80270040, pause_partner_portrait_scale, guest::Global<double>)        // pixels a unit of progress
GUEST_DATA(guest::kNoSection, 0x8024F87C, pause_partner_turn_steps, guest::GlobalArray<uint8_t, 16>)  // by whole degrees left
GUEST_DATA(guest::kNoSection, 0x80270048, pause_partner_turn_fraction, guest::Global<double>)

// The page's state.
GUEST_DATA(guest::kNoSection, 0x80270640, pause_partner_hud, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x80270660, pause_partner_sprites, guest::GlobalArray<int32_t, 8>)  // by slot
GUEST_DATA(guest::kNoSection, 0x80270680, pause_partner_slots, guest::GlobalArray<int32_t, 8>)    // recruited
GUEST_DATA(guest::kNoSection, 0x802706A0, pause_partner_selected, guest::Global<int32_t>)  // index into the slots
GUEST_DATA(guest::kNoSection, 0x802706A4, pause_partner_move_row, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802706A8, pause_partner_angle, guest::Global<float>)    // degrees
GUEST_DATA(guest::kNoSection, 0x802706AC, pause_partner_focus, guest::Global<int32_t>)  // 0 the carousel, 1 the move list
GUEST_DATA(guest::kNoSection, 0x802706B0, pause_partner_count, guest::Global<int32_t>)

inline constexpr int32_t kPausePartnerWindow = 34, kPausePartnerMoveWindow = 36;
// The windows of the heading and of its icon among the page's five.
inline constexpr int32_t kPausePartnerHeadingWindow = 37, kPausePartnerIconWindow = 38;
inline constexpr int32_t kPausePartnerCarousel = 0, kPausePartnerMoveList = 1;
// The pause menu's text of the page's heading.
inline constexpr int32_t kPauseTextPartnerHeading = 85;

void pause_partners_init(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_update(guest::Rdram rdram, MenuPageDesc page);
// Destroys the page's eight HUD elements, then releases its eight sprite instances.
void pause_partners_cleanup(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_load_portraits(guest::Rdram rdram, int32_t slot);
void pause_partners_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);
void pause_partners_draw_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void pause_partners_draw_movelist(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);

// The page's heading (a text of the pause menu's) and the icon beside it.
void pause_partners_draw_heading(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t opacity, int32_t darkening);
void pause_partners_draw_icon(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);

// The number of moves a partner of the given rank lists (any rank past 2 is its own
// count), and the move of a list row: the two moves after the first are never listed.
constexpr int32_t pause_partner_move_count(int32_t rank) { return rank >= 0 && rank <= 2 ? rank + 2 : rank; }
constexpr int32_t pause_partner_move(int32_t first_move, int32_t row) {
  return row == 0 ? first_move : first_move + row + 2;
}

}  // namespace game
