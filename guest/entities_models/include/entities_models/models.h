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
// The current list's id map: 4-byte entries by model id (below 256), whose first byte
// is the model's list index (0xFF for none).
inline constexpr guest::Global<uint32_t> current_model_id_map{0x8009A5F4};

// The model in a slot of the current list (a null view for a free slot); the index is
// not checked.
Model model_lookup(guest::Rdram rdram, int32_t index);

// The list index of the model with id `id`: through the id map for an id below 256
// that it names, else the first filled slot whose model has the id; 0 (also a valid
// index) when no model has it. A negative id is in no map and matches no model.
int32_t model_index_for_id(guest::Rdram rdram, int32_t id);

}  // namespace game
