#version 450
#extension GL_EXT_scalar_block_layout : require
#extension GL_EXT_samplerless_texture_functions : require
// World-space positions, normals and velocities of the guest's vertices from the
// current and previous world matrices.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform RSPWorldCB {
  uint vertexStart;
  uint vertexCount;
  float prevFrameWeight;
  float curFrameWeight;
}
gConstants;

layout(set = 0, binding = 1) uniform itextureBuffer srcPos;
layout(set = 0, binding = 2) uniform itextureBuffer srcVel;
layout(set = 0, binding = 3) uniform itextureBuffer srcNorm;
layout(set = 0, binding = 4) uniform utextureBuffer srcIndices;
layout(set = 0, binding = 5, scalar) readonly buffer WorldBuffer { mat4 worldMats[]; };
layout(set = 0, binding = 6, scalar) readonly buffer InverseBuffer { mat4 invTWorldMats[]; };
layout(set = 0, binding = 7, scalar) readonly buffer PreviousBuffer { mat4 prevWorldMats[]; };
layout(set = 0, binding = 8, scalar) buffer DstPosBuffer { vec4 dstPos[]; };
layout(set = 0, binding = 9, scalar) buffer DstNormBuffer { vec4 dstNorm[]; };
layout(set = 0, binding = 10, scalar) buffer DstVelBuffer { vec4 dstVel[]; };

void main() {
  const uint x = gl_GlobalInvocationID.x;
  if (x >= gConstants.vertexCount) {
    return;
  }
  const int i = int(gConstants.vertexStart + x);
  const uint m = texelFetch(srcIndices, i).r;
  const vec3 q = vec3(texelFetch(srcPos, 3 * i).r, texelFetch(srcPos, 3 * i + 1).r, texelFetch(srcPos, 3 * i + 2).r);
  const vec3 u = vec3(texelFetch(srcVel, 3 * i).r, texelFetch(srcVel, 3 * i + 1).r, texelFetch(srcVel, 3 * i + 2).r);
  const vec3 r = vec3(texelFetch(srcNorm, 4 * i).r, texelFetch(srcNorm, 4 * i + 1).r, texelFetch(srcNorm, 4 * i + 2).r);
  const vec4 current = worldMats[m] * vec4(q - u * (1.0 - gConstants.curFrameWeight), 1.0);
  const vec4 previous = prevWorldMats[m] * vec4(q - u * (1.0 - gConstants.prevFrameWeight), 1.0);
  dstPos[i] = current;
  dstNorm[i] = r == vec3(0.0) ? vec4(0.0) : vec4(normalize((invTWorldMats[m] * vec4(r, 0.0)).xyz), 1.0);
  dstVel[i] = current - previous;
}
