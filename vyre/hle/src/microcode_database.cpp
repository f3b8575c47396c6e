#include <algorithm>

#include "vyre/hle/microcode_registry.h"

namespace Vyre {

namespace {

// Descriptor rows are numbered as the release table numbers them; only the rows whose
// digests are known are listed.
const GBIDescriptor kDescriptor40{"extended-vertex 3D microcode, release A", 6, {0, 0, 0, 0}, 0};
const GBIDescriptor kDescriptor41{"extended-vertex 3D microcode, release A (data variant)", 6, {0, 0, 0, 0}, 0};
const GBIDescriptor kDescriptor43{"extended-vertex 3D microcode, release B", 6, {0, 0, 0, 0}, 0};
const GBIDescriptor kDescriptor46{"extended-vertex 3D microcode, release C", 6, {0, 0, 0, 0}, 0};
// The game's own release: its display lists are built in the second-generation layout.
const GBIDescriptor kGameRelease{"second-generation 3D microcode, the game's release", 7, {0, 0, 0, 0}, 0};

GBIDatabase makeBuiltin() {
  GBIDatabase databases;
  databases.text.push_back({5168, 0x454B7C0482C64F7FULL, {&kDescriptor40, &kDescriptor43, &kDescriptor46}});
  databases.data.push_back({2048, 0xEACD63EAECAF00B5ULL, {&kDescriptor40, &kDescriptor41}});
  databases.sortByByteCount();
  return databases;
}

}  // namespace

void GBIDatabase::sortByByteCount() {
  auto byCount = [](const GBIDatabaseEntry& a, const GBIDatabaseEntry& b) { return a.byteCount < b.byteCount; };
  std::stable_sort(text.begin(), text.end(), byCount);
  std::stable_sort(data.begin(), data.end(), byCount);
}

namespace {
// Made once and never destroyed: the renderer looks each new microcode up in it on its
// threads while the process may exit.
GBIDatabase& builtin() {
  static GBIDatabase& databases = *new GBIDatabase(makeBuiltin());
  return databases;
}
}  // namespace

const GBIDatabase& builtinGBIDatabase() { return builtin(); }

void addGameMicrocodeDigests(uint32_t textBytes, uint64_t textHash, uint32_t dataBytes, uint64_t dataHash) {
  GBIDatabase& databases = builtin();
  databases.text.push_back({textBytes, textHash, {&kGameRelease}});
  databases.data.push_back({dataBytes, dataHash, {&kGameRelease}});
  databases.sortByByteCount();
}

}  // namespace Vyre
