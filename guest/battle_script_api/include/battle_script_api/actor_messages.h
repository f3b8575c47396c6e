#pragma once

// Messages spoken by battle actors: the box opens over an actor part, follows the actor
// while it moves, and the part plays its talk animation while the printer types and its
// idle animation otherwise. One message at a time; the status bar stays put meanwhile.

#include "battle_core/battle_core.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr guest::Global<uint32_t> btl_message_printer{0x8029FA60};
inline constexpr guest::Global<uint32_t> btl_choice_printer{0x8029FA64};
inline constexpr guest::Global<int32_t> btl_message_done{0x8029FA68};       // 1 once the message has ended
inline constexpr guest::Global<int32_t> btl_message_talk_anim{0x8029FA6C};  // negative: none
inline constexpr guest::Global<int32_t> btl_message_idle_anim{0x8029FA70};  // negative: none
inline constexpr guest::Global<uint32_t> btl_message_actor{0x8029FA74};
inline constexpr guest::Global<uint32_t> btl_message_part{0x8029FA78};
// The game-flags bit that is set while an actor's message is open.
inline constexpr uint32_t kActorMessageOpen = 0x10;

int32_t ShowMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ContinueMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AskChoiceInMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetStatusBarUpdating(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
