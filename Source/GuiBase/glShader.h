// A linked GLSL program of the shader kit, handed to every drawing call
// (null for the fixed pipeline alone). Drawing code switches it on and off
// and sets integer uniforms by name; without GLSL all of that does nothing.
#pragma once

namespace cwc {

class glShader {
public:
    glShader() = default;
    // Takes a linked program object (0: not ready); the caller keeps it.
    explicit glShader(unsigned programObject)
        : m_ProgramObject(programObject)
    {
    }

    void begin();
    void end();
    // index -1 looks the location up by name. False without GLSL or for an
    // unknown name; true and nothing set while the program is not ready.
    bool setUniform1i(const char* name, int value, int index = -1);
    bool setUniform2f(const char* name, float x, float y, int index = -1);

    unsigned GetProgramObject() const { return m_ProgramObject; }

private:
    // Looks the location up (index -1) and lets set write it.
    template <typename Set> bool SetUniform(const char* name, int index, Set set);

    unsigned m_ProgramObject = 0;
};

} // namespace cwc
