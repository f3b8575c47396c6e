// Room kkj_x512's setter of three words of an effect's data record.

#include "game_data/effects.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kkj_x512_SetEffectWords(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, static_cast<guest::addr_t>(args.next_int()));
  const int32_t a = args.next_int(), b = args.next_int(), c = args.next_int();
  const KkjX512EffectWords words(rdram, effect.data());
  words.words(0) = a;
  words.words(1) = b;
  words.words(2) = c;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKkjX512Section, 0x80240910, kkj_x512_SetEffectWords)

}  // namespace game
