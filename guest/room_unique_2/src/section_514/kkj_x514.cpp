// Room kkj_x514's effect rings and its screen flash and fade.

#include "room_unique_2/kkj_x514.h"

#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "effect_overlays/circling_satellites.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace kkj_x514_room {

// Spawns, moves and ends effects for scripts, and drives the front screen overlay through a flash
// and a fade. An effect is passed around as its guest address: spawning leaves it in local word 0,
// ending reads it from there, and moving takes it as an argument. The flash and the fade take one
// step per call and keep their progress in scratch words. The flash finishes with the overlay at
// level 255, which is where the fade begins, and the fade sets no colour of its own.
constexpr int32_t kOverlayType = 1;  // fills the viewport
constexpr int32_t kFlashRed = 208;
constexpr int32_t kFull = 255;
constexpr int32_t kBuildStep = 7, kPaleStep = 14, kFadeStep = 16;
enum FlashPhase : uint32_t { kBuilding = 0, kPaling = 1, kFlashDone = 2 };

// The script's integer is used as an address without a check, so it must name an effect that still
// exists.
Effect2FData ring_of(guest::Rdram rdram, int32_t instance) {
  return Effect2FData(rdram, EffectObject(rdram, static_cast<guest::addr_t>(instance)).data());
}

int32_t spawn(guest::Rdram rdram, ScriptInstance script) {
  guest::Frame frame(rdram);
  // The spawn call reports the new effect through guest memory, so a temporary word is reserved in
  // a guest frame for it.
  const guest::addr_t result = frame.bytes(4);
  effects::spawn_effect_2f(rdram, 0, static_cast<float>(script.localWords(0).get()),
                           static_cast<float>(script.localWords(1).get()),
                           static_cast<float>(script.localWords(2).get()),
                           static_cast<float>(script.localWords(3).get()), script.localWords(4).get(), result);
  // Local word 0 is the first spawn argument as well as the result, so it is overwritten only
  // after the call, and a script must set it again before another spawn.
  script.localWords(0) = guest::load<int32_t>(rdram, result);
  return kScriptDoneGoOn;
}

int32_t end(guest::Rdram rdram, ScriptInstance script) {
  // Only the active word is cleared here. Local word 0 still holds the effect's address
  // afterwards.
  ring_of(rdram, script.localWords(0).get()).active() = 0;
  return kScriptDoneGoOn;
}

// The flash tests for exactly 255, which steps of 7 or 14 from 0 would meet or miss by chance.
// Both reach 252, and the next step, 259 or 266, is cut to 255.
int32_t capped(int32_t level) { return level >= 256 ? kFull : level; }

}  // namespace kkj_x514_room

int32_t kkj_x514_SpawnEffect2F(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::spawn(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240B18, kkj_x514_SpawnEffect2F)
int32_t kkj_x514_SpawnEffect2F_B(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::spawn(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240C60, kkj_x514_SpawnEffect2F_B)
int32_t kkj_x514_SpawnEffect2F_C(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::spawn(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240EB8, kkj_x514_SpawnEffect2F_C)

int32_t kkj_x514_EndEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::end(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240B8C, kkj_x514_EndEffect)
int32_t kkj_x514_EndEffect_B(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::end(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240CD4, kkj_x514_EndEffect_B)
int32_t kkj_x514_EndEffect_C(guest::Rdram rdram, ScriptInstance script, bool) {
  return kkj_x514_room::end(rdram, script);
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240F2C, kkj_x514_EndEffect_C)

int32_t kkj_x514_MoveEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t instance = args.next_int();
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  // The three position words are written directly into the effect's data, so the move takes place
  // at once with no easing.
  const Effect2FData ring = kkj_x514_room::ring_of(rdram, instance);
  ring.x() = static_cast<float>(x);
  ring.y() = static_cast<float>(y);
  ring.z() = static_cast<float>(z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240BA0, kkj_x514_MoveEffect)

int32_t kkj_x514_FlashScreenRed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_x514_room;
  // These refer to the scratch words themselves, so assigning to them keeps the values for the
  // next call.
  auto level = script.scratch(1), phase = script.scratch(2);
  if (isInitialCall) {
    level = 0;
    phase = kBuilding;
  }
  const int32_t now = static_cast<int32_t>(level.get());
  switch (phase.get()) {
    case kBuilding:
      call::screen_overlay_set_rgb(rdram, kScreenOverlayFront, kFlashRed, 0, 0);
      call::screen_overlay_set_front(rdram, kOverlayType, static_cast<float>(now));
      // Levels 0, 7 and so on up to 252 take 37 calls, and the 38th draws 255 and starts the next
      // phase from 0.
      if (now == kFull) {
        level = 0;
        phase = kPaling;
      } else {
        level = static_cast<uint32_t>(capped(now + kBuildStep));
      }
      break;
    case kPaling: {
      // Green and blue rise from 0 to 208 while red stays at 208, turning the red into light grey.
      // At level 126 they are 126 * 208 / 255 = 102. This phase takes 20 calls.
      const int32_t pale = (now * kFlashRed / kFull) & 0xFF;
      call::screen_overlay_set_rgb(rdram, kScreenOverlayFront, kFlashRed, pale, pale);
      call::screen_overlay_set_front(rdram, kOverlayType, static_cast<float>(kFull));
      if (now == kFull)
        phase = kFlashDone;
      level = static_cast<uint32_t>(capped(now + kPaleStep));
      break;
    }
    default:
      break;
  }
  // The phase is read again after the switch, so the call that draws the last level is also the
  // one that finishes.
  return phase.get() == kFlashDone ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240D30, kkj_x514_FlashScreenRed)

int32_t kkj_x514_FadeScreenOverlayOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_x514_room;
  auto level = script.scratch(1);
  if (isInitialCall)
    level = static_cast<uint32_t>(kFull);
  const int32_t now = static_cast<int32_t>(level.get());
  call::screen_overlay_set_front(rdram, kOverlayType, static_cast<float>(now));
  // Tested after the overlay is set, so level 0 is really applied before the script goes on. The
  // levels run 255, 239 and so on to 15, then 0, which makes 17 calls.
  if (now == 0)
    return kScriptDoneGoOn;
  // From 15 the step gives -1, which is raised to 0 so that the test for zero is met.
  const int32_t next = now - kFadeStep;
  level = static_cast<uint32_t>(next < 1 ? 0 : next);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKkjX514Section, 0x80240E54, kkj_x514_FadeScreenOverlayOut)

}  // namespace game
