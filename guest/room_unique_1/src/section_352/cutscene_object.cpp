// The kmr room of section 352: the cut-scene object and its script functions.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "room_unique_1/kmr_s352.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kmr_s352_scene {

constexpr int32_t kObjectWord = ScriptArgWord::variable(VarSpace::ContextWords, 0).word;
// While this flag is set, the object leaves the follower's animation alone, so that a script can
// choose it.
constexpr int32_t kFollowerKeepsAnimation = ScriptArgWord::variable(VarSpace::ContextFlags, 11).word;
constexpr int8_t kFollowerRenderMode = 22;
constexpr int32_t kFlashGrey = 208;

// Finds the object through room variable 0, which kmr_s352_RunObject fills on its first call. The
// other functions that use the object must therefore run after that call.
CutsceneObject object(guest::Rdram rdram) {
  return CutsceneObject(
      rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kObjectWord)));
}

// The effect 0x7B's data: its place, a word, its angle and its variant.
struct ObjectEffectData : guest::Record<ObjectEffectData, 0x38> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, word_20, 0x20);
  GUEST_FIELD(float, angle, 0x24);
  GUEST_FIELD(uint8_t, variant, 0x34);
};
// The banner's data: its two ends.
struct BannerEnds : guest::Record<BannerEnds, 0x18> {
  using Record::Record;
  GUEST_FIELD(float, first_x, 0x04);
  GUEST_FIELD(float, first_y, 0x08);
  GUEST_FIELD(float, second_x, 0x10);
  GUEST_FIELD(float, second_y, 0x14);
};
// Reads the effect's data pointer afresh and lays the given view over it. The view must match the
// effect's kind, as nothing here checks it.
template <class View>
View effect_data(guest::Rdram rdram, uint32_t effect) {
  return View(rdram, EffectObject(rdram, effect).data());
}

// The timed functions' words: the elapsed count, then their parameters.
struct Timed {
  // Holds no values of its own: the words live in the script, which is what carries them from one
  // call to the next.
  ScriptInstance script;
  guest::Field<int32_t> elapsed() const { return {script.rdram(), script.scratch(0).address()}; }
  // Parameters 0 to 2 in the native's words after the count, parameter 3 in local 0.
  guest::Field<int32_t> word(int k) const {
    // Word k below 3 is scratch k + 1, as scratch 0 is the count. Word 3 takes the script's local
    // 0, so functions with four parameters overwrite that local, and nothing else may change it
    // until they finish.
    return k < 3 ? guest::Field<int32_t>{script.rdram(), script.scratch(k + 1).address()} : script.localWords(0);
  }
  // The same storage as word(k), seen as a float, so a parameter must be read back as the type it
  // was written. There is no fallback to a local here: k has to stay below 3.
  guest::Field<float> real(int k) const { return {script.rdram(), script.scratch(k + 1).address()}; }
  // The frame's value, then one frame on: true once the count is reached.
  float lerp(guest::Rdram rdram, int32_t easing, float start, float end, int32_t frames) const {
    return call::update_lerp(rdram, easing, start, end, elapsed(), frames);
  }
  // Called after the frame's value is worked out, so a length of 10 uses counts 0 to 9 and reports
  // done as the count becomes 10. A length of 0 or less is done on the first call.
  bool step(int32_t frames) const {
    elapsed() = elapsed() + 1;
    return elapsed() >= frames;
  }
};
int32_t timed_result(bool done) { return done ? kScriptDone : kScriptBlocked; }

}  // namespace kmr_s352_scene

int32_t kmr_s352_init(guest::Rdram) { return 1; }
GUEST_FUNCTION(kKmrS352Section, 0x80240000, kmr_s352_init)

