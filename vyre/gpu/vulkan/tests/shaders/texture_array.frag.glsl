#version 450
#extension GL_EXT_nonuniform_qualifier : require
// Samples one texture of an unbounded array, chosen by the push constant.
layout(set = 0, binding = 0) uniform sampler pointSampler;
layout(set = 0, binding = 1) uniform texture2D textures[];
layout(push_constant) uniform Params {
    uint textureIndex;
} params;
layout(location = 0) out vec4 outColour;

void main() {
    outColour = texture(sampler2D(textures[params.textureIndex], pointSampler), vec2(0.5, 0.5));
}
