#pragma once

// The entity, model, animator and render-queue entries that the frame loop, the world
// render and the game initialisation call. They grow here with their systems.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<uint32_t> render_queue_count{0x801533B0};
inline constexpr guest::Global<uint32_t> render_queue_buffer{0x801533AC};  // 0, 1, 2, 0, ...

void entities_step_all(guest::Rdram rdram);
void clear_model_frame_flags(guest::Rdram rdram);
void models_build_frame_matrices(guest::Rdram rdram);
void entities_queue_render(guest::Rdram rdram);
void models_queue_render(guest::Rdram rdram);
void render_queue_execute(guest::Rdram rdram);
void render_queue_init(guest::Rdram rdram);
void entity_models_init(guest::Rdram rdram);
void animators_init(guest::Rdram rdram);
void models_init(guest::Rdram rdram);
void entities_init(guest::Rdram rdram, int32_t mode);

}  // namespace game
