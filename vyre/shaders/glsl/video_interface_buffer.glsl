// The video interface's source as its texels in a storage buffer, rows of
// textureResolution.x texels, each one or two words as the texture holds it (RGBA,
// 8 or 16 bits a channel), filtered here: nearest takes the texel under the
// coordinate, linear blends the four texels around it by its distance to their centres.
layout(set = 0, binding = 1) readonly buffer VideoTexels { uint gTexels[]; };

vec3 videoTexel(ivec2 t) {
  const uint index = uint(t.y) * uint(gConstants.textureResolution.x) + uint(t.x);
  if (gConstants.texelWords == 1u) {
    return unpackUnorm4x8(gTexels[index]).rgb;
  }
  return vec3(unpackUnorm2x16(gTexels[2u * index]), unpackUnorm2x16(gTexels[2u * index + 1u]).x);
}

vec3 videoSample(vec2 p) {
  const ivec2 last = ivec2(gConstants.textureResolution) - 1;
  const vec2 t = p * gConstants.textureResolution;
  if (gConstants.linearFilter == 0u) {
    return videoTexel(min(ivec2(t), last));
  }
  const vec2 c = t - 0.5;
  const vec2 f = fract(c);
  const ivec2 t0 = min(ivec2(floor(c)), last);
  const ivec2 t1 = min(t0 + 1, last);
  const vec3 top = mix(videoTexel(t0), videoTexel(ivec2(t1.x, t0.y)), f.x);
  const vec3 bottom = mix(videoTexel(ivec2(t0.x, t1.y)), videoTexel(t1), f.x);
  return mix(top, bottom, f.y);
}
