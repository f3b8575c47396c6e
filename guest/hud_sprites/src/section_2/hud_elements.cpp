// HUD elements: the world and battle tables with their image buffers and caches, creation,
// the frame step that runs every element's script, destruction, and the accessors and
// setters game code calls by id.

#include <cstdio>
#include <optional>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/game_data.h"
#include "data/hud_sprites.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/imgfx.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Returns a reference to one of the two mode constants, not a copy, because callers compare its
// address with kHudBattleMode or kHudWorldMode to tell the modes apart.
const HudElementMode& hud_mode(guest::Rdram rdram) {
  return game_status(rdram).in_battle() != 0 ? kHudBattleMode : kHudWorldMode;
}

// The table, counter and caches are addresses fixed by the mode, but the image buffer is loaded
// from the word at mode.buffer. That word must therefore be stored before this runs.
void make_mode_current(guest::Rdram rdram, const HudElementMode& mode) {
  data::hud_element_table(rdram) = mode.table;
  data::hud_buffer_counter(rdram) = mode.counter;
  data::hud_raster_cache(rdram) = mode.raster_cache;
  data::hud_palette_cache(rdram) = mode.palette_cache;
  data::hud_image_buffer(rdram) = guest::load<uint32_t>(rdram, mode.buffer);
}

// Rewinds the mode's buffer counter and marks the cache entries unused with key -1. The two go
// together: a key that survived the rewind would still name an image in a buffer that is about to
// be filled again.
void empty_caches(guest::Rdram rdram, const HudElementMode& mode) {
  guest::store<uint32_t>(rdram, mode.counter, 0);
  for (uint32_t i = 0; i < kHudImageCacheEntries; ++i) {
    HudCacheEntry(rdram, mode.raster_cache + HudCacheEntry::kSize * i).key() = -1;
    HudCacheEntry(rdram, mode.palette_cache + HudCacheEntry::kSize * i).key() = -1;
  }
}

// A general-heap block of the buffer size (half of it in battle); the thread stops
// without one.
guest::addr_t take_image_buffer(guest::Rdram rdram, bool battle) {
  // The size is halved as a signed number, so a size of 0x10000 gives a battle 0x8000 bytes.
  const uint32_t size = data::hud_graphics_buffer_size(rdram);
  const guest::addr_t buffer =
      call::general_heap_alloc(rdram, battle ? static_cast<uint32_t>(static_cast<int32_t>(size) / 2) : size);
  if (buffer == 0)
    sdk::pause_self(rdram);
  return buffer;
}

// The live element of an id. The game passes only ids it was given; an id with no
// element is refused with a line rather than written through a null record.
std::optional<HudElement> live_element(guest::Rdram rdram, int32_t id, const char* operation) {
  // The lookup gives 0 when no table is selected, when the index is out of range and when the slot
  // is empty, so all three end in the same refusal.
  const guest::addr_t record = call::hud_element_get_record(rdram, id);
  if (record == 0) {
    std::fprintf(stderr, "[WARN] %s: HUD element 0x%X has no record; nothing is changed\n", operation,
                 static_cast<uint32_t>(id));
    return std::nullopt;
  }
  return HudElement(rdram, record);
}

// The transform of an element that has one, for the setters that do nothing without.
std::optional<HudElementTransform> transform_of(guest::Rdram rdram, int32_t id, const char* operation) {
  const std::optional<HudElement> e = live_element(rdram, id, operation);
  // A missing record has already been reported by live_element; a record without a transform is
  // passed over silently.
  if (!e || (e->flags() & HudElement::kHasTransform) == 0)
    return std::nullopt;
  return HudElementTransform(rdram, e->transform());
}

