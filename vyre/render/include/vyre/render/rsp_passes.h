#pragma once

// The two vertex compute passes of a workload: the process pass (screen positions,
// texture coordinates and colours of every guest vertex, then the guest's screen-position
// changes) and the world pass (world-space positions, normals and velocities). Each is
// filled per workload with the slot's buffers and recorded before any drawing.

#include <cstdint>
#include <memory>

#include "vyre/render/gpu_worker.h"
#include "vyre/render/workload_buffers.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre {

struct VertexPassFill {
  const Workload* workload = nullptr;
  WorkloadBuffers* buffers = nullptr;
  float prevFrameWeight = 0.0f;
  float curFrameWeight = 1.0f;
};

struct VertexPassConstants {
  uint32_t vertexStart = 0;
  uint32_t vertexCount = 0;
  float prevFrameWeight = 0.0f;
  float curFrameWeight = 1.0f;
};
static_assert(sizeof(VertexPassConstants) == 16);

class RSPProcessPass {
 public:
  explicit RSPProcessPass(RenderDevice* device);
  void fill(const VertexPassFill& context);
  void record(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary, ComputeOutputs& outputs);

  VertexPassConstants constants;
  uint32_t modifyCount = 0;

 private:
  std::unique_ptr<RSPProcessLayoutSpec> processSet_;
  std::unique_ptr<RSPModifyLayoutSpec> modifySet_;
};

class RSPWorldPass {
 public:
  explicit RSPWorldPass(RenderDevice* device);
  void fill(const VertexPassFill& context);
  void record(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary, ComputeOutputs& outputs);

  VertexPassConstants constants;

 private:
  std::unique_ptr<RSPWorldLayoutSpec> worldSet_;
};

}  // namespace Vyre
