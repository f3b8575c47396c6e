#pragma once

// The move, item and star-power overlays whose own functions this library holds. All of
// them load at 0x802A1000 while their move is in use, so at most one is resident; each
// function is found through the lookup only while its overlay is loaded.

#include "guest/section.h"

namespace game {

// Item overlays.
GUEST_SECTION(kItemOverlay229, 229);
GUEST_SECTION(kItemOverlay232, 232);
GUEST_SECTION(kItemOverlay236, 236);
GUEST_SECTION(kItemOverlay237, 237);
GUEST_SECTION(kItemOverlay238, 238);
GUEST_SECTION(kItemOverlay239, 239);
GUEST_SECTION(kItemOverlay240, 240);
GUEST_SECTION(kItemOverlay241, 241);
GUEST_SECTION(kItemOverlay245, 245);
GUEST_SECTION(kItemOverlay246, 246);
GUEST_SECTION(kItemOverlay248, 248);
GUEST_SECTION(kItemOverlay250, 250);
GUEST_SECTION(kItemOverlay251, 251);
GUEST_SECTION(kMysteryItemOverlay, 253);
GUEST_SECTION(kItemOverlay254, 254);
GUEST_SECTION(kItemOverlay255, 255);
GUEST_SECTION(kItemOverlay257, 257);
GUEST_SECTION(kStrangeCakeItemOverlay, 258);
GUEST_SECTION(kItemOverlay259, 259);

// The player's move overlays.
GUEST_SECTION(kMoveOverlay261, 261);
GUEST_SECTION(kMoveOverlay263, 263);
GUEST_SECTION(kMoveOverlay265, 265);
GUEST_SECTION(kMoveOverlay268, 268);
GUEST_SECTION(kMoveOverlay272, 272);
GUEST_SECTION(kMoveOverlay289, 289);
GUEST_SECTION(kMoveOverlay290, 290);
GUEST_SECTION(kMoveOverlay292, 292);

// Star-power overlays.
GUEST_SECTION(kStarPowerOverlay293, 293);
GUEST_SECTION(kStarPowerOverlay294, 294);
GUEST_SECTION(kStarPowerOverlay295, 295);
GUEST_SECTION(kStarPowerOverlay296, 296);
GUEST_SECTION(kStarPowerOverlay297, 297);
GUEST_SECTION(kStarPowerOverlay300, 300);
GUEST_SECTION(kStarPowerOverlay303, 303);
GUEST_SECTION(kStarPowerOverlay304, 304);

}  // namespace game
