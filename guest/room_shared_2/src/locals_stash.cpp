// The script local-variable stash, one shared source of the rooms.

#include "room_shared_2/locals_stash.h"

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kStashBytes = 4 * ScriptInstance::kLocalWords;

}  // namespace

// The stash word works as a toggle. Zero makes this call save the locals into a new block, and
// nonzero makes it restore them and give the block back.
int32_t SwapLocalsWithSaved(guest::Rdram rdram, const LocalsStashCopy& copy, ScriptInstance script, bool) {
  const guest::addr_t held = guest::load<uint32_t>(rdram, copy.stash_word);
  if (held == 0) {
    const guest::addr_t block = call::game_alloc(rdram, kStashBytes);
    guest::store<uint32_t>(rdram, copy.stash_word, block);
    // If the allocation gives 0, the word stays 0 and nothing is saved, so the next call saves
    // again instead of restoring.
    if (block != 0) {
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        guest::store<int32_t>(rdram, block + 4u * static_cast<uint32_t>(i), script.localWords(i));
    }
  } else {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script.localWords(i) = guest::load<int32_t>(rdram, held + 4u * static_cast<uint32_t>(i));
    call::game_free(rdram, guest::load<uint32_t>(rdram, copy.stash_word));
    // Without this clear the next call would read and free the released block.
    guest::store<uint32_t>(rdram, copy.stash_word, 0);
  }
  return kScriptDoneGoOn;
}

}  // namespace game
