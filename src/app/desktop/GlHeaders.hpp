#pragma once
// The OpenGL 3.3 core entry points for the desktop backend, declared by the system's GL
// headers and resolved by libGL (GLVND) at link time. Desktop backend files only.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
