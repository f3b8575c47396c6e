#version 450
// One triangle over the whole viewport, without vertex input. Vertex v has the
// texture coordinate (2 for v = 2 else 0, 2 for v = 1 else 0); (0, 0) is the
// viewport's top-left corner.
layout(location = 0) out vec2 outUV;

void main() {
  const int v = gl_VertexIndex;
  const vec2 uv = vec2(v == 2 ? 2.0 : 0.0, v == 1 ? 2.0 : 0.0);
  outUV = uv;
  gl_Position = vec4(uv.x * 2.0 - 1.0, uv.y * 2.0 - 1.0, 1.0, 1.0);
}
