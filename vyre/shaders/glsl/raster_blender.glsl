// Alpha compare, coverage and the blender. The program never reads the framebuffer: the
// blender is reduced to one colour and one weight f, and the pipeline's dual-source
// blend mixes colour * f with the framebuffer * (1 - f). Coverage goes to alpha.

struct BlenderCycleSelectors {
  uint p, a, m, b;
};

BlenderCycleSelectors blenderCycle(uint omL, bool first) {
  return first ? BlenderCycleSelectors(bitsOf(omL, 30u, 2u), bitsOf(omL, 26u, 2u), bitsOf(omL, 22u, 2u),
                                       bitsOf(omL, 18u, 2u))
               : BlenderCycleSelectors(bitsOf(omL, 28u, 2u), bitsOf(omL, 24u, 2u), bitsOf(omL, 20u, 2u),
                                       bitsOf(omL, 16u, 2u));
}

struct BlenderInputs {
  vec3 k;  // CC_OR_BLENDER
  float combinedAlpha;
  float shadeAlpha;
  RDPParams rdp;
};

vec3 blenderColor(uint x, BlenderInputs in_) {
  return x == 0u ? in_.k : (x == 1u ? vec3(1.0) : (x == 2u ? in_.rdp.blendColor.rgb : in_.rdp.fogColor.rgb));
}
float blenderAlpha(uint x, BlenderInputs in_) {
  return x == 0u ? in_.combinedAlpha : (x == 1u ? in_.rdp.fogColor.a : (x == 2u ? in_.shadeAlpha : 0.0));
}
float blenderWeight(uint x, float a) { return x == 0u ? 1.0 - a : (x == 3u ? 0.0 : 1.0); }
vec3 blendCycle(BlenderCycleSelectors s, BlenderInputs in_) {
  const float a = blenderAlpha(s.a, in_);
  const float b = blenderWeight(s.b, a);
  const vec3 sum = blenderColor(s.p, in_) * a + blenderColor(s.m, in_) * b;
  // The remainder keeps the dividend's sign.
  const vec3 wrapped = sum - (263.0 / 255.0) * trunc(sum / (263.0 / 255.0));
  return wrapped / max(a + b, 1.0 / 255.0);
}
bool passthrough(BlenderCycleSelectors s) { return s.a == 3u || s.b == 3u || (s.p == s.m && s.b == 0u); }
bool usesFramebuffer(BlenderCycleSelectors s) { return s.p == 1u || s.m == 1u; }
bool readsMemory(BlenderCycleSelectors s) { return (s.p == 1u && s.a != 3u) || (s.m == 1u && s.b != 3u); }

struct BlenderResult {
  vec3 color;
  float weight;
};

BlenderResult blend(RenderParams p, vec4 c, float shadeAlpha, RDPParams rdp) {
  const uint cycle = cycleType(p);
  const bool forceBlend = (p.omL & (1u << 14)) != 0u;
  BlenderInputs in_ = BlenderInputs(c.rgb, c.a, shadeAlpha, rdp);
  const BlenderCycleSelectors c1 = blenderCycle(p.omL, true);
  BlenderCycleSelectors c2 = blenderCycle(p.omL, false);
  if (cycle == CYCLE_COPY) {
    return BlenderResult(c.rgb, 1.0);
  }
  const uint approximation = bitsOf(p.flags, 5u, 2u);
  if (approximation == 1u) {
    return BlenderResult(c.rgb, c.a * c.a);
  } else if (approximation == 2u) {
    return BlenderResult(blenderColor(c1.p, in_), blenderAlpha(c1.a, in_) * blenderAlpha(c2.a, in_));
  } else if (approximation == 3u) {
    return BlenderResult(vec3(0.0), 0.0);
  }
  const uint n = cycle == CYCLE_TWO ? 2u : (cycle == CYCLE_ONE ? 1u : 0u);
  if (n == 0u) {
    return BlenderResult(c.rgb, 1.0);
  }
  BlenderResult first;
  bool pending = false;
  uint selection = 0u;
  if (n == 1u && !forceBlend) {
    first = c1.p == 1u ? BlenderResult(vec3(0.0), 0.0) : BlenderResult(blenderColor(c1.p, in_), 1.0);
  } else if (passthrough(c1)) {
    selection = c1.a == 3u ? c1.m : c1.p;
    if (n == 2u) {
      pending = true;
      first = BlenderResult(vec3(0.0), 0.0);
    } else {
      first = usesFramebuffer(c1) ? BlenderResult(vec3(0.0), 0.0) : BlenderResult(blenderColor(selection, in_), 1.0);
    }
  } else if (usesFramebuffer(c1)) {
    first = c1.p == 1u ? BlenderResult(blenderColor(c1.m, in_), 1.0 - blenderAlpha(c1.a, in_))
                       : BlenderResult(blenderColor(c1.p, in_), blenderAlpha(c1.a, in_));
  } else {
    first = BlenderResult(blendCycle(c1, in_), 1.0);
  }
  if (n == 1u) {
    return first;
  }
  in_.k = pending ? c.rgb : first.color;
  if (!forceBlend) {
    return c2.p == 1u ? BlenderResult(first.color, 0.0) : BlenderResult(blenderColor(c2.p, in_), 1.0);
  }
  const bool through = passthrough(c2);
  if (pending) {
    if (c2.p == 0u) {
      c2.p = selection;
    } else if (c2.m == 0u) {
      c2.m = selection;
    }
  }
  if (through) {
    return usesFramebuffer(c2) ? BlenderResult(first.color, 0.0)
                               : BlenderResult(blenderColor(c2.a == 3u ? c2.m : c2.p, in_), 1.0);
  }
  if (usesFramebuffer(c2)) {
    return c2.p == 1u ? BlenderResult(blenderColor(c2.m, in_), 1.0 - blenderAlpha(c2.a, in_))
                      : BlenderResult(blenderColor(c2.p, in_), blenderAlpha(c2.a, in_));
  }
  return BlenderResult(blendCycle(c2, in_), 1.0);
}

// Whether the key blends with the framebuffer (the pipelines' dual-source test).
bool keyReadsMemory(RenderParams p) {
  const uint cycle = cycleType(p);
  const bool forceBlend = (p.omL & (1u << 14)) != 0u;
  const BlenderCycleSelectors c1 = blenderCycle(p.omL, true);
  const BlenderCycleSelectors c2 = blenderCycle(p.omL, false);
  if (cycle == CYCLE_ONE) {
    return forceBlend ? readsMemory(c1) : c1.p == 1u;
  }
  if (cycle == CYCLE_TWO) {
    return readsMemory(c1) || (forceBlend ? readsMemory(c2) : c2.p == 1u);
  }
  return false;
}
