/*
 * Records the contents of one workload and prepares them for the GPU. Draw calls go into the last
 * projection of a framebuffer pair, so a pair must be begun and a projection added before the
 * first call. Vertex, transform and material data sit in flat lists beside that tree. For an
 * upload, the lists are counted first, the plan is built from those counts, and only then are they
 * marked as uploaded. Storage is reused between workloads, so the separate counts, not the vector
 * sizes, tell how many pairs, projections and calls are live.
 */
#include "vyre/hle/workload.h"
#include <algorithm>

namespace Vyre {

namespace {

// Grows a reused list to `count` elements, doubling the capacity when it must grow.
template <class T>
void growTo(std::vector<T>& list, size_t count) {
  // Lists never shrink here, so slots beyond the live count keep old contents, and callers must
  // reset or overwrite a slot they claim. Growing may move the elements, so take references only
  // after this call.
  if (list.size() >= count) {
    return;
  }
  if (list.capacity() < count) {
    list.reserve(count * 2);
  }
  list.resize(count);
}

}  // namespace

MaterialAttributes callMaterialDefaults() {
  MaterialAttributes m;
  m.uvDetailScale = 1.0f;
  m.reflectionFresnelFactor = 1.0f;
  m.specularColor[0] = m.specularColor[1] = m.specularColor[2] = 0.5f;
  m.specularExponent = 5.0f;
  m.solidAlphaMultiplier = 1.0f;
  m.shadowAlphaMultiplier = 1.0f;
  m.shadowRayBias = 1.0f;
  m.lightGroupMaskBits = 0xFFFFFFFF;
  return m;
}

// The drawCalls and lights vectors keep their elements; setting their counts to zero is what
// empties them, and addDrawCall and addLight then overwrite the old slots.
void Projection::reset() {
  type = ProjectionType::Unknown;
  transformIndex = 0;
  drawCallCount = 0;
  lightList.lights.clear();
  lightList.pointLighting.clear();
  lightList.lightCount = 0;
  lightList.callCount = 0;
  lightList.maxLightCount = 0;
  lightCount = 0;
  lightSums.clear();
  std::fill(std::begin(ambientSum), std::end(ambientSum), 0.0f);
  ambientCount = 0;
  scissorArea.reset();
  lastValue = 0;
}

void Projection::addDrawCall(const DrawCall& call) {
  drawCallCount += 1;
  growTo(drawCalls, drawCallCount);
  drawCalls[drawCallCount - 1].assign(call);
  // A null scissor covers nothing and is kept out of the merged area.
  if (!call.scissor.isNull()) {
    scissorArea.merge(call.scissor);
  }
}

void Projection::addLight(const SceneLight& light) {
  lightCount += 1;
  growTo(lights, lightCount);
  lights[lightCount - 1] = light;
}

void FramebufferPair::reset() {
  flags = 0;
  displayListAddress = 0;
  displayListCounter = 0;
  projectionCount = 0;
  drawCallCount = 0;
  depthRead = depthWrite = syncRequired = 0;
  // Starts true because addDrawCall can only clear it: one call that isn't a fill rectangle
  // settles it until the next reset.
  fillRectanglesOnly = 1;
  discardedAddresses.clear();
  startOperations.clear();
  endOperations.clear();
  for (uint32_t& count : ditherCounts) {
    count = 0;
  }
  scissorArea.reset();
  drawColorArea.reset();
  drawDepthArea.reset();
  flushReason = FlushReasonNone;
  colorSync = depthSync = 0;
}

// Projections without draw calls don't count as content, so beginFramebufferPair may still reuse
// such a pair.
bool FramebufferPair::isEmpty() const { return drawCallCount == 0 && startOperations.empty() && endOperations.empty(); }

uint32_t FramebufferPair::addProjection(uint32_t transformIndex, ProjectionType type) {
  projectionCount += 1;
  growTo(projections, projectionCount);
  Projection& projection = projections[projectionCount - 1];
  // The slot may have served an earlier pair, whose reset only zeroed the projection count, so its
  // old state is cleared here.
  projection.reset();
  projection.type = type;
  projection.transformIndex = transformIndex;
  return projectionCount - 1;
}

bool FramebufferPair::lastProjectionIs(uint32_t transformIndex, ProjectionType type) const {
  if (projectionCount == 0) {
    return false;
  }
  const Projection& last = projections[projectionCount - 1];
  return last.transformIndex == transformIndex && last.type == type;
}

void FramebufferPair::addDrawCall(const DrawCall& call) {
  // Needs at least one projection: with a count of zero this index would fall outside the list.
  Projection& last = projections[projectionCount - 1];
  last.addDrawCall(call);
  const OtherMode& mode = call.otherMode;
  // Both depth flags are sticky: once one call compares or updates depth, the pair keeps the flag
  // until it is reset.
  depthRead |= mode.depthCompare() ? 1 : 0;
  depthWrite |= mode.depthUpdate() ? 1 : 0;
  fillRectanglesOnly =
      fillRectanglesOnly && last.type == ProjectionType::Rectangle && mode.cycleType() == CycleType::Fill;
  drawCallCount += 1;
  ditherCounts[mode.rgbDither()] += 1;
}

// Returns false in just one case: the pair's only draw call is in a rectangle projection, and one
// of its computed blender cycles has a = 3, m = 2 and b = 1. A pair with no calls, or with two or
// more, is a candidate without further checks.
bool FramebufferPair::isPresentCandidate() const {
  if (drawCallCount != 1) {
    return true;
  }
  for (uint32_t p = 0; p < projectionCount; ++p) {
    const Projection& projection = projections[p];
    // Skips projections opened without a call. The first one that has a call holds the pair's only
    // call, so the loop always returns there.
    if (projection.drawCallCount == 0) {
      continue;
    }
    if (projection.type != ProjectionType::Rectangle) {
      return true;
    }
    const OtherMode& mode = projection.drawCalls[0].call.otherMode;
    for (uint32_t c = 0; c < mode.blenderCyclesComputed(); ++c) {
      const BlenderCycle cycle = mode.blender(c);
      if (cycle.a == 3 && cycle.m == 2 && cycle.b == 1) {
        return false;
      }
    }
    return true;
  }
  return true;
}

void Workload::reset() {
  extendedFloat = 1.0f;
  id = 0;
  framebufferPairCount = closedPairCount = drawCallCounter = 0;
  viRate = 0;
  vertexTestIndexCount = 0;
  workloadId = 0;
  messages.clear();
  backgroundGroups.clear();
  lights.clear();
  framebufferStorage.clear();
  transformsByAddress.clear();
  // Slot 0 exists even while framebufferPairCount is 0. Later slots keep their old state until
  // beginFramebufferPair claims and resets them.
  if (framebufferPairs.empty()) {
    framebufferPairs.resize(1);
  }
  framebufferPairs[0].reset();
  clearDrawData();
  for (ListCount& count : listCounts) {
    count = {};
  }
  // Only the bytes in use are dropped. Capacity and generation survive, so ensureWorkBuffers need
  // not grow the buffers again for a workload of similar size.
  for (size_t i = 0; i < 6; ++i) {
    workBuffers[i].bytesInUse = 0;
  }
}

void Workload::resetWithId(uint64_t newId) {
  reset();
  id = newId;
}

void Workload::clearDrawData() {
  vertexPos.clear();
  vertexDelta.clear();
  vertexTc.clear();
  vertexNormCol.clear();
  vertexViewProj.clear();
  vertexWorld.clear();
  vertexFog.clear();
  vertexLight.clear();
  vertexLightCount.clear();
  vertexLookAt.clear();
  triangleIndices.clear();
  screenOverrides.clear();
  vertexPosTf.clear();
  vertexPosScr.clear();
  colorConstants.clear();
  materials.clear();
  renderParams.clear();
  viewTransforms.clear();
  projTransforms.clear();
  viewProjTransforms.clear();
  worldTransforms.clear();
  gpuTiles.clear();
  tileTextures.clear();
  drawCallTiles.clear();
  viewports.clear();
  viewportOrigins.clear();
  rspFogs.clear();
  rspLights.clear();
  rspLookAts.clear();
  loadOperations.clear();
  rectPositions.clear();
  rectTexcoords.clear();
  rectColors.clear();
  matrixGroups.clear();
  // These side lists start with one zero entry, and the transforms, viewport, matrix group and
  // viewport origin below with one default each. Index 0 is therefore valid before anything is
  // recorded, and the first recorded entry lands at index 1.
  for (auto* list : {&worldGroupIndices, &viewProjGroupIndices, &worldSegmentedAddresses, &worldPhysicalAddresses,
                     &worldFirstVertices}) {
    list->clear();
    list->push_back(0);
  }
  viewports.push_back(Viewport{});
  for (auto* list : {&viewTransforms, &projTransforms, &viewProjTransforms, &worldTransforms}) {
    list->push_back(identity4());
  }
  matrixGroups.push_back(MatrixGroup{});
  viewportOrigins.push_back(0);
}

// Returns true when a pair was appended and false when the trailing empty one was taken over. The
// first call after a reset raises the count from 0 to 1; a second call with nothing recorded in
// between keeps it at 1 and replaces the addresses and format.
bool Workload::beginFramebufferPair(uint32_t colorAddress, uint8_t format, uint8_t size, uint16_t width,
                                    uint32_t depthAddress) {
  bool appended = false;
  if (!(framebufferPairCount > 0 && framebufferPairs[framebufferPairCount - 1].isEmpty())) {
    framebufferPairCount += 1;
    growTo(framebufferPairs, framebufferPairCount);
    appended = true;
  }
  FramebufferPair& pair = framebufferPairs[framebufferPairCount - 1];
  pair.reset();
  pair.colorAddress = colorAddress;
  pair.colorFormat = format;
  pair.colorSize = size;
  pair.colorWidth = width;
  pair.depthAddress = depthAddress;
  return appended;
}

// Lengths are in vector elements, not vertices or bytes: ten vertices give 30 for vertexPos, which
// has three elements per vertex.
uint64_t Workload::listLength(WorkloadList list) const {
  switch (list) {
    case ListVertexPos:
      return vertexPos.size();
    case ListVertexDelta:
      return vertexDelta.size();
    case ListVertexTc:
      return vertexTc.size();
    case ListVertexNormCol:
      return vertexNormCol.size();
    case ListVertexViewProj:
      return vertexViewProj.size();
    case ListVertexWorld:
      return vertexWorld.size();
    case ListVertexFog:
      return vertexFog.size();
    case ListVertexLight:
      return vertexLight.size();
    case ListVertexLightCount:
      return vertexLightCount.size();
    case ListVertexLookAt:
      return vertexLookAt.size();
    case ListTriangleIndices:
      return triangleIndices.size();
    case ListScreenOverrides:
      return screenOverrides.size();
    case ListColorConstants:
      return colorConstants.size();
    case ListMaterials:
      return materials.size();
    case ListRenderParams:
      return renderParams.size();
    case ListViewProjTransforms:
      return viewProjTransforms.size();
    case ListWorldTransforms:
      return worldTransforms.size();
    case ListGpuTiles:
      return gpuTiles.size();
    case ListTileTextures:
      return tileTextures.size();
    case ListDrawCallTiles:
      return drawCallTiles.size();
    case ListViewports:
      return viewports.size();
    case ListRspFogs:
      return rspFogs.size();
    case ListRspLights:
      return rspLights.size();
    case ListRspLookAts:
      return rspLookAts.size();
    case ListLoadOperations:
      return loadOperations.size();
    case ListRectPositions:
      return rectPositions.size();
    case ListRectTexcoords:
      return rectTexcoords.size();
    case ListRectColors:
      return rectColors.size();
    case WorkloadListCount:
      break;
  }
  return 0;
}

// Takes a snapshot that buildUploadPlan reads instead of the live sizes, so entries added after
// this call wait for the next count.
void Workload::countLists() {
  for (uint32_t i = 0; i < WorkloadListCount; ++i) {
    listCounts[i].current = listLength(static_cast<WorkloadList>(i));
  }
}

// Must follow buildUploadPlan. If a list had 100 elements uploaded and now has 160, the plan
// carries 100 and 160; marking first would make both 160 and hide the 60 new ones.
void Workload::markListsUploaded() {
  for (ListCount& count : listCounts) {
    count.uploaded = count.current;
  }
}

// The plan stores raw pointers into the vectors, so it must be used before a list grows or the
// workload is destroyed. Tile textures, draw call tiles and load operations have a length but no
// row here.
void Workload::buildUploadPlan(bool raytracing) {
  namespace Usage = RenderBufferUsage;
  using Format = RenderPixelFormat;
  struct Row {
    WorkloadList list;
    const void* data;
    // Bytes per vector element, in step with listLength: a vertex position is three elements of 2
    // bytes, not one of 6.
    uint32_t elementSize;
    RenderFlags usage;
    // Typed views of the buffer, with formatCount telling how many are set. Normals and colors
    // share bytes and so get an unsigned and a signed view; rows with a count of 0 have none.
    std::array<Format, 2> formats;
    uint32_t formatCount;
  };
  constexpr RenderFlags kPerVertex = Usage::FORMATTED | Usage::STORAGE;
  const RenderFlags raytracingInput = raytracing ? RenderFlags{Usage::ACCELERATION_STRUCTURE_INPUT} : 0;
  const RenderFlags indexUsage = Usage::INDEX | Usage::STORAGE | raytracingInput;
  const Row rows[] = {
      {ListVertexPos, vertexPos.data(), 2, Usage::FORMATTED, {Format::R16_SINT}, 1},
      {ListVertexDelta, vertexDelta.data(), 2, Usage::FORMATTED, {Format::R16_SINT}, 1},
      {ListVertexTc, vertexTc.data(), 4, Usage::FORMATTED | Usage::VERTEX, {Format::R32_FLOAT}, 1},
      {ListVertexNormCol, vertexNormCol.data(), 1, kPerVertex, {Format::R8_UINT, Format::R8_SINT}, 2},
      {ListVertexViewProj, vertexViewProj.data(), 2, kPerVertex, {Format::R16_UINT}, 1},
      {ListVertexWorld, vertexWorld.data(), 2, kPerVertex, {Format::R16_UINT}, 1},
      {ListVertexFog, vertexFog.data(), 2, kPerVertex, {Format::R16_UINT}, 1},
      {ListVertexLight, vertexLight.data(), 2, kPerVertex, {Format::R16_UINT}, 1},
      {ListVertexLightCount, vertexLightCount.data(), 1, kPerVertex, {Format::R8_UINT}, 1},
      {ListVertexLookAt, vertexLookAt.data(), 2, kPerVertex, {Format::R16_UINT}, 1},
      {ListTriangleIndices, triangleIndices.data(), 4, indexUsage, {}, 0},
      {ListScreenOverrides, screenOverrides.data(), 4, Usage::FORMATTED, {Format::R32_UINT}, 1},
      {ListColorConstants, colorConstants.data(), 128, Usage::STORAGE, {}, 0},
      {ListRenderParams, renderParams.data(), 20, Usage::STORAGE, {}, 0},
      {ListGpuTiles, gpuTiles.data(), 64, Usage::STORAGE, {}, 0},
      {ListViewports, viewports.data(), 24, Usage::STORAGE, {}, 0},
      {ListRspFogs, rspFogs.data(), 8, Usage::STORAGE, {}, 0},
      {ListRspLights, rspLights.data(), 48, Usage::STORAGE, {}, 0},
      {ListRspLookAts, rspLookAts.data(), 24, Usage::STORAGE, {}, 0},
      {ListRectPositions, rectPositions.data(), 4, Usage::VERTEX, {}, 0},
      {ListRectTexcoords, rectTexcoords.data(), 4, Usage::VERTEX, {}, 0},
      {ListRectColors, rectColors.data(), 4, Usage::VERTEX, {}, 0},
      {ListViewProjTransforms, viewProjTransforms.data(), 64, Usage::STORAGE, {}, 0},
      {ListWorldTransforms, worldTransforms.data(), 64, Usage::STORAGE, {}, 0},
      {ListMaterials, materials.data(), sizeof(MaterialAttributes), Usage::STORAGE, {}, 0},
  };
  // Adding or removing a row fails to compile until this number is changed too.
  static_assert(sizeof(rows) / sizeof(rows[0]) == 25);
  uploadPlan.clear();
  for (const Row& row : rows) {
    BufferUpload upload;
    upload.data = row.data;
    upload.uploadedCount = listCounts[row.list].uploaded;
    upload.currentCount = listCounts[row.list].current;
    upload.elementSize = row.elementSize;
    upload.usage = row.usage;
    upload.formats = row.formats;
    upload.formatCount = row.formatCount;
    // Counts and destination are looked up by list value, so the order of the rows need not match
    // the enum.
    upload.destination = kBufferPairOfList[row.list];
    uploadPlan.push_back(upload);
  }
}

uint32_t Workload::ensureWorkBuffers(bool raytracing) {
  namespace Usage = RenderBufferUsage;
  const uint64_t n = vertexWorld.size();
  // Sizes in bytes, matched by index with usages and workBuffers. The first six depend on the
  // vertex count, the last on the number of test indices at 4 bytes each.
  const uint64_t needs[7] = {n * 16, n * 8, n * 16, n * 16, n * 16, n * 16, uint64_t{vertexTestIndexCount} * 4};
  const RenderFlags raytracingInput = raytracing ? RenderFlags{Usage::ACCELERATION_STRUCTURE_INPUT} : 0;
  const RenderFlags usages[7] = {
      Usage::VERTEX, Usage::VERTEX, Usage::VERTEX, raytracingInput, 0, 0, Usage::INDEX | Usage::STORAGE};
  uint32_t created = 0;
  for (size_t i = 0; i < workBuffers.size(); ++i) {
    WorkBuffer& buffer = workBuffers[i];
    if (buffer.capacity >= needs[i]) {
      continue;
    }
    // Adds half as much again and rounds up to a multiple of 256, so small increases don't force a
    // new buffer each time. For 100 vertices, 1600 bytes become 2400, then 2560.
    buffer.capacity = ((needs[i] * 3 / 2) + 255) & ~uint64_t{255};
    buffer.usage = usages[i] | Usage::STORAGE | Usage::UNORDERED_ACCESS;
    // A changed generation shows that the buffer described here is no longer the earlier one; its
    // old contents don't carry over, so the bytes in use restart at 0.
    buffer.generation += 1;
    buffer.bytesInUse = 0;
    created += 1;
  }
  return created;
}

void Workload::clearWorkBufferUse(bool worldPassBuffers) {
  // Buffers 0 to 2 form one group and 3 to 5 the other; the index buffer at 6 is left alone.
  const size_t first = worldPassBuffers ? 3 : 0;
  for (size_t i = first; i < first + 3; ++i) {
    workBuffers[i].bytesInUse = 0;
  }
}

// Counts only vertices that are complete in every list, each length being divided by its elements
// per vertex. With 30 position entries but 36 normal and color entries, the result is at most 9,
// not 10.
uint32_t Workload::vertexCount() const {
  // Asked for every triangle: a chain of pairs, not a list built for each call.
  size_t n = std::min(vertexPos.size() / 3, vertexDelta.size() / 3);
  n = std::min(n, std::min(vertexNormCol.size() / 4, vertexTc.size() / 2));
  n = std::min(n, std::min(vertexViewProj.size(), vertexWorld.size()));
  n = std::min(n, std::min(vertexFog.size(), vertexLight.size()));
  n = std::min(n, std::min(vertexLightCount.size(), vertexLookAt.size()));
  n = std::min(n, std::min(vertexPosTf.size(), vertexPosScr.size()));
  return static_cast<uint32_t>(n);
}

}  // namespace Vyre
