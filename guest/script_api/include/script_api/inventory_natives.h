#pragma once

// The natives through which scripts give, take, find and count the player's belongings:
// key items, carried items, badges, and the counters of the player's statistics (coins,
// star points, collectibles and the tally). Each finishes in the call that starts it.

#include "script_interpreter/native.h"

namespace game {

// A key item of this id is counted in the tally instead of being stored.
inline constexpr int32_t kTallyKeyItem = 16;

int32_t GiveKeyItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearKeyItemSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TestKeyItemOwned(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LocateKeyItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GiveCarriedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearCarriedItemSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LocateCarriedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TakeCarriedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GiveBadgeOrItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PurgeBadge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadTally(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpendTally(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GrantCoins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GrantPoints(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GrantCollectibles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadItemTableBytes(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
