// Room end_01's init, the group 91 tint and its fade, and its NPC motions.

#include <algorithm>
#include <bit>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "room_unique_2/end_01_tint_and_motions.h"
#include "script_interpreter/native.h"

namespace game {

namespace end_01_room {

// Tints model group 91 black and fades the tint away, spins an NPC into view, and sends an NPC
// once around an orbit. The longer commands keep their progress in the script's scratch words and
// return kScriptBlocked until their last frame. The fade changes only the colour until its end, so
// the blend mode that end_01_DarkenGroup91 sets must already be on for it to show.
constexpr uint16_t kGroup = 91;
constexpr int32_t kKeep = -1, kBlendTint = 1, kNoTint = 0;
constexpr int32_t kFull = 255, kFadeStep = 10;
constexpr int32_t kSpinFrames = 45;
// In degrees: 810 is two and a quarter turns.
constexpr float kSpinTurns = 810.0f;
// 72 frames of 5 degrees make one full circle.
constexpr int32_t kOrbitFrames = 72;
constexpr float kOrbitStart = 180.0f, kOrbitStep = 5.0f, kHalfAxisX = 6.0f, kHalfAxisZ = 2.5f;
constexpr int32_t kEaseOut = 4;

// One frame of an orbit, the angle moved by `step`.
int32_t orbit(guest::Rdram rdram, ScriptInstance script, bool first, float step) {
  // Scratch words hold integers, so the angle is kept as the bit pattern of a float and cast back
  // on each frame.
  const auto left = script.scratch(0), npc_word = script.scratch(1), angle = script.scratch(3);
  if (first) {
    ScriptArgs args(script);
    // The NPC argument is read on the first frame only; later frames use the stored result.
    npc_word = call::resolve_script_npc(rdram, script, args.next_int());
    left = kOrbitFrames;
    angle = std::bit_cast<uint32_t>(kOrbitStart);
  }
  const NpcRecord npc(rdram, npc_word);
  const float a = call::wrap_angle_360(rdram, std::bit_cast<float>(angle.get()) + step);
  angle = std::bit_cast<uint32_t>(a);
  // The cosine and sine are added to the position as movement, so the path is much wider than 6
  // and 2.5: about 69 units in x and 29 in z from its middle. Over the full circle the movements
  // cancel, and the NPC ends where it began, apart from rounding.
  npc.pos().x() = npc.pos().x() + call::cosine_degrees(rdram, a) * kHalfAxisX;
  npc.pos().z() = npc.pos().z() + call::sine_degrees(rdram, a) * kHalfAxisZ;
  npc.drawn_yaw() = call::wrap_angle_360(rdram, 180.0f - a);
  left = left - 1;
  return left == 0 ? kScriptDone : kScriptBlocked;
}

}  // namespace end_01_room

int32_t end_01_room_init(guest::Rdram) { return 0; }
GUEST_FUNCTION(kEnd01Section, 0x80240000, end_01_room_init)

int32_t end_01_DarkenGroup91(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace end_01_room;
  call::model_group_set_tint_modes(rdram, kGroup, kKeep, kBlendTint, 0);
  call::set_model_blend_color(rdram, 0, 0, 0, kFull);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kEnd01Section, 0x802428C0, end_01_DarkenGroup91)

int32_t end_01_FadeGroup91Tint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace end_01_room;
  const auto alpha = script.scratch(1);
  if (isInitialCall)
    alpha = kFull;
  // Signed arithmetic lets the value drop below zero before it is clamped: 5 becomes -5, then 0.
  // The first call already shows 245, and the 26th reaches 0.
  const int32_t a = std::max(static_cast<int32_t>(alpha.get()) - kFadeStep, 0);
  alpha = static_cast<uint32_t>(a);
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(a));
  if (a != 0)
    return kScriptBlocked;
  // The tint is switched off only once its alpha is 0, so the change can't be seen.
  call::model_group_set_tint_modes(rdram, kGroup, kKeep, kNoTint, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kEnd01Section, 0x80242900, end_01_FadeGroup91Tint)

int32_t end_01_SpinAndFadeInNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace end_01_room;
  const auto counter = script.scratch(0), npc_word = script.scratch(2);
  if (isInitialCall) {
    // A missing NPC is stored as address 0, which the null test below catches.
    npc_word = call::find_npc_by_id_or_null(rdram, script.localWords(10)).address();
    counter = 0;
  }
  const NpcRecord npc(rdram, npc_word);
  // No NPC of that id: nothing to turn or fade, so the command is over.
  if (npc.is_null())
    return kScriptDone;
  const int32_t t = static_cast<int32_t>(counter.get());
  // The spin runs from 810 down to 0, so the NPC ends unturned just as its alpha reaches 255.
  npc.rotation().y() = call::update_lerp(rdram, kEaseOut, kSpinTurns, 0.0f, t, kSpinFrames);
  npc.base_alpha() =
      static_cast<uint8_t>(guest::trunc_w(call::update_lerp(rdram, kEaseOut, 0.0f, 255.0f, t, kSpinFrames)));
  counter = static_cast<uint32_t>(t + 1);
  // Frames 0 to 45 are all played, which takes 46 calls; stopping at 45 would leave out the final
  // pose.
  return t + 1 >= kSpinFrames + 1 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kEnd01Section, 0x80242978, end_01_SpinAndFadeInNpc)

int32_t end_01_OrbitNpcBackward(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The first frame turns from 180 to 175 degrees.
  return end_01_room::orbit(rdram, script, isInitialCall, -end_01_room::kOrbitStep);
}
GUEST_SCRIPT_NATIVE(kEnd01Section, 0x80242A68, end_01_OrbitNpcBackward)

int32_t end_01_OrbitNpcForward(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The first frame turns from 180 to 185 degrees.
  return end_01_room::orbit(rdram, script, isInitialCall, end_01_room::kOrbitStep);
}
GUEST_SCRIPT_NATIVE(kEnd01Section, 0x80242B68, end_01_OrbitNpcForward)

}  // namespace game
