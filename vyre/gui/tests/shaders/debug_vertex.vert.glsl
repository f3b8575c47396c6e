#version 450
// A debug-draw vertex as the kit stores it: world position and size, colour 0xRRGGBBAA.
layout(location = 0) in vec4 positionSize;
layout(location = 1) in uint color;
layout(push_constant) uniform Params {
    mat4 viewProjection;
} params;
layout(location = 0) out vec4 vertexColor;

void main() {
    gl_Position = params.viewProjection * vec4(positionSize.xyz, 1.0);
    gl_PointSize = positionSize.w;
    vertexColor = vec4((color >> 24) & 0xFFu, (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu) / 255.0;
}
