#version 460
#extension GL_EXT_ray_tracing : require
// One ray per launch cell, straight down +z through the cell's centre.
layout(set = 0, binding = 0) uniform accelerationStructureEXT scene;
layout(set = 0, binding = 1, std430) writeonly buffer Result { uint result[]; };
layout(location = 0) rayPayloadEXT uint payload;

void main() {
    const vec3 origin = vec3(vec2(gl_LaunchIDEXT.xy) + 0.5, -1.0);
    payload = 0u;
    traceRayEXT(scene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 0, 0, origin, 0.0, vec3(0.0, 0.0, 1.0), 10.0, 0);
    result[gl_LaunchIDEXT.y * gl_LaunchSizeEXT.x + gl_LaunchIDEXT.x] = payload;
}
