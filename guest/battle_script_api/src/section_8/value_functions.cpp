/*
 * Native functions with which battle scripts compute a value and get it back in a script variable.
 * Two pack an id word from bit fields; the others change a variable in place by the size factor or
 * the status of the script's own actor. Arguments are taken from the script one after another, so
 * the order of the reads is the order in which the script lists them. Without an own actor the
 * scaling and halving functions leave the variables as they were.
 */
#include "battle_script_api/value_functions.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"

namespace game {

namespace value_functions {

constexpr uint32_t kLowFE = 0xFE;
constexpr uint32_t kFlaggedId = 0x80000000;

BattleActor own_actor(ScriptInstance script) { return call::actor_from_id(script.rdram(), script.ownerActorId()); }

// Each of the next `count` variables := the own actor's size factor * itself, in order.
int32_t scale_variables(ScriptInstance script, int32_t count) {
  const BattleActor actor = own_actor(script);
  ScriptArgs args(script);
  // The actor is tested before the first read, so a missing one means that no argument is read at
  // all.
  for (int32_t i = 0; i < count && actor; ++i) {
    const ScriptVar var = args.next_var();
    var.set_float(actor.size_factor() * var.get_float());
  }
  return kScriptDoneGoOn;
}

}  // namespace value_functions

int32_t ComposeIdLowFE(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar out = args.next_var();
  const uint32_t word = static_cast<uint32_t>(args.next_raw());
  const uint32_t v = static_cast<uint32_t>(args.next_int());
  // Fields are merged by OR without masks: word 0x01000000 and v 0x12 give 0x010012FE, while a
  // negative v would set the bits above it as well.
  out.set_int(static_cast<int32_t>(word | (v << 8) | value_functions::kLowFE));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253B30, ComposeIdLowFE)

int32_t ComposeIdFlagged(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar out = args.next_var();
  const uint32_t word = static_cast<uint32_t>(args.next_raw());
  const uint32_t a = static_cast<uint32_t>(args.next_int());
  const uint32_t b = static_cast<uint32_t>(args.next_int());
  // `b` sits above `a`, though it is read after it: word 0, a 5 and b 3 give 0x80000305. An `a`
  // above 0xFF runs into the bits of `b`.
  out.set_int(static_cast<int32_t>(word | value_functions::kFlaggedId | (b << 8) | a));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253B94, ComposeIdFlagged)

int32_t ScaleByOwnActor(guest::Rdram, ScriptInstance script, bool) {
  return value_functions::scale_variables(script, 1);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253FDC, ScaleByOwnActor)

int32_t ScaleByOwnActor2(guest::Rdram, ScriptInstance script, bool) {
  return value_functions::scale_variables(script, 2);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80254048, ScaleByOwnActor2)

int32_t ScaleByOwnActor3(guest::Rdram, ScriptInstance script, bool) {
  return value_functions::scale_variables(script, 3);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802540DC, ScaleByOwnActor3)

int32_t HalveForOwnStatus10(guest::Rdram, ScriptInstance script, bool) {
  const BattleActor actor = value_functions::own_actor(script);
  const ScriptVar var = ScriptArgs(script).next_var();
  if (!actor)
    return kScriptDoneGoOn;
  int32_t n = var.get_int();
  // Division drops the remainder, so 5 becomes 2 and 1 becomes 0; zero and negative values are not
  // halved.
  if (actor.status_key() == kHalvingStatus && n >= 1)
    n /= 2;
  var.set_int(n);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80254198, HalveForOwnStatus10)

}  // namespace game
