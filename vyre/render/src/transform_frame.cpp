/*
 * Matches the transforms, projections and texture tiles of one frame to those of the frame before,
 * so that positions between the two can be blended. build sorts projections into groups that share
 * a framebuffer and camera and clears the records; matchWithPrevious then pairs world transforms
 * by group id, pairs projection groups by camera difference, and matches the rest through draw
 * call signatures and scores. Each match stores the motion it saw, which the next frame's match
 * reads as a prediction. The workloads of both frames must therefore still be in the ring, and the
 * steps share per-thread scratch lists that depend on their order.
 */
#include "vyre/render/transform_frame.h"

#include <xxhash.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>

namespace Vyre {

namespace {

// Serves both as a floor for divisors and as the tolerance within which two cameras count as
// equal.
constexpr float kTiny = 1e-6f;

// Returned for transforms without a valid group index; id 0 makes the matching treat them as
// untagged.
const MatrixGroup kNoGroup = [] {
  MatrixGroup g;
  g.id = 0;
  return g;
}();

// The id is compared as a signed value: 0 means untagged, and -1 is kept out of id matching and
// paired by order instead.
int32_t groupId(const MatrixGroup& g) { return static_cast<int32_t>(g.id); }
bool matchedByOrder(const MatrixGroup& g) { return groupId(g) == -1 || (groupId(g) != 0 && g.order == 1); }

// Matrices act on row vectors, so the translation sits in row 3.
Float4 translationOf(const Matrix4& m) { return {m[3][0], m[3][1], m[3][2], 0.0f}; }
float length3(const Float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Float4 minus3(const Float4& a, const Float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// Determinant of the upper 3x3 part; its sign tells whether the transform mirrors.
float determinant3(const Matrix4& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Float4 projectPoint(const Float4& p, const Matrix4& m) {
  Float4 r;
  for (int c = 0; c < 4; c++) {
    // The point is taken with w = 1, so row 3 is added unscaled.
    r[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
  }
  // With w close to zero the point is returned undivided, which avoids huge or infinite
  // coordinates.
  if (std::fabs(r.w) >= kTiny) {
    r = {r.x / r.w, r.y / r.w, r.z / r.w, 1.0f};
  }
  return r;
}

const Matrix4& matrixAt(const std::vector<Matrix4>& list, uint32_t index) {
  return index < list.size() ? list[index] : identity4();
}

const Projection& projectionOf(WorkloadRing& ring, const ProjectionRef& ref) {
  return ring.slot(ref.slot).framebufferPairs[ref.pair].projections[ref.projection];
}

// The vertices of a world transform: from its first vertex to the next transform's.
std::pair<uint32_t, uint32_t> vertexRange(const Workload& w, uint32_t worldIndex) {
  // Three components make a vertex, and the shorter array sets the count, so the range can index
  // both positions and deltas.
  const uint32_t count = static_cast<uint32_t>(std::min(w.vertexPos.size(), w.vertexDelta.size()) / 3);
  if (worldIndex >= w.worldFirstVertices.size()) {
    return {0, 0};
  }
  const uint32_t first = std::min(w.worldFirstVertices[worldIndex], count);
  // With first vertices 0, 40, 100 and 120 vertices in all, transform 1 covers 40 to 100 and
  // transform 2 covers 100 to 120. The clamp turns a decreasing list into an empty range instead
  // of a negative one.
  const uint32_t end = worldIndex + 1 < w.worldFirstVertices.size()
                           ? std::clamp(w.worldFirstVertices[worldIndex + 1], first, count)
                           : count;
  return {first, end};
}

// A multimap kept as a list sorted by key, entries of one key in insertion order.
template <typename Key>
struct SortedMultimap {
  // sort has to run after the last emplace and before equalRange, which is a binary search.
  std::vector<std::pair<Key, uint32_t>> entries;
  void clear() { entries.clear(); }
  void emplace(Key key, uint32_t value) { entries.emplace_back(key, value); }
  void sort() {
    // Stability matters: transforms with the same id are later paired in the order in which they
    // were added.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  auto equalRange(Key key) const {
    // The comparison looks at the key alone, so the 0 in the probe has no effect.
    return std::equal_range(entries.begin(), entries.end(), std::pair<Key, uint32_t>{key, 0},
                            [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

// An ordered set of (slot, current, previous) kept as a list, sorted and made unique
// once filled.
struct CandidateSet {
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> entries;
  void clear() { entries.clear(); }
  void emplace(uint32_t slot, uint32_t current, uint32_t previous) { entries.emplace_back(slot, current, previous); }
  void sort() {
    std::sort(entries.begin(), entries.end());
    // The same pair turns up repeatedly when several draw calls use one transform or tile, and
    // sorting puts the repeats side by side for removal.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  }
};

// Per-thread scratch, cleared before each use.
struct Scratch {
  SortedMultimap<int32_t> currentIds, previousIds;
  std::vector<uint32_t> untagged;
  SortedMultimap<uint64_t> currentSignatures, previousSignatures;
  CandidateSet transformCandidates, tileCandidates;
  struct Scored {
    uint32_t slot, current, previous;
    float score;
  };
  std::vector<Scored> scored;
  struct GroupScore {
    uint32_t current, previous;
    float score;
  };
  std::vector<GroupScore> groupScores;
  std::vector<bool> currentTaken, previousTaken;
};
thread_local Scratch scratch;

// The signatures of a projection's draw calls (as many as the packed fields hold).
void insertSignatures(const Workload& w, const Projection& projection, uint32_t groupPosition,
                      SortedMultimap<uint64_t>& signatures) {
  for (uint32_t d = 0; d < projection.drawCallCount && d <= 0xFFFFF; d++) {
    const DrawSignature s = drawSignature(w, projection.drawCalls[d], groupPosition, d);
    signatures.emplace(s.hash, s.packed);
  }
}

}  // namespace

void BitList::reset(uint32_t bits) {
  count = bits;
  // Rounds up to whole 32-bit words: 33 bits need 2 words.
  words.assign((bits + 31) / 32, 0);
}

void BitList::set(uint32_t bit) {
  // A bit beyond the size is ignored and does not grow the list.
  if (bit < count) {
    words[bit / 32] |= 1u << (bit % 32);
  }
}

// Looks up in two steps, from transform to group index to group. A failure in either step yields
// the untagged group, so callers need no check of their own.
const MatrixGroup& worldGroupOf(const Workload& w, uint32_t worldIndex) {
  if (worldIndex >= w.worldGroupIndices.size() || w.worldGroupIndices[worldIndex] >= w.matrixGroups.size()) {
    return kNoGroup;
  }
  return w.matrixGroups[w.worldGroupIndices[worldIndex]];
}

const MatrixGroup& projectionGroupOf(const Workload& w, uint32_t transformIndex) {
  if (transformIndex >= w.viewProjGroupIndices.size() ||
      w.viewProjGroupIndices[transformIndex] >= w.matrixGroups.size()) {
    return kNoGroup;
  }
  return w.matrixGroups[w.viewProjGroupIndices[transformIndex]];
}

// Mode 1 turns interpolation on and modes other than 2 turn it off, both forgetting the last
// movement. Mode 2 decides by comparing this movement with the last one.
void TransformInterpolation::setTranslation(const Matrix4& previous, const Matrix4& current, uint8_t mode) {
  if (mode != 2) {
    interpolateTranslation = mode == 1;
    translationDelta = {};
    return;
  }
  const Float4 c = minus3(translationOf(current), translationOf(previous));
  const float length = length3(c);
  const float e = std::max(length, kTiny);
  // translationDelta still holds the movement of the frame before at this point, so it may be
  // overwritten only at the end.
  const float h = std::max(length3(translationDelta), kTiny);
  // The cosine of the angle between the two movements. The floor makes a reversal or a right angle
  // divide by a tiny number, so a sizeable move of that kind counts as a jump.
  const float k =
      std::max((c.x * translationDelta.x + c.y * translationDelta.y + c.z * translationDelta.z) / (e * h), kTiny);
  // Short moves pass, and so do longer ones in keeping with the last. Moving 12 straight on after
  // 3 gives 12 / 3 = 4, below 10, and is blended; after 1 it gives 12 and is not.
  interpolateTranslation = length / k < 5.0f || length / k / h < 10.0f;
  translationDelta = c;
}

void TransformInterpolation::setRotation(uint8_t rotationMode, uint8_t scaleMode, uint8_t skewMode) {
  interpolateScale = scaleMode == 1;
  interpolateSkew = skewMode == 1;
  // Scale and skew modes of 2 follow the rotation: they count as on only when the rotation mode is
  // 2 as well.
  if (rotationMode == 2) {
    interpolateRotation = 1;
    interpolateScale |= scaleMode == 2;
    interpolateSkew |= skewMode == 2;
  } else {
    interpolateRotation = rotationMode == 1;
  }
}

void TransformInterpolation::storeDecomposition(const Matrix4& current, uint8_t decompose) {
  // The two slots alternate. The record was copied from the last frame, so its current slot
  // becomes the previous one and the other slot takes the new decomposition.
  const uint8_t other = currentSlot ^ 1;
  decompositions[other] = decompose != 0 ? Vyre::decompose(current) : DecomposedTransform{};
  currentSlot = other;
  decomposed = decompose;
}

Matrix4 TransformInterpolation::evaluate(float weight, const Matrix4& previous, const Matrix4& current,
                                         bool useSlerp) const {
  const DecomposedTransform& to = decompositions[currentSlot & 1];
  const DecomposedTransform& from = decompositions[(currentSlot & 1) ^ 1];
  // Blending by components needs both ends decomposed successfully. Otherwise the matrices are
  // blended directly, and the scale and skew flags play no part.
  if (decomposed != 0 && to.success != 0 && from.success != 0) {
    return recompose(interpolateDecomposed(from, to, weight, interpolateTranslation != 0, interpolateRotation != 0,
                                           interpolateScale != 0, interpolateSkew != 0, interpolatePerspective != 0,
                                           useSlerp));
  }
  return lerpMatrixParts(previous, current, weight, interpolateTranslation != 0, interpolateRotation != 0,
                         interpolatePerspective != 0);
}

// Builds a fingerprint by which a draw call can be found again in the other frame. It hashes
// render state, triangle count and group ids but no matrix indices, which can shift between
// frames; the packed word says where the call came from.
DrawSignature drawSignature(const Workload& w, const StoredDrawCall& stored, uint32_t groupPosition,
                            uint32_t callIndex) {
  const DrawCall& call = stored.call;
  DrawSignature signature;
  uint32_t h = 0;
  for (uint32_t t = call.minWorldMatrix; t <= call.maxWorldMatrix && call.minWorldMatrix <= call.maxWorldMatrix; t++) {
    const MatrixGroup& g = worldGroupOf(w, t);
    // The mix depends on order: ids 1 then 2 give 2 ^ 33 = 35, while 2 then 1 give 1 ^ 66 = 67.
    h = g.id ^ (h * 33u);
    if (matchedByOrder(g)) {
      signature.packed |= DrawSignature::kOrderMatched;
    }
    if (g.interpolateTiles != 0) {
      signature.packed |= DrawSignature::kTileMatched;
    }
  }
  // Bits 0 to 9 hold the group position and bits 10 to 29 the call index, so position 3 and call 5
  // give 5123. The flags must stay clear of these 30 bits.
  signature.packed |= (groupPosition & 0x3FF) | (callIndex & 0xFFFFF) << 10;
  // The five fields fill the 28 bytes exactly (8 + 8 + 4 + 4 + 4), so no unset byte enters the
  // hash.
  uint8_t key[28];
  const uint64_t otherMode = uint64_t{call.otherMode.low} | uint64_t{call.otherMode.high} << 32;
  std::memcpy(key, &call.combine, 8);
  std::memcpy(key + 8, &otherMode, 8);
  std::memcpy(key + 16, &call.geometryMode.word, 4);
  std::memcpy(key + 20, &call.triangleCount, 4);
  std::memcpy(key + 24, &h, 4);
  signature.hash = XXH3_64bits(key, sizeof(key));
  return signature;
}

// Rates how well two world transforms fit as one object in two frames; smaller parts mean a better
// fit. The caller must check valid before using the numbers.
TransformMatchScore transformMatchScore(const Matrix4& currentWorld, const Matrix4& currentViewProj,
                                        const Matrix4& previousWorld, const Matrix4& previousViewProj,
                                        const TransformInterpolation* previousRecord) {
  TransformMatchScore score{FLT_MAX, FLT_MAX, FLT_MAX, false};
  const float a = determinant3(currentWorld), b = determinant3(previousWorld);
  // One transform mirrors and the other does not, so the pair is rejected. A determinant of zero
  // does not reject it.
  if ((a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f)) {
    return score;
  }
  const Float4 current = translationOf(currentWorld);
  const Float4 previous = translationOf(previousWorld);
  Float4 moved = previous;
  // The old position is carried on by its last movement: an object at x = 10 that moved by 2 is
  // expected at 12, so finding it at 12.5 scores 0.5.
  if (previousRecord != nullptr) {
    moved = {previous.x + previousRecord->translationDelta.x, previous.y + previousRecord->translationDelta.y,
             previous.z + previousRecord->translationDelta.z, 0.0f};
  }
  score.translation = length3(minus3(current, moved));
  score.orientation = 0.0f;
  for (int r = 0; r < 3; r++) {
    const Float4 c{currentWorld[r][0], currentWorld[r][1], currentWorld[r][2], 0.0f};
    const Float4 p{previousWorld[r][0], previousWorld[r][1], previousWorld[r][2], 0.0f};
    const float lc = length3(c), lp = length3(p);
    // The cosine between matching axes. Equal directions add 0 to the score, opposite ones add 2,
    // and an axis of zero length counts as a right angle and adds 1.
    const float dot = lc > 0.0f && lp > 0.0f ? (c.x * p.x + c.y * p.y + c.z * p.z) / (lc * lp) : 0.0f;
    score.orientation += 1.0f - dot;
  }
  // Each position goes through the camera of its own frame, and the old one is used here without
  // the predicted movement.
  score.screen = length3(minus3(projectPoint(current, currentViewProj), projectPoint(previous, previousViewProj)));
  score.valid = true;
  return score;
}

// Bundles what the matching steps share during one matchWithPrevious call. It holds references
// only, so it must not outlive that call.
struct TransformFrame::Context {
  WorkloadRing& ring;
  const TransformFrame& previous;
  std::vector<uint32_t>& velocityChanged;
  bool& tilesChanged;

  // The previous frame's records of a previous workload, when that frame was matched.
  const WorkloadInterpolation* previousRecords(uint32_t previousSlot) const {
    const WorkloadInterpolation& set = previous.perWorkload[previousSlot];
    return previous.computed && set.hasPrevious ? &set : nullptr;
  }
  void noteVelocities(uint32_t slot) const {
    // Several transforms of one workload can report movement, but its slot is listed once.
    if (std::find(velocityChanged.begin(), velocityChanged.end(), slot) == velocityChanged.end()) {
      velocityChanged.push_back(slot);
    }
  }
};

namespace {

// Matches current world transform a to previous transform b; true when the vertices of
// a moved and their velocities were written.
bool interpolateTransformPair(WorkloadInterpolation& W, Workload& current, const Workload& previous,
                              const WorkloadInterpolation* previousSet, uint32_t a, uint32_t b) {
  TransformInterpolation& r = W.worldRecords[a];
  if (previousSet != nullptr && b < previousSet->worldRecords.size()) {
    // The old record is taken over first, because the setters below read its last movement and its
    // decomposition slot.
    r = previousSet->worldRecords[b];
  }
  const MatrixGroup& g = worldGroupOf(current, a);
  const Matrix4& before = previous.worldTransforms[b];
  const Matrix4& now = current.worldTransforms[a];
  r.setTranslation(before, now, g.positionMode);
  r.setRotation(g.rotationMode, g.scaleMode, g.skewMode);
  r.setPerspective(g.perspective);
  r.storeDecomposition(now, g.decompose);
  // Overwrites the inherited index and flag, which describe the match of the frame before.
  r.previousIndex = b;
  r.matched = 1;
  // Marks the previous transform as taken, so that the later matching by score passes it over.
  W.previousWorldUsed.set(b);
  if (g.interpolateVertices == 0) {
    return false;
  }
  const auto [first, end] = vertexRange(current, a);
  const auto [previousFirst, previousEnd] = vertexRange(previous, b);
  // Velocities are taken vertex by vertex, which needs two ranges of equal length that are not
  // empty.
  if (end - first != previousEnd - previousFirst || end == first) {
    return false;
  }
  // Three 16-bit components make 6 bytes per vertex.
  const size_t bytes = size_t{end - first} * 6;
  // Equal hashes are taken as unchanged positions, and the deltas are then left as they are.
  if (XXH3_64bits(&current.vertexPos[size_t{first} * 3], bytes) ==
      XXH3_64bits(&previous.vertexPos[size_t{previousFirst} * 3], bytes)) {
    return false;
  }
  for (uint32_t v = 0; v < end - first; v++) {
    for (uint32_t c = 0; c < 3; c++) {
      const size_t i = size_t{first + v} * 3 + c, j = size_t{previousFirst + v} * 3 + c;
      // The difference wraps within 16 bits: going from 32767 to -32768 yields 1.
      current.vertexDelta[i] = static_cast<int16_t>(static_cast<uint16_t>(current.vertexPos[i]) -
                                                    static_cast<uint16_t>(previous.vertexPos[j]));
    }
  }
  return true;
}

// Compares the layout of two tiles but not their coordinates, since a change in those is what gets
// interpolated.
bool tilesAgree(const GpuTile& a, const GpuTile& b) {
  return a.fmt == b.fmt && a.siz == b.siz && a.stride == b.stride && a.maskS == b.maskS && a.maskT == b.maskT &&
         a.shiftScaleS == b.shiftScaleS && a.shiftScaleT == b.shiftScaleT && a.cms == b.cms && a.cmt == b.cmt;
}

int64_t positiveModulo(int64_t value, int64_t period) {
  if (period == 0) {
    return value;
  }
  // The remainder takes the sign of the value, so it is shifted up: -3 with period 8 gives 5.
  const int64_t r = value % period;
  return r < 0 ? r + period : r;
}

void interpolateTile(TileInterpolation& record, const GpuTile& current, const GpuTile& previous,
                     const TileInterpolation* old, bool& tilesChanged) {
  const std::array<float, 4> now = {current.uls, current.ult, current.lrs, current.lrt};
  const std::array<float, 4> before = {previous.uls, previous.ult, previous.lrs, previous.lrt};
  // Without an earlier record the movement counts as zero, so the prediction is the old coordinate
  // itself.
  const std::array<float, 4> oldDelta = old != nullptr ? old->delta : std::array<float, 4>{};
  bool changed = false;
  for (int i = 0; i < 4; i++) {
    // Entries 0 and 2 lie on the S axis, 1 and 3 on the T axis.
    const bool sAxis = i % 2 == 0;
    const uint32_t mode = sAxis ? current.cms : current.cmt;
    const int64_t mask = sAxis ? current.maskS : current.maskT;
    const float d = now[i] - before[i];
    changed |= d != 0.0f;
    // Recognises a scroll that wrapped round. With mask 32 the period is 128: from 120 with an old
    // delta of 10, 130 is expected, which equals 2 modulo 128. Finding 2 is on track, so the delta
    // stays 10 and does not become -118.
    const bool onTrack = mode == 0 && positiveModulo(std::lroundf(now[i]), 4 * mask) ==
                                          positiveModulo(std::lroundf(oldDelta[i] + before[i]), 4 * mask);
    record.estimate[i] = now[i] - oldDelta[i];
    // Off track, a new delta is accepted only below twice the mask, 64 for mask 32; a larger jump
    // keeps the old one.
    record.delta[i] = !onTrack && std::fabs(d) < 2.0f * static_cast<float>(mask) ? d : oldDelta[i];
  }
  record.matched = 1;
  tilesChanged |= changed;
}

}  // namespace

// Prepares a frame from its workload slots. It must run before matchWithPrevious, which relies on
// the groups and cleared records made here.
void TransformFrame::build(WorkloadRing& ring, const uint32_t* slots, uint32_t count) {
  computed = false;
  perspectiveGroups.clear();
  orthographicGroups.clear();
  workloadSlots.assign(slots, slots + count);
  // Two projections belong together when they draw to the same colour target, do not use different
  // depth buffers, and have view and projection matrices equal within kTiny.
  const auto compatible = [&](const ProjectionRef& a, const ProjectionRef& b) {
    const Workload& wa = ring.slot(a.slot);
    const Workload& wb = ring.slot(b.slot);
    // Projections of the same framebuffer pair share their buffers, so only the matrices remain to
    // be compared.
    if (a.slot != b.slot || a.pair != b.pair) {
      const FramebufferPair& pa = wa.framebufferPairs[a.pair];
      const FramebufferPair& pb = wb.framebufferPairs[b.pair];
      if (pa.colorAddress != pb.colorAddress || pa.colorFormat != pb.colorFormat || pa.colorSize != pb.colorSize ||
          pa.colorWidth != pb.colorWidth) {
        return false;
      }
      // Depth addresses count only when both pairs read or write depth.
      const bool depthA = pa.depthRead != 0 || pa.depthWrite != 0, depthB = pb.depthRead != 0 || pb.depthWrite != 0;
      if (depthA && depthB && pa.depthAddress != pb.depthAddress) {
        return false;
      }
    }
    const uint32_t ta = projectionOf(ring, a).transformIndex, tb = projectionOf(ring, b).transformIndex;
    return difference(matrixAt(wa.viewTransforms, ta), matrixAt(wb.viewTransforms, tb)) <= kTiny &&
           difference(matrixAt(wa.projTransforms, ta), matrixAt(wb.projTransforms, tb)) <= kTiny;
  };
  for (uint32_t slot : workloadSlots) {
    const Workload& w = ring.slot(slot);
    for (uint32_t p = 0; p < w.framebufferPairCount; p++) {
      const FramebufferPair& pair = w.framebufferPairs[p];
      for (uint32_t q = 0; q < pair.projectionCount; q++) {
        const Projection& projection = pair.projections[q];
        std::vector<ProjectionGroup>* groups = projection.type == ProjectionType::Perspective    ? &perspectiveGroups
                                               : projection.type == ProjectionType::Orthographic ? &orthographicGroups
                                                                                                 : nullptr;
        // A projection whose matrices the workload does not hold stays out of the groups.
        if (groups == nullptr || projection.transformIndex >= w.viewProjTransforms.size()) {
          continue;
        }
        const ProjectionRef ref{slot, p, q};
        // A projection joins the first group whose front member fits. Later steps also take the
        // front as representing the group, and it exists because a new group receives its first
        // member right below.
        auto group = std::find_if(groups->begin(), groups->end(),
                                  [&](const ProjectionGroup& g) { return compatible(ref, g.front()); });
        if (group == groups->end()) {
          groups->emplace_back();
          group = groups->end() - 1;
        }
        group->push_back(ref);
      }
    }
  }
  sceneValues = PresetScene{};
  // Every grouped perspective projection is lit by its workload's scene lights.
  for (const ProjectionGroup& group : perspectiveGroups) {
    for (const ProjectionRef& ref : group) {
      Workload& w = ring.slot(ref.slot);
      Projection& projection = w.framebufferPairs[ref.pair].projections[ref.projection];
      for (const SceneLight& light : w.lights) {
        projection.addLight(light);
      }
    }
  }
  // Clears the records of each slot, including slots outside this frame, so that no match from
  // earlier use is left over.
  for (WorkloadInterpolation& records : perWorkload) {
    records.projectionRecords.clear();
    records.worldRecords.clear();
    records.tileRecords.clear();
    records.previousWorldUsed.reset(0);
    records.previousTileUsed.reset(0);
    records.previousSlot = 0;
    records.hasPrevious = false;
  }
}

bool TransformFrame::usesFreeCamera(WorkloadRing& ring) const {
  return std::any_of(workloadSlots.begin(), workloadSlots.end(),
                     [&](uint32_t slot) { return ring.slot(slot).freeCamera.enabled; });
}

// Pairs workloads by their position in the two lists. Workloads beyond the shorter list keep
// hasPrevious false, and the later steps skip them.
void TransformFrame::matchWithPrevious(WorkloadRing& ring, const TransformFrame& previous,
                                       std::vector<uint32_t>& velocityChanged, bool& tilesChanged) {
  computed = true;
  velocityChanged.clear();
  tilesChanged = false;
  Context context{ring, previous, velocityChanged, tilesChanged};
  for (size_t i = 0; i < workloadSlots.size() && i < previous.workloadSlots.size(); i++) {
    const uint32_t c = workloadSlots[i], p = previous.workloadSlots[i];
    Workload& current = ring.slot(c);
    const Workload& before = ring.slot(p);
    WorkloadInterpolation& W = perWorkload[c];
    W.previousSlot = p;
    W.hasPrevious = true;
    // The record lists are as long as the lists they describe, so one index serves for a transform
    // or tile and its record.
    W.projectionRecords.assign(current.viewProjTransforms.size(), TransformInterpolation{});
    W.worldRecords.assign(current.worldTransforms.size(), TransformInterpolation{});
    W.tileRecords.assign(current.gpuTiles.size(), TileInterpolation{});
    W.previousWorldUsed.reset(static_cast<uint32_t>(before.worldTransforms.size()));
    W.previousTileUsed.reset(static_cast<uint32_t>(before.gpuTiles.size()));

    scratch.currentIds.clear();
    scratch.previousIds.clear();
    scratch.untagged.clear();
    for (uint32_t t = 0; t < current.worldTransforms.size(); t++) {
      const MatrixGroup& g = worldGroupOf(current, t);
      if (groupId(g) == 0) {
        scratch.untagged.push_back(t);
      } else if (groupId(g) != -1 && g.order == 0) {
        scratch.currentIds.emplace(groupId(g), t);
      }
    }
    for (uint32_t t = 0; t < before.worldTransforms.size(); t++) {
      const MatrixGroup& g = worldGroupOf(before, t);
      if (groupId(g) != 0 && groupId(g) != -1 && g.order == 0) {
        scratch.previousIds.emplace(groupId(g), t);
      }
    }
    const WorkloadInterpolation* previousSet = context.previousRecords(p);
    bool moved = false;
    scratch.currentIds.sort();
    scratch.previousIds.sort();
    auto a = scratch.currentIds.entries.begin();
    auto b = scratch.previousIds.entries.begin();
    // Walks both sorted lists side by side and pairs equal ids in order of appearance. If id 7
    // occurs at current 2 and 5 but only at previous 3, then 2 goes with 3 and 5 stays unmatched.
    while (a != scratch.currentIds.entries.end() && b != scratch.previousIds.entries.end()) {
      if (a->first < b->first) {
        ++a;
      } else if (b->first < a->first) {
        ++b;
      } else {
        moved |= interpolateTransformPair(W, current, before, previousSet, a->second, b->second);
        ++a;
        ++b;
      }
    }
    if (moved) {
      context.noteVelocities(c);
    }
    for (uint32_t t : scratch.untagged) {
      W.worldRecords[t] = TransformInterpolation{};
    }
  }
  // Runs after the id matching, whose pairs take precedence: records and previous transforms
  // already used are skipped there.
  matchProjectionGroups(context, perspectiveGroups, previous.perspectiveGroups);
  matchProjectionGroups(context, orthographicGroups, previous.orthographicGroups);
}

// Scores each current group against each previous one by the difference of their cameras, then
// pairs them greedily from the smallest difference up. A group is used at most once, and surplus
// groups go without a partner.
void TransformFrame::matchProjectionGroups(Context& context, const std::vector<ProjectionGroup>& current,
                                           const std::vector<ProjectionGroup>& previous) {
  WorkloadRing& ring = context.ring;
  auto& scores = scratch.groupScores;
  scores.clear();
  for (uint32_t i = 0; i < current.size(); i++) {
    const ProjectionRef& a = current[i].front();
    const Workload& wa = ring.slot(a.slot);
    const uint32_t ta = projectionOf(ring, a).transformIndex;
    for (uint32_t j = 0; j < previous.size(); j++) {
      const ProjectionRef& b = previous[j].front();
      const Workload& wb = ring.slot(b.slot);
      const uint32_t tb = projectionOf(ring, b).transformIndex;
      scores.push_back({i, j,
                        difference(matrixAt(wa.viewTransforms, ta), matrixAt(wb.viewTransforms, tb)) +
                            difference(matrixAt(wa.projTransforms, ta), matrixAt(wb.projTransforms, tb))});
    }
  }
  // Equal scores keep their group order, which makes the pairing repeatable.
  std::stable_sort(scores.begin(), scores.end(), [](const auto& x, const auto& y) { return x.score < y.score; });
  // The walk below reuses the scratch lists, so the pairs are taken first.
  thread_local std::vector<std::pair<uint32_t, uint32_t>> pairs;
  pairs.clear();
  scratch.currentTaken.assign(current.size(), false);
  scratch.previousTaken.assign(previous.size(), false);
  for (const auto& s : scores) {
    if (!scratch.currentTaken[s.current] && !scratch.previousTaken[s.previous]) {
      scratch.currentTaken[s.current] = scratch.previousTaken[s.previous] = true;
      pairs.emplace_back(s.current, s.previous);
    }
  }
  for (const auto& [i, j] : pairs) {
    interpolateGroupPair(context, current[i], previous[j]);
  }
}

// The four steps must keep this order: the first collects signatures, the second turns them into
// candidates, and the third sorts both candidate lists, including the one that the fourth walks.
void TransformFrame::interpolateGroupPair(Context& context, const ProjectionGroup& G, const ProjectionGroup& H) {
  if (G.empty() || H.empty()) {
    return;
  }
  matchProjections(context, G, H);
  collectCandidates(context, G, H);
  matchWorldTransforms(context, G, H);
  matchTiles(context);
}

WorkloadInterpolation* TransformFrame::matchedRecords(const ProjectionRef& now, const ProjectionRef& before) {
  WorkloadInterpolation& W = perWorkload[now.slot];
  // Records refer to one particular previous workload, so two projections can be matched only if
  // their workloads were paired with each other.
  return W.hasPrevious && W.previousSlot == before.slot ? &W : nullptr;
}

// Finds one camera match for the whole group and copies it to the other projections, so that they
// are blended alike. On the way it collects the draw signatures of both groups.
void TransformFrame::matchProjections(Context& context, const ProjectionGroup& G, const ProjectionGroup& H) {
  WorkloadRing& ring = context.ring;
  scratch.currentSignatures.clear();
  scratch.previousSignatures.clear();
  const TransformInterpolation* fixed = nullptr;
  // The packed signature has 10 bits for the group position, hence the limit of 0x3FF.
  for (uint32_t k = 0; k < G.size() && k <= 0x3FF; k++) {
    const Workload& w = ring.slot(G[k].slot);
    const Projection& projection = projectionOf(ring, G[k]);
    // Comes before the early exits, so draws take part even when their projection finds no camera
    // match.
    insertSignatures(w, projection, k, scratch.currentSignatures);
    const uint32_t t = projection.transformIndex;
    WorkloadInterpolation* W = matchedRecords(G[k], k < H.size() ? H[k] : H.front());
    if (W == nullptr || t >= W->projectionRecords.size()) {
      continue;
    }
    TransformInterpolation& R = W->projectionRecords[t];
    if (fixed != nullptr) {
      R = *fixed;
      continue;
    }
    if (k >= H.size()) {
      continue;
    }
    // Projections can share one transform, so the record may have been filled by an earlier group;
    // it then sets the match for the rest of this one.
    if (R.matched != 0) {
      fixed = &R;
      continue;
    }
    const Workload& before = ring.slot(H[k].slot);
    const uint32_t tp = projectionOf(ring, H[k]).transformIndex;
    const MatrixGroup& g = projectionGroupOf(w, t);
    MatrixGroup modes = g;
    bool matched = false;
    // Id -1 matches by position alone. The modes are changed in a copy, leaving the workload's
    // group as it is: plain interpolation throughout and no decomposition.
    if (groupId(g) == -1) {
      matched = true;
      modes.positionMode = modes.rotationMode = modes.scaleMode = modes.skewMode = 1;
      modes.decompose = 0;
    } else if (groupId(g) != 0) {
      // Other tagged groups need the same id in the previous frame, while id 0 stays unmatched.
      matched = projectionGroupOf(before, tp).id == g.id;
    }
    if (!matched || tp >= before.viewTransforms.size() || t >= w.viewTransforms.size()) {
      R = TransformInterpolation{};
      continue;
    }
    const WorkloadInterpolation* previousSet = context.previousRecords(H[k].slot);
    if (previousSet != nullptr && tp < previousSet->projectionRecords.size()) {
      R = previousSet->projectionRecords[tp];
    }
    // Only the view matrix is matched here; its movement is the camera's.
    R.setTranslation(before.viewTransforms[tp], w.viewTransforms[t], modes.positionMode);
    R.setRotation(modes.rotationMode, modes.scaleMode, modes.skewMode);
    R.storeDecomposition(w.viewTransforms[t], modes.decompose);
    R.previousIndex = tp;
    R.matched = 1;
    fixed = &R;
  }
  for (uint32_t k = 0; k < H.size() && k <= 0x3FF; k++) {
    insertSignatures(ring.slot(H[k].slot), projectionOf(ring, H[k]), k, scratch.previousSignatures);
  }
}

// Turns draws with equal hashes into candidate pairs of transforms and tiles. One hash may occur
// several times on either side, and then each combination is considered; the choice falls in the
// two steps that follow.
void TransformFrame::collectCandidates(Context& context, const ProjectionGroup& G, const ProjectionGroup& H) {
  WorkloadRing& ring = context.ring;
  scratch.currentSignatures.sort();
  scratch.previousSignatures.sort();
  scratch.transformCandidates.clear();
  scratch.tileCandidates.clear();
  for (const auto& [hash, packed] : scratch.currentSignatures.entries) {
    const auto [first, last] = scratch.previousSignatures.equalRange(hash);
    for (auto it = first; it != last; ++it) {
      const DrawSignature now{hash, packed}, before{hash, it->second};
      const ProjectionRef& a = G[now.groupPosition()];
      const ProjectionRef& b = H[before.groupPosition()];
      if (matchedRecords(a, b) == nullptr) {
        continue;
      }
      const Workload& wa = ring.slot(a.slot);
      const Workload& wb = ring.slot(b.slot);
      const DrawCall& ca = projectionOf(ring, a).drawCalls[now.callIndex()].call;
      const DrawCall& cb = projectionOf(ring, b).drawCalls[before.callIndex()].call;
      // Both draws must use equally many matrices, because they are paired by offset: 4 to 6
      // against 10 to 12 gives 4-10, 5-11 and 6-12.
      if ((now.packed & before.packed & DrawSignature::kOrderMatched) != 0 && ca.minWorldMatrix <= ca.maxWorldMatrix &&
          cb.minWorldMatrix <= cb.maxWorldMatrix &&
          ca.maxWorldMatrix - ca.minWorldMatrix == cb.maxWorldMatrix - cb.minWorldMatrix) {
        for (uint32_t t = 0; t <= uint32_t{ca.maxWorldMatrix} - ca.minWorldMatrix; t++) {
          const uint32_t x = ca.minWorldMatrix + t, y = cb.minWorldMatrix + t;
          if (x >= wa.worldTransforms.size() || y >= wb.worldTransforms.size()) {
            break;
          }
          const MatrixGroup& gx = worldGroupOf(wa, x);
          // The flag only says that some matrix of the draw is matched by order, so each pair is
          // checked for itself.
          if (gx.id == worldGroupOf(wb, y).id && matchedByOrder(gx)) {
            scratch.transformCandidates.emplace(a.slot, x, y);
          }
        }
      }
      if ((now.packed & before.packed & DrawSignature::kTileMatched) != 0 && ca.tileCount == cb.tileCount) {
        for (uint32_t o = 0; o < ca.tileCount; o++) {
          const uint32_t n = ca.tileStart + o, m = cb.tileStart + o;
          // Tile data and tile keys are parallel lists read with one index, so both lengths are
          // checked in both frames.
          if (n >= wa.gpuTiles.size() || n >= wa.drawCallTiles.size() || m >= wb.gpuTiles.size() ||
              m >= wb.drawCallTiles.size()) {
            break;
          }
          if (wa.drawCallTiles[n].key == wb.drawCallTiles[m].key) {
            scratch.tileCandidates.emplace(a.slot, n, m);
          }
        }
      }
    }
  }
}

void TransformFrame::matchWorldTransforms(Context& context, const ProjectionGroup& G, const ProjectionGroup& H) {
  WorkloadRing& ring = context.ring;
  // The members of a group share a camera within kTiny, so the first one stands for all. build
  // admitted only projections whose index lies within viewProjTransforms.
  const Matrix4& currentViewProj = ring.slot(G[0].slot).viewProjTransforms[projectionOf(ring, G[0]).transformIndex];
  const Matrix4& previousViewProj = ring.slot(H[0].slot).viewProjTransforms[projectionOf(ring, H[0]).transformIndex];
  scratch.transformCandidates.sort();
  // The tile candidates are sorted here as well, ready for matchTiles.
  scratch.tileCandidates.sort();
  scratch.scored.clear();
  for (const auto& [slot, a, b] : scratch.transformCandidates.entries) {
    const WorkloadInterpolation& W = perWorkload[slot];
    const WorkloadInterpolation* previousSet = context.previousRecords(W.previousSlot);
    const TransformInterpolation* old =
        previousSet != nullptr && b < previousSet->worldRecords.size() ? &previousSet->worldRecords[b] : nullptr;
    const TransformMatchScore s =
        transformMatchScore(ring.slot(slot).worldTransforms[a], currentViewProj,
                            ring.slot(W.previousSlot).worldTransforms[b], previousViewProj, old);
    if (s.valid) {
      float sum = 0.0f;
      for (float part : {s.translation, s.orientation, s.screen}) {
        sum += part < FLT_MAX ? part : 0.0f;
      }
      scratch.scored.push_back({slot, a, b, sum});
    }
  }
  // The best pairs are settled first. With current 1 to previous 5 at 0.1, 1 to 4 at 0.2 and 2 to
  // 4 at 0.3, the result is 1-5 and 2-4, since 1 is taken when its second entry comes up.
  std::stable_sort(scratch.scored.begin(), scratch.scored.end(),
                   [](const auto& x, const auto& y) { return x.score < y.score; });
  for (const auto& s : scratch.scored) {
    WorkloadInterpolation& W = perWorkload[s.slot];
    // Tested at this point and not when collecting, because an earlier entry or the id matching
    // may have used either side.
    if (W.worldRecords[s.current].matched == 0 && !W.previousWorldUsed.test(s.previous)) {
      if (interpolateTransformPair(W, ring.slot(s.slot), ring.slot(W.previousSlot),
                                   context.previousRecords(W.previousSlot), s.current, s.previous)) {
        context.noteVelocities(s.slot);
      }
    }
  }
}

// Tiles have no score: the first agreeing candidate in sorted order wins, and each tile is used at
// most once on either side.
void TransformFrame::matchTiles(Context& context) {
  WorkloadRing& ring = context.ring;
  for (const auto& [slot, n, o] : scratch.tileCandidates.entries) {
    WorkloadInterpolation& W = perWorkload[slot];
    const Workload& now = ring.slot(slot);
    const Workload& before = ring.slot(W.previousSlot);
    if (W.tileRecords[n].matched != 0 || W.previousTileUsed.test(o) ||
        !tilesAgree(now.gpuTiles[n], before.gpuTiles[o])) {
      continue;
    }
    const WorkloadInterpolation* previousSet = context.previousRecords(W.previousSlot);
    const TileInterpolation* old =
        previousSet != nullptr && o < previousSet->tileRecords.size() ? &previousSet->tileRecords[o] : nullptr;
    interpolateTile(W.tileRecords[n], now.gpuTiles[n], before.gpuTiles[o], old, context.tilesChanged);
    W.previousTileUsed.set(o);
  }
}

}  // namespace Vyre
