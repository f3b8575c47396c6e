// Texture sampling of the raster pixel program. Without texture support every texel
// the combiner may read is opaque black and the LOD fraction is 1: a draw's shading
// comes from its shade, constant and noise inputs alone. This is where the sampling of
// the draw's tiles plugs in (the texture arrays of sets 1 and 2).
struct SampledTexels {
  vec4 texel0;
  vec4 texel1;
  float lodFraction;
};

SampledTexels sampleTexels(RenderParams params, RenderIndices indices, vec2 uv, vec4 fragCoord) {
  SampledTexels t;
  t.texel0 = vec4(0.0, 0.0, 0.0, 1.0);
  t.texel1 = vec4(0.0, 0.0, 0.0, 1.0);
  t.lodFraction = 1.0;
  return t;
}
