// The background image state in the game-status record.

#include "script_interpreter/background.h"
#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/script_interpreter.h"
#include "game_data/game_status.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_interpreter/arguments.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

constexpr int16_t kClearedStatus = 180;
// Past this story progress (save byte 0) one background gives way to another.
constexpr int32_t kLaterStoryProgress = 52;
GUEST_DATA(guest::kSection2, 0x8014F120, kEarlierStoryBackground, guest::addr_t)  // asset names, cartridge data
GUEST_DATA(guest::kSection2, 0x8014F128, kLaterStoryBackground, guest::addr_t)

}  // namespace

// Unpacks the named background image to its buffer. A name the archive does not hold
// leaves the buffer as it was.
void background_load(guest::Rdram rdram, guest::addr_t name) {
  if (name == 0)
    return;
  const int32_t progress =
      call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  if (progress > kLaterStoryProgress && call::compare_strings(rdram, name, data::kEarlierStoryBackground) == 0)
    name = data::kLaterStoryBackground;
  guest::Frame frame(rdram);
  const guest::addr_t unpacked_size = frame.bytes(4);
  const guest::addr_t asset = call::read_asset_from_archive(rdram, name, unpacked_size);
  if (asset == 0)
    return;
  call::decode_lz_asset(rdram, LzAssetHeader(rdram, asset), data::kBackgroundImage);
  call::general_heap_free(rdram, asset);
}
GUEST_FUNCTION(guest::kSection2, 0x80145D70, background_load)

void background_clear(guest::Rdram rdram) {
  data::background_last_scroll(rdram) = 0.0f;
  data::background_wave_enabled(rdram) = 0;
  const GameStatusRecord status = game_status(rdram);
  status.background_status() = kClearedStatus;
  status.background_flags() &= kCaptureStateMask;  // the screen-capture state survives
}
GUEST_FUNCTION(guest::kSection2, 0x80145DF8, background_clear)

void background_set_image(guest::Rdram rdram, BackgroundDescriptor descriptor) {
  const GameStatusRecord status = game_status(rdram);
  status.background_width() = descriptor.width().get();
  status.background_height() = descriptor.height().get();
  status.background_x() = descriptor.x().get();
  status.background_y() = descriptor.y().get();
  status.background_pixels() = descriptor.raster().get();
  status.background_flags() |= kBackgroundImagePresent;
  status.background_palette() = descriptor.palette().get();
}
GUEST_FUNCTION(guest::kSection2, 0x80145E28, background_set_image)

// The layout alone: the image's addresses stay, but no image is shown.
void background_set_layout(guest::Rdram rdram, int32_t width, int32_t height, int32_t x, int32_t y) {
  const GameStatusRecord status = game_status(rdram);
  status.background_width() = static_cast<int16_t>(width);
  status.background_height() = static_cast<int16_t>(height);
  status.background_x() = static_cast<int16_t>(x);
  status.background_y() = static_cast<int16_t>(y);
  status.background_flags() &= static_cast<uint16_t>(~kBackgroundImagePresent);
}
GUEST_FUNCTION(guest::kSection2, 0x80145E70, background_set_layout)

// from + (to - from) * weight / 256 on 16-bit values, the product signed and the
// division truncating toward zero.
uint16_t blend_u16_by_256(guest::Rdram, int32_t from, int32_t to, int32_t weight) {
  const int32_t a = from & 0xFFFF;
  const int32_t product =
      static_cast<int32_t>((static_cast<uint32_t>(to) - static_cast<uint32_t>(a)) * static_cast<uint32_t>(weight));
  return static_cast<uint16_t>(a + product / 256);
}
GUEST_FUNCTION(guest::kSection2, 0x80145E98, blend_u16_by_256)

}  // namespace game
