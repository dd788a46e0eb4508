/*
 * Finds a usable font file, keeps one FTGL bitmap font per instance and draws strings with it at a
 * raster position. Loading walks an ordered list of candidate files and keeps the first that opens
 * without error. Each draw call then passes through a shared begin and end pair that saves and
 * restores GL state, and does nothing while no font is loaded. UTF-16 text is first converted into
 * a buffer owned by the instance, so an instance serves one draw at a time.
 */
#include "Common/TDGL.h"

#include "GuiBase/Text.h"

#include "Common/Paths.h"

#include <FTGL/ftgl.h>
#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>

#include <cstdio>

namespace Tandrel {

Text g_Text10;
Text g_Text12;
Text g_Text15;
Text g_Text20;
Text g_Text30;

namespace {

// Debian's fonts-nanum.
const char* const kSystemNanumGothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Uses a private fontconfig configuration, destroyed before returning, and gives an empty path
// when any step fails. Both substitutions must come before the match, since they fill in the
// pattern that is matched.
QString FontconfigSansFile()
{
    QString path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The string belongs to the matched pattern, so it is copied into the QString before
            // that pattern is destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = QString::fromUtf8(reinterpret_cast<const char*>(file));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

} // namespace

Text::~Text()
{
    delete m_Font;
}

QStringList Text::FontCandidates(const char* fontFile)
{
    QStringList candidates;
    const QString given = QFile::decodeName(fontFile ? fontFile : "");
    // A relative name is joined without a separator, so the application folder's path has to end
    // in one. A null or empty name adds nothing here and leaves only the system fonts.
    if (!given.isEmpty())
        candidates << (QDir::isAbsolutePath(given) ? given : GetApplicationDirPath() + given);
    candidates << QString::fromLatin1(kSystemNanumGothic);
    // Asked once: the match does not change while the program runs.
    static const QString sans = FontconfigSansFile();
    if (!sans.isEmpty())
        candidates << sans;
    return candidates;
}

void Text::LoadFont(const char* fontFile, unsigned size)
{
    // The old font goes first, so a failed load leaves the instance without a font, not with its
    // previous one.
    delete m_Font;
    m_Font = nullptr;
    m_FontPath.clear();
    for (const QString& candidate : FontCandidates(fontFile)) {
        // FreeType reports a missing or unreadable file as an error.
        auto* font = new FTBitmapFont(QFile::encodeName(candidate).constData());
        if (font->Error() == 0) {
            m_Font = font;
            m_FontPath = candidate;
            break;
        }
        delete font;
    }
    if (!m_Font)
        return;
    if (!m_Font->FaceSize(size, 72))
        std::fprintf(stderr, "Failed to set size\n");
    m_Font->CharMap(ft_encoding_unicode);
}

bool Text::IsLoaded() const
{
    return m_Font && m_Font->Error() == 0;
}

// True means that attributes and matrix were pushed and EndRender must follow; false means nothing
// was pushed, so callers return directly.
bool Text::BeginRender(const float* position, int dimensions)
{
    if (!IsLoaded())
        return false;
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    if (dimensions == 2)
        glRasterPos2fv(position);
    else
        glRasterPos3fv(position);
    return true;
}

void Text::EndRender()
{
    glPopMatrix();
    glPopAttrib();
}

const wchar_t* Text::Widen(const char16_t* text)
{
    m_WideBuffer.clear();
    // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. Looking at c[1] stays within the string, because c[0] is not the terminator. An
    // unpaired surrogate is passed on unchanged, and null text gives an empty string.
    for (const char16_t* c = text; c && *c; ++c) {
        char32_t code = *c;
        if (code >= 0xD800 && code < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (c[1] - 0xDC00);
            ++c;
        }
        m_WideBuffer.push_back(static_cast<wchar_t>(code));
    }
    // The pointer is valid only until the next call on this instance.
    return m_WideBuffer.c_str();
}

void Text::RenderWide2D(const float position[2], const char16_t* text)
{
    if (!BeginRender(position, 2))
        return;
    m_Font->Render(Widen(text), -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    EndRender();
}

void Text::RenderWide3D(const float position[3], const char16_t* text)
{
    if (!BeginRender(position, 3))
        return;
    m_Font->Render(Widen(text), -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    EndRender();
}

void Text::Render2D(const float position[2], const char* text)
{
    if (!BeginRender(position, 2))
        return;
    // Length -1 makes FTGL read up to the terminator.
    m_Font->Render(text ? text : "", -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    EndRender();
}

void Text::Render3D(const float position[3], const char* text)
{
    if (!BeginRender(position, 3))
        return;
    m_Font->Render(text ? text : "", -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    EndRender();
}

void LoadProgramFonts()
{
    g_Text10.LoadFont(Text::kDefaultFontFile, 10);
    g_Text12.LoadFont(Text::kDefaultFontFile, 12);
    g_Text15.LoadFont(Text::kDefaultFontFile, 15);
    g_Text20.LoadFont(Text::kDefaultFontFile, 20);
    g_Text30.LoadFont(Text::kDefaultFontFile, 30);
}

} // namespace Tandrel
