// The copies of the entity and item-entity position readers and writers.

#include "room_shared_8/entity_positions.h"

namespace game {

// Ties the two position readers and two writers to their copy tables, count tables and sizes, so
// each function has one body however many copies it has.
GUEST_COPY_COUNTS(kReadEntityPositionCopies, kReadEntityPositionCounts);
GUEST_COPY_FAMILY(kReadEntityPositionCopies, ReadEntityPosition, kReadEntityPositionSize)
GUEST_COPY_COUNTS(kReadItemEntityPositionCopies, kReadItemEntityPositionCounts);
GUEST_COPY_FAMILY(kReadItemEntityPositionCopies, ReadItemEntityPosition, kReadItemEntityPositionSize)
GUEST_COPY_COUNTS(kWriteEntityPositionCopies, kWriteEntityPositionCounts);
// The writers take no per-copy values, so their copies share exactly the same behaviour.
GUEST_COPY_FAMILY(kWriteEntityPositionCopies, WriteEntityPosition, kWriteEntityPositionSize)
GUEST_COPY_COUNTS(kWriteItemEntityPositionCopies, kWriteItemEntityPositionCounts);
GUEST_COPY_FAMILY(kWriteItemEntityPositionCopies, WriteItemEntityPosition, kWriteItemEntityPositionSize)

}  // namespace game
