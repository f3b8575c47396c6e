#version 450
layout(push_constant) uniform Params {
    vec4 colour;
} params;
layout(location = 0) out vec4 outColour;

void main() {
    outColour = params.colour;
}
