// The effect system's code slots and instances.

#include "effects_maps/effects.h"

#include "boot_core/heap.h"
#include "guest/main_section.h"
#include "system_library/sdk.h"

namespace game {

// First form: the effect code slots, their TLB pages and the cartridge copies come with
// the effect system; until then the request only reports success.
int32_t load_effect_code(guest::Rdram, int32_t) { return 1; }
GUEST_FUNCTION(guest::kMainSection, 0x8005A564, load_effect_code)

void free_effect_instance(guest::Rdram rdram, EffectObject instance) {
  int32_t index = 0;
  while (index < kEffectInstances && effect_instances(rdram, index) != instance.address())
    ++index;
  if (index == kEffectInstances)
    sdk::pause_self(rdram);
  if (instance.data() != 0)
    general_heap_free(rdram, instance.data());
  general_heap_free(rdram, instance.address());
  effect_instances(rdram, index) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A450, free_effect_instance)

}  // namespace game
