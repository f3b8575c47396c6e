#version 460
#extension GL_EXT_ray_tracing : require
layout(location = 0) rayPayloadInEXT uint payload;

// 1000 + the instance's custom index + 100 per geometry index within its structure.
void main() {
    payload = 1000u + uint(gl_InstanceCustomIndexEXT) + 100u * uint(gl_GeometryIndexEXT);
}
