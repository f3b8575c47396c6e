// Room dgb_01's load of the cartridge block that follows its overlay.

#include "calls/boot_core.h"
#include "data/script_interpreter.h"
#include "room_unique_2/dgb_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace dgb_01_room {
constexpr uint32_t kBlockStart = 0xC20F40, kBlockEnd = 0xC2EBA0;
}  // namespace dgb_01_room

int32_t dgb_01_LoadRomBlock(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace dgb_01_room;
  // Into the buffer the backgrounds otherwise use.
  call::load_rom_range(rdram, kBlockStart, kBlockEnd, data::kBackgroundImage);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDgb01Section, 0x80240000, dgb_01_LoadRomBlock)

}  // namespace game
