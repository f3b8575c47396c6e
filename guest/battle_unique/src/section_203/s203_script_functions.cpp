// Battle area s203's script functions: points, angles, tables, effects and the music cue.

#include "battle_unique/s203_ribbons.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The float fields of the effects' data these functions place.
constexpr uint32_t kS203EffectX = 0x04, kS203EffectY = 0x08, kS203EffectScale = 0x10;
// SetEffectData2C writes only the first of these; SetEffectFloatPair gives both the same value.
constexpr uint32_t kS203EffectPairFirst = 0x2C, kS203EffectPairSecond = 0x30;
// Scales arrive as whole hundredths: 150 becomes 1.5.
constexpr float kS203Hundredth = 0.01f;

// The music cue.
constexpr int32_t kS203CueSound = 0xD4;
constexpr int32_t kS203CuePlayer = 0, kS203CueFadeMs = 500, kS203CueVolume = 8;
constexpr int32_t kS203FirstSong = 139, kS203FirstVariation = 0;
constexpr int32_t kS203NextSong = 13, kS203NextVariation = 1;
// Compared with a counter that goes up once a call. From a count of 0, the first call is frame 1,
// the 80th stops the music and the 340th sets the next song.
constexpr int32_t kS203StopFrame = 80, kS203NextSongFrame = 340;

// The script's integer is the guest address of the effect object; what comes back is the address
// of its data, to which the field offsets above are added.
guest::addr_t s203_effect_data(guest::Rdram rdram, int32_t effect) {
  return EffectObject(rdram, static_cast<guest::addr_t>(effect)).data();
}

// Shared by both table getters. Entries are four bytes each, so index 3 reads the word at table +
// 12. The script has to keep the index inside the table. The output is taken raw, as the place to
// store to.
int32_t s203_table_word(guest::Rdram rdram, ScriptInstance script, guest::addr_t table) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t out = args.next_raw();
  call::evt_store_int(rdram, script, out, guest::load<int32_t>(rdram, table + 4 * static_cast<uint32_t>(index)));
  return kScriptDoneGoOn;
}

}  // namespace

// Takes a ribbon, a point number and three coordinates. Coordinates lie packed in threes, so point
// 2 fills elements 6, 7 and 8.
int32_t b_area_s203_SetChainPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t chain = args.next_int(), point = args.next_int();
  const RibbonChain ribbon = ribbon_chain(rdram, chain);
  for (int32_t axis = 0; axis < 3; ++axis)
    ribbon.control_points(3 * point + axis) = static_cast<float>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x8021812C, b_area_s203_SetChainPoint)

int32_t StoreRowFloat(guest::Rdram rdram, ScriptInstance script, bool) {
  // Sets the angle of one control point, with row as the ribbon and column as the point. The
  // ribbon set-up later averages these angles in place, so they must be written before it runs; an
  // angle stored afterwards would be used without averaging.
  ScriptArgs args(script);
  const int32_t row = args.next_int(), column = args.next_int();
  // Two arguments are read and dropped so that the next read reaches the fifth one, the value.
  args.next_int();
  args.next_int();
  const int32_t value = args.next_int();
  ribbon_chain(rdram, row).angles(column) = static_cast<float>(value);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218224, StoreRowFloat)

int32_t DiscardFiveArgs(guest::Rdram, ScriptInstance script, bool) {
  // Uses up its five arguments and changes nothing else, so a script can call it without effect.
  ScriptArgs args(script);
  for (int32_t i = 0; i < 5; ++i)
    args.next_int();
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x802182E4, DiscardFiveArgs)

int32_t PlaceEffectAtPolarOffset(guest::Rdram rdram, ScriptInstance script, bool) {
  // Puts an effect at a distance from a centre, subtracting the polar offset, so angle 0 lies
  // toward lower x. With x 100, y 20, angle 0, radius 50 and y_offset 10 the effect lands at (50,
  // 30).
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  const int32_t x = args.next_int(), y = args.next_int(), angle = args.next_int();
  const int32_t radius = args.next_int(), y_offset = args.next_int(), scale = args.next_int();
  const guest::addr_t d = s203_effect_data(rdram, effect);
  const auto a = static_cast<float>(angle), r = static_cast<float>(radius);
  guest::store<float>(rdram, d + kS203EffectX, static_cast<float>(x) - r * call::cosine_degrees(rdram, a));
  guest::store<float>(rdram, d + kS203EffectY, static_cast<float>(y + y_offset) - r * call::sine_degrees(rdram, a));
  guest::store<float>(rdram, d + kS203EffectScale, static_cast<float>(scale) * kS203Hundredth);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218930, PlaceEffectAtPolarOffset)

