#include "script_api/demo_input.h"

#include "boot_core/game_status.h"
#include "guest/resident_sections.h"

namespace game {

int32_t ReadDemoFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  args.next_var().set_int(static_cast<int8_t>(game_status(rdram).demo_state().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9A90, ReadDemoFlag)

int32_t HoldDemoButtons(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto buttons = static_cast<uint16_t>(args.next_int());
  game_status(rdram).demo_buttons() |= buttons;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9AC0, HoldDemoButtons)

int32_t ReleaseDemoButtons(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto buttons = static_cast<uint16_t>(args.next_int());
  game_status(rdram).demo_buttons() &= static_cast<uint16_t>(~buttons);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9AF8, ReleaseDemoButtons)

}  // namespace game
