#include "Common/TDGL.h"

#include "GuiBase/glShader.h"

namespace cwc {

namespace {

// The entry points stay null until GLEW has been initialised with a
// context that offers GLSL.
bool IsGlslAvailable()
{
    return glUseProgram && glGetUniformLocation && glUniform1i && glUniform2f;
}

} // namespace

void glShader::begin()
{
    if (IsGlslAvailable() && m_ProgramObject != 0)
        glUseProgram(m_ProgramObject);
}

void glShader::end()
{
    if (IsGlslAvailable() && m_ProgramObject != 0)
        glUseProgram(0);
}

bool glShader::setUniform1i(const char* name, int value, int index)
{
    if (!IsGlslAvailable())
        return false;
    if (m_ProgramObject == 0)
        return true;
    const GLint location = index == -1 ? glGetUniformLocation(m_ProgramObject, name) : index;
    if (location == -1)
        return false;
    glUniform1i(location, value);
    return true;
}

bool glShader::setUniform2f(const char* name, float x, float y, int index)
{
    if (!IsGlslAvailable())
        return false;
    if (m_ProgramObject == 0)
        return true;
    const GLint location = index == -1 ? glGetUniformLocation(m_ProgramObject, name) : index;
    if (location == -1)
        return false;
    glUniform2f(location, x, y);
    return true;
}

} // namespace cwc
