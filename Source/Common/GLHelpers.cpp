#include "Common/GLHelpers.h"

namespace Tandrel {

namespace {
GLUquadric* g_SharedQuadric = nullptr;
GLUquadric* g_OwnQuadric = nullptr;

void SelectSmoothNormals(bool smooth)
{
    if (smooth)
        gluQuadricNormals(GetGluQuadric(), GLU_SMOOTH);
}
} // namespace

GLUquadric* GetGluQuadric()
{
    if (g_SharedQuadric)
        return g_SharedQuadric;
    if (!g_OwnQuadric)
        g_OwnQuadric = gluNewQuadric();
    return g_OwnQuadric;
}

void SetGluQuadric(GLUquadric* quadric)
{
    g_SharedQuadric = quadric;
}

void DrawGluDisk(float radius, int slices, bool smooth)
{
    gluDisk(GetGluQuadric(), 0.0, radius, slices, 1);
    SelectSmoothNormals(smooth);
}

void DrawGluCylinder(float baseRadius, float topRadius, float height, int slices, int stacks, bool smooth)
{
    gluCylinder(GetGluQuadric(), baseRadius, topRadius, height, slices, stacks);
    SelectSmoothNormals(smooth);
}

void DrawGluSphere(float radius, int slices, int stacks, bool smooth)
{
    gluSphere(GetGluQuadric(), radius, slices, stacks);
    SelectSmoothNormals(smooth);
}

bool IsGlslSupported()
{
    return glewInit() == GLEW_OK && GLEW_VERSION_1_1 && GLEW_VERSION_1_2 && GLEW_VERSION_1_3;
}

void ReleaseImageBits(GLuint* ids)
{
    glDeleteRenderbuffers(1, ids);
}

} // namespace Tandrel
