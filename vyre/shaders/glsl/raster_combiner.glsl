// The colour combiner: per cycle (A - B) * C + D on colour and alpha, with operands
// chosen by the combiner words; one cycle (set 1), two cycles (set 0 then set 1), or
// the first texel in copy mode. Overflow wraps as the hardware's 9-bit values do.

// Colour inputs, in the numbering the inspector prints.
const uint C_COMBINED = 0u, C_TEXEL0 = 1u, C_TEXEL1 = 2u, C_PRIMITIVE = 3u, C_SHADE = 4u, C_ENVIRONMENT = 5u,
           C_KEY_CENTER = 6u, C_KEY_SCALE = 7u, C_COMBINED_ALPHA = 8u, C_TEXEL0_ALPHA = 9u, C_TEXEL1_ALPHA = 10u,
           C_PRIMITIVE_ALPHA = 11u, C_SHADE_ALPHA = 12u, C_ENV_ALPHA = 13u, C_LOD_FRACTION = 14u,
           C_PRIM_LOD_FRAC = 15u, C_NOISE = 16u, C_K4 = 17u, C_K5 = 18u, C_ONE = 19u, C_ZERO = 20u;
const uint A_COMBINED = 0u, A_TEXEL0 = 1u, A_TEXEL1 = 2u, A_PRIMITIVE = 3u, A_SHADE = 4u, A_ENVIRONMENT = 5u,
           A_LOD_FRACTION = 6u, A_PRIM_LOD_FRAC = 7u, A_ONE = 8u, A_ZERO = 9u;

struct CombinerInputs {
  vec4 combined;
  vec4 texel0;  // already swapped with texel1 in the second cycle
  vec4 texel1;
  vec4 shade;
  float lodFraction;
  float noise;
  RDPParams rdp;
};

uint colorASelector(uint s) { return s <= 5u ? s : (s == 6u ? C_ONE : (s == 7u ? C_NOISE : C_ZERO)); }
uint colorBSelector(uint s) { return s <= 5u ? s : (s == 6u ? C_KEY_CENTER : (s == 7u ? C_K4 : C_ZERO)); }
uint colorCSelector(uint s) { return s <= 5u ? s : (s <= 14u ? s + 1u : (s == 15u ? C_K5 : C_ZERO)); }
uint colorDSelector(uint s) { return s <= 5u ? s : (s == 6u ? C_ONE : C_ZERO); }
uint alphaSelector(uint s) { return s == 0u ? A_COMBINED : (s <= 5u ? s : (s == 6u ? A_ONE : A_ZERO)); }
uint alphaCSelector(uint s) { return s == 0u ? A_LOD_FRACTION : (s <= 5u ? s : (s == 6u ? A_PRIM_LOD_FRAC : A_ZERO)); }

vec3 colorInput(uint input_, CombinerInputs c) {
  switch (input_) {
    case C_COMBINED: return c.combined.rgb;
    case C_TEXEL0: return c.texel0.rgb;
    case C_TEXEL1: return c.texel1.rgb;
    case C_PRIMITIVE: return c.rdp.primColor.rgb;
    case C_SHADE: return c.shade.rgb;
    case C_ENVIRONMENT: return c.rdp.envColor.rgb;
    case C_KEY_CENTER: return c.rdp.keyCenter;
    case C_KEY_SCALE: return c.rdp.keyScale;
    case C_COMBINED_ALPHA: return vec3(c.combined.a);
    case C_TEXEL0_ALPHA: return vec3(c.texel0.a);
    case C_TEXEL1_ALPHA: return vec3(c.texel1.a);
    case C_PRIMITIVE_ALPHA: return vec3(c.rdp.primColor.a);
    case C_SHADE_ALPHA: return vec3(c.shade.a);
    case C_ENV_ALPHA: return vec3(c.rdp.envColor.a);
    case C_LOD_FRACTION: return vec3(c.lodFraction);
    case C_PRIM_LOD_FRAC: return vec3(c.rdp.primLOD.x);
    case C_NOISE: return vec3(c.noise);
    case C_K4: return vec3(c.rdp.convertK[4] / 255.0);
    case C_K5: return vec3(c.rdp.convertK[5] / 255.0);
    case C_ONE: return vec3(1.0);
    default: return vec3(0.0);
  }
}

