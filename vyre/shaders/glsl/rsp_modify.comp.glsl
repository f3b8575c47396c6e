#version 450
#extension GL_EXT_scalar_block_layout : require
#extension GL_EXT_samplerless_texture_functions : require
// The guest's per-vertex changes of screen positions after processing: a new depth, or
// new x and y in quarter pixels.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform RSPModifyCB { uint modifyCount; }
gConstants;

layout(set = 0, binding = 1) uniform utextureBuffer srcModifyPos;
layout(set = 0, binding = 2, scalar) buffer ScreenPosBuffer { vec4 screenPos[]; };

void main() {
  const uint i = gl_GlobalInvocationID.x;
  if (i >= gConstants.modifyCount) {
    return;
  }
  const uint w0 = texelFetch(srcModifyPos, int(2u * i)).r;
  const uint w1 = texelFetch(srcModifyPos, int(2u * i + 1u)).r;
  const uint vertex = w0 >> 1;
  if ((w0 & 1u) != 0u) {
    screenPos[vertex].z = float(w1) / 65536.0;
  } else {
    screenPos[vertex].x = float(int(w1) >> 16) * 0.25;
    screenPos[vertex].y = float(int(w1 << 16) >> 16) * 0.25;
  }
}
