#pragma once

// Messages spoken by battle actors: the box opens over an actor part, follows the actor
// while it moves, and the part plays its talk animation while the printer types and its
// idle animation otherwise. One message at a time; the status bar stays put meanwhile.

#include "data/battle_script_api.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8029FA60, btl_message_printer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FA64, btl_choice_printer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FA68, btl_message_done, guest::Global<int32_t>)  // 1 once the message has ended
GUEST_DATA(guest::kNoSection, 0x8029FA6C, btl_message_talk_anim, guest::Global<int32_t>)  // negative: none
GUEST_DATA(guest::kNoSection, 0x8029FA70, btl_message_idle_anim, guest::Global<int32_t>)  // negative: none
GUEST_DATA(guest::kNoSection, 0x8029FA74, btl_message_actor, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FA78, btl_message_part, guest::Global<uint32_t>)
// The game-flags bit that is set while an actor's message is open.
inline constexpr uint32_t kActorMessageOpen = 0x10;

int32_t ShowMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ContinueMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AskChoiceInMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetStatusBarUpdating(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
