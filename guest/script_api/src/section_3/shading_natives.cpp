/*
 * Loads sprite shading settings from the cartridge into the current shading profile, and fades the
 * back screen overlay over a number of frames. A profile load makes three dependent ROM reads
 * through shared buffers before it copies values into the profile that the toggle also edits. The
 * fade is split in two: one native launches a script and fills its local words, the other steps
 * from those words and keeps its progress in scratch words.
 */
#include "script_api/shading_natives.h"

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/sprite_shading.h"

namespace game {

namespace {

constexpr uint16_t kProfileEnabled = 0x1;
// The record's header holds the light count at byte 0, the ambient values at 2 to 4 and the
// strength at 5. Light i begins at 6 + 16 * i, so light 2 is at byte 38.
constexpr uint32_t kLightRecordSize = 16, kFirstLightRecord = 6;

// Overwrites shadingLoadScratch, so a caller must first take out whatever it still needs from
// there.
uint32_t read_rom_word(guest::Rdram rdram, uint32_t rom) {
  call::load_rom_range(rdram, rom, rom + 4, shadingLoadScratch);
  return guest::load<uint32_t>(rdram, shadingLoadScratch);
}

// A 16-byte light record of the cartridge (unaligned, high byte first) into a slot.
void fill_light(guest::Rdram rdram, ShadingLight light, guest::addr_t record) {
  const auto byte = [&](uint32_t i) { return guest::load<uint8_t>(rdram, record + i); };
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<uint8_t>(rdram, light.address() + i, byte(i));
  for (int axis = 0; axis < 3; ++axis) {
    // Positions are signed 16-bit values at bytes 4, 6 and 8. The cast to int16_t keeps the sign:
    // 0xFF and 0x38 join to 0xFF38, which becomes -200.
    const uint32_t at = 4 + 2 * static_cast<uint32_t>(axis);
    light.position(axis) = static_cast<float>(static_cast<int16_t>((byte(at) << 8) | byte(at + 1)));
  }
  // The four bytes are stored as one bit pattern through the field's address, so no numeric
  // conversion is applied to them.
  const uint32_t word = (uint32_t{byte(10)} << 24) | (uint32_t{byte(11)} << 16) | (uint32_t{byte(12)} << 8) | byte(13);
  guest::store<uint32_t>(rdram, light.falloff().address(), word);
  light.extra() = byte(14);
}

}  // namespace

// (profile id): group id >> 16, profile id & 0xFFFF; -1 loads nothing.
int32_t LoadSpriteShadingProfile(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t id = ScriptArgs(script).next_int();
  if (id == -1)
    return kScriptDoneGoOn;
  // An id of 0x00020005 means group 2, profile 5: the group's entry is 16 bytes into the group
  // data, and the profile's offset is 20 bytes into the group's table.
  const auto group = static_cast<uint32_t>(id >> 16), profile = static_cast<uint32_t>(id & 0xFFFF);
  const uint32_t entry = kShadingGroupsRom + 8 * group;
  call::load_rom_range(rdram, entry, entry + 8, shadingLoadScratch);
  // Both words must be read before read_rom_word reuses the scratch buffer.
  const uint32_t base = guest::load<uint32_t>(rdram, shadingLoadScratch);
  const uint32_t table = guest::load<uint32_t>(rdram, shadingLoadScratch + 4);
  const uint32_t offset = read_rom_word(rdram, kShadingGroupsRom + table + 4 * profile);
  const uint32_t record = kShadingProfilesRom + base + offset;
  call::load_rom_range(rdram, record, record + kShadingRecordSize, shadingLoadBuffer);

  const ShadingProfile world = shading_profile_current(rdram);
  for (int i = 0; i < 3; ++i)
    world.ambient(i) = guest::load<uint8_t>(rdram, shadingLoadBuffer + 2 + static_cast<guest::addr_t>(i));
  world.strength() = guest::load<uint8_t>(rdram, shadingLoadBuffer + 5);
  // Slots past the record's count keep their earlier values, and lights beyond kShadingLights are
  // ignored.
  const int32_t lights = guest::load<uint8_t>(rdram, shadingLoadBuffer);
  for (int32_t i = 0; i < lights && i < kShadingLights; ++i)
    fill_light(rdram, world.light(i),
               shadingLoadBuffer + kFirstLightRecord + kLightRecordSize * static_cast<uint32_t>(i));
  world.flags() |= kProfileEnabled;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9700, LoadSpriteShadingProfile)

int32_t ToggleSpriteShading(guest::Rdram rdram, ScriptInstance script, bool) {
  const ShadingProfile world = shading_profile_current(rdram);
  if (ScriptArgs(script).next_bool())
    world.flags() |= kProfileEnabled;
  else
    world.flags() &= static_cast<uint16_t>(~kProfileEnabled);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9A3C, ToggleSpriteShading)

// Seven values into local words 0 to 6 of the transition script: a word the stepping
// does not read, the two corner points, the target amount and the number of frames.
int32_t LaunchBackOverlayTransition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t values[7];
  for (int32_t& v : values)
    v = args.next_int();
  const ScriptInstance transition = call::launch_script(rdram, data::kBackOverlayTransitionScript, 1, 0);
  for (int i = 0; i < 7; ++i)
    transition.localWords(i) = values[i];
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7CF8, LaunchBackOverlayTransition)

// One step of the back overlay from its amount when the transition began toward the
// target; frames + 1 calls in all, the last showing the target.
int32_t StepBackOverlayTransition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const auto l = [&](int i) { return script.localWords(i).get(); };
  if (isInitialCall) {
    // Scratch 0 counts the frames left; scratch 1 keeps the starting amount, cut to a whole
    // number.
    script.scratch(0) = static_cast<uint32_t>(l(6));
    guest::Frame frame(rdram);
    const guest::addr_t kind = frame.bytes(4), amount = frame.bytes(4);
    call::screen_overlay_query(rdram, 1, kind, amount);
    script.scratch(1) = static_cast<uint32_t>(guest::trunc_w(guest::load<float>(rdram, amount)));
    call::screen_overlay_set_point(rdram, 1, 0, l(1), l(2));
    call::screen_overlay_set_point(rdram, 1, 1, l(3), l(4));
  }
  const auto left = static_cast<int32_t>(script.scratch(0));
  const auto start = static_cast<int32_t>(script.scratch(1));
  // With start 200, target 100 and 4 frames, the five calls show 200, 175, 150, 125 and 100. The
  // frame count is the divisor, so it must not be zero.
  const int32_t a = l(5) + (start - l(5)) * left / l(6);
  call::screen_overlay_set_back(rdram, kBackOverlayTransitionKind, static_cast<float>(a));
  script.scratch(0) = static_cast<uint32_t>(left - 1);
  if (left - 1 >= 0)
    return kScriptBlocked;
  call::screen_overlay_set_back(rdram, kBackOverlayTransitionKind, static_cast<float>(l(5)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7BA4, StepBackOverlayTransition)

}  // namespace game
