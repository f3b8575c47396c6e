#version 450
// A small program in the raster program's manner: the key's five words are
// specialisation constants 0 to 4, and every choice the pixel makes is a branch or a
// switch on their bits.
layout(constant_id = 0) const uint rpOtherModeL = 0u;
layout(constant_id = 1) const uint rpOtherModeH = 0u;
layout(constant_id = 2) const uint rpColorCombinerL = 0u;
layout(constant_id = 3) const uint rpColorCombinerH = 0u;
layout(constant_id = 4) const uint rpFlagsValue = 0u;

layout(location = 0) in vec4 smoothColor;
layout(location = 1) flat in vec4 flatColor;
layout(location = 0) out vec4 outColor;

struct Key {
  uint omL, omH, ccL, ccH, flags;
};

vec3 combinerInput(uint selector, vec3 shade, vec3 position) {
  switch (selector) {
    case 0u:
      return shade;
    case 1u:
      return position;
    case 2u:
      return vec3(1.0) - shade;
    case 3u:
      return shade.bgr;
    case 4u:
      return vec3(position.x * shade.y);
    case 5u:
      return vec3(0.5, position.y, 0.25);
    default:
      return vec3(0.0);
  }
}

void main() {
  const Key key = Key(rpOtherModeL, rpOtherModeH, rpColorCombinerL, rpColorCombinerH, rpFlagsValue);
  const vec3 position = vec3(gl_FragCoord.xy / 16.0, 0.5);
  const vec4 shadeColor = (key.flags & 8u) != 0u ? smoothColor : flatColor;
  const vec3 shade = shadeColor.rgb;
  const vec3 a = combinerInput(key.ccL & 7u, shade, position);
  const vec3 b = combinerInput((key.ccL >> 3) & 7u, shade, position);
  const vec3 c = combinerInput((key.ccH >> 6) % 5u, shade, position);
  vec3 color = (a - b) * c + ((key.ccH & 1u) != 0u ? shade : vec3(0.25));
  if ((key.omL & 0x10u) != 0u) {
    color = clamp(color, 0.0, 1.0);
  } else if ((key.omL & 0x20u) != 0u) {
    color = fract(color);
  }
  const uint cycle = (key.omH >> 20) & 3u;
  float alpha = cycle == 2u ? 1.0 : shadeColor.a * float((key.flags >> 1) & 3u) / 3.0;
  if ((key.flags & 1u) != 0u && position.x > 0.75) {
    discard;
  }
  outColor = vec4(color, alpha);
}