// A general-heap block for an element's transform, with position and rotation 0 and
// scale 1; the thread stops without one.
HudElementTransform new_transform(guest::Rdram rdram, HudElement e) {
  // Expects an element without a transform, since the pointer is overwritten and an earlier block
  // would not be freed. The callers set kHasTransform afterwards, and that flag, not the pointer,
  // is what transform_of tests.
  const guest::addr_t block = call::general_heap_alloc(rdram, HudElementTransform::kSize);
  e.transform() = block;
  if (block == 0)
    sdk::pause_self(rdram);
  const HudElementTransform t(rdram, block);
  // Index 0 is only a starting value; hud_element_add_fx_transform replaces it with the instance
  // it allocates.
  t.imgfx_index() = 0;
  t.position_x() = 0.0f;
  t.position_y() = 0.0f;
  t.position_z() = 0.0f;
  t.rotation_x() = 0.0f;
  t.rotation_y() = 0.0f;
  t.rotation_z() = 0.0f;
  t.scale_x() = 1.0f;
  t.scale_y() = 1.0f;
  t.scale_z() = 1.0f;
  // The pivot stays out of the game's set-up; it starts at 0 here, so a rotation before
  // anyone sets it turns about the centre rather than about whatever the heap held.
  t.pivot_x() = 0;
  t.pivot_y() = 0;
  return t;
}

}  // namespace

// Address of the id's 4-byte slot in the current table. The battle bit is masked out first, so
// index 5 gives table + 20 with or without it. The range is not checked here;
// hud_element_get_record does that for ids from outside.
guest::addr_t hud_element_slot(guest::Rdram rdram, int32_t id) {
  return data::hud_element_table(rdram) + 4u * static_cast<uint32_t>(id & ~kHudElementBattleId);
}

// Does no null check, so the slot must be known to be occupied, as it is for the slots
// collect_sorted has already listed.
HudElement hud_element_of(guest::Rdram rdram, int32_t id) {
  return HudElement(rdram, guest::load<uint32_t>(rdram, hud_element_slot(rdram, id)));
}

