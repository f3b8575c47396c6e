#extension GL_EXT_nonuniform_qualifier : require
// Texture sampling of the raster pixel program: the tile of each texel (with the LOD's
// mip tiles), the texture-coordinate transform, and the three ways of reading a texel:
// a hardware sampler, a fetch from the decoded or replacement texture with the
// program's own wrap, mirror and clamp, or decoding of the raw TMEM bytes. Filters:
// point, bilinear, three-point, average and the blend of two mip levels. Everything is
// written out: the raster programs carry no loops.

struct RDPTile {
  uint fmt, siz, stride, address, palette, masks, maskt;
  float shifts, shiftt, uls, ult, lrs, lrt;
  uint cms, cmt, nativeSampler;
};

struct GPUTile {
  vec2 ulScale;
  vec2 tcScale;
  uvec2 texelShift;
  uvec2 texelMask;
  uint textureIndex;
  vec3 textureDimensions;
  uint flags;
};

layout(set = 0, binding = 3, scalar) readonly buffer RDPTileBuffer { RDPTile RDPTiles[]; };
layout(set = 0, binding = 4, scalar) readonly buffer GPUTileBuffer { GPUTile GPUTiles[]; };
layout(set = 0, binding = 7) uniform sampler gLinearWrapWrapSampler;
layout(set = 0, binding = 8) uniform sampler gLinearWrapMirrorSampler;
layout(set = 0, binding = 9) uniform sampler gLinearWrapClampSampler;
layout(set = 0, binding = 10) uniform sampler gLinearMirrorWrapSampler;
layout(set = 0, binding = 11) uniform sampler gLinearMirrorMirrorSampler;
layout(set = 0, binding = 12) uniform sampler gLinearMirrorClampSampler;
layout(set = 0, binding = 13) uniform sampler gLinearClampWrapSampler;
layout(set = 0, binding = 14) uniform sampler gLinearClampMirrorSampler;
layout(set = 0, binding = 15) uniform sampler gLinearClampClampSampler;
layout(set = 0, binding = 16) uniform sampler gNearestWrapWrapSampler;
layout(set = 0, binding = 17) uniform sampler gNearestWrapMirrorSampler;
layout(set = 0, binding = 18) uniform sampler gNearestWrapClampSampler;
layout(set = 0, binding = 19) uniform sampler gNearestMirrorWrapSampler;
layout(set = 0, binding = 20) uniform sampler gNearestMirrorMirrorSampler;
layout(set = 0, binding = 21) uniform sampler gNearestMirrorClampSampler;
layout(set = 0, binding = 22) uniform sampler gNearestClampWrapSampler;
layout(set = 0, binding = 23) uniform sampler gNearestClampMirrorSampler;
layout(set = 0, binding = 24) uniform sampler gNearestClampClampSampler;
layout(set = 1, binding = 0) uniform texture2D gTextures[];
layout(set = 2, binding = 0) uniform utexture1D gTMEM[];

struct SampledTexels {
  vec4 texel0;
  vec4 texel1;
  float lodFraction;
};

