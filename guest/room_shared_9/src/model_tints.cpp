// Model tint and blend colours, shared by the rooms that darken, fade and retint their
// models.

#include "room_shared_9/model_tints.h"

#include "calls/entities_models.h"
#include "game_data/camera.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Sets or fades the colours that darken and tint models. The darkening functions work on the
// models outside a given group, blending them towards black and blacking out the camera's
// background, either at once or over several calls. The fade's counter lives in the script's
// scratch, while the tint fade keeps its start, target and progress in guest statics, so one copy
// can run only one tint fade at a time.
constexpr int32_t kKeep = -1;
constexpr int32_t kTintBlend = 1, kTintPlain = 0;
constexpr int32_t kOutsideGroup = 1;
constexpr int32_t kDarknessStep = 32, kDarknessFull = 255;
constexpr int32_t kLighten = 0, kLightenAndRestore = 3;
constexpr int kCounterWord = 0;  // scratch word of the fade's counter
constexpr int32_t kColourBytes = 6;

void clear_frame_black(guest::Rdram rdram) {
  for (int32_t i = 0; i < 3; ++i)
    cameras(rdram, 0).background_color(i) = 0;
}

// Reaches in one call the full black blend that FadeRoomDarknessExceptGroup builds up to with
// direction 0.
int32_t darken_except(guest::Rdram rdram, uint16_t group) {
  call::model_group_set_tint_modes(rdram, group, kKeep, kTintBlend, kOutsideGroup);
  call::set_model_blend_color(rdram, 0, 0, 0, kDarknessFull);
  clear_frame_black(rdram);
  return kScriptDoneGoOn;
}

uint8_t low_byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

}  // namespace

int32_t DarkenRoomExceptGroup269(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return darken_except(rdram, 269);
}

int32_t DarkenRoomExceptGroup156(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return darken_except(rdram, 156);
}

int32_t DarkenRoomExceptGroup158(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return darken_except(rdram, 158);
}

int32_t DarkenRoomExceptGroup138(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return darken_except(rdram, 138);
}

int32_t FadeRoomDarknessExceptGroup(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  // Direction and group are read from the local words again on each call, so the script must leave
  // words 0 and 15 alone until the fade ends.
  const int32_t direction = script.localWords(0);
  const auto group = static_cast<uint16_t>(static_cast<uint32_t>(script.localWords(15).get()) & 0xFFFF);
  if (isInitialCall) {
    if (direction == kLighten)
      call::model_group_set_tint_modes(rdram, group, kKeep, kTintBlend, kOutsideGroup);
    script.scratch(kCounterWord) = 0;
  }
  auto counter = static_cast<int32_t>(script.scratch(kCounterWord).get()) + kDarknessStep;
  // The eighth step would reach 256, whose low byte is 0; the clamp makes it 255, which is also
  // the value the end test waits for.
  if (counter >= 256)
    counter = kDarknessFull;
  script.scratch(kCounterWord) = static_cast<uint32_t>(counter);
  // With direction 0 the black blend grows 32, 64 and so on to 255. With any other direction it
  // shrinks 223, 191 and so on to 0.
  const int32_t amount = direction == kLighten ? counter : kDarknessFull - counter;
  call::set_model_blend_color(rdram, 0, 0, 0, low_byte(amount));
  clear_frame_black(rdram);
  if (counter != kDarknessFull)
    return kScriptBlocked;
  if (direction == kLightenAndRestore)
    call::model_group_set_tint_modes(rdram, group, kKeep, kTintPlain, kOutsideGroup);
  return kScriptDoneGoOn;
}

int32_t FadeModelTintColorB(guest::Rdram rdram, const TintFadeCopy& copy, ScriptInstance script, bool isInitialCall) {
  const TintFadeStatics fade(rdram, copy.statics);
  if (isInitialCall) {
    // The current colour is captured only on the first call, so later calls interpolate from a
    // fixed start and not from their own output.
    call::get_model_tint_color_b(rdram, fade.start(0).address(), fade.start(1).address(), fade.start(2).address(),
                                 fade.start(3).address(), fade.start(4).address(), fade.start(5).address());
    ScriptArgs args(script);
    for (int32_t i = 0; i < kColourBytes; ++i)
      fade.target(i) = args.next_int();
    fade.duration() = args.next_int();
    fade.elapsed() = 0;
  }
  uint8_t value[kColourBytes];
  // A duration of zero or less sets the target at once, which also keeps the division below from
  // dividing by zero.
  if (fade.duration() <= 0) {
    for (int32_t i = 0; i < kColourBytes; ++i)
      value[i] = low_byte(fade.target(i));
    call::set_model_tint_color_b(rdram, value[0], value[1], value[2], value[3], value[4], value[5]);
    return kScriptDoneGoOn;
  }
  const int32_t elapsed = fade.elapsed() + 1;
  for (int32_t i = 0; i < kColourBytes; ++i) {
    const int32_t start = fade.start(i);
    // Multiplying before dividing keeps the precision. From 200 to 100 over 10 calls, the third
    // gives -300 / 10 = -30, so 170, and the last lands exactly on the target.
    const auto product =
        static_cast<int32_t>(static_cast<uint32_t>(fade.target(i) - start) * static_cast<uint32_t>(elapsed));
    value[i] = low_byte(start + product / fade.duration());
  }
  call::set_model_tint_color_b(rdram, value[0], value[1], value[2], value[3], value[4], value[5]);
  fade.elapsed() = elapsed;
  return elapsed >= fade.duration() ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t SetModelTintColorC(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t v[9];
  for (int32_t& word : v)
    word = args.next_int();
  // The first seven arguments are cut to bytes; the last two pass as full integers.
  call::set_model_tint_color_c(rdram, low_byte(v[0]), low_byte(v[1]), low_byte(v[2]), low_byte(v[3]), low_byte(v[4]),
                               low_byte(v[5]), low_byte(v[6]), v[7], v[8]);
  return kScriptDoneGoOn;
}

}  // namespace game
