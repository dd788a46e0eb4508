// Short labels drawn into the OpenGL views with a bitmap font (FTGL over
// FreeType, glyphs drawn with glBitmap): pattern names, line lengths, seam
// labels, memos, the colour legend. A label is placed at a raster position
// in the current model-view and projection, so it follows a scene point but
// keeps its size in pixels; its colour is the GL colour current when the
// raster position is set. The scene root's start-up loads the program-wide
// instances below; each owns its font until exit.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class FTFont;

namespace Tandrel {

class Text {
public:
    // The font the program's labels use, installed beside the program.
    static constexpr const char* kDefaultFontFile = "nanumgothic.ttf";

    Text() = default;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    virtual ~Text();

    // Loads the first usable font of FontCandidates(fontFile) at size points
    // (at 72 dpi, so pixels). With none usable the instance stays silent.
    void LoadFont(const char* fontFile, unsigned size);
    // Where LoadFont looks, in order: the file itself when its path is
    // absolute, else the file in the application's folder (never the
    // working folder); then the system's NanumGothic; then fontconfig's sans.
    static QStringList FontCandidates(const char* fontFile);

    // Zero-terminated UTF-16 (the characters of a QString) or UTF-8.
    void RenderWide2D(const float position[2], const char16_t* text);
    void RenderWide3D(const float position[3], const char16_t* text);
    void Render2D(const float position[2], const char* text);
    void Render3D(const float position[3], const char* text);

    bool IsLoaded() const;
    // The file the font came from; empty when none loaded.
    const QString& GetFontPath() const { return m_FontPath; }

private:
    bool BeginRender(const float* position, int dimensions);
    void EndRender();
    // The UTF-16 text as the wide characters FTGL takes; the buffer is kept
    // so that labels drawn every frame allocate nothing.
    const wchar_t* Widen(const char16_t* text);

    FTFont* m_Font = nullptr;
    QString m_FontPath;
    std::wstring m_WideBuffer;
};

// Program-wide label fonts by point size: 2D dimensions, line lengths, seam
// labels and the colour legend (10); 3D labels (12); pattern names and memos
// (15); larger texts (20, 30).
extern Text g_Text10;
extern Text g_Text12;
extern Text g_Text15;
extern Text g_Text20;
extern Text g_Text30;

// Loads all of them from the default font file.
void LoadProgramFonts();

} // namespace Tandrel
