// The copies of the swaying stage model, in the battle areas that carry it.

#include "battle_shared_2/swaying_stage_model.h"

namespace game {

GUEST_COPY_COUNTS(kSwayStageModelCopies, kSwayStageModelCounts);
GUEST_COPY_FAMILY(kSwayStageModelCopies, SwayStageModel)

}  // namespace game
