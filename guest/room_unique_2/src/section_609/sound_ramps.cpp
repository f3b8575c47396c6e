// Room flo_13's falling sound ramps at its NPCs.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/flo_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace flo_13_ramps {

// Two natives play the same falling sound, one at NPC 1 for a length given by the script, one at
// NPC 0 for a fixed 80 frames. Both block the script and leave each frame to ramp_frame, which
// keeps its count in scratch word 0.
constexpr int32_t kSound = 661, kEvery = 5, kNpc0Duration = 80;
constexpr uint32_t kPlacement = 0x200002;  // screen method 2, at least volume 60
constexpr float kHighPitch = 500.0f;

// One frame of the ramp at `npc`: the sound on every fifth frame; true once done.
bool ramp_frame(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, int32_t duration, bool first) {
  const auto counter = script.scratch(0);
  if (first)
    counter = 0;
  const int32_t t = static_cast<int32_t>(counter.get());
  // Frame 0 counts too, so a length of 80 plays at 0, 5 and so on up to 80, 17 times in all.
  if (t % kEvery == 0) {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(4);
    // Placed anew for each sound, so it follows an NPC that moves. The results are two halfwords,
    // at offsets 0 and 2.
    call::sound_spatialize(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z(), out, out + 2, kPlacement);
    // The pitch goes from 500 at frame 0 to 0 at the last frame.
    const int16_t pitch =
        static_cast<int16_t>(guest::trunc_w(call::update_lerp(rdram, 0, kHighPitch, 0.0f, t, duration)));
    call::sound_start_ex(rdram, kSound, guest::load<int16_t>(rdram, out) & 0xFF,
                         guest::load<int16_t>(rdram, out + 2) & 0xFF, pitch);
  }
  counter = static_cast<uint32_t>(t + 1);
  // The frame equal to the duration is still played, so 80 takes 81 calls.
  return t + 1 > duration;
}

}  // namespace flo_13_ramps

int32_t flo_13_PlayNpc1SoundRamp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = call::find_npc_by_id(rdram, 1);
  ScriptArgs args(script);
  // The argument is read again on every call, and the ramp uses that value.
  const int32_t duration = args.next_int();
  script.scratch(1) = static_cast<uint32_t>(duration);
  return flo_13_ramps::ramp_frame(rdram, script, npc, duration, isInitialCall) ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kFlo13Section, 0x802433C0, flo_13_PlayNpc1SoundRamp)

int32_t flo_13_PlayNpc0SoundRamp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = call::find_npc_by_id(rdram, 0);
  return flo_13_ramps::ramp_frame(rdram, script, npc, flo_13_ramps::kNpc0Duration, isInitialCall) ? kScriptDoneGoOn
                                                                                                  : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kFlo13Section, 0x802434D4, flo_13_PlayNpc0SoundRamp)

}  // namespace game
