// The placements of the curve sampler and its draw callback.

#include "room_shared_9/curve_paths.h"

namespace game {

GUEST_COPY_FAMILY(kSampleSplinePathCopies, sample_spline_path_3x)
GUEST_COPY_FAMILY(kQueueCurveDrawCopies, queue_curve_draw_task)

}  // namespace game
