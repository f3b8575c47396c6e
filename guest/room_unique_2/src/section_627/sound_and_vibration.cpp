// Room sam_08's looping sound placing and the controller's vibration.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace sam_08_room {
// Two one-shot script functions: one moves a looping sound to a point given as whole numbers, the
// other passes a strength and a duration to the controller's vibration.
constexpr uint32_t kLoopSound = 0x8000006C;
}

int32_t sam_08_PlaceLoopSound(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Arguments are consumed in the order read. Separate declarations fix that order, which reads
  // placed inside one call's parameter list would not.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  call::sound_loop_set_position(rdram, sam_08_room::kLoopSound, 0, static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSam08Section, 0x802416A4, sam_08_PlaceLoopSound)

int32_t sam_08_StartVibration(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t strength = args.next_int(), duration = args.next_int();
  call::request_vibration(rdram, strength, duration);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSam08Section, 0x8024174C, sam_08_StartVibration)

}  // namespace game
