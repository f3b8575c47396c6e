// Battle area s212's part query, effect colourings, angle, motion record and effect
// following.

#include "battle_unique/s212_area.h"

#include "../motion_record_set_up.h"
#include "battle_script_api/battle_script_args.h"
#include "battle_unique/area_records.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"

namespace game {

namespace s212_area {

using Colour = int32_t[3];
// Two colours written together, each at its own data offset.
void set_colours(AreaEffectData effect, guest::Field<int32_t> (AreaEffectData::*first)(int32_t) const,
                 guest::Field<int32_t> (AreaEffectData::*second)(int32_t) const, const Colour& a, const Colour& b) {
  // The caller chooses the two destinations through member pointers, so one pair of loops serves
  // colours at different offsets. Both accessors must accept the component indices 0 to 2.
  for (int32_t i = 0; i < 3; ++i)
    (effect.*first)(i) = a[i];
  for (int32_t i = 0; i < 3; ++i)
    (effect.*second)(i) = b[i];
}

constexpr Colour kPale = {248, 248, 255}, kSky = {128, 224, 255};
constexpr Colour kWhite = {255, 255, 255}, kIce = {200, 240, 255};
// Handed to the shared record set-up, where area s205 passes 60.
constexpr int32_t kRiseBase = 40;
constexpr int32_t kFollowedPart = 1;
// kSizeScale turns a part's scale into the effect's size. kHiddenY is the height given to the
// effect while the followed part is hidden.
constexpr float kSizeScale = 24.0f, kHiddenY = -1000.0f;

}  // namespace s212_area

// Takes an actor, one of its parts and an output variable. The part is looked up on the actor read
// just before it, so the two reads cannot change places.
int32_t GetPartOpacity(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  args.next_var().set_int(part.opacity());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x802181E8, GetPartOpacity)

int32_t SetEffectColours(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s212_area;
  ScriptArgs args(script);
  // The first colour goes to colour_18 and the second to colour_28, three components each. The
  // effect argument must refer to an instance whose data has its colours at these offsets.
  set_colours(area_effect_data(rdram, args.next_int()), &AreaEffectData::colour_18, &AreaEffectData::colour_28, kPale,
              kSky);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x80218280, SetEffectColours)

int32_t b_area_s212_SetEffectColors_802182E4(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s212_area;
  ScriptArgs args(script);
  // Uses the same two colours as the next native but writes them at colour_30 and colour_40. The
  // script has to pick the native that fits the effect's data layout.
  set_colours(area_effect_data(rdram, args.next_int()), &AreaEffectData::colour_30, &AreaEffectData::colour_40, kWhite,
              kIce);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x802182E4, b_area_s212_SetEffectColors_802182E4)

int32_t b_area_s212_SetEffectColors_80218344(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s212_area;
  ScriptArgs args(script);
  // Same destinations as SetEffectColours, with white and ice in place of pale and sky.
  set_colours(area_effect_data(rdram, args.next_int()), &AreaEffectData::colour_18, &AreaEffectData::colour_28, kWhite,
              kIce);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x80218344, b_area_s212_SetEffectColors_80218344)

int32_t b_area_s212_GetAngleToPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The output variable is the first argument, ahead of the two points.
  const ScriptVar out = args.next_var();
  const int32_t x1 = args.next_int();
  const int32_t z1 = args.next_int();
  const int32_t x2 = args.next_int();
  const int32_t z2 = args.next_int();
  // The angle is cut to whole degrees, not rounded: 359.9 is stored as 359.
  out.set_int(static_cast<int32_t>(call::angle_to_point(rdram, static_cast<float>(x1), static_cast<float>(z1),
                                                        static_cast<float>(x2), static_cast<float>(z2))));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x802183A4, b_area_s212_GetAngleToPoint)

int32_t InitRandomMotionRecord(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s212_area;
  ScriptArgs args(script);
  // The script passes the record's address itself, where area s205 passes an index into a table.
  // The set-up call then reads the remaining arguments from the same reader.
  const MotionRecord record(rdram, args.next_address());
  motion_record_set_up::set_up_motion_record(rdram, args, record, kRiseBase);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x8021848C, InitRandomMotionRecord)

int32_t AttachEffectToOwnActor(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s212_area;
  // Two sources are combined below: the position comes from the actor, while scale and the hidden
  // flag come from its part 1.
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const ActorPartRecord part = call::actor_part_by_index(rdram, actor, kFollowedPart);
  ScriptArgs args(script);
  // The argument is read again on each call, so it must keep naming a live effect for as long as
  // this script runs.
  const AreaEffectData effect = area_effect_data(rdram, args.next_int());
  // Width and height follow the part's two scales separately, so a part stretched to 1 by 2 gives
  // an effect of 24 by 48.
  effect.width() = part.scale().x() * kSizeScale;
  effect.height() = part.scale().y() * kSizeScale;
  effect.position().x() = actor.position().x();
  // A hidden part sends the effect far down instead of removing it. On the first call after the
  // flag clears, the effect is back at the actor's height.
  effect.position().y() = (part.flags() & ActorPartRecord::kHidden) != 0 ? kHiddenY : actor.position().y();
  effect.position().z() = actor.position().z();
  // Blocked on every call, so the effect keeps following until the script is ended from elsewhere.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kS212AreaSection, 0x802185D0, AttachEffectToOwnActor)

}  // namespace game
