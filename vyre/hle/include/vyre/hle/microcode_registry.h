#pragma once

// Microcode recognition: the databases of known releases keyed by hashes of their text
// and data segments, and the registry that owns one family record per family id and sets
// each up on first use. It reads guest memory only to hash the two segments.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/hle/gbi.h"

namespace Vyre {

struct GBIDescriptor {
  const char* version = "";
  uint32_t familyId = 0;
  GBIDescriptorFlags flags;
  uint8_t pointLighting = 0;
};

inline constexpr uint64_t kUnknownHash = 0xFFFFFFFFFFFFFFFFull;

struct GBIDatabaseEntry {
  uint32_t byteCount = 0;
  uint64_t hash = 0;
  std::vector<const GBIDescriptor*> descriptors;
};

// The two recognition databases: rows of the text segment and of the data segment.
struct GBIDatabase {
  std::vector<GBIDatabaseEntry> text;
  std::vector<GBIDatabaseEntry> data;
  void sortByByteCount();
};

// The built-in databases (sorted once, on first use).
const GBIDatabase& builtinGBIDatabase();
// Adds digests of a text and a data segment that stand for the game's own microcode
// release, before the first registry is made: a synthetic cartridge carries microcode
// bytes of its own in the microcode's place. They are recognised as the game's release,
// a second-generation family (7): the game builds its lists in that command layout.
void addGameMicrocodeDigests(uint32_t textBytes, uint64_t textHash, uint32_t dataBytes, uint64_t dataHash);

// Recognises a task's microcode by XXH3-64 prefixes of its segments and keeps one
// family record per family id.
class MicrocodeRegistry {
 public:
  static constexpr uint32_t kFamilyCount = 12;

  MicrocodeRegistry();
  // A registry that recognises with the given databases (which must outlive it); the
  // rows are sorted by byte count here.
  explicit MicrocodeRegistry(GBIDatabase& databases);

  GBI* findGBI(const uint8_t* rdram, uint32_t rdramSize, uint32_t textAddress, uint32_t dataAddress);
  GBI* getRDPCommandSet();
  static void detectUCodeName(const uint8_t* rdram, uint32_t rdramSize, uint32_t textAddress, uint32_t dataAddress);
  GBI& family(uint32_t id) { return families_[id]; }

 private:
  // Index of the last row whose digest matches, or -1; -2 when the segment leaves
  // guest memory.
  static int matchSegment(const std::vector<GBIDatabaseEntry>& rows, const uint8_t* rdram, uint32_t rdramSize,
                          uint32_t address);
  void setupFamily(GBI& record, uint32_t familyId);

  std::array<GBI, kFamilyCount> families_;
  const GBIDatabase* databases_;
};

}  // namespace Vyre
