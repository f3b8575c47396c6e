// The constants of the framebuffer decode and readback programs.
layout(push_constant) uniform FbCommonCB {
  uvec2 offset;
  uvec2 resolution;
  uint fmt;
  uint siz;
  uint ditherPattern;
  uint ditherRandomSeed;
  uint usesHDR;
}
gConstants;
