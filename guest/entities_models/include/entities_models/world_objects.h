#pragma once

// The entity, model and animator entries that the frame loop, the world render, the
// game initialisation and the game states call. They grow here with their systems.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

// Where the loaded textures of the models start: the texture heap's start, past its
// first 0x20000 bytes outside the field.
inline constexpr guest::Global<uint32_t> model_texture_base{0x80153368};
inline constexpr guest::Global<uint32_t> model_texture_heap{0x8014B748};

void entities_step_all(guest::Rdram rdram);
void clear_model_frame_flags(guest::Rdram rdram);
void models_build_frame_matrices(guest::Rdram rdram);
void entities_queue_render(guest::Rdram rdram);
void models_queue_render(guest::Rdram rdram);

// Each system with a field table and a battle table has an init that selects the table
// by the game-status context byte and clears it, and a select that re-selects it
// without clearing.
void models_init(guest::Rdram rdram);
void models_select_lists(guest::Rdram rdram);
void animators_init(guest::Rdram rdram);
void animators_select_table(guest::Rdram rdram);

// Sets the texture base word; with a model tree and the area's texture archive (its
// cartridge address and size) it also loads the textures the tree uses.
void load_model_textures(guest::Rdram rdram, guest::addr_t root, uint32_t rom, uint32_t size);
// A pass over the 256 model slots after a field restore.
void models_init_bounding_extents(guest::Rdram rdram);
// A walk over the 256 model slots that changes nothing.
void models_frame_step(guest::Rdram rdram);

}  // namespace game
