#pragma once

// The models of the current model list: 256 slots of Model pointers (0 = free), the
// field's or the battle's list as models_init chose it.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr int32_t kModelSlots = 256;

// The fields other subsystems read so far.
struct Model : guest::Record<Model, 0xB0> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_FIELD(uint16_t, id, 0x02);
  GUEST_FIELD(uint32_t, fixed_transform, 0x04);  // the model's own 16.16 transform, or 0
  GUEST_SUBRECORD(FloatMatrix, transform, 0x58);
};

inline constexpr guest::Global<uint32_t> current_model_list{0x801512CC};

// The model in a slot of the current list (a null view for a free slot); the index is
// not checked.
Model model_lookup(guest::Rdram rdram, int32_t index);

}  // namespace game
