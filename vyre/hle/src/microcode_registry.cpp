/*
 * Identifies the microcode in guest memory by hashing its text and data segments, and returns the
 * GBI whose handlers match it. Each segment is matched against its own table of sizes and digests,
 * and a descriptor common to both matches decides the family. A family's handlers are installed
 * the first time it is needed and reused afterwards. When no match is found, a name is searched
 * for in the data segment for the log.
 */
#include "vyre/hle/microcode_registry.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include "recomp/rdram.h"

namespace Vyre {

MicrocodeRegistry::MicrocodeRegistry() : databases_(&builtinGBIDatabase()) {}

// The rows are sorted here because matchSegment relies on rising byte counts. Only a pointer is
// kept, so the database has to outlive the registry.
MicrocodeRegistry::MicrocodeRegistry(GBIDatabase& databases) : databases_(&databases) { databases.sortByByteCount(); }

// Returns the index of the matching row, -1 if there is none, or -2 if a row would read past guest
// memory. The hash is carried on from row to row: after a row of 2048 bytes, one of 5168 adds just
// the next 3120. If several rows match, the last one wins.
int MicrocodeRegistry::matchSegment(const std::vector<GBIDatabaseEntry>& rows, const uint8_t* rdram, uint32_t rdramSize,
                                    uint32_t address) {
  XXH3_state_t stream;
  // A hash state on the stack has to be initialised before its first reset, which otherwise may
  // read fields that were never set.
  XXH3_INITSTATE(&stream);
  XXH3_64bits_reset(&stream);
  uint32_t hashed = 0;
  uint64_t digest = 0;
  int match = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const GBIDatabaseEntry& row = rows[i];
    // Rows of equal size reuse the digest already worked out.
    if (row.byteCount > hashed) {
      // The address is tested first so that the subtraction cannot wrap below zero.
      if (address > rdramSize || row.byteCount > rdramSize - address) {
        return -2;
      }
      XXH3_64bits_update(&stream, rdram + address + hashed, row.byteCount - hashed);
      digest = XXH3_64bits_digest(&stream);
      hashed = row.byteCount;
    }
    if (digest == row.hash) {
      match = static_cast<int>(i);
    }
    // A row with the placeholder hash prints the digest for its size, which can then be entered in
    // the database.
    if (row.hash == kUnknownHash) {
      std::printf("HASH: 0x%016llXULL SIZE: 0x%X\n", static_cast<unsigned long long>(digest), hashed);
    }
  }
  return match;
}

GBI* MicrocodeRegistry::findGBI(const uint8_t* rdram, uint32_t rdramSize, uint32_t textAddress, uint32_t dataAddress) {
  const int text = matchSegment(databases_->text, rdram, rdramSize, textAddress);
  const int data = matchSegment(databases_->data, rdram, rdramSize, dataAddress);
  if (text == -2 || data == -2) {
    std::fprintf(stderr, "The microcode at 0x%08X (data 0x%08X) lies outside guest memory.\n", textAddress,
                 dataAddress);
    return nullptr;
  }
  if (text < 0 || data < 0) {
    std::fprintf(stderr, "Unable to find a matching GBI in the current database. This game is not supported in HLE.\n");
    detectUCodeName(rdram, rdramSize, textAddress, dataAddress);
    return nullptr;
  }
  const GBIDescriptor* shared = nullptr;
  for (const GBIDescriptor* candidate : databases_->text[static_cast<size_t>(text)].descriptors) {
    for (const GBIDescriptor* other : databases_->data[static_cast<size_t>(data)].descriptors) {
      // Descriptors are compared by address, so both tables have to point at the same objects. If
      // the text row lists 40, 43 and 46 and the data row lists 40 and 41, the result is 40.
      if (candidate == other) {
        shared = candidate;
      }
    }
  }
  // The family number indexes families_, so it is checked before use.
  if (shared == nullptr || shared->familyId >= kFamilyCount) {
    std::fprintf(stderr,
                 "Unable to find a GBI that is shared between the text and data segment. Is the GBI database "
                 "configured incorrectly?\n");
    return nullptr;
  }
  GBI& record = families_[shared->familyId];
  // A family number of 0 marks a record that has not been set up. The RDP commands go in first,
  // and the family's own handlers are installed on top of them.
  if (record.familyId == 0) {
    record.familyId = shared->familyId;
    installRDPCommands(record, true);
    setupFamily(record, shared->familyId);
  }
  // Descriptors of one family share a record, so the flags are written at each lookup and follow
  // the latest microcode found.
  record.flags = shared->flags;
  record.pointLighting = shared->pointLighting;
  return &record;
}

