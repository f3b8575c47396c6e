/*
 * Script natives for the look of a part: palette, image effect, decorations, opacity and shadow,
 * along with two that start or remove effects. Setters with one value pair a small adapter with
 * set_part or shadow, which read the arguments and check the target before calling it. Runs of
 * parameters go through render_of and put_halves, which write into the part's render record
 * directly. A missing target means no write or call, and every native returns kScriptDoneGoOn.
 */
#include "battle_script_api/part_looks.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"

namespace game {

namespace part_looks {

// The part's render record, or a null view when the part or its record is missing.
PartRenderRecord render_of(BattleScriptArgs& args) {
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // The null view can be handed straight to put_halves, which tests it at each value, so callers
  // need no check of their own.
  return part ? part.render() : PartRenderRecord(args.script().rdram(), 0);
}

// Resolves `count` values one after another, each stored (low 16 bits) before the next
// is read; a missing render record still has its words read.
void put_halves(BattleScriptArgs& args, PartRenderRecord render, int32_t first, int32_t count,
                guest::Field<int16_t> (*field)(PartRenderRecord, int32_t)) {
  // The values land in consecutive entries: first 4 and count 4 fill entries 4 to 7. A value of
  // 70000 is stored as 4464, its low 16 bits.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t value = args.next_int();
    if (render)
      field(render, first + i) = static_cast<int16_t>(value);
  }
}
// Both accessors share one signature, so put_halves can fill either block of the record.
guest::Field<int16_t> palette_param(PartRenderRecord render, int32_t i) { return render.palette_params(i); }
guest::Field<int16_t> decoration_param(PartRenderRecord render, int32_t i) { return render.decoration_param(i); }

using PartSetter = void (*)(guest::Rdram, ActorPartRecord, int32_t);

// Reads actor, part and one int, then calls the setter only if the part was found. Memory comes
// from script.rdram(), which is why the natives built on this leave their own rdram parameter
// unnamed.
int32_t set_part(ScriptInstance script, PartSetter setter) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t value = args.next_int();
  if (part)
    setter(script.rdram(), part, value);
  return kScriptDoneGoOn;
}
// Adapters with the PartSetter signature, so that set_part can take them as plain function
// pointers. The int is a mode for this one and for image_effect, and a slot for drop_decoration.
void palette_mode(guest::Rdram rdram, ActorPartRecord part, int32_t mode) {
  call::apply_palette_mode_to_part(rdram, part, mode);
}
void image_effect(guest::Rdram rdram, ActorPartRecord part, int32_t mode) {
  call::apply_image_effect_to_part(rdram, part, mode);
}
void drop_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  call::detach_part_decoration(rdram, part, slot);
}

using ShadowSetter = void (*)(guest::Rdram, int32_t, int32_t);

// The setters find the part themselves from the id (after the -127 replacement) and index.
int32_t shadow(ScriptInstance script, ShadowSetter setter) {
  // The actor lookup only decides whether the setter is called; its result is not passed on. The
  // part index is not tested here.
  BattleScriptArgs args(script);
  const int32_t id = args.next_actor_id();
  const int32_t index = args.next_int();
  if (call::actor_from_id(script.rdram(), id))
    setter(script.rdram(), id, index);
  return kScriptDoneGoOn;
}
void attach_shadow(guest::Rdram rdram, int32_t id, int32_t index) { call::attach_part_shadow(rdram, id, index); }
void detach_shadow(guest::Rdram rdram, int32_t id, int32_t index) { call::detach_part_shadow(rdram, id, index); }

constexpr int32_t kOpaque = 255;

}  // namespace part_looks

int32_t PutPartPaletteMode(guest::Rdram, ScriptInstance script, bool) {
  return part_looks::set_part(script, part_looks::palette_mode);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EA7C, PutPartPaletteMode)

int32_t PutPartPaletteSchedule(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const PartRenderRecord render = part_looks::render_of(args);
  // Fills parameters 0 to 3 and leaves any later ones as they were; PutPartPaletteScheduleFull
  // writes the whole block.
  part_looks::put_halves(args, render, 0, 4, part_looks::palette_param);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EB20, PutPartPaletteSchedule)

int32_t PutPartPaletteScheduleFull(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const PartRenderRecord render = part_looks::render_of(args);
  // Reads as many ints as kPaletteParams, so the script has to supply that many after the part.
  part_looks::put_halves(args, render, 0, PartRenderRecord::kPaletteParams, part_looks::palette_param);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EBF8, PutPartPaletteScheduleFull)

int32_t PutPartImageEffect(guest::Rdram, ScriptInstance script, bool) {
  return part_looks::set_part(script, part_looks::image_effect);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EDE4, PutPartImageEffect)

int32_t PutPartDecoration(guest::Rdram rdram, ScriptInstance script, bool) {
  // Reads its arguments itself because it needs two ints, slot and kind, while set_part reads one.
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t slot = args.next_int();
  const int32_t kind = args.next_int();
  if (part)
    call::attach_part_decoration(rdram, part, slot, kind);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EE88, PutPartDecoration)

int32_t DropPartDecoration(guest::Rdram, ScriptInstance script, bool) {
  return part_looks::set_part(script, part_looks::drop_decoration);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EF4C, DropPartDecoration)

// Slots other than the two a part has are ignored: the parameters would land outside
// the render record's decoration block.
int32_t PutPartDecorationParams(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  PartRenderRecord render = part_looks::render_of(args);
  const int32_t slot = args.next_int();
  // Swapping in the null view instead of returning lets put_halves still read the four parameter
  // words, so the same arguments are consumed for a bad slot as for a good one.
  if (slot < 0 || slot >= PartRenderRecord::kDecorationSlots)
    render = PartRenderRecord(script.rdram(), 0);
  // Each slot owns kDecorationParams consecutive entries, so slot 0 starts at entry 0 and slot 1
  // at entry kDecorationParams. Four are written from there.
  part_looks::put_halves(args, render, slot * PartRenderRecord::kDecorationParams, 4, part_looks::decoration_param);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026EFF0, PutPartDecorationParams)

// The whole value is compared with 255 before its low 16 bits are stored.
int32_t PutPartOpacity(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t opacity = args.next_int();
  if (!part)
    return kScriptDoneGoOn;
  part.opacity() = static_cast<int16_t>(opacity);
  // The mode belongs to the actor, not to the part, so each call replaces what an earlier call for
  // another part of the same actor had set. An opacity of 255 selects opaque and 254 translucent;
  // 65791 also selects translucent, though its low 16 bits are 255.
  actor.render_mode() = opacity == part_looks::kOpaque ? BattleActor::kRenderOpaque : BattleActor::kRenderTranslucent;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F470, PutPartOpacity)

int32_t AddPartShadow(guest::Rdram, ScriptInstance script, bool) {
  return part_looks::shadow(script, part_looks::attach_shadow);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F52C, AddPartShadow)

int32_t DropPartShadow(guest::Rdram, ScriptInstance script, bool) {
  return part_looks::shadow(script, part_looks::detach_shadow);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F59C, DropPartShadow)

int32_t EffectOnActorParts(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (actor)
    call::spawn_effect_on_actor_parts(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FBB0, EffectOnActorParts)

// The mask is the word as written.
int32_t EndPlayerEffects(guest::Rdram rdram, ScriptInstance script, bool) {
  // next_raw takes the word without resolving it as a variable reference, which next_int would do
  // and which could alter a bit mask.
  call::btl_remove_player_effects(rdram, static_cast<uint32_t>(ScriptArgs(script).next_raw()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F44C, EndPlayerEffects)

}  // namespace game
