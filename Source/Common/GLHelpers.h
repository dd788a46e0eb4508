// Small OpenGL helpers: GLU primitives drawn with the one shared quadric, the
// start-up capability test and the deletion of one render buffer. The scene
// root owns the quadric and hands it over with SetGluQuadric; until then the
// helpers make one of their own on first use.
#pragma once

#include "Common/TDGL.h"

namespace Tandrel {

// The quadric the primitives draw with; made on first use when none was set.
GLUquadric* GetGluQuadric();
// Not owned; null goes back to the helpers' own quadric.
void SetGluQuadric(GLUquadric* quadric);

// With smooth, the quadric is switched to smooth normals after drawing.
void DrawGluDisk(float radius, int slices, bool smooth);
void DrawGluCylinder(float baseRadius, float topRadius, float height, int slices, int stacks, bool smooth);
void DrawGluSphere(float radius, int slices, int stacks, bool smooth);

// Needs a current context: true when GLEW starts and OpenGL 1.1 to 1.3 are
// there.
bool IsGlslSupported();

// Deletes the one render buffer named by ids.
void ReleaseImageBits(GLuint* ids);

} // namespace Tandrel
