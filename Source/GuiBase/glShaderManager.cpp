/*
 * Turns a pair of GLSL sources into a linked program: the files are read whole, both stages are
 * compiled and linked, and the result is stored in m_Programs. A compile or link failure prints
 * the log, deletes the GL objects made so far and gives null, so m_Programs holds linked programs
 * alone.
 */
#include "Common/TDGL.h"

#include "GuiBase/glShaderManager.h"

#include "GuiBase/glShader.h"

#include <QFile>

#include <cstdio>
#include <string>

namespace cwc {

namespace {

bool IsGlslUsable()
{
    return glCreateShader && glShaderSource && glCompileShader && glCreateProgram && glAttachShader && glLinkProgram;
}

void PrintLog(const char* what, const std::string& log)
{
    std::printf("%s\n%s\n", what, log.c_str());
    std::fflush(stdout);
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    // The null length array makes GL read the source up to its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character is kept, so a log length of 0 still leaves a valid, terminated string
    // to print.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    PrintLog(kind == GL_VERTEX_SHADER ? "Vertex shader did not compile:" : "Fragment shader did not compile:", log);
    glDeleteShader(shader);
    return 0;
}

bool ReadSource(const QString& path, QByteArray& source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("Shader file not found: %s\n", QFile::encodeName(path).constData());
        return false;
    }
    source = file.readAll();
    return true;
}

} // namespace

glShaderManager::~glShaderManager()
{
    if (!QOpenGLContext::currentContext())
        return;
    // glShader does not delete its program object, so this must happen before the vector destroys
    // the wrappers.
    for (const std::unique_ptr<glShader>& program : m_Programs)
        glDeleteProgram(program->GetProgramObject());
}

glShader* glShaderManager::loadfromFile(const QString& vertexFile, const QString& fragmentFile)
{
    // Both arrays must outlive the loadfromMemory call, which reads their buffers through plain
    // pointers.
    QByteArray vertex;
    QByteArray fragment;
    if (!ReadSource(vertexFile, vertex) || !ReadSource(fragmentFile, fragment))
        return nullptr;
    return loadfromMemory(vertex.constData(), fragment.constData());
}

glShader* glShaderManager::loadfromMemory(const char* vertexSource, const char* fragmentSource)
{
    if (!IsGlslUsable())
        return nullptr;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is not compiled once the vertex stage has failed, so at most the vertex
    // shader is left to delete below.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps the stages it needs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        PrintLog("Shader program did not link:", log);
        glDeleteProgram(program);
        return nullptr;
    }
    // The wrapper lives on the heap, so the returned pointer stays valid when the vector grows; it
    // ends with the manager.
    m_Programs.push_back(std::make_unique<glShader>(program));
    return m_Programs.back().get();
}

} // namespace cwc
