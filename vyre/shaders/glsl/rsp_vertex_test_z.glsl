#extension GL_EXT_scalar_block_layout : require
#extension GL_EXT_samplerless_texture_functions : require
// The vertex depth test: the faces guarded by a test vertex collapse onto it when the
// background depth under it is nearer than the vertex, and keep their indices otherwise.
// MULTISAMPLE reads sample 0 of a multisampled background depth.
layout(local_size_x = 1, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform RSPVertexTestZCB {
  vec2 resolutionScale;
  uint vertexIndex;
  uint srcIndexStart;
  uint dstIndexStart;
  uint indexCount;
}
gConstants;

layout(set = 0, binding = 1, scalar) readonly buffer ScreenPosBuffer { vec4 screenPos[]; };
layout(set = 0, binding = 2, scalar) readonly buffer SrcFaceBuffer { uint srcFaceIndices[]; };
layout(set = 0, binding = 3, scalar) buffer DstFaceBuffer { uint dstFaceIndices[]; };
#ifdef MULTISAMPLE
layout(set = 1, binding = 2) uniform texture2DMS gBackgroundDepth;
#else
layout(set = 1, binding = 2) uniform texture2D gBackgroundDepth;
#endif

void main() {
  const vec4 p = screenPos[gConstants.vertexIndex];
  const ivec2 texel = ivec2(p.xy * gConstants.resolutionScale);
  const float background = texelFetch(gBackgroundDepth, texel, 0).r;  // mip 0, or sample 0
  const bool hidden = background <= p.z;
  for (uint k = 0u; k < gConstants.indexCount; k++) {
    dstFaceIndices[gConstants.dstIndexStart + k] =
        hidden ? gConstants.vertexIndex : srcFaceIndices[gConstants.srcIndexStart + k];
  }
}
