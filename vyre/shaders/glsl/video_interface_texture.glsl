// The video interface's source as a texture read through the set's own sampler.
layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform sampler gSampler;

vec3 videoSample(vec2 p) { return textureLod(sampler2D(gInput, gSampler), p, 0.0).rgb; }
