// The placements of the display-list alpha routines and the fades.

#include "room_shared_9/display_list_alphas.h"

namespace game {

GUEST_COPY_FAMILY(kPrimAlphaCombineACopies, dl_prim_alpha_combine_a)
GUEST_COPY_FAMILY(kPrimAlphaCombineBCopies, dl_prim_alpha_combine_b)
GUEST_COPY_FAMILY(kPrimAlphaCombineBSharedCopies, dl_prim_alpha_combine_b_shared)
GUEST_COPY_FAMILY(kPrimAlphaCombineCCopies, dl_prim_alpha_combine_c)
GUEST_COPY_FAMILY(kDlFadeHold50Copies, fade_step_and_set_dl_hold50)
GUEST_COPY_FAMILY(kDlFadeHold20Copies, fade_step_and_set_dl_hold20)

}  // namespace game
