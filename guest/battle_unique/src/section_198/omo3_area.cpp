// Battle area omo3's screen dimming, its stepping toward a target and the big lantern
// ghost's light.

#include "battle_unique/omo3_area.h"

#include "battle_unique/area_records.h"
#include "calls/battle_actors.h"
#include "calls/battle_unique.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo3_area {

// Dims the screen with a back overlay and moves a light point on it along with the lantern of the
// calling actor. Each update finds the lantern on the sprite, turns its offset by the actor's
// angles, steps the brightness toward the target of the current stage and writes the resulting
// point to the overlay, the actor's variables, a part's offset and, if given, an effect. The
// brightness is carried from call to call in the record at the actor's motion address, and an
// actor variable selects the stage.
constexpr int32_t kBackOverlayType = 13;
constexpr float kBackAmount = 220.0f, kOpacity = 200.0f;
constexpr int32_t kBackOverlay = 1;  // the overlay whose opacity and points these set
constexpr int32_t kStep = 4;

// The lantern's light.
constexpr int32_t kLightPoint = 0;
constexpr int32_t kAnimPart = 1, kAimedPart = 2;
constexpr int32_t kHeldLanternAnim = 0x6D000C;  // component 0 holds the lantern in it
constexpr int32_t kComponentLift = 20;
constexpr int32_t kAimX = -5, kAimY = 5;
constexpr int32_t kEffectLead = 25;
constexpr int32_t kFlickerDraw = 0x4000, kFlickerSpan = 5;
// One stage of the light: the value to approach, how many steps of at most 4 to take in a call,
// and whether to add a random extra to the result.
struct LightStage {
  int32_t target, steps;
  bool flicker;
};
// Indexed by the actor's stage variable, so the order of the rows matters. The last row takes
// three steps and so moves up to 12 a call: from 40 toward 20 it reaches 28.
constexpr LightStage kLightStages[] = {
    {290, 1, false}, {250, 1, true}, {240, 1, true}, {230, 1, true}, {220, 1, true}, {210, 1, true},
    {180, 1, true},  {140, 1, true}, {100, 1, true}, {70, 1, true},  {40, 1, true},  {20, 3, false},
};
constexpr uint32_t kLightStageCount = sizeof(kLightStages) / sizeof(kLightStages[0]);

}  // namespace omo3_area

int32_t b_area_omo3_DimScreen(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace omo3_area;
  call::screen_overlay_set_back(rdram, kBackOverlayType, kBackAmount);
  call::screen_overlay_set_opacity(rdram, kBackOverlay, kOpacity);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kOmo3AreaSection, 0x80218000, b_area_omo3_DimScreen)

int32_t b_area_omo3_step_toward(guest::Rdram, SteppedRecord record, int32_t target) {
  using omo3_area::kStep;
  // Moves by at most 4 and lands on the target without passing it: from 100 toward 250 gives 104,
  // from 248 gives 250. The result is stored back, so repeated calls keep advancing.
  const int32_t current = record.value();
  int32_t next = target;
  if (target - current > kStep - 1)
    next = current + kStep;
  else if (target - current < -kStep)
    next = current - kStep;
  record.value() = next;
  return next;
}
GUEST_FUNCTION(kOmo3AreaSection, 0x80218038, b_area_omo3_step_toward)

