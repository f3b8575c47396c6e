// The copies of CopyArgsToLocals.

#include "room_shared_6/args_to_locals.h"

namespace game {

GUEST_COPY_COUNTS(kCopyArgsToLocalsCopies, kCopyArgsToLocalsCounts);
GUEST_COPY_FAMILY(kCopyArgsToLocalsCopies, CopyArgsToLocals)

}  // namespace game