// Empties the current mode's table (the records are not freed) and takes a new image
// buffer (the previous one is not freed either).
void hud_elements_init(guest::Rdram rdram) {
  const HudElementMode& mode = hud_mode(rdram);
  const bool battle = &mode == &kHudBattleMode;
  guest::addr_t buffer = data::hud_graphics_buffer(rdram);
  // The world takes a new block each time; a battle does so only when no buffer was supplied
  // through hud_elements_set_battle_buffer.
  if (!battle || buffer == 0)
    buffer = take_image_buffer(rdram, battle);
  // Stored before make_mode_current, which reads the buffer address back from this word.
  guest::store<uint32_t>(rdram, mode.buffer, buffer);
  make_mode_current(rdram, mode);
  empty_caches(rdram, mode);
  for (int32_t i = kHudElementSlots - 1; i >= 0; --i)
    guest::store<uint32_t>(rdram, mode.table + 4u * static_cast<uint32_t>(i), 0);
  data::hud_element_count(rdram) = 0;
  data::hud_frame_counter(rdram) = 0;
  call::hud_camera_setup(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80141100, hud_elements_init)

// Selects the mode's table, caches and buffer as they were left; back in the world the
// battle's buffer is let go once. Only a buffer this module took from the general heap
// goes back to it: one the game supplied (the menus' fixed buffer over the room's memory,
// which the room's restore loads again) belongs to the game and is left alone.
void hud_elements_switch_table(guest::Rdram rdram) {
  const HudElementMode& mode = hud_mode(rdram);
  if (&mode == &kHudWorldMode) {
    // The stored address is zeroed below whether or not the block is freed, so a second switch in
    // the world finds nothing to release.
    if (const guest::addr_t battle = guest::load<uint32_t>(rdram, kHudBattleMode.buffer); battle != 0) {
      if (heap_holds_block(rdram, HeapBlockHeader(rdram, data::kGeneralHeap), battle))
        call::general_heap_free(rdram, battle);
      guest::store<uint32_t>(rdram, kHudBattleMode.buffer, 0);
    }
  }
  make_mode_current(rdram, mode);
  // The count restarts although the table keeps its elements. After a switch it is the balance of
  // creations and destructions since then, not the number of occupied slots.
  data::hud_element_count(rdram) = 0;
  data::hud_frame_counter(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80141300, hud_elements_switch_table)

void hud_elements_set_battle_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size) {
  // Only records the values; hud_elements_init and hud_graphics_reset use them when they next run.
  // The size also governs the world's allocation, so passing a null buffer puts the default size
  // back for both modes.
  data::hud_graphics_buffer(rdram) = buffer;
  data::hud_graphics_buffer_size(rdram) = buffer == 0 ? kHudGraphicsDefaultSize : size;
}
GUEST_FUNCTION(guest::kSection2, 0x801452E8, hud_elements_set_battle_buffer)

void hud_graphics_reset(guest::Rdram rdram) {
  // Replaces the image buffer and empties the caches but leaves the element table alone, so
  // existing elements survive. A battle with a supplied buffer keeps using that buffer and
  // allocates nothing.
  const HudElementMode& mode = hud_mode(rdram);
  guest::addr_t buffer = data::hud_graphics_buffer(rdram);
  if (&mode == &kHudWorldMode || buffer == 0) {
    // The old buffer goes first, so its space is available to the allocation that follows. The
    // address is read from the global before that is overwritten below.
    call::game_free(rdram, data::hud_image_buffer(rdram));
    const uint32_t size = data::hud_graphics_buffer_size(rdram);
    buffer =
        call::game_alloc(rdram, &mode == &kHudWorldMode ? size : static_cast<uint32_t>(static_cast<int32_t>(size) / 2));
    if (buffer == 0)
      sdk::pause_self(rdram);
  }
  guest::store<uint32_t>(rdram, mode.buffer, buffer);
  data::hud_image_buffer(rdram) = buffer;
  data::hud_buffer_counter(rdram) = mode.counter;
  data::hud_raster_cache(rdram) = mode.raster_cache;
  data::hud_palette_cache(rdram) = mode.palette_cache;
  empty_caches(rdram, mode);
}
GUEST_FUNCTION(guest::kSection2, 0x80144A5C, hud_graphics_reset)

int32_t hud_element_alloc(guest::Rdram rdram, guest::addr_t script) {
  // With a null table the search below would read slots from address 0 upward.
  if (data::hud_element_table(rdram) == 0) {
    std::fprintf(stderr, "[WARN] hud_element_alloc: no HUD element table is selected; the thread stops here\n");
    sdk::pause_self(rdram);
  }
  int32_t index = 0;
  // Takes the lowest empty slot, so the index of a destroyed element is handed out again and an
  // old id may come to name a new element.
  while (index < kHudElementSlots && guest::load<uint32_t>(rdram, hud_element_slot(rdram, index)) != 0)
    ++index;
  // A full table stops the thread, because the slot one past the end must not be written.
  if (index == kHudElementSlots)
    sdk::pause_self(rdram);
  const guest::addr_t record = call::game_alloc(rdram, HudElement::kSize);
  guest::store<uint32_t>(rdram, hud_element_slot(rdram, index), record);
  data::hud_element_count(rdram) += 1;
  if (record == 0)
    sdk::pause_self(rdram);
  const HudElement e(rdram, record);
  e.flags() = HudElement::kLive;
  // A null script is replaced by the default one here and, through the cursor, in scriptBase.
  // scriptLoop below keeps the null as passed.
  e.scriptCursor() = script == 0 ? data::kHudDefaultScript : script;
  e.waitFrames() = 1;
  // Preset -1 means no size yet: collect_sorted leaves out elements whose drawPreset is negative,
  // so the element is not drawn until one is set.
  e.drawPreset() = -1;
  e.texPreset() = -1;
  e.nudgeX() = 0;
  e.nudgeY() = 0;
  e.extraOffsetX() = 0;
  e.extraOffsetY() = 0;
  e.drawOrder() = 0;
  e.opacity() = 255;
  e.tintR() = 255;
  e.tintG() = 255;
  e.tintB() = 255;
  e.screenX() = 0;
  e.screenY() = 0;
  e.scriptLoop() = script;
  // Texture steps carry 10 fractional bits, so 1024 is one texel per drawn pixel, matching scale
  // 1.
  e.texStepX() = 1024;
  e.texStepY() = 1024;
  e.scriptBase() = e.scriptCursor();
  e.scale() = 1.0f;
  // The battle bit is added only after the slot has been filled, so the returned id carries it
  // while the table is indexed without it. An element in slot 3 gets id 3 in the world and
  // kHudElementBattleId + 3 in battle.
  if (game_status(rdram).in_battle() != 0) {
    index += kHudElementBattleId;
    e.flags() |= HudElement::kBattle;
  }
  // Loading comes before the first turn, and both happen before the caller has the id. Every field
  // set above must hold its starting value by now, since a later reset would undo what the script
  // did.
  hud_element_load_script(rdram, e, e.scriptCursor());
  hud_element_run_turn(rdram, e);
  return index;
}
GUEST_FUNCTION(guest::kSection2, 0x801414A4, hud_element_alloc)

void hud_elements_step(guest::Rdram rdram) {
  if (data::hud_element_table(rdram) == 0)
    return;  // no table selected yet: nothing to step
  // Walks the slots in index order, not draw order.
  for (int32_t i = 0; i < kHudElementSlots; ++i) {
    const guest::addr_t record = guest::load<uint32_t>(rdram, hud_element_slot(rdram, i));
    if (record == 0)
      continue;
    const HudElement e(rdram, record);
    const uint32_t flags = e.flags();
    // The frozen test comes before the destroy test, so a frozen element marked for destruction
    // stays until it is unfrozen.
    if (flags == 0 || (flags & HudElement::kFrozen) != 0)
      continue;
    if ((flags & HudElement::kDestroyPending) != 0) {
      // The bare index serves as an id even in battle, because the lookups mask the battle bit and
      // use the current table.
      call::hud_element_destroy(rdram, i);
      continue;
    }
    // A null cursor ends the whole pass, not just this slot; elements in higher slots are not
    // stepped this frame.
    if (e.scriptCursor() == 0)
      return;
    // A wait of 1 runs the turn in this very step. The wait is a byte, so 0 would wrap to 255 and
    // delay the turn to the 256th step.
    e.waitFrames() = static_cast<uint8_t>(e.waitFrames() - 1);
    if (e.waitFrames() == 0) {
      hud_element_run_turn(rdram, e);
    }
    // Reads the flags again instead of the copy taken above, so a tween the turn has just started
    // or stopped counts in this frame.
    if ((e.flags() & HudElement::kSizeTween) != 0) {
      e.tweenW() = e.tweenW() + e.tweenStepW();
      e.tweenH() = e.tweenH() + e.tweenStepH();
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80141610, hud_elements_step)

void hud_element_share_with_battle(guest::Rdram rdram, int32_t world_id, int32_t battle_id) {
  // Addresses both tables directly, whichever mode is current. Only the pointer is copied, so both
  // slots then name one record; destroying it through one table leaves the other slot pointing at
  // freed memory. Neither index is range-checked, unlike in hud_element_copy_slot.
  const uint32_t world = 4u * static_cast<uint32_t>(world_id & ~kHudElementBattleId);
  const uint32_t battle = 4u * static_cast<uint32_t>(battle_id & ~kHudElementBattleId);
  guest::store<uint32_t>(rdram, kHudBattleMode.table + battle,
                         guest::load<uint32_t>(rdram, kHudWorldMode.table + world));
}

guest::addr_t hud_element_current_script(guest::Rdram rdram, int32_t id) {
  // An id without an element gives 0. An element created with a null script gives the address of
  // the default script.
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_current_script");
  return e ? e->scriptBase() : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801448B0, hud_element_current_script)

guest::addr_t hud_element_get_record(guest::Rdram rdram, int32_t id) {
  if (data::hud_element_table(rdram) == 0)
    return 0;
  // The battle bit does not choose a table: the index is looked up in the current one, so a world
  // id used during a battle finds whatever the battle has in that slot.
  const int32_t index = id & ~kHudElementBattleId;
  if (index < 0 || index >= kHudElementSlots)
    return 0;
  return guest::load<uint32_t>(rdram, hud_element_slot(rdram, id));
}
GUEST_FUNCTION(guest::kSection2, 0x801448D4, hud_element_get_record)

void hud_element_destroy(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_destroy");
  if (!e)
    return;
  // The transform has to go first, because hud_element_free_transform finds it through the slot
  // and the record that are released next.
  if ((e->flags() & HudElement::kHasTransform) != 0)
    call::hud_element_free_transform(rdram, id);
  call::game_free(rdram, e->address());
  // Emptying the slot makes it available to hud_element_alloc and makes later calls with this id
  // fail the live_element test.
  guest::store<uint32_t>(rdram, hud_element_slot(rdram, id), 0);
  data::hud_element_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kSection2, 0x801448F4, hud_element_destroy)

void hud_element_set_screen_pos(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  // Coordinates are kept as 16-bit signed values; 40000 would be stored as -25536.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_screen_pos")) {
    e->screenX() = static_cast<int16_t>(x);
    e->screenY() = static_cast<int16_t>(y);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80144984, hud_element_set_screen_pos)

void hud_element_get_screen_pos(guest::Rdram rdram, int32_t id, guest::addr_t out_x, guest::addr_t out_y) {
  // Writes two 32-bit guest words, sign-extended from the stored 16 bits. Without an element the
  // outputs are left untouched, so the caller must not rely on them being set.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_get_screen_pos")) {
    guest::store<int32_t>(rdram, out_x, e->screenX());
    guest::store<int32_t>(rdram, out_y, e->screenY());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801449AC, hud_element_get_screen_pos)

void hud_element_set_byte_44(guest::Rdram rdram, int32_t id, int32_t key) {
  // The key is the drawOrder by which collect_sorted lists elements, larger first. It is kept as a
  // signed byte, so 127 is the highest and 200 would become -56.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_byte_44"))
    e->drawOrder() = static_cast<int8_t>(key);
}
GUEST_FUNCTION(guest::kSection2, 0x801449DC, hud_element_set_byte_44)

void hud_element_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  // Sets the bits without any of the work that may belong to them. kDestroyPending needs none,
  // since hud_elements_step acts on it, but kHasTransform must come from the add_transform
  // functions, which also supply the block.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_add_flags"))
    e->flags() |= bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80144A00, hud_element_add_flags)

void hud_element_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  // Clearing kHasTransform here would hide the block from hud_element_destroy and leak it;
  // hud_element_free_transform is the way to drop a transform.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_remove_flags"))
    e->flags() &= ~bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80144A2C, hud_element_remove_flags)

void hud_element_set_zoom(guest::Rdram rdram, int32_t id, float scale) {
  // Works out the drawn size and the texture steps for a scale from the image size and the
  // unscaled drawn size. The scale must not be 0, as the steps divide by it.
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_zoom");
  if (!e)
    return;
  e->scale() = scale;
  int32_t iw, ih, dw, dh;
  if ((e->flags() & HudElement::kCustomSize) != 0) {
    iw = e->customTexW();
    ih = e->customTexH();
    dw = e->customDrawW();
    dh = e->customDrawH();
  } else {
    // Both presets are used as indices, and a new element has -1 in them, so a size must have been
    // set before zooming.
    const HudSizePreset image = hud_size_presets(rdram, e->texPreset());
    const HudSizePreset drawn = hud_size_presets(rdram, e->drawPreset());
    iw = image.width();
    ih = image.height();
    dw = drawn.width();
    dh = drawn.height();
  }
  // The result is kept in a byte, so the scaled size must stay below 256: a drawn width of 64 at
  // scale 4 would come out as 0.
  e->zoomW() = static_cast<uint8_t>(guest::trunc_w(static_cast<float>(dw) * scale));
  e->zoomH() = static_cast<uint8_t>(guest::trunc_w(static_cast<float>(dh) * scale));
  // fx is drawn pixels per texel and the step is its inverse in 1/1024ths. An image 32 wide drawn
  // 32 wide at scale 0.5 gives fx 0.5 and step 2048, two texels for each pixel; zoomW is then 16.
  const float fx = static_cast<float>(dw) / static_cast<float>(iw) * scale;
  const float fy = static_cast<float>(dh) / static_cast<float>(ih) * scale;
  e->texStepX() = guest::trunc_w(1.0f / fx * 1024.0f);
  e->texStepY() = guest::trunc_w(1.0f / fy * 1024.0f);
  // Dropping kSizeTween stops hud_elements_step from changing the tween size of an element that
  // now has a fixed zoom.
  e->flags() = (e->flags() & ~HudElement::kSizeTween) | HudElement::kRescaled | HudElement::kZoomed;
}
GUEST_FUNCTION(guest::kSection2, 0x80144C20, hud_element_set_zoom)

void hud_element_set_size_preset(guest::Rdram rdram, int32_t id, int32_t preset) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_size_preset");
  if (!e)
    return;
  // Undoes any zoom or size tween along with the change of preset: steps, scale and flags return
  // to the unscaled state, so an earlier hud_element_set_zoom has to be repeated.
  e->texStepX() = 1024;
  e->texStepY() = 1024;
  e->texPreset() = static_cast<int8_t>(preset);
  e->drawPreset() = static_cast<int8_t>(preset);
  e->scale() = 1.0f;
  e->flags() &= ~(HudElement::kZoomed | HudElement::kSizeTween | HudElement::kRescaled);
}
GUEST_FUNCTION(guest::kSection2, 0x80144DF4, hud_element_set_size_preset)