int32_t b_area_omo3_big_lantern_ghost_update_effect(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo3_area;
  ScriptArgs args(script);
  const int32_t instance = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  // Without its actor the light has no place, so the overlay is made fully transparent and the
  // script is told to wait.
  if (!actor) {
    call::screen_overlay_set_opacity(rdram, kBackOverlay, 0.0f);
    return kScriptBlocked;
  }

  // The lantern's place on the sprite: component 1, or 0 while the lantern is held.
  const int32_t component = call::actor_part_by_index(rdram, actor, kAnimPart).anim() != kHeldLanternAnim ? 1 : 0;
  int32_t cx, cy, cz;
  {
    // The sprite call writes its results to guest addresses, so they need room in a guest frame.
    // They are loaded inside this scope, while the frame still holds them.
    guest::Frame frame(rdram);
    const guest::addr_t at = frame.bytes(3 * sizeof(int32_t));
    npc_sprite_component_position(rdram, actor.first_part().sprite_instance(), component, at, at + 4, at + 8);
    cx = guest::load<int32_t>(rdram, at);
    cy = guest::load<int32_t>(rdram, at + 4);
    cz = guest::load<int32_t>(rdram, at + 8);
  }

  // Its offset in the actor's frame, turned by the actor's angles.
  const double scale = data::omo3_lantern_scale(rdram);
  // The scale is a double, so the product is formed in double and narrowed only once.
  float u = static_cast<float>(cx * scale);
  float v = static_cast<float>((cy + kComponentLift) * scale);
  // The sideways offset shrinks with the actor's turn and vanishes at 90 degrees.
  u = u * call::cosine_degrees(rdram, actor.yaw() + actor.rotation().y());
  v = v * call::sine_degrees(rdram, static_cast<float>(actor.rotation().x() + data::omo3_lantern_tilt(rdram)));
  const float roll = actor.rotation().z();
  const float roll_sine = call::sine_degrees(rdram, roll), roll_cosine = call::cosine_degrees(rdram, roll);
  // A turn of the offset by the roll angle: at a roll of 90 degrees, x takes v and y takes -u.
  const int32_t offset_x = static_cast<int32_t>(u * roll_cosine + v * roll_sine);
  const int32_t offset_y = static_cast<int32_t>(-u * roll_sine + v * roll_cosine);

  // The brightness stepped toward its stage's target, with a flicker.
  int32_t brightness = 0;
  // As unsigned, a negative stage becomes a very large number, so the one comparison below rejects
  // both ends. An out-of-range stage leaves the brightness at 0 and the stored value unstepped.
  const uint32_t stage = static_cast<uint32_t>(actor.variables(kOmo3LightStageVar));
  if (stage < kLightStageCount) {
    const LightStage& light = kLightStages[stage];
    const SteppedRecord stepped(rdram, actor.motion().address());
    for (int32_t i = 0; i < light.steps; ++i)
      brightness = call::b_area_omo3_step_toward(rdram, stepped, light.target);
    // The extra of 0 to 4 goes into the local value only; the stepped record stays smooth and the
    // flicker does not add up over calls.
    if (light.flicker)
      brightness += call::random_number(rdram, kFlickerDraw) % kFlickerSpan;
  }
  call::screen_overlay_set_opacity(rdram, kBackOverlay, static_cast<float>(brightness));

  // The light point on the screen and in the actor.
  const int32_t light_x = static_cast<int32_t>(actor.position().x() + static_cast<float>(offset_x));
  const int32_t light_y = static_cast<int32_t>(actor.position().y() + static_cast<float>(offset_y));
  const int32_t light_z = static_cast<int32_t>(actor.position().z() + static_cast<float>(cz));
  call::screen_overlay_set_point_from_world(rdram, kBackOverlay, kLightPoint, light_x, light_y, light_z);
  actor.variables(kOmo3LightPointVar) = light_x;
  actor.variables(kOmo3LightPointVar + 1) = light_y;
  actor.variables(kOmo3LightPointVar + 2) = light_z;

  // The part's offset is relative to the actor, so it takes the turned offset and not the world
  // point, nudged by -5 and 5.
  const ActorPartRecord aimed = call::actor_part_by_index(rdram, actor, kAimedPart);
  aimed.offset(0) = static_cast<int16_t>(offset_x + kAimX);
  aimed.offset(1) = static_cast<int16_t>(offset_y + kAimY);

  // An instance of 0 means there is no effect to move. Otherwise the effect sits 25 further along
  // z than the light point.
  if (instance != 0)
    area_effect_data(rdram, instance)
        .position()
        .set(static_cast<float>(light_x), static_cast<float>(light_y), static_cast<float>(light_z + kEffectLead));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo3AreaSection, 0x80218070, b_area_omo3_big_lantern_ghost_update_effect)

}  // namespace game