float alphaInput(uint input_, CombinerInputs c) {
  switch (input_) {
    case A_COMBINED: return c.combined.a;
    case A_TEXEL0: return c.texel0.a;
    case A_TEXEL1: return c.texel1.a;
    case A_PRIMITIVE: return c.rdp.primColor.a;
    case A_SHADE: return c.shade.a;
    case A_ENVIRONMENT: return c.rdp.envColor.a;
    case A_LOD_FRACTION: return c.lodFraction;
    case A_PRIM_LOD_FRAC: return c.rdp.primLOD.x;
    case A_ONE: return 1.0;
    default: return 0.0;
  }
}

// Selector fields of one set: colour A, B, C, D and alpha A, B, C, D.
struct CombinerSet {
  uint a, b, c, d, aa, ab, ac, ad;
};

CombinerSet combinerSet(RenderParams p, bool first) {
  if (first) {
    return CombinerSet(bitsOf(p.ccL, 20u, 4u), bitsOf(p.ccH, 28u, 4u), bitsOf(p.ccL, 15u, 5u), bitsOf(p.ccH, 15u, 3u),
                       bitsOf(p.ccL, 12u, 3u), bitsOf(p.ccH, 12u, 3u), bitsOf(p.ccL, 9u, 3u), bitsOf(p.ccH, 9u, 3u));
  }
  return CombinerSet(bitsOf(p.ccL, 5u, 4u), bitsOf(p.ccH, 24u, 4u), bitsOf(p.ccL, 0u, 5u), bitsOf(p.ccH, 6u, 3u),
                     bitsOf(p.ccH, 21u, 3u), bitsOf(p.ccH, 3u, 3u), bitsOf(p.ccH, 18u, 3u), bitsOf(p.ccH, 0u, 3u));
}

vec4 combinerCycle(CombinerSet s, CombinerInputs c) {
  const vec3 rgb = fma(colorInput(colorASelector(s.a), c) - colorInput(colorBSelector(s.b), c),
                       colorInput(colorCSelector(s.c), c), colorInput(colorDSelector(s.d), c));
  const float alpha = fma(alphaInput(alphaSelector(s.aa), c) - alphaInput(alphaSelector(s.ab), c),
                          alphaInput(alphaCSelector(s.ac), c), alphaInput(alphaSelector(s.ad), c));
  return vec4(rgb, alpha);
}

float wrapChannel(float x, float lo, float hi) {
  if (x <= lo) {
    x += 512.0 / 255.0;
  }
  if (x >= hi) {
    x -= 512.0 / 255.0;
  }
  return x;
}
const float WRAP_LO = -128.5 / 255.0, WRAP_HI = 383.5 / 255.0;
const float WIDE_LO = -256.0 / 255.0, WIDE_HI = 256.0 / 255.0;
vec4 wrapUsual(vec4 v) {
  return vec4(wrapChannel(v.r, WRAP_LO, WRAP_HI), wrapChannel(v.g, WRAP_LO, WRAP_HI), wrapChannel(v.b, WRAP_LO, WRAP_HI),
              wrapChannel(v.a, WRAP_LO, WRAP_HI));
}

struct CombinerResult {
  vec4 combined;
  float alphaCompare;
};

CombinerResult combine(RenderParams p, SampledTexels texels, vec4 shade, float noise, RDPParams rdp) {
  CombinerInputs inputs = CombinerInputs(vec4(0.0), texels.texel0, texels.texel1, shade, texels.lodFraction, noise, rdp);
  const uint cycle = cycleType(p);
  vec4 last;
  float firstAlpha;
  if (cycle == CYCLE_COPY) {
    last = texels.texel0;
    firstAlpha = texels.texel0.a;
  } else if (cycle == CYCLE_TWO) {
    const vec4 first = combinerCycle(combinerSet(p, true), inputs);
    firstAlpha = first.a;
    const bool wide = bitsOf(p.ccL, 0u, 5u) == C_COMBINED;
    const float lo = wide ? WIDE_LO : WRAP_LO, hi = wide ? WIDE_HI : WRAP_HI;
    inputs.combined = vec4(wrapChannel(first.r, lo, hi), wrapChannel(first.g, lo, hi), wrapChannel(first.b, lo, hi),
                           wrapChannel(first.a, WRAP_LO, WRAP_HI));
    inputs.texel0 = texels.texel1;
    inputs.texel1 = texels.texel0;
    last = combinerCycle(combinerSet(p, false), inputs);
  } else {
    last = combinerCycle(combinerSet(p, false), inputs);
    firstAlpha = last.a;
  }
  CombinerResult result;
  result.combined = clamp(wrapUsual(last), 0.0, 1.0);
  result.alphaCompare = clamp(wrapChannel(firstAlpha, WRAP_LO, WRAP_HI), 0.0, 1.0);
  return result;
}
