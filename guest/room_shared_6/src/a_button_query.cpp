// The A-button query, one shared source of the two rooms that ask it.

#include "room_shared_6/a_button_query.h"

#include "game_data/game_status.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kButtonA = 0x8000;
constexpr int kAnswerWord = 8;

}  // namespace

int32_t GetAButtonPressed(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(kAnswerWord) = static_cast<int32_t>(game_status(rdram).buttons_pressed(0) & kButtonA);
  return kScriptDoneGoOn;
}

}  // namespace game