uint32_t hud_element_get_flag_nibble(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_get_flag_nibble");
  // The tag sits in bits 24 to 27, so flags of 0x05000001 give 5. A missing element gives 0, the
  // same as a tag of 0.
  return e ? (e->flags() >> 24) & 0xF : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80144E4C, hud_element_get_flag_nibble)

void hud_element_set_flag_nibble(guest::Rdram rdram, int32_t id, uint32_t value) {
  // The value is shifted in unmasked, so it must lie between 0 and 15; a larger one would set
  // flags above the nibble.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_flag_nibble"))
    e->flags() = (e->flags() & ~HudElement::kTag) | (value << 24);
}
GUEST_FUNCTION(guest::kSection2, 0x80144E74, hud_element_set_flag_nibble)

void hud_element_set_opacity(guest::Rdram rdram, int32_t id, int32_t opacity) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_opacity");
  if (!e)
    return;
  // kTranslucent has to follow the opacity, because hud_tinted_render_mode chooses the render mode
  // from the flag alone. Only exactly 255 clears it; 0 still counts as translucent.
  e->opacity() = static_cast<uint8_t>(opacity);
  e->flags() |= HudElement::kTranslucent;
  if (opacity == 255)
    e->flags() &= ~HudElement::kTranslucent;
}
GUEST_FUNCTION(guest::kSection2, 0x80144EB0, hud_element_set_opacity)

