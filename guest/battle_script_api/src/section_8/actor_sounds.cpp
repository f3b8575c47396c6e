/*
 * Plays battle sounds at the position of an actor or of one of its parts, and starts and stops the
 * looping sounds an actor keeps. Each script function reads its arguments first, then acts if the
 * actor or part was found, and finishes in one step either way. The looping pair share the actor's
 * slot word: starting stores the sound there, and stopping reads it back to know what to halt.
 */
#include "battle_script_api/actor_sounds.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/audio_engine.h"

namespace game {

namespace actor_sounds {

void play_at(guest::Rdram rdram, int32_t sound, Vec3f at) {
  call::sound_play_positional(rdram, sound, 0u, at.x(), at.y(), at.z());
}

// An actor has two looping-sound slots; the words past them belong to other fields, so
// other slot numbers are ignored.
constexpr int32_t kLoopSlots = 2;
bool has_slot(int32_t slot) { return slot >= 0 && slot < kLoopSlots; }

}  // namespace actor_sounds

int32_t StartSoundAtActor(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t sound = args.next_raw();
  if (actor)
    actor_sounds::play_at(rdram, sound, actor.position());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025385C, StartSoundAtActor)

int32_t StartSoundAtPart(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t sound = args.next_raw();
  // next_part gives a null part when the actor was not found, so this one test covers both.
  if (part)
    actor_sounds::play_at(rdram, sound, part.world_position());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802538D0, StartSoundAtPart)

int32_t StartActorLoopSound(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t slot = args.next_int();
  const int32_t sound = args.next_raw();
  if (!actor || !actor_sounds::has_slot(slot))
    return kScriptDoneGoOn;
  // Kept for StopActorLoopSound, which takes the sound to halt from here; 0 stands for an empty
  // slot.
  actor.looping_sound(slot) = sound;
  actor_sounds::play_at(rdram, sound, actor.position());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253974, StartActorLoopSound)

int32_t StopActorLoopSound(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t slot = args.next_int();
  // The slot number has to pass before the slot is read, as the read indexes the actor's memory.
  if (!actor || !actor_sounds::has_slot(slot) || actor.looping_sound(slot) == 0)
    return kScriptDoneGoOn;
  // The halt needs the stored sound, so the slot is cleared after it.
  call::sound_halt(rdram, actor.looping_sound(slot));
  actor.looping_sound(slot) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253A18, StopActorLoopSound)

}  // namespace game
