// The sbk room of section 364: a word of its effect's data cleared.

#include "calls/script_interpreter.h"
#include "game_data/effects.h"
#include "room_unique_1/iwa_sbk_small.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// The word of the effect's data that the room's scripts have cleared.
inline constexpr uint32_t kSbkS364ClearedWord = 0x3C;

int32_t sbk_s364_ClearEffectWord(guest::Rdram rdram, ScriptInstance script, bool) {
  const EffectObject effect(rdram, static_cast<guest::addr_t>(call::evt_resolve_int(
                                       rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 0).word)));
  guest::store<uint32_t>(rdram, effect.data() + kSbkS364ClearedWord, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSbkS364Section, 0x80240338, sbk_s364_ClearEffectWord)

}  // namespace game