// One sample through the immutable sampler of native sampler value n (1 to 9; any
// other value clamps both ways).
#define SAMPLER_CASES(KIND, CALL)                                                                  \
  switch (n) {                                                                                     \
    case 1u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##WrapWrapSampler));     \
    case 2u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##WrapMirrorSampler));   \
    case 3u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##WrapClampSampler));    \
    case 4u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##MirrorWrapSampler));   \
    case 5u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##MirrorMirrorSampler)); \
    case 6u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##MirrorClampSampler));  \
    case 7u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##ClampWrapSampler));    \
    case 8u: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##ClampMirrorSampler));  \
    default: return CALL(sampler2D(gTextures[nonuniformEXT(index)], g##KIND##ClampClampSampler));   \
  }

vec4 sampleNearest(uint n, uint index, vec2 uv) {
#define NEAREST_CALL(s) textureLod(s, uv, 0.0)
  SAMPLER_CASES(Nearest, NEAREST_CALL)
#undef NEAREST_CALL
}

vec4 sampleLinearGrad(uint n, uint index, vec2 uv, vec2 gradX, vec2 gradY) {
#define GRAD_CALL(s) textureGrad(s, uv, gradX, gradY)
  SAMPLER_CASES(Linear, GRAD_CALL)
#undef GRAD_CALL
}

// Floored modulo in floats; a modulus of 0 leaves the value.
float floorMod(float a, float b) { return b == 0.0 ? a : a - b * floor(a / b); }

// The program's own clamp, then mask, on one axis.
int addressAxis(int x, uint cm, uint mask, float ul, float lr, float scale) {
  float v = float(x);
  if ((cm & 2u) != 0u) {
    const float upper = roundEven(scale * lr) * 0.25 - roundEven(scale * ul) * 0.25 + roundEven(scale - 1.0);
    v = trunc(clamp(v, 0.0, max(upper, 0.0)));
  }
  const float m = roundEven(float(mask) * scale);
  if ((cm & 1u) != 0u && m > 0.0 && floorMod(v, 2.0 * m) >= m) {
    v = m - 1.0 - floorMod(v, m);
  } else {
    v = floorMod(v, m);
  }
  return int(v);
}

vec4 rgba5551(uint v) {
  const uvec3 fields = uvec3(v >> 11, v >> 6, v >> 1) & 31u;
  return vec4(vec3((fields << 3) | (fields >> 2)) / 255.0, float(v & 1u));
}

// One byte of the raw TMEM texture, kept inside it.
uint tmemByte(uint index, uint position) {
  const int last = textureSize(gTMEM[nonuniformEXT(index)], 0) - 1;
  return texelFetch(gTMEM[nonuniformEXT(index)], clamp(int(position & 4095u), 0, max(last, 0)), 0).r;
}

// The TMEM position of byte offset u of the tile; odd rows hold the 32-bit halves of
// every 64-bit word swapped. A stride of 0 reads row 0 everywhere.
uint tmemPosition(RDPTile tile, uint u, bool oddRow) {
  if (!oddRow || tile.stride == 0u) {
    return tile.address + u;
  }
  const uint r = u - (u / tile.stride) * tile.stride;
  return tile.address + (u - r) + (((r / 4u) ^ 1u) * 4u) + (u & 3u);
}

vec4 decodeTmemTexel(RDPTile tile, uint index, ivec2 xy, uint tlut) {
  const bool rgba32 = tile.fmt == 0u && tile.siz == 3u;
  const uint mask = (rgba32 || tlut != 0u) ? 2047u : 4095u;
  const uint sz = rgba32 ? 2u : tile.siz;
  const bool oddRow = (xy.y & 1) != 0;
  const uint t = uint(xy.y) * tile.stride + uint((xy.x << sz) >> 1);
  const uint b0 = tmemByte(index, tmemPosition(tile, t, oddRow) & mask);
  const uint b1 = tmemByte(index, tmemPosition(tile, t + 1u, oddRow) & mask);
  const uint nib = (xy.x & 1) == 0 ? b0 >> 4 : b0 & 15u;
  if (tlut != 0u) {
    const uint p = tile.siz == 0u ? 2048u + tile.palette * 128u + nib * 8u : 2048u + b0 * 8u;
    const uint e = (tmemByte(index, p) << 8) | tmemByte(index, p + 1u);
    if (tlut == 0x8000u) {
      return rgba5551(e);
    }
    if (tlut == 0xC000u) {
      return vec4(vec3(float(e >> 8)), float(e & 255u)) / 255.0;
    }
    return vec4(0.0, 0.0, 0.0, 1.0);
  }
  const uint t2 = rgba32 ? t : t + 2u;
  const uint h = rgba32 ? 2048u : 0u;
  const uint b2 = tmemByte(index, (tmemPosition(tile, t2, oddRow) & mask) | h);
  const uint b3 = tmemByte(index, (tmemPosition(tile, t2 + 1u, oddRow) & mask) | h);
  const bool odd = (xy.x & 1) != 0;
  const uint fmt = tile.fmt, siz = tile.siz;
  if (siz == 0u && (fmt == 0u || fmt == 4u)) {
    return vec4(float(nib * 17u) / 255.0);
  } else if (siz == 0u && fmt == 2u) {
    return vec4(float(tile.palette * 16u + nib) / 255.0);
  } else if (siz == 0u && fmt == 3u) {
    const uint i = nib >> 1;
    return vec4(vec3(float((i << 5) | (i << 2) | (i >> 1)) / 255.0), float(nib & 1u));
  } else if (siz == 1u && (fmt == 0u || fmt == 2u || fmt == 4u)) {
    return vec4(float(b0) / 255.0);
  } else if (siz == 1u && fmt == 3u) {
    return vec4(vec3(float((b0 >> 4) * 17u)), float((b0 & 15u) * 17u)) / 255.0;
  } else if (siz == 2u && fmt == 0u) {
    return rgba5551((b0 << 8) | b1);
  } else if (siz == 2u && fmt == 3u) {
    return vec4(b0, b0, b0, b1) / 255.0;
  } else if (siz == 2u && (fmt == 2u || fmt == 4u)) {
    return vec4(b0, b1, b0, b1) / 255.0;
  } else if (siz == 3u && fmt == 0u) {
    return vec4(b0, b1, b2, b3) / 255.0;
  } else if (siz == 3u && (fmt == 2u || fmt == 3u || fmt == 4u)) {
    return (odd ? vec4(b0, b1, b0, b1) : vec4(b2, b3, b2, b3)) / 255.0;
  }
  return vec4(0.0, 0.0, 0.0, 1.0);
}

// What one tile's sampling needs besides its records.
struct TileAccess {
  RDPTile tile;
  GPUTile gpu;
  uint cms, cmt, n;
  bool raw, fourTaps, bilinear, average;
  uint tlut;
};

// One tap: the texel at `texel` of level `level`.
vec4 tap(TileAccess a, ivec2 texel, uint level, vec2 sL) {
  const uint index = a.gpu.textureIndex;
  if (a.n != 0u && !a.raw) {
    return sampleNearest(a.n, index, (vec2(texel) + 0.5) / a.gpu.textureDimensions.xy);
  }
  int x = addressAxis(texel.x, a.cms, a.tile.masks, a.tile.uls, a.tile.lrs, sL.x);
  int y = addressAxis(texel.y, a.cmt, a.tile.maskt, a.tile.ult, a.tile.lrt, sL.y);
  const uvec2 masked = (uvec2(ivec2(x, y)) & a.gpu.texelMask) + a.gpu.texelShift;
  if (a.raw) {
    return decodeTmemTexel(a.tile, index, ivec2(masked), a.tlut);
  }
  const ivec2 size = textureSize(gTextures[nonuniformEXT(index)], int(level));
  const ivec2 inside = clamp(ivec2(masked), ivec2(0), max(size - 1, ivec2(0)));
  return texelFetch(gTextures[nonuniformEXT(index)], inside, int(level));
}

// The filtered texel of one level.
vec4 sampleLevel(TileAccess a, vec2 t, uint level) {
  const float levelScale = exp2(float(level));
  const vec2 tL = t / levelScale;
  const vec2 sL = a.gpu.tcScale / levelScale;
  const vec2 base = floor(tL);
  const ivec2 b = ivec2(base);
  const vec4 t0 = tap(a, b, level, sL);
  if (!a.fourTaps) {
    return t0;
  }
  const vec4 t1 = tap(a, b + ivec2(0, 1), level, sL);
  const vec4 t2 = tap(a, b + ivec2(1, 0), level, sL);
  const vec4 t3 = tap(a, b + ivec2(1, 1), level, sL);
  const vec2 f = tL - base;
  if (a.bilinear) {
    return mix(mix(t0, t2, f.x), mix(t1, t3, f.x), f.y);
  }
  if (a.average && abs(f.x - 0.5) <= 1.0 / 128.0 && abs(f.y - 0.5) <= 1.0 / 128.0) {
    return (t0 + t1 + t2 + t3) * 0.25;
  }
  if (f.x + f.y >= 1.0) {
    return t3 + (t1 - t3) * (1.0 - f.x) + (t2 - t3) * (1.0 - f.y);
  }
  return t0 + (t2 - t0) * f.x + (t1 - t0) * f.y;
}

// One texel from the tile at record `record`; texel1 selects the second texel's rules.
vec4 sampleTile(RenderParams p, uint record, bool texel1, vec2 uv, vec2 snap, vec2 gradX, vec2 gradY) {
  TileAccess a;
  a.tile = RDPTiles[record];
  a.gpu = GPUTiles[record];
  const uint cycle = cycleType(p);
  const bool oneCycle = cycle == CYCLE_ONE;
  if (flagSet(p, 7u)) {
    a.cms = a.tile.cms;
    a.cmt = a.tile.cmt;
    a.n = a.tile.nativeSampler;
  } else if (!texel1 || oneCycle) {
    a.cms = bitsOf(p.flags, 9u, 2u);
    a.cmt = bitsOf(p.flags, 11u, 2u);
    a.n = bitsOf(p.flags, 19u, 4u);
  } else {
    a.cms = bitsOf(p.flags, 13u, 2u);
    a.cmt = bitsOf(p.flags, 15u, 2u);
    a.n = bitsOf(p.flags, 23u, 4u);
  }
  const uint gpuFlags = a.gpu.flags;
  const bool hi = (gpuFlags & 2u) != 0u;
  const uint textureFilter = bitsOf(p.omH, 12u, 2u);
  const bool filtering = textureFilter != 0u && cycle != CYCLE_COPY;
  a.bilinear = flagSet(p, 4u);
  a.fourTaps = filtering || a.bilinear;
  a.average = textureFilter == 3u;
  a.raw = flagSet(p, 8u) && (gpuFlags & 8u) != 0u;
  a.tlut = p.omH & 0xC000u;

  const vec2 coordinate = hi ? uv : snap;
  const bool perspective = (p.omH & (1u << 19)) != 0u;
  const float h = (!perspective && !flagSet(p, 0u)) ? 0.5 : 1.0;
  vec2 t = coordinate * h * vec2(a.tile.shifts, a.tile.shiftt);
  if (!hi) {
    t = roundEven(t * 128.0) / 128.0;
  }
  if (texel1 && oneCycle && flagSet(p, 0u)) {
    t.x += 1.0;
  }
  if ((gpuFlags & 32u) != 0u) {
    t += vec2(0.5);
  }
  t = t * a.gpu.tcScale - vec2(a.tile.uls, a.tile.ult) * a.gpu.ulScale * 0.25;
  if (!filtering && !a.bilinear && hi) {
    t = roundEven(t * 8.0) / 8.0;
  }

  const bool mip = (gpuFlags & 16u) != 0u;
  const vec3 dims = a.gpu.textureDimensions;
  vec4 texel;
  if (mip && a.n != 0u) {
    // The hardware's own mipmapped path; no further rule applies.
    const vec2 g = dims.xy / a.gpu.tcScale;
    return sampleLinearGrad(a.n, a.gpu.textureIndex, t / dims.xy, gradX / g, gradY / g);
  }
  if (mip) {
    const vec2 gs = gradX * a.gpu.tcScale, gt = gradY * a.gpu.tcScale;
    const float m = 0.5 * log2(max(dot(gs, gs), dot(gt, gt))) - 0.25;
    const float top = dims.z - 1.0;
    const uint l0 = uint(max(min(floor(m), top), 0.0));
    const uint l1 = uint(max(min(floor(m) + 1.0, top), 0.0));
    texel = mix(sampleLevel(a, t, l0), sampleLevel(a, t, l1), m - floor(m));
  } else {
    texel = sampleLevel(a, t, 0u);
  }
  if ((gpuFlags & 1u) != 0u) {
    // The coverage-alpha rule: bit 2 of the quantised alpha.
    const float q = flagSet(p, 29u) ? 65535.0 : 255.0;
    texel.a = (uint(roundEven(texel.a * q)) % 8u) >= 4u ? 1.0 : 0.0;
  }
  return texel;
}

SampledTexels sampleTexels(RenderParams params, RenderIndices indices, vec2 uv, vec4 fragCoord) {
  SampledTexels t;
  t.texel0 = vec4(0.0, 0.0, 0.0, 1.0);
  t.texel1 = vec4(0.0, 0.0, 0.0, 1.0);
  t.lodFraction = 1.0;
  // Derivatives first, in uniform control flow.
  const vec2 gradX = dFdx(uv), gradY = dFdy(uv);
  const float dudx = gradX.x, dvdy = gradY.y;
  const bool useTexel0 = flagSet(params, 17u), useTexel1 = flagSet(params, 18u);
  if (indices.rdpTileCount == 0u) {
    return t;
  }
  vec2 snap = uv;
  if (!flagSet(params, 27u)) {
    const float s = FbParams.resolutionScale.y;
    const vec2 q = vec2(floor(fragCoord.x) + FbParams.horizontalMisalignment, floor(fragCoord.y));
    const vec2 offset = q - s * trunc(q / s);
    snap = uv - offset * vec2(dudx, dvdy);
  }
  const uint cycle = cycleType(params);
  int tile0 = 0, tile1 = 1;
  const int maxTile = int(indices.rdpTileCount) - 1;
  if ((params.omH & (1u << 16)) != 0u) {
    const bool sharpen = (params.omH & (1u << 17)) != 0u, detail = (params.omH & (1u << 18)) != 0u;
    const RDPParams rdp = instanceRDPParams[indices.instanceIndex];
    const float k = flagSet(params, 28u) ? 1.0 : FbParams.resolutionScale.y;
    float lod = max(abs(dudx), abs(dvdy)) * k;
    if (sharpen || detail) {
      lod = max(lod, rdp.primLOD.y);
    }
    int tile = lod > 0.0 ? int(floor(log2(lod))) : -2147483647 - 1;
    float frac = lod / exp2(float(max(tile, 0))) - 1.0;
    if (sharpen && lod < 1.0) {
      frac = lod - 1.0;
    }
    if (detail) {
      tile += 1;
      if (frac < 0.0) {
        frac = lod;
      }
    } else if (tile >= maxTile) {
      frac = 1.0;
    }
    if (sharpen || detail) {
      tile = max(tile, 0);
    } else {
      frac = max(frac, 0.0);
    }
    t.lodFraction = frac;
    tile0 = clamp(tile, 0, maxTile);
    tile1 = clamp(tile + 1, 0, maxTile);
  } else {
    tile1 = min(1, maxTile);
  }
  if (useTexel0) {
    t.texel0 = sampleTile(params, indices.rdpTileIndex + uint(tile0), false, uv, snap, gradX, gradY);
  }
  if (useTexel1) {
    const uint record = indices.rdpTileIndex + uint(cycle == CYCLE_ONE ? tile0 : tile1);
    t.texel1 = sampleTile(params, record, true, uv, snap, gradX, gradY);
  }
  return t;
}
