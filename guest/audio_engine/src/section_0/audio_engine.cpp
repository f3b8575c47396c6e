#include "audio_engine/audio_engine.h"

#include "guest/main_section.h"

namespace game {

void audio_engine_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8004AB00, audio_engine_init)

}  // namespace game
