#version 450
#extension GL_EXT_scalar_block_layout : require
#extension GL_EXT_samplerless_texture_functions : require
// Vertex processing: each guest vertex through its world and view-projection transforms
// into screen space, with its fog alpha, generated texture coordinates and lighting.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform RSPProcessCB {
  uint vertexStart;
  uint vertexCount;
  float prevFrameWeight;
  float curFrameWeight;
}
gConstants;

struct RSPViewport {
  vec3 scale;
  vec3 translate;
};
struct RSPFog {
  float mul;
  float offset;
};
struct RSPLight {
  vec3 posDir;
  vec3 col;
  vec3 colc;
  uint kc;
  uint kl;
  uint kq;
};
struct RSPLookAt {
  vec3 x;
  vec3 y;
};

layout(set = 0, binding = 1) uniform itextureBuffer srcPos;
layout(set = 0, binding = 2) uniform itextureBuffer srcVel;
layout(set = 0, binding = 3) uniform textureBuffer srcTc;
layout(set = 0, binding = 4) uniform utextureBuffer srcCol;
layout(set = 0, binding = 5) uniform itextureBuffer srcNorm;
layout(set = 0, binding = 6) uniform utextureBuffer srcViewProjIndices;
layout(set = 0, binding = 7) uniform utextureBuffer srcWorldIndices;
layout(set = 0, binding = 8) uniform utextureBuffer srcFogIndices;
layout(set = 0, binding = 9) uniform utextureBuffer srcLightIndices;
layout(set = 0, binding = 10) uniform utextureBuffer srcLightCounts;
layout(set = 0, binding = 11) uniform utextureBuffer srcLookAtIndices;
layout(set = 0, binding = 12, scalar) readonly buffer RSPViewportBuffer { RSPViewport rspViewportVector[]; };
layout(set = 0, binding = 13, scalar) readonly buffer RSPFogBuffer { RSPFog rspFogVector[]; };
layout(set = 0, binding = 14, scalar) readonly buffer RSPLightBuffer { RSPLight rspLightVector[]; };
layout(set = 0, binding = 15, scalar) readonly buffer RSPLookAtBuffer { RSPLookAt rspLookAtVector[]; };
layout(set = 0, binding = 16, scalar) readonly buffer ViewProjBuffer { mat4 viewProjTransforms[]; };
layout(set = 0, binding = 17, scalar) readonly buffer WorldBuffer { mat4 worldTransforms[]; };
layout(set = 0, binding = 18, scalar) buffer DstPosBuffer { vec4 dstPos[]; };
layout(set = 0, binding = 19, scalar) buffer DstTcBuffer { vec2 dstTc[]; };
layout(set = 0, binding = 20, scalar) buffer DstColBuffer { vec4 dstCol[]; };

// Matrices are stored with rows as basis vectors and the translation in the fourth row;
// read as GLSL's column-major mat4, M * v is the guest's row vector times the matrix.
vec3 direction(mat4 m, vec3 v) { return (m * vec4(v, 0.0)).xyz; }

vec3 normalizeSafe(vec3 v) {
  const float len = length(v);
  return len > 0.0 ? v / len : v;
}

void main() {
  const uint x = gl_GlobalInvocationID.x;
  if (x >= gConstants.vertexCount) {
    return;
  }
  const int i = int(gConstants.vertexStart + x);
  const uint viewProjIndex = texelFetch(srcViewProjIndices, i).r;
  const mat4 world = worldTransforms[texelFetch(srcWorldIndices, i).r];
  const mat4 m = viewProjTransforms[viewProjIndex] * world;

  const vec3 n = vec3(texelFetch(srcNorm, 4 * i).r, texelFetch(srcNorm, 4 * i + 1).r,
                      texelFetch(srcNorm, 4 * i + 2).r) / 127.0;
  const vec3 q = vec3(texelFetch(srcPos, 3 * i).r, texelFetch(srcPos, 3 * i + 1).r, texelFetch(srcPos, 3 * i + 2).r);
  const vec3 u = vec3(texelFetch(srcVel, 3 * i).r, texelFetch(srcVel, 3 * i + 1).r, texelFetch(srcVel, 3 * i + 2).r);
  const vec3 p = q - u * (1.0 - gConstants.curFrameWeight);
  vec4 clip = m * vec4(p, 1.0);

  float alpha;
  const uint fog = texelFetch(srcFogIndices, i).r;
  if (fog > 0u) {
    const RSPFog f = rspFogVector[fog - 1u];
    alpha = clamp((max(clip.z, 0.0) / clip.w * f.mul + f.offset) / 255.0, 0.0, 1.0);
  } else {
    alpha = float(texelFetch(srcCol, 4 * i + 3).r) / 255.0;
  }

  vec2 tc = vec2(texelFetch(srcTc, 2 * i).r, texelFetch(srcTc, 2 * i + 1).r);
  const uint lookAt = texelFetch(srcLookAtIndices, i).r;
  if ((lookAt & 1u) != 0u) {
    const RSPLookAt record = rspLookAtVector[lookAt >> 2];
    const vec3 axisX = normalizeSafe(direction(world, record.x));
    const vec3 axisY = normalizeSafe(direction(world, record.y));
    const vec2 d = clamp(vec2(dot(n, axisX), dot(n, axisY)), -1.0, 1.0);
    const vec2 g = (lookAt & 2u) != 0u ? acos(-d) * 325.949 : (d + 1.0) * 512.0;
    tc = tc / 65536.0 * g;
  }

  vec3 rgb;
  const uint firstLight = texelFetch(srcLightIndices, i).r;
  const uint lightCount = texelFetch(srcLightCounts, i).r;
  if (lightCount == 0u) {
    rgb = vec3(texelFetch(srcCol, 4 * i).r, texelFetch(srcCol, 4 * i + 1).r, texelFetch(srcCol, 4 * i + 2).r) / 255.0;
  } else {
    rgb = rspLightVector[firstLight + lightCount - 1u].col;
    for (uint l = firstLight; l + 1u < firstLight + lightCount; l++) {
      const RSPLight light = rspLightVector[l];
      if (light.kc == 0u) {
        rgb += light.col * max(dot(n, normalize(direction(world, light.posDir))), 0.0);
      } else {
        const vec3 v = light.posDir - (world * vec4(q, 1.0)).xyz;
        const float r = sqrt(v.x * v.x + v.y * v.y + 2.0 * v.z * v.z);
        const vec3 towards = direction(world, r > 0.0 ? v / r : v);
        const float intensity = clamp(dot(n, towards) * 4.0, 0.0, 1.0);
        float a = 1.0 / (0.0625 * float(light.kc) + 0.5 + float(light.kl) / 32768.0 * r +
                         float(light.kq) / 524288.0 * r * r);
        a = mod(a, 1.00000095);
        rgb += light.col * intensity * a;
      }
    }
    rgb = min(rgb, vec3(1.0));
  }

  if (clip.w == 0.0) {
    clip.w = 0.000001;
  }
  const RSPViewport viewport = rspViewportVector[viewProjIndex];
  const vec3 s = vec3(clip.x / clip.w, clip.y / -clip.w, clip.z / clip.w) * viewport.scale + viewport.translate;
  dstPos[i] = vec4(s, clip.w);
  dstTc[i] = tc;
  dstCol[i] = vec4(rgb, alpha);
}
