/*
 * Switches a GLSL program on and off around drawing and writes its uniforms. Each call first
 * checks the GLEW entry points and the program object, because calling a null entry point would
 * crash.
 */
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

template <typename Set> bool glShader::SetUniform(const char* name, int index, Set set)
{
    if (!IsGlslAvailable())
        return false;
    if (m_ProgramObject == 0)
        return true;
    // glUniform1i and glUniform2f write to the program in use, so begin must run before a uniform
    // is set. A given index skips the lookup, and name is then ignored.
    const GLint location = index == -1 ? glGetUniformLocation(m_ProgramObject, name) : index;
    if (location == -1)
        return false;
    set(location);
    return true;
}

bool glShader::setUniform1i(const char* name, int value, int index)
{
    return SetUniform(name, index, [value](GLint location) { glUniform1i(location, value); });
}

bool glShader::setUniform2f(const char* name, float x, float y, int index)
{
    return SetUniform(name, index, [x, y](GLint location) { glUniform2f(location, x, y); });
}

} // namespace cwc
