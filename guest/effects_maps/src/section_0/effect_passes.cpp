#include "effects_maps/effect_passes.h"

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "effect_update.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Game flags of the time-freeze modes that stop the effects.
constexpr uint32_t kEffectsFrozen = 0x400 | 0x800;

// Whether an instance belongs to the mode the game is in (battle or field).
bool of_current_mode(guest::Rdram rdram, EffectObject instance) {
  return ((instance.flags() & kEffectInBattle) != 0) == (game_status(rdram).in_battle() != 0);
}

// Live, updated once, and of the current mode.
bool drawn(guest::Rdram rdram, EffectObject instance) {
  return (instance.flags() & (kEffectLive | kEffectUpdated)) == (kEffectLive | kEffectUpdated) &&
         of_current_mode(rdram, instance);
}

void append_ui_camera_setup(guest::Rdram rdram) {
  const int32_t index = data::current_camera_id(rdram);
  const CameraRecord camera = cameras(rdram, index);
  const auto quarter = [](int32_t v) {
    return static_cast<uint16_t>(static_cast<uint32_t>(guest::trunc_w(static_cast<float>(v) * 4.0f)) & 0xFFF);
  };
  const int32_t x = camera.screen_x(), y = camera.screen_y();
  const gbi::Command start[] = {
      gbi::pipe_sync(),
      gbi::viewport(camera.viewport().address()),
      gbi::clear_geometry_mode(0xFFFFFF),
      gbi::set_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryCullBack |
                             gbi::kGeometryShadingSmooth),
      gbi::set_scissor(
          {0, quarter(x), quarter(y), quarter(x + camera.screen_width()), quarter(y + camera.screen_height())}),
  };
  gfx_append(rdram, start);
  gfx_append(rdram, gbi::clip_ratio(2));
  if ((camera.flags() & kCameraOrthographic) != 0)
    return;
  gfx_append(rdram, gbi::perspective_normalization(camera.perspective_norm()));
  gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                    64u * static_cast<uint32_t>(index)));
}

}  // namespace

// Every slot is freed and every instance dropped without freeing: each caller re-creates
// the general heap next. The slots' TLB entries stay until a slot is taken again.
void reset_effect_system(guest::Rdram rdram) {
  for (int32_t i = 0; i < kEffectCodeSlots; ++i)
    effect_code_slots(rdram, i).flags() = 0;
  for (int32_t i = 0; i < kEffectInstances; ++i)
    data::effect_instances(rdram, i) = 0;
  sdk::osMapRange_recomp(rdram, kEffectLibraryTlbEntry, 0, kEffectLibraryAddress, kEffectLibraryPage, -1, -1);
  call::load_rom_range(rdram, kEffectLibraryRomStart, kEffectLibraryRomEnd, kEffectLibraryAddress);
}
GUEST_FUNCTION(guest::kMainSection, 0x80059C9C, reset_effect_system)

// Updates the live instances of the current mode; a slot no live instance used for four
// frame updates in a row is evicted.
void update_effects_frame(guest::Rdram rdram) {
  if ((data::game_flags(rdram) & kEffectsFrozen) != 0)
    return;
  for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
    const EffectCodeSlot slot = effect_code_slots(rdram, i);
    if ((slot.flags() & kEffectSlotInUse) != 0 && (slot.flags() & kEffectSlotEvictionPending) == 0) {
      slot.flags() |= kEffectSlotEvictionPending;
      slot.idle_countdown() = kEffectIdleFrames;
    }
  }
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = data::effect_instances(rdram, i);
    if (address == 0)
      continue;
    const EffectObject instance(rdram, address);
    if ((instance.flags() & kEffectLive) == 0)
      continue;
    const EffectCodeSlot slot(rdram, instance.code_slot());
    slot.flags() &= ~kEffectSlotEvictionPending;
    if (!of_current_mode(rdram, instance))
      continue;
    EffectUpdateInProgress& update = effect_update_in_progress();
    update = {i, false};
    guest::call_pointer<void(EffectObject)>(rdram, slot.update(), instance);
    const bool freed = update.freed;
    update = {};
    if (!freed)
      instance.flags() |= kEffectUpdated;
  }
  for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
    const EffectCodeSlot slot = effect_code_slots(rdram, i);
    if ((slot.flags() & (kEffectSlotInUse | kEffectSlotEvictionPending)) !=
        (kEffectSlotInUse | kEffectSlotEvictionPending))
      continue;
    if (slot.idle_countdown() != 0) {
      slot.idle_countdown() -= 1;
      continue;
    }
    if (slot.graphics() != 0) {
      call::general_heap_free(rdram, slot.graphics());
      slot.graphics() = 0;
    }
    slot.flags() = 0;
    sdk::osUnmapRange_recomp(rdram, i);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80059D50, update_effects_frame)

void draw_effects_world(guest::Rdram rdram) {
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = data::effect_instances(rdram, i);
    if (address == 0 || !drawn(rdram, EffectObject(rdram, address)))
      continue;
    const EffectObject instance(rdram, address);
    guest::call_pointer<void(EffectObject)>(rdram, EffectCodeSlot(rdram, instance.code_slot()).render_world(),
                                            instance);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80059EF4, draw_effects_world)

// The screen-space pass: the current camera's viewport, scissor, clip ratios and (for a
// perspective camera) projection come first, once, before the first instance that draws
// in screen space; a frame without one emits nothing.
void draw_effects_ui(guest::Rdram rdram) {
  bool set_up = false;
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t address = data::effect_instances(rdram, i);
    if (address == 0 || !drawn(rdram, EffectObject(rdram, address)))
      continue;
    const EffectObject instance(rdram, address);
    const guest::addr_t render = EffectCodeSlot(rdram, instance.code_slot()).render_ui();
    if (render == call::effect_noop.address)
      continue;
    if (!set_up) {
      append_ui_camera_setup(rdram);
      set_up = true;
    }
    guest::call_pointer<void(EffectObject)>(rdram, render, instance);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80059F94, draw_effects_ui)

}  // namespace game
