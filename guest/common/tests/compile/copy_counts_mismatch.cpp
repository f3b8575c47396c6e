// Compiled by the test Copies.TheBuildHoldsTheRowsToTheStatedCounts: once with the kept
// data of the texture-pan scroller's copies as it stands, which must compile, and once
// for each VELT_MISMATCH case, an altered data set, which must not.

#include "guest/copy.h"

namespace copy_count_test {

#if VELT_MISMATCH == 1  // one copy moved to another address
#define COPY_ROW(section, address) {section, (section) == 686 ? 0x80240124u : (address), {}},
#else
#define COPY_ROW(section, address) {section, address, {}},
#endif
constexpr guest::CopyRow<guest::NoCopyValues> kRows[] = {
#include "copies/ScrollTexPanOffsets.inc"
#if VELT_MISMATCH == 2  // one copy placed twice
    {686, 0x80240404, {}},
#endif
};
#undef COPY_ROW

#if VELT_MISMATCH == 3  // a statement that counts one copy more
#define COPY_COUNT(kind, first, last, count, statement) \
  {guest::CopyCountKind::kind, first, last, (count) + 1, statement},
#else
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
#endif
constexpr guest::CopyCount kCounts[] = {
#include "copies/ScrollTexPanOffsets.inc"
};
#undef COPY_COUNT

GUEST_COPY_COUNTS(kRows, kCounts);

}  // namespace copy_count_test
