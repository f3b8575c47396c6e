// Compiled by the test DataRows.TheDeclarationMatchesItsGeneratedName: once as it stands,
// a declaration beside the name the generator writes for it, which must compile, and once
// for each VELT_MISMATCH case, a declaration that no longer matches its name, which must not.

#include "guest/data.h"
#include "recomp/main_section.h"

// What the generator writes into data/<owner>.h for the declarations below.
namespace data {
inline constexpr guest::addr_t kTestTable{0x80002000};
inline constexpr guest::GlobalArray<uint16_t, 4> test_counts{0x80002100};
}  // namespace data

namespace data_row_test {

#if VELT_MISMATCH == 1  // an address the name does not have
GUEST_DATA(guest::kMainSection, 0x80002004, kTestTable, guest::addr_t)
#elif VELT_MISMATCH == 2  // a type the name does not have
GUEST_DATA(guest::kMainSection, 0x80002000, kTestTable, uint16_t)
#elif VELT_MISMATCH == 3  // an array of another length
GUEST_DATA(guest::kMainSection, 0x80002100, test_counts, guest::GlobalArray<uint16_t, 5>)
#elif VELT_MISMATCH == 4  // a section that is none
GUEST_DATA(7, 0x80002000, kTestTable, guest::addr_t)
#else
GUEST_DATA(guest::kMainSection, 0x80002000, kTestTable, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80002100, test_counts, guest::GlobalArray<uint16_t, 4>)
GUEST_DATA(guest::kNoSection, 0x80002000, kTestTable, guest::addr_t)
#endif

}  // namespace data_row_test
