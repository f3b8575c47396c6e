/*
 * Builds the matrix and tile arrays for one pair of blend weights from the workloads' transforms,
 * mixing in matched entries of the previous workload, and submits them as storage buffer uploads.
 * Projections, world transforms and tiles each have a run method with its own uploader. The
 * methods share the per-slot lists and one request vector, which each clears before filling, so
 * two of them must not run at once on the same object. Requests carry raw pointers into the lists
 * or the ring's workloads.
 */
#include "vyre/render/transform_upload_sets.h"

#include <algorithm>

namespace Vyre {

namespace {

// Indices into a slot's bufferPairs, naming the target of each upload below.
constexpr uint32_t kTilePair = 16;
constexpr uint32_t kWorldPair = 22;
constexpr uint32_t kViewProjectionPair = 23;
constexpr uint32_t kPreviousWorldPair = 24;
constexpr uint32_t kInverseWorldPair = 25;

// The union of the rectangles of a projection's calls; empty without one.
FixedRect callRectangle(const Projection& projection) {
  FixedRect rect;
  for (uint32_t c = 0; c < projection.drawCallCount; c++) {
    const FixedRect& call = projection.drawCalls[c].call.rect;
    if (!call.isEmpty()) {
      rect.merge(call);
    }
  }
  return rect;
}

// Multiplies the first element of each row, column 0, and leaves the other columns alone. A factor
// of 0.75 turns 2.0 into 1.5.
void widen(Matrix4& projection, float f) {
  for (auto& row : projection) {
    row[0] *= f;
  }
}

// Passes on only a pointer, so source must hold at least count matrices and must not be resized
// before the request is submitted.
BufferUploadRequest matrices(const std::vector<Matrix4>& source, size_t count, UploadBufferPair& target) {
  return {source.data(), 0, count, 64, RenderBufferUsage::STORAGE, {}, &target};
}

}  // namespace

TransformUploadSets::TransformUploadSets(RenderDevice* device)
    : projectionUploader(std::make_unique<StagingUploader>(device)),
      worldUploader(std::make_unique<StagingUploader>(device)),
      tileUploader(std::make_unique<StagingUploader>(device)) {}

void TransformUploadSets::runProjections(const TransformSetContext& context) {
  WorkloadRing& ring = *context.ring;
  const TransformFrame& frame = *context.current;
  // Every list starts as a copy of the workload's array, so a transform that no group reaches, or
  // that is skipped below, is uploaded unchanged.
  for (uint32_t slot : frame.workloadSlots) {
    const Workload& w = ring.slot(slot);
    SlotLists& l = lists[slot];
    l.viewCurrent = l.viewPrevious = w.viewTransforms;
    l.projectionCurrent = l.projectionPrevious = w.projTransforms;
    l.viewProjectionCurrent = l.viewProjectionPrevious = w.viewProjTransforms;
  }
  const auto visit = [&](const std::vector<ProjectionGroup>& groups, bool perspective) {
    for (uint32_t k = 0; k < groups.size(); k++) {
      for (const ProjectionRef& ref : groups[k]) {
        const Workload& w = ring.slot(ref.slot);
        const FramebufferPair& pair = w.framebufferPairs[ref.pair];
        const Projection& projection = pair.projections[ref.projection];
        SlotLists& l = lists[ref.slot];
        const uint32_t t = projection.transformIndex;
        const FixedRect rect = callRectangle(projection);
        // The lists have the sizes of the workload's arrays, so this check also covers the reads
        // of w's transforms at t.
        if (rect.isEmpty() || t >= l.viewCurrent.size() || t >= l.projectionCurrent.size() ||
            t >= l.viewProjectionCurrent.size()) {
          continue;
        }
        const bool noOrigin = t >= w.viewportOrigins.size() || w.viewportOrigins[t] == kNoOrigin;
        bool widened = noOrigin;
        // An orthographic projection must also span the scissor horizontally and be wider than
        // high. With a scissor from 0 to 320, a rectangle 320 wide and 240 high qualifies, while
        // one from 20 to 300 keeps factor 1.
        if (!perspective) {
          const FixedRect& scissor = pair.scissorArea;
          widened = noOrigin && rect.ulx <= scissor.ulx && scissor.lrx <= rect.lrx &&
                    rect.height(true, true) < rect.width(true, true);
        }
        const float f = widened ? 1.0f / context.horizontalStretch : 1.0f;
        const FreeCamera& camera = w.freeCamera;
        const bool freeCamera = camera.enabled && perspective && k == camera.projectionIndex;
        // Starts again from the workload's matrix, so a transform index visited twice is not
        // scaled twice; the last visit wins.
        l.viewCurrent[t] = freeCamera ? camera.viewMatrix : w.viewTransforms[t];
        l.projectionCurrent[t] = freeCamera ? camera.projectionMatrix : w.projTransforms[t];
        widen(l.projectionCurrent[t], f);
        const WorkloadInterpolation& records = frame.perWorkload[ref.slot];
        // An enabled free camera turns off blending for all projections of its workload, not just
        // for the group it replaces.
        const TransformInterpolation* r = records.hasPrevious && !camera.enabled && t < records.projectionRecords.size()
                                              ? &records.projectionRecords[t]
                                              : nullptr;
        const Workload& before = ring.slot(records.previousSlot);
        if (r != nullptr && r->matched != 0 && r->previousIndex < before.viewTransforms.size() &&
            r->previousIndex < before.projTransforms.size()) {
          const Matrix4& previousView = before.viewTransforms[r->previousIndex];
          // Copied because the next line overwrites the list entry, while both evaluations need
          // the unblended matrix.
          const Matrix4 view = l.viewCurrent[t];
          l.viewCurrent[t] = r->evaluate(context.curWeight, previousView, view, true);
          l.viewPrevious[t] = r->evaluate(context.prevWeight, previousView, view, true);
          if (r->interpolateTranslation != 0 || r->interpolateRotation != 0) {
            Matrix4 previousProjection = before.projTransforms[r->previousIndex];
            // The previous matrix gets the same factor as the current one. Otherwise, with a
            // factor of 0.75 and an unchanged x scale of 2.0, the blend would run from 2.0 to 1.5
            // instead of staying at 1.5.
            widen(previousProjection, f);
            const Matrix4 projectionNow = l.projectionCurrent[t];
            l.projectionCurrent[t] = lerpMatrix(previousProjection, projectionNow, context.curWeight);
            l.projectionPrevious[t] = lerpMatrix(previousProjection, projectionNow, context.prevWeight);
          } else {
            l.projectionPrevious[t] = l.projectionCurrent[t];
          }
        } else {
          l.viewPrevious[t] = l.viewCurrent[t];
          l.projectionPrevious[t] = l.projectionCurrent[t];
        }
        // Multiplied only now, so that the products include the free camera, the scaling and the
        // blending.
        l.viewProjectionCurrent[t] = multiply(l.viewCurrent[t], l.projectionCurrent[t]);
        l.viewProjectionPrevious[t] = multiply(l.viewPrevious[t], l.projectionPrevious[t]);
      }
    }
  };
  visit(frame.perspectiveGroups, true);
  visit(frame.orthographicGroups, false);
  requests_.clear();
  for (uint32_t slot : frame.workloadSlots) {
    requests_.push_back(matrices(lists[slot].viewProjectionCurrent, ring.slot(slot).viewProjTransforms.size(),
                                 (*context.buffers)[slot].bufferPairs[kViewProjectionPair]));
  }
  projectionUploader->submit(*context.worker, requests_);
}

// Uploads three arrays per slot: current, previous and inverse world matrices. With a previous
// workload the first two are blended into the lists; without one, both requests point straight at
// the workload's own matrices and only the inverses are computed.
void TransformUploadSets::runWorldTransforms(const TransformSetContext& context) {
  WorkloadRing& ring = *context.ring;
  const TransformFrame& frame = *context.current;
  requests_.clear();
  for (uint32_t slot : frame.workloadSlots) {
    const Workload& w = ring.slot(slot);
    SlotLists& l = lists[slot];
    l.worldCurrent.clear();
    l.worldPrevious.clear();
    l.worldInverse.clear();
    const WorkloadInterpolation& records = frame.perWorkload[slot];
    const bool interpolated = context.previous != nullptr && records.hasPrevious;
    const Workload& before = ring.slot(records.previousSlot);
    for (uint32_t i = 0; i < w.worldTransforms.size(); i++) {
      const Matrix4& source = w.worldTransforms[i];
      if (!interpolated) {
        l.worldInverse.push_back(inverse(source));
        continue;
      }
      const TransformInterpolation* r = i < records.worldRecords.size() ? &records.worldRecords[i] : nullptr;
      if (r != nullptr && r->matched != 0 && r->previousIndex < before.worldTransforms.size()) {
        const Matrix4& previousWorld = before.worldTransforms[r->previousIndex];
        l.worldCurrent.push_back(r->evaluate(context.curWeight, previousWorld, source, true));
        l.worldPrevious.push_back(r->evaluate(context.prevWeight, previousWorld, source, true));
      } else {
        // An unmatched transform is still pushed to both lists, which keeps index i the same in
        // all arrays and their length equal to count.
        l.worldCurrent.push_back(source);
        l.worldPrevious.push_back(source);
      }
      // Inverts the blended matrix rather than the source, so that it pairs with the current
      // matrix uploaded at the same index.
      l.worldInverse.push_back(inverse(l.worldCurrent.back()));
    }
    WorkloadBuffers& buffers = (*context.buffers)[slot];
    const size_t count = w.worldTransforms.size();
    // References, not copies: the requests keep these data pointers after the loop body ends.
    const std::vector<Matrix4>& current = interpolated ? l.worldCurrent : w.worldTransforms;
    const std::vector<Matrix4>& previous = interpolated ? l.worldPrevious : w.worldTransforms;
    requests_.push_back(matrices(current, count, buffers.bufferPairs[kWorldPair]));
    requests_.push_back(matrices(previous, count, buffers.bufferPairs[kPreviousWorldPair]));
    requests_.push_back(matrices(l.worldInverse, count, buffers.bufferPairs[kInverseWorldPair]));
  }
  worldUploader->submit(*context.worker, requests_);
}

// Blends tile coordinates for slots that have a previous workload. Other slots get no request at
// all, so their tile buffer is not written here.
void TransformUploadSets::runTiles(const TransformSetContext& context) {
  WorkloadRing& ring = *context.ring;
  const TransformFrame& frame = *context.current;
  requests_.clear();
  for (uint32_t slot : frame.workloadSlots) {
    const WorkloadInterpolation& records = frame.perWorkload[slot];
    if (context.previous == nullptr || !records.hasPrevious) {
      continue;
    }
    const Workload& w = ring.slot(slot);
    std::vector<GpuTile>& tiles = lists[slot].rdpTileCurrent;
    // Works on a copy, leaving the workload's tiles as they were. Tiles without a record or a
    // match are uploaded unchanged.
    tiles = w.gpuTiles;
    for (uint32_t i = 0; i < tiles.size() && i < records.tileRecords.size(); i++) {
      const TileInterpolation& r = records.tileRecords[i];
      if (r.matched == 0) {
        continue;
      }
      // The order must match that of r.estimate. Weight 0 gives the estimate and weight 1 the
      // tile's own value: an estimate of 10, a value of 14 and a weight of 0.25 give 11.
      float* coordinates[] = {&tiles[i].uls, &tiles[i].ult, &tiles[i].lrs, &tiles[i].lrt};
      for (int c = 0; c < 4; c++) {
        *coordinates[c] = r.estimate[c] + (*coordinates[c] - r.estimate[c]) * context.curWeight;
      }
    }
    requests_.push_back({tiles.data(), 0, tiles.size(), 64, RenderBufferUsage::STORAGE, {},
                         &(*context.buffers)[slot].bufferPairs[kTilePair]});
  }
  if (!requests_.empty()) {
    tileUploader->submit(*context.worker, requests_);
  }
}

}  // namespace Vyre
