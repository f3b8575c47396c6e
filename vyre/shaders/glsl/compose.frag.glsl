#version 450
// Composes the lit frame: the diffuse colour in gamma space, blended by its alpha toward
// the diffuse colour lit by the direct and indirect light, plus the reflection, the
// refraction and the transparent layers.
layout(set = 0, binding = 0) uniform sampler gSampler;
layout(set = 0, binding = 2) uniform texture2D gDiffuse;
layout(set = 0, binding = 3) uniform texture2D gDirectLight;
layout(set = 0, binding = 4) uniform texture2D gIndirectLight;
layout(set = 0, binding = 5) uniform texture2D gReflection;
layout(set = 0, binding = 6) uniform texture2D gRefraction;
layout(set = 0, binding = 7) uniform texture2D gTransparent;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

vec3 at(texture2D image) { return textureLod(sampler2D(image, gSampler), inUV, 0.0).rgb; }

void main() {
  const vec4 diffuse = textureLod(sampler2D(gDiffuse, gSampler), inUV, 0.0);
  const vec3 gammaDiffuse = pow(diffuse.rgb, vec3(0.4545455));
  if (diffuse.a <= 0.000001) {
    outColor = vec4(gammaDiffuse, 1.0);
    return;
  }
  const vec3 lit = pow(diffuse.rgb * (at(gDirectLight) + at(gIndirectLight)), vec3(0.4545455));
  outColor = vec4(mix(gammaDiffuse, lit, diffuse.a) + at(gReflection) + at(gRefraction) + at(gTransparent), 1.0);
}
