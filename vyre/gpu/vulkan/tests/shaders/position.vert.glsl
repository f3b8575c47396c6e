#version 450
// Passes a 2D position through; the colour comes from the push constants.
layout(location = 0) in vec2 position;

void main() {
    gl_Position = vec4(position, 0.0, 1.0);
}
