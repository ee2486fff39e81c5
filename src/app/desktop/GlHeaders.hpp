#pragma once
// The OpenGL entry points of the GL backend: OpenGL 3.3 core on the desktop, declared by the
// system's GL headers and resolved by libGL (GLVND) at link time; OpenGL ES 3.0 (WebGL 2) in
// the browser build, which defines CANOPY_GL_ES3. The backend's code uses what both share.
// Desktop backend files only.

#if defined(CANOPY_GL_ES3)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
