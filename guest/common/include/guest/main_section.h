#pragma once

// The resident main section: every file with functions in it includes this header,
// and the identical rows merge when the table is assembled.

#include "guest/section.h"

namespace guest {

GUEST_SECTION(kMainSection, 0, 0x1000, 0x80025C00, 0x749B0);

}  // namespace guest
