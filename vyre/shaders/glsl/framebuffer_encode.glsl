#extension GL_EXT_control_flow_attributes : require
// Encoding of render-target pixels into the guest's framebuffer formats, with the
// dither patterns and the noise they share. Values come out in the guest's bit layout
// (not yet byte-swapped for storage).

// The four words of the noise's key: any fixed values serve, the noise only has to repeat.
const uint kRandKey0 = 0xA341316Cu;
const uint kRandKey1 = 0xC8013EA4u;
const uint kRandKey2 = 0xAD90777Du;
const uint kRandKey3 = 0x7E95761Eu;

// Sixteen rounds of the tiny encryption algorithm on (a, b), unrolled; answers a.
uint initRand(uint a, uint b) {
  uint s = 0u;
  [[unroll]] for (uint i = 0u; i < 16u; i++) {
    s += 0x9E3779B9u;
    a += ((b << 4) + kRandKey0) ^ (b + s) ^ ((b >> 5) + kRandKey1);
    b += ((a << 4) + kRandKey2) ^ (a + s) ^ ((a >> 5) + kRandKey3);
  }
  return a;
}

const uint kMagicSquare[16] = uint[16](0u, 6u, 1u, 7u, 4u, 2u, 5u, 3u, 3u, 5u, 2u, 4u, 7u, 1u, 6u, 0u);
const uint kBayer[16] = uint[16](0u, 4u, 1u, 5u, 4u, 0u, 5u, 1u, 3u, 7u, 2u, 6u, 7u, 3u, 6u, 2u);

// The dither of pixel xy: 0 magic square, 1 Bayer, 2 noise seeded by (seed, index), 3 none.
uint ditherValue(uint pattern, uvec2 xy, uint seed, uint index) {
  const uint cell = (xy.y & 3u) * 4u + (xy.x & 3u);
  if (pattern == 0u) {
    return kMagicSquare[cell];
  }
  if (pattern == 1u) {
    return kBayer[cell];
  }
  if (pattern == 2u) {
    return initRand(seed, index) & 7u;
  }
  return 0u;
}

uint roundByte(float x) { return uint(roundEven(clamp(x, 0.0, 1.0) * 255.0)); }

// 16-bit RGBA: dithered five-bit channels, and the alpha bit from the coverage the alpha
// channel holds (units of 1/255, or 1/65535 for 16-bit targets).
uint encodeRGBA5551(vec4 c, uint dither, uint usesHDR) {
  const uvec3 rgb = uvec3(roundEven(clamp(c.rgb * 255.0, vec3(0.0), vec3(255.0))));
  const float range = usesHDR != 0u ? 65535.0 : 255.0;
  const uint coverage = uint(roundEven(clamp(c.a, 0.0, 1.0) * range)) & 7u;
  const uvec3 five = min(rgb + uvec3(dither), uvec3(255u)) >> 3;
  return (five.r << 11) | (five.g << 6) | (five.b << 1) | ((coverage & 4u) != 0u ? 1u : 0u);
}

// A colour in the framebuffer's format at column x; 0 for formats a colour image lacks.
uint encodeColor(vec4 c, uint fmt, uint siz, uint x, uint dither, uint usesHDR) {
  if (siz == 1u && (fmt == 2u || fmt == 4u)) {
    return roundByte((x & 1u) == 0u ? c.r : c.g);
  }
  if (siz == 2u && fmt == 0u) {
    return encodeRGBA5551(c, dither, usesHDR);
  }
  if (siz == 3u && fmt == 0u) {
    return (roundByte(c.r) << 24) | (roundByte(c.g) << 16) | (roundByte(c.b) << 8) | roundByte(c.a);
  }
  return 0u;
}

// The guest's compressed depth of an 18-bit depth u: the count of its leading one bits
// (at most 7) as exponent, and 11 bits of mantissa in bits 2-12.
uint encodeDepthBits(uint u) {
  const uint e = uint(clamp(31 - findMSB(~(u << 14)), 0, 7));
  return (e << 13) | (((u >> (6u - min(6u, e))) << 2) & 0x1FFCu);
}

uint encodeDepth(float depth) { return encodeDepthBits(uint(roundEven(clamp(depth, 0.0, 1.0) * 262143.0))); }
