#version 450
// A position with its own depth; the full-screen tests draw one triangle without vertex buffers.
layout(push_constant) uniform Params {
    vec4 colour;
    float depth;
} params;

void main() {
    const vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    gl_Position = vec4(corners[gl_VertexIndex], params.depth, 1.0);
}
