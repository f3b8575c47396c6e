// The video interface's picture: the source's video area stretched over the viewport,
// gamma applied, black at and beyond the area's right and bottom edges. The includer
// defines videoSample, the source's colour at a coordinate already held half a texel
// inside the video area.
layout(push_constant) uniform VideoInterfaceCB {
  vec2 videoResolution;
  vec2 textureResolution;
  float gamma;
  // Read by the texel-buffer source only: 1 for linear filtering, 0 for nearest, and
  // the 32-bit words of one texel (1: 8 bits a channel, 2: 16 bits a channel).
  uint linearFilter;
  uint texelWords;
}
gConstants;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

vec3 videoSample(vec2 p);

vec4 videoOutput(vec2 p) {
  const vec2 textureResolution = gConstants.textureResolution;
  const vec2 h = vec2(0.5) / textureResolution;
  const vec2 e = gConstants.videoResolution / textureResolution - h;
  vec3 c = videoSample(clamp(p, h, e));
  // A gamma of 1 leaves the colour exactly as it is.
  const float gamma = gConstants.gamma;
  if (gamma != 1.0) {
    c = pow(c, vec3(gamma));
  }
  const float visible = max(1.0 - step(e.x, p.x) - step(e.y, p.y), 0.0);
  return vec4(c * visible, 1.0);
}

// The picture as the set's filter gives it.
vec4 filteredPicture() { return videoOutput(inUV / gConstants.textureResolution * gConstants.videoResolution); }

// The picture scaled by whole source pixels with linear filtering only across the one
// output pixel that straddles each source pixel edge.
vec4 pixelScaledPicture() {
  const vec2 s = inUV * gConstants.videoResolution;
  const vec2 f = floor(s + 0.5);
  const vec2 q = clamp(f + (s - f) / fwidth(s), f - 0.5, f + 0.5);
  return videoOutput(q / gConstants.textureResolution);
}
