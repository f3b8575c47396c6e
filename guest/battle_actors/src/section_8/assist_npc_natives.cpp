/*
 * Script natives for the assist NPC: they fade it in and out, float it between two energy orbs,
 * and show marker icons and effects at given points. A native that takes time returns
 * kScriptBlocked and is called again until it is done; the others finish in one call. The orb
 * routine keeps its effects, phase and delay in shared battle data, where the release native
 * switches the phase it is waiting on. The marker icons work as a pair of calls: showing stores
 * the element ids, and hiding uses them later.
 */
#include "battle_actors/assist_npc_natives.h"

#include <bit>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace assist_npc_natives {

constexpr int32_t kFadeInSound = 0x24B, kOrbsSound = 0x2074;
// Divides 255 evenly, 15 * 17 = 255, so the fades land exactly on 255 and 0. With a step that
// doesn't divide it the byte would wrap past the end value and the equality tests would miss it.
constexpr uint8_t kFadeStep = 17;
constexpr int32_t kOrbsDelay = 12;
constexpr float kFloatHeight = 3.0f, kOrbRaise = 16.0f, kSecondOrbBack = 5.0f;
constexpr int32_t kFloatAngleStep = 10;
constexpr float kFirstOrbLimit = 3.5f, kSecondOrbGrowth = 0.5f, kSecondOrbLimit = 5.0f;
constexpr int32_t kMarkerDx = 30, kMarkerDy = -19, kMarkerGap = 9;
constexpr int32_t kFirstMarkerLocal = 10, kSecondMarkerLocalA = 11, kSecondMarkerLocalB = 12;

// Given as a bit pattern so that exactly this float is stored, whatever a decimal literal would
// round to.
inline float orb_vanished() { return std::bit_cast<float>(0x3727C5ACu); }

// The angle in whole degrees lives in the script's scratch word, because it must survive from one
// call of the blocked native to the next.
guest::Field<uint32_t> float_angle(ScriptInstance script) { return script.scratch(1); }

OrbEffectData orb_data(guest::Rdram rdram, guest::addr_t effect) {
  return OrbEffectData(rdram, EffectObject(rdram, effect).data());
}

void place_orb(guest::Rdram rdram, guest::addr_t effect, float x, float y, float z) {
  const Vec3f at = orb_data(rdram, effect).position();
  at.x() = x;
  at.y() = y;
  at.z() = z;
}

// Whether the scripts' locals ask for the first and for the second marker icon.
bool wants_first_marker(ScriptInstance script) { return script.localWords(kFirstMarkerLocal).get() > 0; }
// Either of two locals is enough to ask for the second icon. Showing and hiding both go through
// these helpers, so they apply the same rule.
bool wants_second_marker(ScriptInstance script) {
  return script.localWords(kSecondMarkerLocalA).get() > 0 || script.localWords(kSecondMarkerLocalB).get() > 0;
}

// (x, y, z) as int arguments.
struct Point {
  int32_t x, y, z;
};
Point next_point(ScriptArgs& args) {
  // Initializers in one declaration run from left to right, so the script's arguments are taken as
  // x, y, z. Reading them directly as arguments of a function call would leave their order open.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  return {x, y, z};
}

}  // namespace assist_npc_natives

int32_t SpawnEnergyInOutAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto p = assist_npc_natives::next_point(args);
  // The effect is centred 15 units above the given point: a script y of 0 spawns it at 15.
  effects::spawn_energy_in_out(rdram, 6, static_cast<float>(p.x), static_cast<float>(p.y + 15), static_cast<float>(p.z),
                               1.2f, 30);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802613BC, SpawnEnergyInOutAt)

int32_t SpawnEnergyOrbWaveAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto p = assist_npc_natives::next_point(args);
  effects::spawn_energy_orb_wave(rdram, 9, static_cast<float>(p.x), static_cast<float>(p.y + 15),
                                 static_cast<float>(p.z), 5.0f, 15);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261478, SpawnEnergyOrbWaveAt)