void MicrocodeRegistry::setupFamily(GBI& record, uint32_t familyId) {
  // Made once and never destroyed: the renderer sets a family up on its threads while the
  // process may exit.
  static const std::map<uint32_t, void (*)(GBI&)>& kSetups = *new std::map<uint32_t, void (*)(GBI&)>{
      {2, setupFamily2}, {3, setupFamily3}, {4, setupFamily4}, {5, setupFamily5},   {6, setupFamily6},
      {7, setupFamily7}, {8, setupFamily8}, {9, setupFamily9}, {10, setupFamily10}, {11, setupFamily7},
  };
  // Families without a command table of their own keep the RDP-level commands.
  const auto setup = kSetups.find(familyId);
  if (setup != kSetups.end()) {
    setup->second(record);
  }
}

// Slot 1 holds the set with RDP commands alone, filled on the first call.
GBI* MicrocodeRegistry::getRDPCommandSet() {
  GBI& record = families_[1];
  if (record.familyId == 0) {
    record.familyId = 1;
    installRDPCommands(record, false);
  }
  return &record;
}

// Only writes to the log and has no effect on the lookup. It needs 0x800 bytes of data and gives
// up silently if fewer remain.
void MicrocodeRegistry::detectUCodeName(const uint8_t* rdram, uint32_t rdramSize, uint32_t, uint32_t dataAddress) {
  if (dataAddress > rdramSize || rdramSize - dataAddress < 0x800) {
    return;
  }
  const uint8_t* data = rdram + dataAddress;
  char copy[0x800];
  for (uint32_t j = 0; j < sizeof(copy); ++j) {
    // The bytes are copied out in guest order first, because a text search over the stored order
    // could miss the name.
    copy[j] = static_cast<char>(recomp::guest_byte(data, j));
  }
  const std::string_view all(copy, sizeof(copy));
  const size_t start = all.find("RSP");
  if (start == std::string_view::npos) {
    return;
  }
  size_t end = start;
  // The name ends at a line feed or any lower value, which includes a zero byte. The cast keeps
  // bytes above 127 from counting as negative.
  while (end < all.size() && static_cast<uint8_t>(all[end]) > 10) {
    ++end;
  }
  const std::string_view name = all.substr(start, end - start);
  std::fprintf(stderr, "Detected name in data: %.*s\n", static_cast<int>(name.size()), name.data());
  if (name.size() < 5) {
    return;
  }
  const bool version2 = name.find("2.") != std::string_view::npos;
  if (version2 && name.find("Kemra") != std::string_view::npos) {
    std::fprintf(stderr, "Detected text size is 0x%X\n",
                 recomp::guest_word(data, 0x410) + recomp::guest_half(data, 0x414) + 1);
    std::fprintf(stderr, "Estimated data size is 0x%X\n", recomp::guest_half(data, 0x380));
  }
  if (version2 && name.find("Parun") != std::string_view::npos) {
    std::fprintf(stderr, "Detected text size is 0x%X\n",
                 recomp::guest_word(data, 0x31C) + recomp::guest_half(data, 0x320) + 1);
  }
}

}  // namespace Vyre
