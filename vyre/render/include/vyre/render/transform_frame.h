#pragma once

// What corresponds to what between the previous workload and the current one, so that
// frames between them can be drawn: world transforms matched by group id or through the
// draw calls that use them, cameras by projection groups, texture tiles (scrolling
// textures) and vertex positions (vertex animation). The workload thread keeps two
// frames and alternates them; everything here runs on that thread.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/hle/transform_math.h"
#include "vyre/hle/workload_ring.h"
#include "vyre/presets/preset_scene.h"

namespace Vyre {

// How one transform is drawn between two workloads: the decompositions of its previous
// and current matrices (which slot is which alternates), the translation step that
// carries from frame to frame, and the components that are blended.
struct TransformInterpolation {
  std::array<DecomposedTransform, 2> decompositions = {};
  Float4 translationDelta;
  uint8_t currentSlot = 0;
  uint8_t interpolateTranslation = 0, interpolateRotation = 0, interpolateScale = 0, interpolateSkew = 0,
          interpolatePerspective = 0;
  uint8_t decomposed = 1;
  uint32_t previousIndex = 0;
  uint32_t matched = 0;

  // The transform at `weight` between previous (0) and current (1).
  Matrix4 evaluate(float weight, const Matrix4& previous, const Matrix4& current, bool useSlerp) const;

  void setTranslation(const Matrix4& previous, const Matrix4& current, uint8_t mode);
  void setRotation(uint8_t rotationMode, uint8_t scaleMode, uint8_t skewMode);
  void setPerspective(uint8_t flag) { interpolatePerspective = flag == 1; }
  void storeDecomposition(const Matrix4& current, uint8_t decompose);
};

// A tile's per-frame coordinate change (uls, ult, lrs, lrt) and where the current
// coordinates would have been without this frame's change.
struct TileInterpolation {
  std::array<float, 4> delta = {};
  std::array<float, 4> estimate = {};
  uint8_t matched = 0;
};

struct BitList {
  std::vector<uint32_t> words;
  uint32_t count = 0;
  void reset(uint32_t bits);
  bool test(uint32_t bit) const { return bit < count && (words[bit / 32] >> (bit % 32) & 1) != 0; }
  void set(uint32_t bit);
};

struct WorkloadInterpolation {
  std::vector<TransformInterpolation> projectionRecords;
  std::vector<TransformInterpolation> worldRecords;
  std::vector<TileInterpolation> tileRecords;
  BitList previousWorldUsed;
  BitList previousTileUsed;
  uint32_t previousSlot = 0;
  bool hasPrevious = false;
};

struct ProjectionRef {
  uint32_t slot = 0, pair = 0, projection = 0;
};
using ProjectionGroup = std::vector<ProjectionRef>;

// A draw call's identity across workloads: the hash of its combiner, other modes,
// geometry mode, triangle count and the group ids of its transforms, and packed: bits
// 0-9 the projection's position in its group, 10-29 the call's index in the projection,
// 30 a group matched by drawing order, 31 a group that interpolates its tiles.
struct DrawSignature {
  uint64_t hash = 0;
  uint32_t packed = 0;
  static constexpr uint32_t kOrderMatched = 1u << 30;
  static constexpr uint32_t kTileMatched = 1u << 31;
  uint32_t groupPosition() const { return packed & 0x3FF; }
  uint32_t callIndex() const { return packed >> 10 & 0xFFFFF; }
};
DrawSignature drawSignature(const Workload& w, const StoredDrawCall& call, uint32_t groupPosition, uint32_t callIndex);

// How far apart two candidate transforms are: their translations (the previous one
// moved on by its last step), orientations and positions on screen; not valid when one
// of them is mirrored and the other is not.
struct TransformMatchScore {
  float translation = 0, orientation = 0, screen = 0;
  bool valid = false;
};
TransformMatchScore transformMatchScore(const Matrix4& currentWorld, const Matrix4& currentViewProj,
                                        const Matrix4& previousWorld, const Matrix4& previousViewProj,
                                        const TransformInterpolation* previousRecord);

// The group a transform belongs to (none when its index lies outside the table).
const MatrixGroup& worldGroupOf(const Workload& w, uint32_t worldIndex);
const MatrixGroup& projectionGroupOf(const Workload& w, uint32_t transformIndex);

class TransformFrame {
 public:
  // Groups the projections of the given workloads (perspective and orthographic
  // apart) by framebuffer and camera, adds each workload's scene lights to its grouped
  // perspective projections and empties every record.
  void build(WorkloadRing& ring, const uint32_t* slots, uint32_t count);
  // Matches this frame's workloads against the previous frame's and fills the records.
  // Workloads whose vertex velocities changed are listed in velocityChanged (their
  // velocity lists must go to the GPU); tilesChanged tells that a matched tile moved.
  void matchWithPrevious(WorkloadRing& ring, const TransformFrame& previous, std::vector<uint32_t>& velocityChanged,
                         bool& tilesChanged);
  bool usesFreeCamera(WorkloadRing& ring) const;

  PresetScene sceneValues;
  std::array<WorkloadInterpolation, WorkloadRing::kSlotCount> perWorkload;
  std::vector<ProjectionGroup> perspectiveGroups, orthographicGroups;
  std::vector<uint32_t> workloadSlots;
  bool computed = false;

 private:
  struct Context;
  void matchProjectionGroups(Context& context, const std::vector<ProjectionGroup>& current,
                             const std::vector<ProjectionGroup>& previous);
  void interpolateGroupPair(Context& context, const ProjectionGroup& current, const ProjectionGroup& previous);
  // The steps of a group pair: the projections matched member by member (the draws'
  // signatures gathered), the world transforms and tiles whose draws agree collected,
  // then the world transforms matched best score first, and the tiles.
  WorkloadInterpolation* matchedRecords(const ProjectionRef& now, const ProjectionRef& before);
  void matchProjections(Context& context, const ProjectionGroup& current, const ProjectionGroup& previous);
  void collectCandidates(Context& context, const ProjectionGroup& current, const ProjectionGroup& previous);
  void matchWorldTransforms(Context& context, const ProjectionGroup& current, const ProjectionGroup& previous);
  void matchTiles(Context& context);
};

}  // namespace Vyre