int32_t FadeInAssistNpc(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  const NpcRecord npc = call::find_npc_by_id(rdram, kAssistNpcId);
  // The first call starts the sound and clears the alpha, then falls through to the step. It
  // therefore ends at 17, and the 15th call reaches 255 and finishes.
  if (isInitialCall) {
    call::sound_start(rdram, assist_npc_natives::kFadeInSound);
    npc.base_alpha() = 0;
  }
  const uint8_t alpha = static_cast<uint8_t>(npc.base_alpha() + assist_npc_natives::kFadeStep);
  npc.base_alpha() = alpha;
  return alpha == 255 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261648, FadeInAssistNpc)

int32_t FadeOutAssistNpc(guest::Rdram rdram, ScriptInstance, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, kAssistNpcId);
  // Starts from the alpha the NPC has, with no reset on the first call. That alpha must be a
  // multiple of 17 to reach 0 without wrapping; from 255 it takes 15 calls.
  const uint8_t alpha = static_cast<uint8_t>(npc.base_alpha() - assist_npc_natives::kFadeStep);
  npc.base_alpha() = alpha;
  return alpha == 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802616B4, FadeOutAssistNpc)

int32_t RunAssistNpcOrbs(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace assist_npc_natives;
  const NpcRecord npc = call::find_npc_by_id(rdram, kAssistNpcId);
  const Vec3f pos = npc.pos();
  if (isInitialCall) {
    float_angle(script) = 0;
    // The NPC's height is overwritten on each call, so the resting height is saved once. Adding
    // the sine to the current height would make the NPC drift.
    data::btl_orbs_base_height(rdram) = pos.y().get();
    // The effect addresses go into shared data because later calls must find the same two orbs
    // again.
    data::btl_orbs_first(rdram) = effects::spawn_energy_orb_wave(rdram, 0, pos.x(), pos.y(), pos.z(), 0.4f, 0);
    data::btl_orbs_second(rdram) = effects::spawn_energy_orb_wave(rdram, 3, pos.x(), pos.y(), pos.z(), 0.00001f, 0);
    data::btl_orbs_phase(rdram) = kOrbsWaiting;
    data::btl_orbs_delay(rdram) = kOrbsDelay;
    call::sound_start(rdram, kOrbsSound);
  }
  const int32_t angle = static_cast<int32_t>(float_angle(script).get());
  // The height swings by 3 units around the base. At 10 degrees a call, one full swing takes 36
  // calls.
  pos.y() = call::sine_radians(rdram, degrees_to_radians(static_cast<float>(angle))) * kFloatHeight +
            data::btl_orbs_base_height(rdram);
  float_angle(script) =
      static_cast<uint32_t>(guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(angle + kFloatAngleStep))));
  const guest::addr_t first = data::btl_orbs_first(rdram), second = data::btl_orbs_second(rdram);
  // The position is read anew on each call, so the orbs follow the NPC, bobbing included. The
  // second one is kept 5 units away in z.
  const float x = pos.x(), y = pos.y().get() + kOrbRaise, z = pos.z();
  place_orb(rdram, first, x, y, z);
  place_orb(rdram, second, x, y, z + kSecondOrbBack);
  switch (data::btl_orbs_phase(rdram).get()) {
    case kOrbsEnding:
      // Reached one call after growth sets this phase. Both orbs are shrunk to almost nothing
      // before their effects are asked to end, so neither stays visible at full size.
      for (const guest::addr_t effect : {first, second}) {
        orb_data(rdram, effect).size() = orb_vanished();
        EffectObject(rdram, effect).flags() |= kEffectEndRequest;
      }
      return kScriptDone;
    case kOrbsGrowing: {
      const OrbEffectData grown = orb_data(rdram, first);
      const float size = static_cast<float>(static_cast<double>(grown.size()) + data::btl_orbs_first_growth(rdram));
      // The first orb goes on growing on each call of this phase and is held at 3.5 while the
      // second one catches up.
      grown.size() = size > kFirstOrbLimit ? kFirstOrbLimit : size;
      // The delay is counted in this phase alone: 12 calls use it up, and the second orb starts to
      // grow on the 13th.
      if (data::btl_orbs_delay(rdram) != 0) {
        data::btl_orbs_delay(rdram) -= 1;
      } else {
        const OrbEffectData late = orb_data(rdram, second);
        late.size() = late.size() + kSecondOrbGrowth;
        // A size of exactly 5.0 is not past the limit, so it takes one more step before the phase
        // changes.
        if (late.size() > kSecondOrbLimit)
          data::btl_orbs_phase(rdram) = kOrbsEnding;
      }
      return kScriptBlocked;
    }
    // While waiting the NPC only bobs; without a release from elsewhere the native stays blocked.
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802616F4, RunAssistNpcOrbs)

