#version 450
#extension GL_EXT_scalar_block_layout : require
// Smooth world normals: every corner of a face gets the sum of the unit normals of the
// faces of the range with a corner within distance 1 of it and of the same colour,
// normalised. Degenerate faces (a collapsed face has three equal corners) add nothing.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform RSPSmoothNormalCB {
  uint indexStart;
  uint indexCount;
}
gConstants;

layout(set = 0, binding = 1, scalar) readonly buffer WorldPosBuffer { vec4 srcWorldPos[]; };
layout(set = 0, binding = 2, scalar) readonly buffer ColBuffer { uint srcCol[]; };
layout(set = 0, binding = 3, scalar) readonly buffer FaceIndexBuffer { uint srcFaceIndices[]; };
layout(set = 0, binding = 4, scalar) buffer DstWorldNormBuffer { vec4 dstWorldNorm[]; };

vec3 faceNormal(uint first) {
  const vec3 p0 = srcWorldPos[srcFaceIndices[first]].xyz;
  const vec3 p1 = srcWorldPos[srcFaceIndices[first + 1]].xyz;
  const vec3 p2 = srcWorldPos[srcFaceIndices[first + 2]].xyz;
  const vec3 n = cross(p1 - p0, p2 - p0);
  return dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
}

void main() {
  const uint f = gl_GlobalInvocationID.x;
  if (3 * f >= gConstants.indexCount) {
    return;
  }
  const uint faceCount = (gConstants.indexCount + 2) / 3;
  uint corners[3] = uint[3](0, 0, 0);
  vec3 sums[3] = vec3[3](vec3(0.0), vec3(0.0), vec3(0.0));
  for (uint k = 0; k < 3; k++) {
    corners[k] = srcFaceIndices[gConstants.indexStart + 3 * f + k];
  }
  for (uint g = 0; g < faceCount; g++) {
    const uint first = gConstants.indexStart + 3 * g;
    const vec3 n = faceNormal(first);
    for (uint j = 0; j < 3; j++) {
      const uint w = srcFaceIndices[first + j];
      for (uint k = 0; k < 3; k++) {
        const uint v = corners[k];
        const vec3 d = srcWorldPos[w].xyz - srcWorldPos[v].xyz;
        if (dot(d, d) <= 1.0 && srcCol[w] == srcCol[v]) {
          sums[k] += n;
        }
      }
    }
  }
  // Faces sharing a corner write it the same value; nothing is shared between the
  // invocations, so no barrier is needed between the sums and the writes.
  for (uint k = 0; k < 3; k++) {
    const vec3 s = sums[k];
    dstWorldNorm[corners[k]] = vec4(dot(s, s) > 0.0 ? normalize(s) : vec3(0.0), 1.0);
  }
}
