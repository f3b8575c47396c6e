#version 450
#extension GL_GOOGLE_include_directive : require
// The video-interface picture scaled by whole source pixels with linear filtering
// only across the one output pixel that straddles each source pixel edge.
#include "video_interface.glsl"

void main() {
  const vec2 s = inUV * gConstants.videoResolution;
  const vec2 f = floor(s + 0.5);
  const vec2 q = clamp(f + (s - f) / fwidth(s), f - 0.5, f + 0.5);
  outColor = videoOutput(q / gConstants.textureResolution);
}
