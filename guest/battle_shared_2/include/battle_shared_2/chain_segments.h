#pragma once

// The chain enemy of battle areas 189 and 190: eight segments that hang from a point
// beside the actor and carry its parts 3 to 10. The set-up fills the segment array; the
// areas' own per-frame update moves the segments with the two polar helpers here.

#include <cstddef>

#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// One segment of the chain; eight back to back in the array the actor's work-block word
// holds.
struct ChainSegment : guest::Record<ChainSegment, 0x30> {
  using Record::Record;
  static constexpr int32_t kCount = 8;
  static constexpr int32_t kFirstPart = 3;  // segment i carries part i + 3
  GUEST_SUBRECORD(Vec3f, position, 0x00);
  GUEST_FIELD(float, gravity, 0x14);  // fall speed gained a frame
  GUEST_FIELD(float, vertical_speed, 0x18);
  GUEST_FIELD(float, pull_speed, 0x1C);
  GUEST_FIELD(float, pull_decay, 0x20);
  GUEST_FIELD(float, pull_length, 0x24);     // pulled by the distance beyond it
  GUEST_FIELD(float, slack_length, 0x28);    // closer than it: pulled by the pull speed
  GUEST_FIELD(float, tension_length, 0x2C);  // beyond it: the fall speed takes up the cosine
};

// Script function: a 384-byte segment array for the script's actor (in its work-block
// word), eight segments at the anchor 12 right of and 5 above the actor with gravity 3.0,
// no speed, pull decay 0.6 and lengths 7.0, and parts 3 to 10 placed on them. Returns 2.
int32_t CreateChainSegments(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// (two floats x, y; length; angle in degrees): x -= length sin a, y += length cos a.
void add_polar_offset_xy(guest::Rdram rdram, const guest::NoCopyValues& copy, guest::addr_t point, float length,
                         float angle);
// (a float; length; angle in degrees): the float := length cos a.
void scaled_cosine_deg(guest::Rdram rdram, const guest::NoCopyValues& copy, guest::addr_t out, float length,
                       float angle);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreateChainSegmentsCopies[] = {
#include "copies/CreateChainSegments.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddPolarOffsetXyCopies[] = {
#include "copies/add_polar_offset_xy.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kScaledCosineDegCopies[] = {
#include "copies/scaled_cosine_deg.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCreateChainSegmentsCounts[] = {
#include "copies/CreateChainSegments.inc"
};
inline constexpr guest::CopyCount kAddPolarOffsetXyCounts[] = {
#include "copies/add_polar_offset_xy.inc"
};
inline constexpr guest::CopyCount kScaledCosineDegCounts[] = {
#include "copies/scaled_cosine_deg.inc"
};
#undef COPY_COUNT

// The address of a chain family's copy in `section` (0 when the section holds none), for
// the area code that calls it through the lookup.
template <size_t N>
constexpr guest::addr_t chain_copy_in(const guest::CopyRow<guest::NoCopyValues> (&rows)[N], size_t section) {
  for (const auto& row : rows)
    if (row.section == section)
      return row.address;
  return 0;
}

}  // namespace game
