// Room x493's model tints and its picture for the messages.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "messages_items/message_draw.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"

namespace game {

// Sets model tint bytes from six script arguments and, in a separate function, loads a picture
// with its palette from the cartridge for use in messages. Both finish in one call.
int32_t x493_SetTintColours(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  uint8_t b[6];
  // Each argument is cut to its low 8 bits, so 257 would arrive as 1.
  for (uint8_t& byte : b)
    byte = static_cast<uint8_t>(args.next_raw());
  call::set_model_tint_color_b(rdram, b[0], b[1], b[2], b[3], b[4], b[5]);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX493Section, 0x80240678, x493_SetTintColours)

int32_t x493_LoadMessageImage(guest::Rdram rdram, ScriptInstance, bool) {
  // The picture's and the palette's cartridge ranges.
  constexpr uint32_t kImageStart = 0x1164B8, kImageEnd = 0x11A23E, kPaletteStart = 0x11A240, kPaletteEnd = 0x11A440;
  // At one byte per texel, 150 by 105 is 15750 bytes, exactly the length of the image range
  // (0x3D86). Size and range must change together.
  constexpr uint16_t kWidth = 150, kHeight = 105;
  constexpr uint32_t kFormat = 2, kTexelSize = 1;
  call::load_rom_range(rdram, kImageStart, kImageEnd, data::x493_message_image);
  call::load_rom_range(rdram, kPaletteStart, kPaletteEnd, data::x493_message_palette);
  // The entry refers to the two loaded buffers and holds no pixels itself, so their contents must
  // stay in place while messages use the table.
  const MessageImageEntry entry(rdram, data::x493_message_image_table);
  entry.width() = kWidth;
  entry.height() = kHeight;
  entry.format() = kFormat;
  entry.raster() = data::x493_message_image;
  entry.palette() = data::x493_message_palette;
  entry.texel_size() = kTexelSize;
  call::msg_use_image_table(rdram, data::x493_message_image_table);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX493Section, 0x802406E0, x493_LoadMessageImage)

}  // namespace game
