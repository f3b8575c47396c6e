// The road's memory map's check, on maps of its own: overlapping regions of one memory,
// a region past its memory, a part past the region it is a part of, a region of guest
// memory in an overlay's range, a memory outside guest memory, a segment past its memory
// or over another's cartridge range, and rows out of their order are each found with the
// rows they are of; regions that only touch, that lie in different overlays or that are
// parts of one another are not. A write past its region's room is refused.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "road/road_memory_map.h"

namespace game {
namespace road_memory_map_test {
namespace {

using namespace guest::testing::road;

// It goes first in a case's memories, at row 0: the last case puts an overlay's row there instead
// and expects kRowsOutOfOrder at row 0.
constexpr MemoryRow kGuestRow = {Memory::kGuest, "guest memory", kGuestMemoryStart, recomp::kRamSize};
// Covers 0x80240000 up to, but not including, 0x80241000. The region cases below sit on or one
// step past these two edges, so moving the range means reworking their addresses.
constexpr MemoryRow kFileMenuRow = {Memory::kFileMenu, "an overlay", 0x80240000, 0x1000};
// The same range as the row above under another Memory, so regions at equal addresses can belong
// to different overlays. It has to stand at row 2, after the file menu's.
constexpr MemoryRow kPauseMenuRow = {Memory::kPauseMenu, "an overlay over the same range", 0x80240000, 0x1000};
// Loads cartridge bytes 0x1000 to 0x2000, which is 0x1000 bytes and exactly fills kFileMenuRow's
// range. The two zeros give it nothing to clear. Its cartridge end is exclusive: a neighbour
// starting at 0x2000 touches it, while one starting at 0x1FFF shares a byte.
constexpr SegmentRow kOverlay = {
    Segment::kFileMenu, Memory::kFileMenu, "an overlay", {0x1000, 0x2000, 0x80240000, 0, 0}};

// Region rows 1 and 2 (of the first two enumerators after kNone).
RegionRow first(Memory memory, guest::addr_t start, uint32_t size, Region within = Region::kNone) {
  // The enumerator's value must equal the row's index in the case's list, so this row belongs at
  // index 1, right behind kNoneRow.
  return {static_cast<Region>(1), memory, start, size, within};
}
RegionRow second(Memory memory, guest::addr_t start, uint32_t size, Region within = Region::kNone) {
  // Belongs at index 2. The case that puts it directly behind kNoneRow, at index 1, uses that to
  // get kRowsOutOfOrder at row 1.
  return {static_cast<Region>(2), memory, start, size, within};
}
// Holds index 0 so that the real regions start at 1. Its size of 0 is accepted here, though an
// empty region in a later row is reported as kRegionOutside.
constexpr RegionRow kNoneRow = {Region::kNone, Memory::kGuest, 0, 0};

// An expected value of {} stands for a sound map. Otherwise it gives the fault, the row at fault
// and, where two rows are involved, the other one; which table a row number indexes depends on the
// fault.
struct Case {
  const char* what;
  std::vector<MemoryRow> memories;
  std::vector<SegmentRow> segments;
  std::vector<RegionRow> regions;
  MapCheck expected;
};

TEST(RoadMemoryMap, FindsEachFaultWithItsRows) {
  const Region whole = static_cast<Region>(1);
  // Ends are exclusive, so most faults are set up just past an edge. A region at 0x80100000 of
  // size 0x101 ends at 0x80100101 and shares one byte with the next at 0x80100100; with size 0x100
  // they only touch. The part at 0x80100FF8 of size 0x10 ends at 0x80101008, 8 bytes past its
  // whole. For an overlap the later region is the row and the earlier the other; for
  // kRegionInOverlay the other is a memory's row.
  const Case cases[] = {
      {"two regions that touch",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0x100), second(Memory::kGuest, 0x80100100, 0x100)},
       {}},
      {"two regions that overlap by a byte",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0x101), second(Memory::kGuest, 0x80100100, 0x100)},
       {MapFault::kRegionsOverlap, 2, 1}},
      {"one region inside another",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0x1000), second(Memory::kGuest, 0x80100800, 0x10)},
       {MapFault::kRegionsOverlap, 2, 1}},
      {"a region named a part of the one it lies in",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0x1000), second(Memory::kGuest, 0x80100800, 0x10, whole)},
       {}},
      {"a part past the region it is a part of",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0x1000), second(Memory::kGuest, 0x80100FF8, 0x10, whole)},
       {MapFault::kPartOutside, 2}},
      {"regions of two overlays over one range",
       {kGuestRow, kFileMenuRow, kPauseMenuRow},
       {},
       {kNoneRow, first(Memory::kFileMenu, 0x80240000, 0x100), second(Memory::kPauseMenu, 0x80240000, 0x100)},
       {}},
      {"a guest region where an overlay lies",
       {kGuestRow, kFileMenuRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80240000, 0x100)},
       {MapFault::kRegionInOverlay, 1, 1}},
      {"a guest region that runs a byte into the second overlay's range",
       {kGuestRow, {Memory::kFileMenu, "an overlay", 0x80250000, 0x1000}, kPauseMenuRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x8023FF00, 0x101)},
       {MapFault::kRegionInOverlay, 1, 2}},
      {"guest regions that touch an overlay's range on either side",
       {kGuestRow, kFileMenuRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x8023FF00, 0x100), second(Memory::kGuest, 0x80241000, 0x100)},
       {}},
      {"a region past its overlay",
       {kGuestRow, kFileMenuRow},
       {},
       {kNoneRow, first(Memory::kFileMenu, 0x80240F00, 0x101)},
       {MapFault::kRegionOutside, 1}},
      {"a region before its overlay",
       {kGuestRow, kFileMenuRow},
       {},
       {kNoneRow, first(Memory::kFileMenu, 0x8023FFFC, 8)},
       {MapFault::kRegionOutside, 1}},
      {"a region past guest memory",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x807FFFF0, 0x20)},
       {MapFault::kRegionOutside, 1}},
      {"an empty region",
       {kGuestRow},
       {},
       {kNoneRow, first(Memory::kGuest, 0x80100000, 0)},
       {MapFault::kRegionOutside, 1}},
      {"a memory past guest memory",
       {kGuestRow, {Memory::kFileMenu, "an overlay", 0x807FF000, 0x2000}},
       {},
       {kNoneRow},
       {MapFault::kMemoryOutside, 1}},
      {"a segment that loads past its memory",
       {kGuestRow, kFileMenuRow},
       {{Segment::kFileMenu, Memory::kFileMenu, "an overlay", {0x1000, 0x2800, 0x80240000, 0, 0}}},
       {kNoneRow},
       {MapFault::kSegmentOutside, 0}},
      {"a segment that clears past its memory",
       {kGuestRow, kFileMenuRow},
       {{Segment::kFileMenu, Memory::kFileMenu, "an overlay", {0x1000, 0x1800, 0x80240000, 0x80240800, 0x80241010}}},
       {kNoneRow},
       {MapFault::kSegmentOutside, 0}},
      {"two segments over one cartridge range",
       {kGuestRow, kFileMenuRow},
       {kOverlay, {Segment::kPauseImages, Memory::kFileMenu, "another", {0x1FFF, 0x2100, 0x80240000, 0, 0}}},
       {kNoneRow},
       {MapFault::kCartridgeOverlap, 1, 0}},
      {"two segments whose cartridge ranges touch, loading over one range",
       {kGuestRow, kFileMenuRow},
       {kOverlay, {Segment::kPauseImages, Memory::kFileMenu, "another", {0x2000, 0x2100, 0x80240000, 0, 0}}},
       {kNoneRow},
       {}},
      {"a region's row out of its order",
       {kGuestRow},
       {},
       {kNoneRow, second(Memory::kGuest, 0x80100000, 0x10)},
       {MapFault::kRowsOutOfOrder, 1}},
      {"a memory's row out of its order", {kFileMenuRow}, {}, {kNoneRow}, {MapFault::kRowsOutOfOrder, 0}},
  };
  for (const Case& c : cases) {
    // All cases share one test, so a failure needs the case's name to be traceable.
    SCOPED_TRACE(c.what);
    const MapCheck check = check_memory_map(c.memories, c.segments, c.regions);
    EXPECT_EQ(check.fault, c.expected.fault);
    // A sound map has no row to point at, so the row numbers are compared only when a fault is
    // expected.
    if (c.expected.fault != MapFault::kMapSound) {
      EXPECT_EQ(check.row, c.expected.row);
      // Compared even where the case leaves it out, so a fault with a single row must keep this
      // field at its default.
      EXPECT_EQ(check.other, c.expected.other);
    }
  }
}

TEST(RoadMemoryMap, AWritePastItsRegionsRoomIsRefused) {
  // Read from the road's own map and not written as a number, so the test still probes the exact
  // limit when the region is resized.
  const uint32_t room = region(Region::kSpeechScript).size;
  // The limit is inclusive: a write of exactly the region's size is accepted.
  EXPECT_NO_THROW(check_fits(Region::kSpeechScript, room, "a script that fills its room"));
  EXPECT_THROW(check_fits(Region::kSpeechScript, room + 1, "a script one byte too long"), std::logic_error);
}

}  // namespace
}  // namespace road_memory_map_test
}  // namespace game