void hud_element_tint(guest::Rdram rdram, int32_t id, int32_t r, int32_t g, int32_t b) {
  // Each component is cut to its low 8 bits, so the range is 0 to 255; 255 is the value a new
  // element starts with.
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_tint")) {
    e->tintR() = static_cast<uint8_t>(r);
    e->tintG() = static_cast<uint8_t>(g);
    e->tintB() = static_cast<uint8_t>(b);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80144EFC, hud_element_tint)

void hud_element_place(guest::Rdram rdram, int32_t id, float x, float y, float z) {
  // The position belongs to the transform and is separate from screenX and screenY, which this
  // leaves alone.
  if (const std::optional<HudElementTransform> t = transform_of(rdram, id, "hud_element_place")) {
    t->position_x() = x;
    t->position_y() = y;
    t->position_z() = z;
  }
}

void hud_element_turn(guest::Rdram rdram, int32_t id, float x, float y, float z) {
  // Replaces all three angles rather than adding to them; the rotation turns about the point set
  // by hud_element_pivot_at.
  if (const std::optional<HudElementTransform> t = transform_of(rdram, id, "hud_element_turn")) {
    t->rotation_x() = x;
    t->rotation_y() = y;
    t->rotation_z() = z;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80145224, hud_element_turn)

void hud_element_stretch(guest::Rdram rdram, int32_t id, float x, float y, float z) {
  // Sets the transform's own scale, which is independent of the scale and texture steps kept by
  // hud_element_set_zoom.
  if (const std::optional<HudElementTransform> t = transform_of(rdram, id, "hud_element_stretch")) {
    t->scale_x() = x;
    t->scale_y() = y;
    t->scale_z() = z;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x801451D4, hud_element_stretch)

void hud_element_pivot_at(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  // Stored as 16-bit signed offsets; 0, 0 is the centre, which is also where a new transform
  // starts.
  if (const std::optional<HudElementTransform> t = transform_of(rdram, id, "hud_element_pivot_at")) {
    t->pivot_x() = static_cast<int16_t>(x);
    t->pivot_y() = static_cast<int16_t>(y);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80145274, hud_element_pivot_at)

void hud_element_copy_slot(guest::Rdram rdram, int32_t a, int32_t b) {
  // Both indices are checked before either table is touched, and a bad one makes the call do
  // nothing. The pointer goes from the world table to the battle table, so the two slots share one
  // record.
  const int32_t from = a & ~kHudElementBattleId, to = b & ~kHudElementBattleId;
  if (from < 0 || from >= kHudElementSlots || to < 0 || to >= kHudElementSlots)
    return;
  guest::store<uint32_t>(rdram, kHudBattleMode.table + 4 * static_cast<guest::addr_t>(to),
                         guest::load<uint32_t>(rdram, kHudWorldMode.table + 4 * static_cast<guest::addr_t>(from)));
}
GUEST_FUNCTION(guest::kSection2, 0x801452B4, hud_element_copy_slot)

void hud_element_add_transform(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_add_transform");
  if (!e)
    return;
  new_transform(rdram, *e);
  // kNoFxInstance records that imgfx_index holds no allocated instance, so
  // hud_element_free_transform will not hand index 0 to imgfx_free.
  e->flags() |= HudElement::kHasTransform | HudElement::kNoFxInstance;
  call::hud_camera_setup(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80144FD8, hud_element_add_transform)

void hud_element_add_transform_ex(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_add_transform_ex");
  if (!e)
    return;
  new_transform(rdram, *e);
  // Differs from hud_element_add_transform only in kCamera1, which hud_element_free_transform
  // clears again.
  e->flags() |= HudElement::kHasTransform | HudElement::kNoFxInstance | HudElement::kCamera1;
  call::hud_camera_setup(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80145070, hud_element_add_transform_ex)

void hud_element_add_fx_transform(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_add_fx_transform");
  if (!e)
    return;
  const HudElementTransform t = new_transform(rdram, *e);
  // kNoFxInstance is left out on purpose: its absence makes hud_element_free_transform release the
  // instance allocated on the next line.
  e->flags() |= HudElement::kHasTransform;
  t.imgfx_index() = call::imgfx_alloc(rdram, 1);
  call::hud_camera_setup(rdram);
}

void hud_element_free_transform(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_free_transform");
  if (!e)
    return;
  // Expects an element that has a transform; hud_element_destroy tests kHasTransform before
  // calling, and other callers must do the same.
  const HudElementTransform t(rdram, e->transform());
  // The instance index lives inside the block, so it has to be read before the block is freed.
  if ((e->flags() & HudElement::kNoFxInstance) == 0)
    call::imgfx_free(rdram, static_cast<uint32_t>(t.imgfx_index()));
  call::general_heap_free(rdram, t.address());
  e->transform() = 0;
  // All three flags are cleared together, so that a transform added later does not inherit the
  // kind of this one.
  e->flags() &= ~(HudElement::kHasTransform | HudElement::kNoFxInstance | HudElement::kCamera1);
}
GUEST_FUNCTION(guest::kSection2, 0x80145108, hud_element_free_transform)

}  // namespace game
