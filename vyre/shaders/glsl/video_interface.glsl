// The video interface's picture: the source texture's video area stretched over the
// viewport, gamma applied, black at and beyond the area's right and bottom edges.
layout(push_constant) uniform VideoInterfaceCB {
  vec2 videoResolution;
  vec2 textureResolution;
  float gamma;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform sampler gSampler;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

vec4 videoOutput(vec2 p) {
  const vec2 textureResolution = gConstants.textureResolution;
  const vec2 h = vec2(0.5) / textureResolution;
  const vec2 e = gConstants.videoResolution / textureResolution - h;
  vec3 c = textureLod(sampler2D(gInput, gSampler), clamp(p, h, e), 0.0).rgb;
  // A gamma of 1 leaves the colour exactly as it is.
  const float gamma = gConstants.gamma;
  if (gamma != 1.0) {
    c = pow(c, vec3(gamma));
  }
  const float visible = max(1.0 - step(e.x, p.x) - step(e.y, p.y), 0.0);
  return vec4(c * visible, 1.0);
}
