/*
 * Draws battle actor parts with palettes changed by the part's palette mode. The dispatcher picks
 * the mode's function, which updates the part's render record and then draws through either the
 * default path, with the sprite's own palettes, or the adjusted path, which hands the renderer a
 * list of palette slots. The palette_work helpers read the sprite's palette list, point the slots
 * at buffers and work out opacity for both paths. The record's white flag cuts across this: it
 * turns default draws into adjusted ones and swaps the list for white copies.
 */
#include "battle_actors/palette_adjust.h"

#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "palette_work.h"

namespace game {

namespace palette_work {

// Entries below `first` are counted without being looked at; from there the list is walked up to
// its end mark or the record's capacity. Loops over palette_count rely on this having run for the
// current sprite.
void capture(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int8_t first) {
  const PartRenderRecord rr = part.render();
  const int32_t id = sprite_id(part);
  rr.sprite_palettes() =
      npc_sprite != 0 ? call::sprite_palette_list(rdram, id) : call::player_sprite_palette_list(rdram, id);
  int8_t count = first;
  while (count < PartRenderRecord::kPalettes && list_entry(rdram, rr, count) != kListEnd)
    ++count;
  rr.palette_count() = count;
}

// Needed by modes that find a palette as set times set size plus index. NPC sprites report their
// own set size, while the player sprite uses a constant.
void set_palettes_per_set(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part) {
  part.render().palettes_per_set() =
      static_cast<int8_t>(npc_sprite != 0 ? call::sprite_palette_count(rdram, sprite_id(part)) : kPlayerPalettesPerSet);
}

void point_slots(PartRenderRecord rr) {
  // The slots are what the adjusted draw reads, so a buffer filled without this step would not
  // show.
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    rr.draw_palettes(i) = buffer(rr, i, 0).address();
}

void draw_adjusted(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  if (npc_sprite != 0)
    call::render_npc_part_adjusted(rdram, part, yaw, matrix);
  else
    call::render_player_part_adjusted(rdram, part, yaw, matrix);
}

void draw_default(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  if (npc_sprite != 0)
    call::render_npc_part_default(rdram, part, yaw, matrix);
  else
    call::render_player_part_default(rdram, part, yaw, matrix);
}

// Flag and alpha go together: the high bit is set only when the part is drawn less than opaque.
DrawOpacity draw_opacity(ActorPartRecord part) {
  DrawOpacity out{0, 255};
  if (part.opacity() < 255)
    out = {0x80000000u, part.opacity()};
  // The translucent factor is applied on top of the part's own opacity, in whole numbers: 255
  // becomes 120, and 128 becomes 128 * 120 / 255 = 60.
  if ((part.flags() & ActorPartRecord::kTranslucent) != 0)
    out = {0x80000000u, out.alpha * 120 / 255};
  return out;
}

}  // namespace palette_work

namespace {

using palette_work::DrawOpacity;
// Tells the sprite renderer that a palette list is passed along; the default draws leave it out
// and pass 0 as the list.
constexpr uint32_t kGivenPalettes = 0x20000000;

// Sprite word of a part's NPC sprite instance.
uint32_t npc_sprite_word(ActorPartRecord part, uint32_t flags) {
  return flags | static_cast<uint32_t>(part.sprite_instance());
}

// While the white flag is set, the default draws show white copies of the sprite's own
// palettes: they go through the adjusted draw with verbatim copies.
void capture_own_palettes(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  palette_work::capture(rdram, npc_sprite, part);
  // Copies go into the part's buffers, and the slots must point there before the adjusted draw,
  // since the white copies are built from the slots.
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i));
  palette_work::point_slots(rr);
}

// The list an adjusted draw hands the renderer.
guest::addr_t adjusted_list(guest::Rdram rdram, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  // Without the white flag the slots themselves are the list. With it the white copies are rebuilt
  // on each draw, so they follow changes made to the slots.
  if (rr.white() == 0)
    return rr.draw_palettes(0).address();
  call::part_build_white_palettes(rdram, part);
  return rr.white_palettes(0).address();
}

}  // namespace

