// The placements of the rooms' custom display-list builders.

#include "room_shared_9/display_list_builders.h"

namespace game {

GUEST_COPY_FAMILY(kPulseScaleBuilderCopies, pulse_scale_builder)
GUEST_COPY_FAMILY(kVertexColourWaveCopy0Copies, vertex_colour_wave_copy0)
GUEST_COPY_FAMILY(kVertexColourWaveCopy2Copies, vertex_colour_wave_copy2)

}  // namespace game
