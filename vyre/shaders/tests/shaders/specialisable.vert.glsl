#version 450
// One triangle over the whole target whose colours follow the key's other-mode and
// flags words (specialisation constants 0, 1 and 4).
layout(constant_id = 0) const uint rpOtherModeL = 0u;
layout(constant_id = 1) const uint rpOtherModeH = 0u;
layout(constant_id = 4) const uint rpFlagsValue = 0u;

layout(location = 0) out vec4 smoothColor;
layout(location = 1) flat out vec4 flatColor;

// Read through a record, so that the tests on the words are instructions of main, not
// specialisation-constant expressions.
struct Key {
  uint omL, omH, flags;
};

void main() {
  const vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  const vec2 corner = corners[gl_VertexIndex];
  gl_Position = vec4(corner, 0.0, 1.0);
  const Key key = Key(rpOtherModeL, rpOtherModeH, rpFlagsValue);
  const uint omL = key.omL, omH = key.omH, flags = key.flags;
  vec4 color = vec4(corner * 0.25 + 0.5, 0.75, 1.0);
  if ((omL & 0x40u) != 0u) {
    color.rg = color.gr;
  }
  if (((omH >> 8) & 3u) == 1u) {
    color.b = 0.125;
  }
  smoothColor = color;
  flatColor = (flags & 0x10u) != 0u ? vec4(0.2, 0.4, 0.6, 0.8) : color.bgra;
}
