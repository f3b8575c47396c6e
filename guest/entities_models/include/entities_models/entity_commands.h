#pragma once

// Entity command lists: words in guest memory (cartridge data of the entity kinds) that
// sequence an entity's behaviour: waits with a per-frame function, calls, jumps,
// labels, flag changes, sounds and the start of its bound script.

#include "game_data/entities.h"
#include "recomp/guest_function.h"

namespace game {

// The opcodes; any other opcode skips one operand word.
enum class EntityCommand : uint32_t {
  End = 0,        // wait counter 255, no per-frame function, no list
  Jump = 1,       // (target) label 0 := target; runs on in the next step
  Call = 2,       // (function) called with the entity after the position moved on
  Wait = 3,       // (frames, per-frame function) the low 8 bits of frames count
  GotoLabel = 4,  // (label)
  SetLabel = 5,   // (label) the label := the next command
  StartScript = 6,
  SetFlags = 7,    // (mask)
  ClearFlags = 8,  // (mask)
  PlaySound = 9,   // (sound id)
};

// One command; 0 stops stepping for this frame, 1 runs the next command now.
int32_t step_entity_commandlist(guest::Rdram rdram, Entity entity);
// Steps until a command stops.
void run_entity_commandlist(guest::Rdram rdram, Entity entity);
// The list starts in the entity's next step.
void entity_start_commandlist(guest::Rdram rdram, Entity entity, guest::addr_t list);

}  // namespace game