int32_t ReleaseAssistNpcOrbs(guest::Rdram rdram, ScriptInstance, bool) {
  // Returns at once, and the orb routine sees the new phase on its next call. It must come after
  // that routine's first call, which sets the phase back to waiting.
  data::btl_orbs_phase(rdram) = kOrbsGrowing;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802619B4, ReleaseAssistNpcOrbs)

int32_t ShowMarkerIconsAt(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace assist_npc_natives;
  ScriptArgs args(script);
  const Point p = next_point(args);
  guest::Frame frame(rdram);
  // The projection writes its results to guest addresses, so the three words are set aside on the
  // guest stack.
  const guest::addr_t screen_x = frame.bytes(4), screen_y = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), static_cast<float>(p.x), static_cast<float>(p.y),
                          static_cast<float>(p.z), screen_x, screen_y, depth);
  const int32_t sx = guest::load<int32_t>(rdram, screen_x) + kMarkerDx;
  int32_t sy = guest::load<int32_t>(rdram, screen_y) + kMarkerDy;
  if (wants_first_marker(script)) {
    const int32_t icon = call::hud_element_alloc(rdram, data::kMarkerIconFirstScript);
    data::btl_marker_icon_first(rdram) = icon;
    call::hud_element_set_screen_pos(rdram, icon, sx, sy);
    // The second icon moves down only if the first is shown. For a projected y of 100 the first
    // icon sits at 81 and the second at 90, but a second icon alone takes 81.
    sy += kMarkerGap;
  }
  if (wants_second_marker(script)) {
    const int32_t icon = call::hud_element_alloc(rdram, data::kMarkerIconSecondScript);
    data::btl_marker_icon_second(rdram) = icon;
    call::hud_element_set_screen_pos(rdram, icon, sx, sy);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802619E8, ShowMarkerIconsAt)

int32_t HideMarkerIcons(guest::Rdram rdram, ScriptInstance script, bool) {
  // The locals are read again, so they must not change between showing and hiding. Otherwise an
  // icon would stay on the screen, or an old id would be destroyed.
  if (assist_npc_natives::wants_first_marker(script))
    call::hud_element_destroy(rdram, data::btl_marker_icon_first(rdram));
  if (assist_npc_natives::wants_second_marker(script))
    call::hud_element_destroy(rdram, data::btl_marker_icon_second(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261B40, HideMarkerIcons)

int32_t SpawnEffect40KindZero(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto p = assist_npc_natives::next_point(args);
  // The fourth script argument is read after the point and handed to the effect unchanged.
  effects::spawn_effect_40(rdram, 0, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                           args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261BA8, SpawnEffect40KindZero)

int32_t SpawnEffect40KindOne(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto p = assist_npc_natives::next_point(args);
  // Takes the same arguments as the native above; the kind passed to the effect is what differs.
  effects::spawn_effect_40(rdram, 1, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                           args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261C68, SpawnEffect40KindOne)

}  // namespace game
