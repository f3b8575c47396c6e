/*
 * Returns heap blocks a set number of ticks after they are handed in, prepares and switches the
 * HUD element state of world and battle, and hides UI windows by group. Blocks wait in a fixed
 * list that imgfx_defer_free fills and imgfx_deferred_free_tick counts down. hud_elements_init
 * clears the current mode's table and caches, while hud_elements_select picks them up as they
 * were. Both go by the in-battle status, which must be right before they run, and both publish the
 * mode's addresses through shared globals. A buffer or size given to set_hud_graphics_buffer
 * counts from the next hud_elements_init.
 */
#include "hud_sprites/hud_sprites.h"

#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"

namespace game {

// Uses the first entry whose block is 0, so block itself must not be 0. When every entry is taken
// nothing is recorded and the block stays allocated.
void imgfx_defer_free(guest::Rdram rdram, guest::addr_t block, uint8_t heap) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() != 0)
      continue;
    entry.block() = block;
    entry.countdown() = kImgFxDeferFrames;
    entry.heap() = heap;
    return;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A610, imgfx_defer_free)

void imgfx_deferred_free_tick(guest::Rdram rdram) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() == 0)
      continue;
    // The countdown drops before it is tested, so a block queued with 3 would be released on the
    // third tick.
    entry.countdown() = static_cast<uint8_t>(entry.countdown() - 1);
    if (entry.countdown() != 0)
      continue;
    // The heap byte must match the allocator the block came from: nonzero for game_alloc, 0 for
    // the general heap.
    if (entry.heap() != 0)
      game_free(rdram, entry.block());
    else
      general_heap_free(rdram, entry.block());
    // Block 0 is what marks the entry as free for imgfx_defer_free, so it is cleared only after
    // the release has used it.
    entry.block() = 0;
    entry.countdown() = 0;
    entry.heap() = 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A650, imgfx_deferred_free_tick)

void step_deferred_frees(guest::Rdram rdram) { imgfx_deferred_free_tick(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x8013A6E8, step_deferred_frees)

void hud_elements_update_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80141610, hud_elements_update_all)

void hud_elements_draw_back(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80142210, hud_elements_draw_back)

void hud_elements_draw_front(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014271C, hud_elements_draw_front)

void hud_elements_draw_world(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801436B4, hud_elements_draw_world)

void windows_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147414, windows_update)

void windows_draw(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147AC4, windows_draw)

namespace {

// Gives a reference to a constant, so that callers can recognise the mode by its address.
const HudElementMode& hud_mode(guest::Rdram rdram) {
  return game_status(rdram).in_battle() != 0 ? kHudBattleMode : kHudWorldMode;
}

// Loads the image buffer from the word at mode.buffer, which hud_elements_init must have written
// by then.
void make_mode_current(guest::Rdram rdram, const HudElementMode& mode) {
  hud_element_table(rdram) = mode.table;
  hud_buffer_counter(rdram) = mode.counter;
  hud_raster_cache(rdram) = mode.raster_cache;
  hud_palette_cache(rdram) = mode.palette_cache;
  hud_image_buffer(rdram) = guest::load<uint32_t>(rdram, mode.buffer);
}

}  // namespace

// Empties the current mode's table (the records are not freed) and takes a new image
// buffer (the previous one is not freed either). The 3D HUD camera is set up with the 3D
// drawing of HUD elements.
void hud_elements_init(guest::Rdram rdram) {
  const HudElementMode& mode = hud_mode(rdram);
  guest::addr_t buffer = hud_graphics_buffer(rdram);
  // A supplied buffer is used only in battle; the world always allocates its own at full size, and
  // a battle without one takes half.
  if (&mode == &kHudWorldMode || buffer == 0) {
    const uint32_t size = hud_graphics_buffer_size(rdram);
    buffer = general_heap_alloc(rdram,
                                &mode == &kHudWorldMode ? size : static_cast<uint32_t>(static_cast<int32_t>(size) / 2));
    if (buffer == 0)
      sdk::pause_self(rdram);
  }
  guest::store<uint32_t>(rdram, mode.buffer, buffer);
  make_mode_current(rdram, mode);
  guest::store<uint32_t>(rdram, mode.counter, 0);
  // Cache entries are 8 bytes apart and begin with their key; -1 marks an entry as empty.
  for (guest::addr_t i = 0; i < kHudImageCacheEntries; ++i) {
    guest::store<int32_t>(rdram, mode.raster_cache + 8 * i, -1);
    guest::store<int32_t>(rdram, mode.palette_cache + 8 * i, -1);
  }
  for (int32_t i = kHudElementSlots - 1; i >= 0; --i)
    guest::store<uint32_t>(rdram, mode.table + 4u * static_cast<uint32_t>(i), 0);
  hud_element_count(rdram) = 0;
  hud_frame_counter(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80141100, hud_elements_init)

// Selects the mode's table, caches and buffer as they were left; back in the world the
// battle's buffer is freed once.
void hud_elements_select(guest::Rdram rdram) {
  const HudElementMode& mode = hud_mode(rdram);
  if (&mode == &kHudWorldMode) {
    // The word is zeroed after the free, so selecting the world again does not free the same block
    // twice.
    if (const guest::addr_t battle = guest::load<uint32_t>(rdram, kHudBattleMode.buffer); battle != 0) {
      general_heap_free(rdram, battle);
      guest::store<uint32_t>(rdram, kHudBattleMode.buffer, 0);
    }
  }
  make_mode_current(rdram, mode);
  hud_element_count(rdram) = 0;
  hud_frame_counter(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80141300, hud_elements_select)

void set_hud_graphics_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size) {
  // A null buffer also restores the default size, whatever size was passed.
  hud_graphics_buffer(rdram) = buffer;
  hud_graphics_buffer_size(rdram) = buffer == 0 ? kHudGraphicsDefaultSize : size;
}
GUEST_FUNCTION(guest::kSection2, 0x801452E8, set_hud_graphics_buffer)

void windows_reset(guest::Rdram rdram) {
  // Clearing all flags drops kInUse too, so windows_select_group skips these windows until they
  // are set up again.
  for (int32_t i = 0; i < kUiWindows; ++i)
    ui_windows(rdram, i).flags() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801473F0, windows_reset)

void windows_select_group(guest::Rdram rdram, int32_t group) {
  // Each group is a pair of window indices, first and last, both included: group 1 reads entries 2
  // and 3. The group number is not range-checked.
  const int32_t first = window_groups(rdram, 2 * group), last = window_groups(rdram, 2 * group + 1);
  for (int32_t i = 0; i < kUiWindows; ++i) {
    const UiWindow window = ui_windows(rdram, i);
    if ((window.flags() & UiWindow::kInUse) == 0)
      continue;
    // With a range of 4 to 9, windows 4 and 9 are still shown and 10 is hidden. Only
    // kHiddenByGroup changes, so the other flags of a window survive a change of group.
    if (i >= first && i <= last)
      window.flags() &= static_cast<uint8_t>(~UiWindow::kHiddenByGroup);
    else
      window.flags() |= UiWindow::kHiddenByGroup;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147EC4, windows_select_group)

}  // namespace game
