// The shader kit's loader: reads a vertex and a fragment shader source file,
// compiles and links them into a program, and owns every program it made.
// Compiler and linker logs go to the standard output. Owned by the scene
// graph; needs the GL context the programs are made in.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace cwc {

class glShader;

class glShaderManager {
public:
    glShaderManager() = default;
    glShaderManager(const glShaderManager&) = delete;
    glShaderManager& operator=(const glShaderManager&) = delete;
    // Deletes the programs when a GL context is current (else they go with
    // their context).
    ~glShaderManager();

    // Null when a file is missing or unreadable, GLSL is not available, or
    // compiling or linking fails.
    glShader* loadfromFile(const QString& vertexFile, const QString& fragmentFile);
    glShader* loadfromMemory(const char* vertexSource, const char* fragmentSource);

private:
    std::vector<std::unique_ptr<glShader>> m_Programs;
};

} // namespace cwc