int32_t render_with_adjusted_palettes(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                      FloatMatrix transform, int32_t no_advance) {
  const guest::addr_t matrix = transform.address();
  // Such a part skips its palette mode, so its palette animation stands still, but the sprite call
  // is still made.
  if ((part.flags() & ActorPartRecord::kNoRender) != 0) {
    DrawOpacity o = palette_work::draw_opacity(part);
    // A fully opaque part is passed with alpha 0 and no flag; one that is already partly
    // transparent keeps its own alpha and flag.
    if (o.alpha == 255)
      o = {0, 0};
    if (npc_sprite != 0)
      call::npc_sprite_render(rdram, npc_sprite_word(part, o.flag), yaw, o.alpha, 0, matrix);
    else
      call::player_sprite_render(rdram, o.flag, yaw, o.alpha, 0, matrix);
    return 0;
  }
  // Each mode function does its own drawing, so a mode without a case leaves the part undrawn.
  // Callers pass no_advance to draw again without moving the animation on.
  switch (part.render().palette_mode()) {
    case palette_mode::kNone:
      call::adjust_palettes_none(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kScaleA:
      call::adjust_palettes_scale_a(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kSequenceA:
      call::adjust_palettes_sequence_a(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kHalveShiftX:
      call::adjust_palettes_halve_shift_x(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kUseSet1:
      call::adjust_palettes_use_set1(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kBlinkShiftY:
      call::adjust_palettes_blink_shift_y(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kScaleB:
      call::adjust_palettes_scale_b(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kSequenceB:
      call::adjust_palettes_sequence_b(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kSequenceC:
      call::adjust_palettes_sequence_c(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    case palette_mode::kFadeBaseToSet2:
      // The last argument picks the start of the fade: 0 for the base set, 1 for set 1.
      call::adjust_palettes_fade_to_set2(rdram, npc_sprite, part, yaw, matrix, no_advance, 0);
      break;
    case palette_mode::kFadeSet1ToSet2:
      call::adjust_palettes_fade_to_set2(rdram, npc_sprite, part, yaw, matrix, no_advance, 1);
      break;
    case palette_mode::kCyclePair:
      // With 0 a single duration serves the whole cycle; with 1 each of the four phases has its
      // own.
      call::adjust_palettes_cycle_pair(rdram, npc_sprite, part, yaw, 0, matrix, no_advance);
      break;
    case palette_mode::kCyclePairTimed:
      call::adjust_palettes_cycle_pair(rdram, npc_sprite, part, yaw, 1, matrix, no_advance);
      break;
    case palette_mode::kCycleSetPair:
      call::adjust_palettes_cycle_set_pair(rdram, npc_sprite, part, yaw, matrix, no_advance);
      break;
    default:
      break;  // 1, 2, 11 and values outside 0..16 draw nothing
  }
  return 0;
}
GUEST_FUNCTION(kBattleSection, 0x802591EC, render_with_adjusted_palettes)

void part_build_white_palettes(guest::Rdram rdram, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  for (int32_t i = 0; i < rr.palette_count(); ++i) {
    // An empty slot is skipped, and its entry in the white list keeps the value it had.
    const guest::addr_t palette = rr.draw_palettes(i);
    if (palette == 0)
      continue;
    // Sets each bit but the lowest, which is kept: 0x0843 becomes 0xFFFF and 0x0842 becomes
    // 0xFFFE. In the console's 5-5-5-1 colours that is full white with the alpha bit unchanged, so
    // the sprite keeps its outline.
    for (int32_t c = 0; c < palette_work::kColours; ++c)
      rr.white_palette(i * palette_work::kColours + c) =
          static_cast<uint16_t>(0xFFFE | guest::load<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(c)));
    rr.white_palettes(i) = rr.white_palette(i * palette_work::kColours).address();
  }
}
GUEST_FUNCTION(kBattleSection, 0x80259494, part_build_white_palettes)

void render_npc_part_default(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  // The adjusted draw never comes back to the default one, so this detour cannot loop. It
  // overwrites the part's slots and palette buffers.
  if (part.render().white() != 0) {
    capture_own_palettes(rdram, 1, part);
    call::render_npc_part_adjusted(rdram, part, yaw, matrix);
    return;
  }
  const DrawOpacity o = palette_work::draw_opacity(part);
  call::npc_sprite_render(rdram, npc_sprite_word(part, o.flag), yaw, o.alpha, 0, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025950C, render_npc_part_default)

void render_npc_part_adjusted(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  const DrawOpacity o = palette_work::draw_opacity(part);
  // Must come before the sprite call, because building the list may rewrite the white copies that
  // call is given.
  const guest::addr_t list = adjusted_list(rdram, part);
  call::npc_sprite_render(rdram, npc_sprite_word(part, kGivenPalettes | o.flag), yaw, o.alpha, list, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x802596C0, render_npc_part_adjusted)

void render_player_part_default(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  if (part.render().white() != 0) {
    // The 0 selects the player sprite's palette list; the rest matches the NPC version.
    capture_own_palettes(rdram, 0, part);
    call::render_player_part_adjusted(rdram, part, yaw, matrix);
    return;
  }
  const DrawOpacity o = palette_work::draw_opacity(part);
  call::player_sprite_render(rdram, o.flag, yaw, o.alpha, 0, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x802597B0, render_player_part_default)

void render_player_part_adjusted(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix) {
  const DrawOpacity o = palette_work::draw_opacity(part);
  const guest::addr_t list = adjusted_list(rdram, part);
  // The player call takes the flags alone, with no sprite instance mixed in.
  call::player_sprite_render(rdram, kGivenPalettes | o.flag, yaw, o.alpha, list, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025995C, render_player_part_adjusted)

void adjust_palettes_none(guest::Rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, guest::addr_t matrix,
                          int32_t) {
  const PartRenderRecord rr = part.render();
  // Scale and offsets are put back once, on the first draw after a mode change asks for a restart;
  // later draws leave them to whoever sets them.
  if (rr.palette_restart() != 0) {
    part.vertical_scale() = 1;
    part.draw_offset(0) = 0;
    part.draw_offset(1) = 0;
    rr.palette_restart() = 0;
  }
  palette_work::draw_default(part.rdram(), npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x80259A48, adjust_palettes_none)

}  // namespace game
