// The placements of the music controls.

#include "room_shared_9/music_controls.h"

namespace game {

GUEST_COPY_FAMILY(kUseTrackVolumeSet2Copies, UseTrackVolumeSet2)
GUEST_COPY_FAMILY(kSelectSeq2VariationNoneCopies, SelectSeq2VariationNone)
GUEST_COPY_FAMILY(kUpdateMusicByPlayerDistanceCopies, UpdateMusicByPlayerDistance)

}  // namespace game
