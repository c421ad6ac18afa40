#pragma once
// The one place the GL code gets its function declarations from: epoxy's loader on the desktop
// (GL 3.3 core, or GLES 3 where the driver offers only that), the system's GLES 3 header in the
// browser (WebGL2). Everything under platform/backend/gl/ sticks to the calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
