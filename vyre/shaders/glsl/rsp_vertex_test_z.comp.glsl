#version 450
#extension GL_GOOGLE_include_directive : require
#include "rsp_vertex_test_z.glsl"