int32_t kmr_s352_ResetStageFx(guest::Rdram rdram, ScriptInstance, bool) {
  call::stage_fx_set_target_a(rdram, 2.0f);
  // Takes away the routine that kmr_s352_RunObject installs for the object.
  call::stage_fx_set_draw_routine(rdram, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240010, kmr_s352_ResetStageFx)

int32_t kmr_s352_RunObject(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const NpcRecord follower = call::find_npc_by_id_or_null(rdram, 0);
  if (isInitialCall) {
    const CutsceneObject o(rdram, call::game_alloc(rdram, CutsceneObject::kSize));
    // The script holds the block, and room variable 0 shares its address with the other functions.
    // They must not use the object once this block is gone.
    script.ownedBlock() = o.address();
    call::evt_store_int(rdram, script, kObjectWord, static_cast<int32_t>(o.address()));
    ScriptArgs args(script);
    // The arguments are taken in order: the kind, then x, y and z.
    o.kind() = static_cast<int16_t>(args.next_int());
    o.x() = args.next_float();
    o.y() = args.next_float();
    o.z() = args.next_float();
    o.angle() = 0.0f;
    o.flash_level() = 0;
    o.box_open() = 0;
    // The follower starts invisible; kmr_s352_FadeInNpc brings it up.
    follower.base_alpha() = 0;
    follower.render_mode() = kFollowerRenderMode;
    o.effect() = effects::spawn_effect_7b(rdram, 1, o.x(), o.y(), o.z(), 1.0f, 0);
    const auto effect = effect_data<ObjectEffectData>(rdram, o.effect());
    // The effect is spawned first and then given its look, from the low byte of the kind.
    effect.variant() = static_cast<uint8_t>(o.kind());
    effect.word_20() = 0;
    call::stage_fx_set_draw_routine(rdram, call::func_80240DA4_9087D4.address);
  }
  const CutsceneObject o = object(rdram);
  follower.pos().x() = o.x();
  follower.pos().y() = o.y();
  // Keeps the follower 10 away from the object in z, so the two do not share a depth.
  follower.pos().z() = o.z() + 10.0f;
  follower.rotation().y() = o.angle();
  if (call::evt_resolve_int(rdram, script, kFollowerKeepsAnimation) == 0) {
    // Picks the second animation while the object is turned strictly between 90 and 270 degrees;
    // at exactly 90 or 270 it is still the first. The table has two words to a kind, so kind 2 at
    // 180 degrees reads at 8 * 2 + 4 = 20 bytes in.
    const uint32_t side = o.angle() > 90.0f && o.angle() < 270.0f ? 1 : 0;
    follower.animation() = guest::load<uint32_t>(
        rdram, data::kmr_s352_follower_animations + 8u * static_cast<uint32_t>(o.kind()) + 4u * side);
  }
  // kmr_s352_Flash clears the handle at its peak. From then on the follower is still moved, but
  // the released effect is not written to.
  if (o.effect() != 0) {
    const auto effect = effect_data<ObjectEffectData>(rdram, o.effect());
    effect.angle() = o.angle();
    effect.x() = o.x() - 2.0f;
    effect.y() = o.y() + 15.0f;
    effect.z() = o.z();
  }
  // Never done: it has to keep running beside the other functions, since they change the object's
  // fields and this is what passes the place and angle on to the follower and the effect.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240040, kmr_s352_RunObject)

int32_t kmr_s352_Spin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const CutsceneObject o = kmr_s352_scene::object(rdram);
  if (isInitialCall) {
    ScriptArgs args(script);
    // Clears the stop that an earlier turn may have left, or the spin would end on its first call.
    o.spin_stopped() = 0;
    o.spin_speed() = args.next_float();
  }
  // Set by kmr_s352_TurnTo, so that two functions do not drive the angle at once.
  if (o.spin_stopped() != 0)
    return kScriptDoneGoOn;
  // The speed is read from the object on each call, which lets kmr_s352_ChangeSpinSpeed alter a
  // spin under way.
  o.angle() = call::wrap_angle_360(rdram, o.angle() + o.spin_speed());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240274, kmr_s352_Spin)

int32_t kmr_s352_ChangeSpinSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  if (isInitialCall) {
    ScriptArgs args(script);
    t.real(0) = args.next_float();
    t.word(1) = args.next_int();
    t.elapsed() = 0;
  }
  const CutsceneObject o = object(rdram);
  // The first parameter is the whole change and is spread evenly: 12 over 4 frames adds 3 each
  // time. It is added to the present speed, not set. The frame count is the divisor and must not
  // be 0.
  o.spin_speed() = o.spin_speed() + t.real(0) / static_cast<float>(t.word(1));
  return timed_result(t.step(t.word(1)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240300, kmr_s352_ChangeSpinSpeed)

int32_t kmr_s352_EaseHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  if (isInitialCall) {
    ScriptArgs args(script);
    // In order: the easing, the start height, the end height and the frames. The frames land in
    // the script's local 0.
    for (int k = 0; k < 4; ++k)
      t.word(k) = args.next_int();
    t.elapsed() = 0;
  }
  // Sets the height outright from the given start, whatever it was before; the follower and the
  // effect take it up when kmr_s352_RunObject next runs.
  object(rdram).y() = t.lerp(rdram, t.word(0), static_cast<float>(t.word(1)), static_cast<float>(t.word(2)), t.word(3));
  return timed_result(t.step(t.word(3)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x802403A8, kmr_s352_EaseHeight)

int32_t kmr_s352_SpawnShimmer(guest::Rdram rdram, ScriptInstance script, bool) {
  const CutsceneObject o = kmr_s352_scene::object(rdram);
  ScriptArgs args(script);
  const float size = args.next_float();
  const int32_t word = args.next_int();
  // The place is taken once, 16 above the object; a shimmer already spawned is given no later
  // position here.
  effects::spawn_radial_shimmer(rdram, 14, o.x(), o.y() + 16.0f, o.z(), size, word);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240494, kmr_s352_SpawnShimmer)

int32_t kmr_s352_FadeInNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  if (isInitialCall) {
    ScriptArgs args(script);
    t.word(0) = args.next_int();
    t.elapsed() = 0;
  }
  const NpcRecord follower = call::find_npc_by_id_or_null(rdram, 0);
  // Goes through a 32-bit whole number to a byte, which the 0 to 255 range fits.
  follower.base_alpha() = static_cast<uint8_t>(static_cast<uint32_t>(t.lerp(rdram, 0, 0.0f, 255.0f, t.word(0))));
  return timed_result(t.step(t.word(0)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240528, kmr_s352_FadeInNpc)

int32_t kmr_s352_Flash(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const CutsceneObject o = object(rdram);
  const Timed t{script};
  // Here the count serves as a phase, not a time: 0 brightens, 1 holds and 2 fades. Word 0 counts
  // down the hold.
  if (isInitialCall)
    t.elapsed() = 0;
  switch (t.elapsed()) {
    case 0:
      call::screen_overlay_set_rgb(rdram, 0, kFlashGrey, kFlashGrey, kFlashGrey);
      call::screen_overlay_set_front(rdram, 1, static_cast<float>(o.flash_level()));
      // The level is drawn before it is raised. From 0 it shows 0, 50, 100, 150, 200, 250 and 255,
      // so the full overlay is already set when the effect is let go and the background changes
      // behind it.
      if (o.flash_level() == 255) {
        // The peak: the object's effect is let go and the sky turns the flash's grey.
        EffectObject(rdram, o.effect()).flags() |= kEffectEndRequest;
        // Tells kmr_s352_RunObject to stop writing to the effect.
        o.effect() = 0;
        const CameraRecord camera = cameras(rdram, 0);
        for (int k = 0; k < 3; ++k)
          camera.background_color(k) = kFlashGrey;
        t.elapsed() = 1;
        // The hold ends when this reaches -1, not 0, so 15 gives 16 calls.
        t.word(0) = 15;
      } else {
        const int32_t level = o.flash_level() + 50;
        o.flash_level() = static_cast<int16_t>(level > 255 ? 255 : level);
      }
      return kScriptBlocked;
    case 1:
      t.word(0) = t.word(0) - 1;
      if (t.word(0) == -1)
        t.elapsed() = 2;
      return kScriptBlocked;
    case 2: {
      call::screen_overlay_set_front(rdram, 1, static_cast<float>(o.flash_level()));
      // Tested after drawing, so the overlay is set to 0 before the function ends. From 255 in
      // steps of 20 the levels run 255, 235 and so on to 15, then 0: 14 calls.
      if (o.flash_level() == 0) {
        call::stage_fx_set_target_a(rdram, 1.0f);
        return kScriptDone;
      }
      const int32_t level = o.flash_level() - 20;
      o.flash_level() = static_cast<int16_t>(level < 0 ? 0 : level);
      return kScriptBlocked;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x8024061C, kmr_s352_Flash)

int32_t kmr_s352_TurnTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  const CutsceneObject o = object(rdram);
  if (isInitialCall) {
    ScriptArgs args(script);
    t.word(0) = args.next_int();
    t.word(1) = args.next_int();
    t.elapsed() = 0;
    // Ends a running spin on its next call, leaving the angle to this turn.
    o.spin_stopped() = 1;
    // The start has to be kept apart, since the angle itself is overwritten on each call and
    // easing from it would compound.
    o.turn_start() = o.angle();
  }
  // Wrapped after easing, so a target past 360 turns through the full circle mark: from 300 to 400
  // the angle passes 360 and heads for 40.
  o.angle() = call::wrap_angle_360(rdram, t.lerp(rdram, 4, o.turn_start(), static_cast<float>(t.word(0)), t.word(1)));
  return timed_result(t.step(t.word(1)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x802407B8, kmr_s352_TurnTo)

int32_t kmr_s352_RaiseBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  const CutsceneObject o = object(rdram);
  if (isInitialCall) {
    ScriptArgs args(script);
    // In order: x, the start height, the end height and the frames.
    for (int k = 0; k < 4; ++k)
      t.word(k) = args.next_int();
    t.elapsed() = 0;
    // The variant follows the entry the room was entered by: entry 2 gives 12. The handle goes
    // into the object so that kmr_s352_WidenBanner can find the banner.
    o.banner() = effects::spawn_chapter_change(rdram, game_status(rdram).entry() + 10, 40.0f, 0.0f, 0.0f, 1.0f, 0);
  }
  const auto v =
      static_cast<int32_t>(t.lerp(rdram, 9, static_cast<float>(t.word(1)), static_cast<float>(t.word(2)), t.word(3)));
  const auto ends = effect_data<BannerEnds>(rdram, o.banner());
  // Both ends are given the same point, so the banner moves closed up; kmr_s352_WidenBanner then
  // draws them apart.
  ends.first_x() = static_cast<float>(t.word(0));
  ends.first_y() = static_cast<float>(v);
  ends.second_x() = static_cast<float>(t.word(0));
  ends.second_y() = static_cast<float>(v);
  return timed_result(t.step(t.word(3)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x8024088C, kmr_s352_RaiseBanner)

int32_t kmr_s352_WidenBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  if (isInitialCall) {
    ScriptArgs args(script);
    // In order: the middle x, the height, the full width and the frames.
    for (int k = 0; k < 4; ++k)
      t.word(k) = args.next_int();
    t.elapsed() = 0;
  }
  // Whole-number halves: a width of 200 heads for 108 to the left of the middle and 100 to the
  // right, and an odd width loses its last unit.
  const int32_t half = t.word(2) / 2;
  // The first end opens 8 further than the second.
  const auto a = static_cast<int32_t>(t.lerp(rdram, 0, 0.0f, static_cast<float>(half + 8), t.word(3)));
  const auto b = static_cast<int32_t>(t.lerp(rdram, 0, 0.0f, static_cast<float>(half), t.word(3)));
  // Needs the handle that kmr_s352_RaiseBanner stored, so that function must have run first.
  const auto ends = effect_data<BannerEnds>(rdram, object(rdram).banner());
  ends.first_x() = static_cast<float>(t.word(0) - a);
  ends.first_y() = static_cast<float>(t.word(1));
  ends.second_x() = static_cast<float>(t.word(0) + b);
  ends.second_y() = static_cast<float>(t.word(1));
  return timed_result(t.step(t.word(3)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240A00, kmr_s352_WidenBanner)

int32_t kmr_s352_EaseValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s352_scene;
  const Timed t{script};
  const CutsceneObject o = object(rdram);
  if (isInitialCall) {
    ScriptArgs args(script);
    for (int k = 0; k < 3; ++k)
      t.word(k) = args.next_int();
    t.elapsed() = 0;
    // Marks the box open just as kmr_s352_OpenBox does, but leaves the game flag untouched.
    o.box_open() = 1;
  }
  o.value() = t.lerp(rdram, 0, static_cast<float>(t.word(0)), static_cast<float>(t.word(1)), t.word(2));
  return timed_result(t.step(t.word(2)));
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240BB4, kmr_s352_EaseValue)

int32_t kmr_s352_WaitButton(guest::Rdram rdram, ScriptInstance, bool) {
  return (game_status(rdram).buttons_pressed(0) & 0x8000) != 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240C94, kmr_s352_WaitButton)

int32_t kmr_s352_SpawnBurst(guest::Rdram rdram, ScriptInstance, bool) {
  const CutsceneObject o = kmr_s352_scene::object(rdram);
  // Spawned where the object is at this moment; the script does not wait for the burst.
  effects::spawn_effect_72(rdram, 2, o.x(), o.y(), o.z(), 70.0f, 20.0f, 1.5f, 20, 15);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240CA8, kmr_s352_SpawnBurst)

int32_t kmr_s352_OpenBox(guest::Rdram rdram, ScriptInstance, bool) {
  kmr_s352_scene::object(rdram).box_open() = 1;
  // The object's mark and the game-wide flag are set together. The flag is not part of the object,
  // so it stays set until kmr_s352_CloseBox or other code clears it.
  data::game_flags(rdram) |= kFlagMessagesLast;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240D14, kmr_s352_OpenBox)

int32_t kmr_s352_CloseBox(guest::Rdram rdram, ScriptInstance, bool) {
  kmr_s352_scene::object(rdram).box_open() = 0;
  // Clears this one bit and leaves the other game flags as they are.
  data::game_flags(rdram) &= ~kFlagMessagesLast;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS352Section, 0x80240D5C, kmr_s352_CloseBox)

}  // namespace game
