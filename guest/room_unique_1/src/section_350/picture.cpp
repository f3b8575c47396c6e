// The kmr room of section 350: the full-screen picture.

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "room_unique_1/kmr_scene_rooms.h"
#include "script_interpreter/native.h"
#include "system_library/string_lz.h"

namespace game {

namespace kmr_s350_picture {
// Each strip is two lines, so the picture is 200 by 112 pixels and takes 56 * 0x640 = 89600 bytes.
constexpr int32_t kStrips = 56;
constexpr uint32_t kStripBytes = 0x640;  // two lines of 200 32-bit pixels
}  // namespace kmr_s350_picture

int32_t kmr_s350_init(guest::Rdram) { return 1; }
GUEST_FUNCTION(kKmrS350Section, 0x80240000, kmr_s350_init)

void kmr_s350_draw_picture(guest::Rdram rdram, uint32_t) {
  using namespace kmr_s350_picture;
  gfx_append(rdram, gbi::call_list(data::kmr_s350_strip_setup_list));
  gfx_append(rdram, gbi::Command{0xFA000000, data::kmr_s350_picture_alpha(rdram) & 0xFF});  // black, that alpha
  gfx_append(rdram, gbi::pipe_sync());
  // Held unsigned so that the sums below wrap in a defined way before they are masked to the
  // 12-bit coordinate fields.
  const uint32_t top = static_cast<uint32_t>(data::kmr_s350_picture_top(rdram));
  const uint32_t pixels = data::kmr_s350_picture_pixels(rdram);
  for (uint32_t i = 0; i < kStrips; ++i) {
    // Texture memory holds 4 KB, far less than the picture, so each strip of 1600 bytes is loaded
    // and drawn before the next replaces it. The load sync has to stand between the tile set-up
    // and the load, and the pipe sync between the load and the new tile settings.
    const gbi::Command strip[] = {
        {0xFD1800C7, pixels + kStripBytes * i},
        {0xF5186400, 0x07000000},
        {0xE6000000, 0},
        {0xF4000000, 0x0731C004},
        {0xE7000000, 0},
        {0xF5186400, 0},
        {0xF2000000, 0x0031C004},
        // From (60, top + 2i) to (260, top + 2i + 2).
        {0xE4410000 | (((top + 2 + 2 * i) * 4) & 0xFFF), 0x000F0000 | (((top + 2 * i) * 4) & 0xFFF)},
        {0xE1000000, 0},
        {0xF1000000, 0x04000400},
    };
    gfx_append(rdram, strip);
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kKmrS350Section, 0x80240010, kmr_s350_draw_picture)

int32_t kmr_s350_LoadPicture(guest::Rdram rdram, ScriptInstance, bool) {
  // Lends guest memory for the size that the archive read writes back; the size must therefore be
  // loaded after that read.
  guest::Frame frame(rdram);
  const guest::addr_t size = frame.bytes(4);
  const guest::addr_t packed = call::read_asset_from_archive(rdram, data::kmr_s350_picture_asset_name, size);
  const guest::addr_t buffer = call::game_alloc(rdram, guest::load<uint32_t>(rdram, size));
  data::kmr_s350_picture_buffer(rdram) = buffer;
  call::decode_lz_asset(rdram, LzAssetHeader(rdram, packed), buffer);
  // The packed copy has served once it is decoded; the decoded buffer stays, as the draw hook
  // reads its pixels.
  call::general_heap_free(rdram, packed);
  // The decoded data opens with the offset of its pixels: a first word of 0x10 puts them 16 bytes
  // after the buffer's start.
  data::kmr_s350_picture_pixels(rdram) = buffer + guest::load<uint32_t>(rdram, buffer);
  // Added last, so the pixel address is in place before the hook can draw.
  call::render_hook_add_front_ui(rdram, 0, call::kmr_s350_draw_picture.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS350Section, 0x80240210, kmr_s350_LoadPicture)

int32_t kmr_s350_SetPictureAlpha(guest::Rdram rdram, ScriptInstance script, bool) {
  // Stored whole, but the drawing keeps the low 8 bits: 255 is the highest useful value and 256
  // would draw as 0.
  data::kmr_s350_picture_alpha(rdram) = static_cast<uint32_t>(script.localWords(0).get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS350Section, 0x802402B4, kmr_s350_SetPictureAlpha)

int32_t kmr_s350_SetPictureTop(guest::Rdram rdram, ScriptInstance script, bool) {
  // The picture covers the 112 lines from this one down, so a script can slide it by changing
  // local 0 and calling again.
  data::kmr_s350_picture_top(rdram) = script.localWords(0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS350Section, 0x802402C8, kmr_s350_SetPictureTop)

}  // namespace game
