// Room flo_x613's colour words of an effect its scripts started.

#include "game_data/effects.h"
#include "room_unique_2/flo_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

int32_t flo_x613_SetEffectWords(guest::Rdram rdram, ScriptInstance script, bool) {
  const EffectObject effect(rdram, static_cast<guest::addr_t>(script.localWords(15).get()));
  const FloX613EffectWords words(rdram, effect.data());
  struct Word {
    int32_t index, value;  // index from +0x30; +0x3C is left alone
  };
  constexpr Word kWords[] = {{0, 69}, {1, 255}, {2, 217}, {4, 176}, {5, 254}, {6, 124}};
  for (const Word& w : kWords)
    words.words(w.index) = w.value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX613Section, 0x80240340, flo_x613_SetEffectWords)

}  // namespace game
