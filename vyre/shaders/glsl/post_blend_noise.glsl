// The post-blend noise passes: noise between 0 and k = strength * 7/255 per channel,
// offset so that the additive pass and the first subtractive one together add noise
// between -h and +h (h = k / 2); the second subtractive pass only darkens. The
// pipelines add (ADDITIVE) or subtract the output.
#include "raster_records.glsl"

layout(location = 0, index = 0) out vec4 outColor;

void main() {
  const uvec2 pixel = uvec2(floor(gl_FragCoord.xy));
  const uint seed = gRaster.renderIndex * (pixel.y * 65536u + pixel.x);
  const uint r0 = initRand(FrParams.frameCount, seed);
  const uint r1 = nextRand(r0), r2 = nextRand(r1), r3 = nextRand(r2);
  const float strength = FrParams.ditherNoiseStrength;
  const float k = strength * 7.0 / 255.0;
  const float h = strength * 3.5 / 255.0;
  const vec3 noise = vec3(randValue(r1), randValue(r2), randValue(r3)) * k;
#if defined(ADDITIVE)
  outColor = vec4(max(noise - h, 0.0), 0.0);
#elif defined(DARKEN)
  outColor = vec4(max(k - noise, 0.0), 0.0);
#else
  outColor = vec4(max(h - noise, 0.0), 0.0);
#endif
}