int32_t b_area_s203_PlayMusicSequence(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // Kept in area data and advanced before any branch, so the first call counts as a frame too.
  const int32_t frame = data::music_sequence_frame(rdram) + 1;
  data::music_sequence_frame(rdram) = frame;
  // The cue sound and the first song start together; returning here means the frame tests below
  // are not made on the first call.
  if (isInitialCall) {
    call::sound_start(rdram, kS203CueSound);
    call::music_set_song(rdram, kS203CuePlayer, kS203FirstSong, kS203FirstVariation, kS203CueFadeMs, kS203CueVolume);
    return kScriptBlocked;
  }
  // Stopping the music does not end the sequence: the function keeps blocking until the next
  // song's frame.
  if (frame == kS203StopFrame) {
    call::music_stop_both(rdram);
    return kScriptBlocked;
  }
  // The only way out of the sequence. The test is for equality, so it relies on the counter going
  // up by exactly one a call.
  if (frame == kS203NextSongFrame) {
    call::music_set_song(rdram, kS203CuePlayer, kS203NextSong, kS203NextVariation, kS203CueFadeMs, kS203CueVolume);
    return kScriptDoneGoOn;
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218A98, b_area_s203_PlayMusicSequence)

int32_t GetTableWordA(guest::Rdram rdram, ScriptInstance script, bool) {
  return s203_table_word(rdram, script, data::kS203WordTableA);
}
GUEST_FUNCTION(kS203AreaSection, 0x80218B38, GetTableWordA)

int32_t GetTableWordB(guest::Rdram rdram, ScriptInstance script, bool) {
  return s203_table_word(rdram, script, data::kS203WordTableB);
}
GUEST_FUNCTION(kS203AreaSection, 0x80218B90, GetTableWordB)

int32_t b_area_s203_GetOffsetPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  // Uses the same formula as PlaceEffectAtPolarOffset, but returns the point to the script instead
  // of moving an effect.
  ScriptArgs args(script);
  const int32_t cx = args.next_int(), cy = args.next_int(), angle = args.next_int();
  const int32_t radius = args.next_int(), dy = args.next_int();
  const int32_t out_x = args.next_raw(), out_y = args.next_raw();
  const auto a = static_cast<float>(angle), r = static_cast<float>(radius);
  const float x = static_cast<float>(cx) - r * call::cosine_degrees(rdram, a);
  const float y = static_cast<float>(cy + dy) - r * call::sine_degrees(rdram, a);
  // The fraction is cut toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
  call::evt_store_int(rdram, script, out_x, guest::trunc_w(x));
  call::evt_store_int(rdram, script, out_y, guest::trunc_w(y));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218BE8, b_area_s203_GetOffsetPoint)

int32_t b_area_s203_SetEffectData2C(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  // Read as a float and stored unscaled, unlike the scale in PlaceEffectAtPolarOffset, which is
  // given in hundredths.
  const float value = args.next_float();
  guest::store<float>(rdram, s203_effect_data(rdram, effect) + kS203EffectPairFirst, value);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218D40, b_area_s203_SetEffectData2C)

int32_t b_area_s203_SetEffectData04(guest::Rdram rdram, ScriptInstance script, bool) {
  // Moves the effect along x alone; its y and scale keep their values.
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  const int32_t value = args.next_int();
  guest::store<float>(rdram, s203_effect_data(rdram, effect) + kS203EffectX, static_cast<float>(value));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218D90, b_area_s203_SetEffectData04)

int32_t SetEffectFloatPair(guest::Rdram rdram, ScriptInstance script, bool) {
  // A single argument fills both fields, which keeps the two equal; SetEffectData2C can make them
  // differ again.
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  const float value = args.next_float();
  const guest::addr_t d = s203_effect_data(rdram, effect);
  guest::store<float>(rdram, d + kS203EffectPairFirst, value);
  guest::store<float>(rdram, d + kS203EffectPairSecond, value);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x80218DF0, SetEffectFloatPair)

}  // namespace game
