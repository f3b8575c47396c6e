// The copies of the spinning bar of NPCs and its event handler.

#include "room_shared_8/spinning_bar.h"

namespace game {

GUEST_COPY_COUNTS(kRunSpinningNpcBarCopies, kRunSpinningNpcBarCounts);
GUEST_COPY_FAMILY(kRunSpinningNpcBarCopies, RunSpinningNpcBar, kRunSpinningNpcBarSize)
GUEST_COPY_COUNTS(kSpinningBarEventHandlerCopies, kSpinningBarEventHandlerCounts);
GUEST_COPY_FAMILY(kSpinningBarEventHandlerCopies, spinning_bar_event_handler, kSpinningBarEventHandlerSize)

}  // namespace game
