// The set-up and the waits of the spirit arrival, one shared source of the area-end rooms.

#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "room_shared_7/star_spirit.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace star_spirit_setup {

constexpr int32_t kCarrierKind = 2, kSpiritKind = 1, kShadowKind = 0;
constexpr float kEffectScale = 1.0f;
constexpr int32_t kNoTimeLimit = 0;
constexpr uint32_t kSpiritSound = 0xA2, kSoundFlags = 0;
// The first bob call puts the spirit at the bob's lowest point (sine -1).
constexpr int16_t kBobStart = 270;
// The shared variable that names the arrival's record for the room's other scripts.
constexpr int32_t kRecordVariable = ScriptArgWord::variable(VarSpace::ContextWords, 1).word;

// A new record in local word 0 of the script; a null view when the heap has none.
StarSpiritEffectRecord new_record(guest::Rdram rdram, ScriptInstance script) {
  // Only allocates and stores the address; the fields are left for the two set-up functions to
  // fill.
  const guest::addr_t made = call::game_alloc(rdram, StarSpiritEffectRecord::kSize);
  if (made == 0)
    std::fprintf(stderr, "[WARN] The heap has no room for a spirit's record: the spirit does not appear\n");
  // Stored even when it is 0, so that the later calls of this script find a null record and skip
  // their work.
  script.localWords(0) = static_cast<int32_t>(made);
  return StarSpiritEffectRecord(rdram, made);
}

}  // namespace star_spirit_setup

// Works on the initial call alone, since a second run would allocate another record and lose the
// address of the first.
int32_t StarSpiritEffectBeginArrival(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                     bool isInitialCall) {
  using namespace star_spirit_setup;
  if (!isInitialCall)
    return kScriptDoneGoOn;
  const StarSpiritEffectRecord record = new_record(rdram, script);
  // Published before the null test, so after a failed allocation the variable reads 0 and not the
  // address of an earlier record.
  ScriptVar{ScriptInstance(rdram, 0), kRecordVariable}.set_int(static_cast<int32_t>(record.address()));
  if (record.is_null())
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // Each read takes the script's next argument, so the order of these lines is the argument order:
  // image, travel length, start, target, then the hover and shadow heights. Swapping two lines
  // would swap their values.
  record.image_index() = args.next_int();
  record.travel_frames() = args.next_int();
  record.start_x() = args.next_float();
  record.start_y() = args.next_float();
  record.start_z() = args.next_float();
  record.target_x() = args.next_float();
  record.target_y() = args.next_float();
  record.target_z() = args.next_float();
  record.hover_y() = args.next_float();
  record.shadow_y() = args.next_float();
  // Only the carrier exists at first, placed at the start position just read. phase_step spawns
  // the spirit and its shadow when the second pause ends.
  record.carrier_effect() = effects::spawn_effect_83(rdram, kCarrierKind, record.start_x(), record.start_y(),
                                                     record.start_z(), kEffectScale, kNoTimeLimit);
  record.signal() = kSpiritSignalStarted;
  // With both modes off, hover_step and spin_step do nothing until phase_step turns them on, which
  // keeps them away from the spirit effect before it is spawned.
  record.spin_mode() = kSpiritNoSpin;
  record.hover_mode() = kSpiritNoHover;
  record.phase() = kSpiritTravel;
  record.phase_timer() = 0;
  return kScriptDoneGoOn;
}

// Sets up the bob without an arrival: the spirit and shadow are there at once, no carrier is
// spawned, and phase and modes stay unset because StarSpiritEffectHover doesn't read them.
int32_t StarSpiritEffectBeginHover(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                   bool isInitialCall) {
  using namespace star_spirit_setup;
  if (!isInitialCall)
    return kScriptDoneGoOn;
  const StarSpiritEffectRecord record = new_record(rdram, script);
  if (record.is_null())
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  record.image_index() = args.next_int();
  record.target_x() = args.next_float();
  record.hover_y() = args.next_float();
  record.target_z() = args.next_float();
  record.shadow_y() = args.next_float();
  // Spawned at hover_y, the very height the first bob call works out from angle 270: hover_y + 2 x
  // (-1 + 1).
  record.spirit_effect() = effects::spawn_effect_7b(rdram, kSpiritKind, record.target_x(), record.hover_y(),
                                                    record.target_z(), kEffectScale, kNoTimeLimit);
  const Effect7bPart spirit(rdram, EffectObject(rdram, record.spirit_effect()).data());
  // Only the low 8 bits of the index are kept.
  spirit.variant() = static_cast<uint8_t>(record.image_index());
  spirit.tilt() = 0.0f;
  record.shadow_id() =
      call::create_shadow_type(rdram, kShadowKind, record.target_x(), record.shadow_y(), record.target_z());
  record.hover_counter() = kBobStart;
  return kScriptDoneGoOn;
}

// Moves the sound along with the carrier on each call and lets the script go on once the second
// pause begins. The comparison relies on the phase values rising in the order the phases run.
int32_t StarSpiritEffectSyncSound(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_spirit_setup;
  const StarSpiritEffectRecord record(rdram, static_cast<guest::addr_t>(script.localWords(0)));
  // A missing record counts as done, so the script isn't held up by a spirit that never appears.
  if (record.is_null())
    return kScriptDoneGoOn;
  call::sound_loop_set_position(rdram, kSpiritSound, kSoundFlags, record.pos_x(), record.pos_y(), record.pos_z());
  return record.phase() >= kSpiritSecondPause ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t StarSpiritEffectWaitSignal(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const StarSpiritEffectRecord record(rdram, static_cast<guest::addr_t>(script.localWords(0)));
  if (record.is_null())
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  // The signal must match exactly, and the record keeps only the latest one. A script that starts
  // to wait for the bobbing signal after the player has come near stays blocked.
  return args.next_int() == record.signal() ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
