#version 450
// Reads the depth attachment it is tested against: red is the stored depth.
layout(set = 0, binding = 0) uniform texture2D depthTexture;
layout(set = 0, binding = 1) uniform sampler pointSampler;
layout(location = 0) out vec4 outColour;

void main() {
    float stored = texelFetch(sampler2D(depthTexture, pointSampler), ivec2(gl_FragCoord.xy), 0).r;
    outColour = vec4(stored, 0.0, 0.0, 1.0);
}
