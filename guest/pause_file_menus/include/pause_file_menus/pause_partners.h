#pragma once

// The partner page (page 4): the recruited partners as NPC sprites on a carousel turning
// about a vertical axis, a strip of their portraits beside it, the selected partner's
// name and rank, and on A the list of that partner's moves.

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
inline constexpr guest::GlobalArray<uint32_t, kPausePartnerSlots> pause_partner_hud_scripts{0x8024F600};
inline constexpr guest::GlobalRecordArray<PauseSpriteAnims, kPausePartnerSlots> pause_partner_anims{0x8024F630};
inline constexpr guest::GlobalArray<int32_t, kPausePartnerSlots> pause_partner_ids{0x8024F6B0};  // partner id by slot
inline constexpr guest::GlobalArray<uint32_t, kPausePartnerSlots> pause_partner_help{0x8024F6D0};
inline constexpr guest::GlobalArray<int32_t, kPausePartnerSlots> pause_partner_first_move{0x8024F6F0};
inline constexpr guest::GlobalArray<uint32_t, kPausePartnerSlots> pause_partner_portrait_names{0x8024F718};
inline constexpr guest::GlobalArray<uint32_t, 2> pause_partner_portrait_images{0x8024F73C};   // 150 x 106, 8-bit
inline constexpr guest::GlobalArray<uint32_t, 2> pause_partner_portrait_buffers{0x8024F744};  // unpacked; the palette
inline constexpr guest::GlobalArray<int32_t, 2> pause_partner_portrait_cached{0x8024F7C0};    // slot held by each
inline constexpr guest::addr_t kPausePartnerWindows = 0x8024F7C8;                             // five descriptors
inline constexpr guest::addr_t kPausePartnerViewport = 0x8024F620;
inline constexpr guest::addr_t kPausePartnerPortraitRenderState = 0x8024F750;
inline constexpr guest::addr_t kPausePartnerBoxStyle = 0x8026FD98;
inline constexpr guest::Global<double> pause_partner_portrait_scale{0x80270040};        // pixels a unit of progress
inline constexpr guest::GlobalArray<uint8_t, 16> pause_partner_turn_steps{0x8024F87C};  // by whole degrees left
inline constexpr guest::Global<double> pause_partner_turn_fraction{0x80270048};

// The page's state.
inline constexpr guest::GlobalArray<int32_t, kPausePartnerSlots> pause_partner_hud{0x80270640};
inline constexpr guest::GlobalArray<int32_t, kPausePartnerSlots> pause_partner_sprites{0x80270660};  // by slot
inline constexpr guest::GlobalArray<int32_t, kPausePartnerSlots> pause_partner_slots{0x80270680};    // recruited
inline constexpr guest::Global<int32_t> pause_partner_selected{0x802706A0};  // index into the slots
inline constexpr guest::Global<int32_t> pause_partner_move_row{0x802706A4};
inline constexpr guest::Global<float> pause_partner_angle{0x802706A8};    // degrees
inline constexpr guest::Global<int32_t> pause_partner_focus{0x802706AC};  // 0 the carousel, 1 the move list
inline constexpr guest::Global<int32_t> pause_partner_count{0x802706B0};

inline constexpr int32_t kPausePartnerWindow = 34, kPausePartnerMoveWindow = 36;
inline constexpr int32_t kPausePartnerCarousel = 0, kPausePartnerMoveList = 1;

void pause_partners_init(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_update(guest::Rdram rdram, MenuPageDesc page);
void pause_partners_load_portraits(guest::Rdram rdram, int32_t slot);
void pause_partners_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);
void pause_partners_draw_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void pause_partners_draw_movelist(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);

// The number of moves a partner of the given rank lists (any rank past 2 is its own
// count), and the move of a list row: the two moves after the first are never listed.
constexpr int32_t pause_partner_move_count(int32_t rank) { return rank >= 0 && rank <= 2 ? rank + 2 : rank; }
constexpr int32_t pause_partner_move(int32_t first_move, int32_t row) {
  return row == 0 ? first_move : first_move + row + 2;
}

}  // namespace game
