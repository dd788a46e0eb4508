/*
 * Turns the text of a project's scene description into a ProjectDescription and back.
 * ReadProjectDescription runs one RecordCursor forward over the bytes, takes the line-break or the
 * separator form from the version number, and hands the cursor to a chain of record reads that
 * stops at the first failure and leaves its message with the caller. The order of the reads is
 * therefore the file format. ProjectDescriptionText writes the order that ReadVersion6Records
 * expects, so the two have to change together. AnimationParameters copies its values from
 * g_Library before a save and can store them there again.
 */
#include "Files/Project/ProjectDescription.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/StringIO.h"
#include "Ingredient/Scene/Library.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tandrel {

namespace {

constexpr const char* kSeparator = "|^^|";
// Versions 1 to 4 end a record with white space, 5 and 6 with kSeparator; ReadProjectDescription
// derives lineForm from this number.
constexpr int kLastLineBreakVersion = 4;

// ProjectRead.cpp holds its own copy of this text and compares the two with strcmp to decide
// whether a reason is shown, so a change here has to be made there as well.
const char* const kInvalidFormat = "Failed to load the Project(.ZPrj) file because Invalid format File";

// Reads the records the way their scanf forms do: a blank in a literal
// skips any white space, every other character must match; numbers skip
// white space first; a path field runs to the first '|' or '^' (or to the
// line end in the line-break form) and is bounded.
class RecordCursor {
public:
    // The cursor keeps a reference and not a copy, so the text has to outlive it.
    explicit RecordCursor(const QByteArray& text)
        : m_Text(text)
    {
    }

    // Tests the start of the whole text, whatever the position, and moves nothing, so the first
    // record can still be read from its beginning.
    bool StartsWith(const char* literal) const { return m_Text.startsWith(literal); }

    // A blank also matches no white space at all, so "Pan: " accepts "Pan:x". After a mismatch the
    // position stays where the match broke off; the callers give up then and try no other key.
    bool Literal(const char* literal)
    {
        for (const char* c = literal; *c != '\0'; ++c) {
            // The cast is needed because isspace is undefined for negative values, which bytes
            // above 127 have where char is signed.
            if (std::isspace(static_cast<unsigned char>(*c))) {
                SkipSpace();
                continue;
            }
            if (m_Position >= m_Text.size() || m_Text[m_Position] != *c)
                return false;
            ++m_Position;
        }
        return true;
    }

    bool Int(int& value)
    {
        SkipSpace();
        const char* begin = m_Text.constData() + m_Position;
        const char* end = m_Text.constData() + m_Text.size();
        // from_chars takes a minus sign but no plus, so a plus is stepped over first.
        if (begin < end && *begin == '+')
            ++begin;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // On an unreadable or overflowing number from_chars leaves value as it was; the position
        // has moved past the white space only.
        if (error != std::errc())
            return false;
        m_Position = stop - m_Text.constData();
        return true;
    }

    bool Flag(bool& value)
    {
        int number = 0;
        if (!Int(number))
            return false;
        // A number other than 0 counts as set, so 2 and -1 both read as true.
        value = number != 0;
        return true;
    }

    // Finite values only: a scale or a time that is no number is no record.
    bool Float(float& value)
    {
        SkipSpace();
        const char* begin = m_Text.constData() + m_Position;
        const char* end = m_Text.constData() + m_Text.size();
        if (begin < end && *begin == '+')
            ++begin;
        // Read into a local because from_chars also accepts "inf" and "nan"; the isfinite test
        // drops those before the caller's value is touched.
        float number = 0.0f;
        const auto [stop, error] = std::from_chars(begin, end, number);
        if (error != std::errc() || !std::isfinite(number))
            return false;
        value = number;
        m_Position = stop - m_Text.constData();
        return true;
    }

    // An empty field is read as "NULL", which is what the writer puts
    // there.
    bool Path(QString& value, bool lineForm)
    {
        // White space is not skipped here, as the blank that ends the key has done that. The
        // ending character is left for Separator: in the separator form "a|b" reads as "a", and
        // the record then fails there.
        const qsizetype start = m_Position;
        while (m_Position < m_Text.size() && !EndsPath(m_Text[m_Position], lineForm))
            ++m_Position;
        qsizetype length = m_Position - start;
        // Counted in stored bytes, not characters: 2047 pass, 2048 are refused.
        if (length > ProjectDescription::MaxFieldBytes)
            return false;
        // With "\r\n" line ends the field stops at the "\n" and still holds the "\r", which is no
        // part of the path.
        if (lineForm && length > 0 && m_Text[start + length - 1] == '\r')
            --length;
        // In "ClothModel: |^^|" the scan stops at once, length is 0 and the value becomes "NULL".
        value = length == 0 ? QStringLiteral("NULL") : DecodeStoredText(m_Text.constData() + start, length);
        return true;
    }

    // A word of the oldest form: up to the first white space.
    bool Word(QString& value)
    {
        SkipSpace();
        const qsizetype start = m_Position;
        while (m_Position < m_Text.size() && !std::isspace(static_cast<unsigned char>(m_Text[m_Position])))
            ++m_Position;
        const qsizetype length = m_Position - start;
        // White space was skipped before, so a length of 0 means that the text has ended.
        if (length == 0 || length > ProjectDescription::MaxFieldBytes)
            return false;
        value = DecodeStoredText(m_Text.constData() + start, length);
        return true;
    }

    // The end of a record: "|^^|", or in the line-break form any white
    // space (a "\n" directive).
    bool Separator(bool lineForm)
    {
        // This succeeds even where no white space follows, so the last record needs no line break.
        // In the separator form the last record must still end in "|^^|".
        if (lineForm) {
            SkipSpace();
            return true;
        }
        return Literal(kSeparator);
    }

private:
    // A single '|' or '^' ends a path even if no full separator follows, which is why
    // IsStorableField refuses both characters.
    static bool EndsPath(char c, bool lineForm) { return lineForm ? c == '\n' : (c == '|' || c == '^'); }

    void SkipSpace()
    {
        while (m_Position < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Position])))
            ++m_Position;
    }

    const QByteArray& m_Text;
    qsizetype m_Position = 0;
};

// One record kind: its key, and the message when it is missing.
struct RecordReader {
    RecordCursor& cursor;
    bool lineForm;
    // Refers to the caller's pointer. Fail stores string literals in it, so nothing has to be
    // freed.
    const char*& message;

    bool Fail(const char* text)
    {
        message = text;
        return false;
    }
    // The flag is stored once the whole record, separator included, has been read; a damaged
    // record leaves it alone.
    bool Link(const char* key, bool& flag)
    {
        int value = 0;
        if (!cursor.Literal(key) || !cursor.Int(value) || !cursor.Separator(lineForm))
            return Fail(kInvalidFormat);
        flag = value != 0;
        return true;
    }
    bool Path(const char* key, QString& value, const char* failure)
    {
        if (!cursor.Literal(key) || !cursor.Path(value, lineForm) || !cursor.Separator(lineForm))
            return Fail(failure);
        return true;
    }
    bool Parameters(const char* key, ModelParameters& p, const char* failure)
    {
        // The order of the fields is the format. Reading stops at the first bad field with the
        // earlier ones already stored in p, so p means nothing after a failure.
        if (!cursor.Literal(key) || !cursor.Float(p.scale) || !cursor.Flag(p.autoScale) || !cursor.Int(p.fromX)
            || !cursor.Int(p.fromY) || !cursor.Int(p.fromZ) || !cursor.Flag(p.invertX) || !cursor.Flag(p.invertY)
            || !cursor.Flag(p.invertZ) || !cursor.Separator(lineForm))
            return Fail(failure);
        return true;
    }
    // Versions 1 and 2 lack the time scale.
    bool Animation(AnimationParameters& p, bool withTimeScale)
    {
        // Without the time scale the separator follows the frame rate directly, and p.timeScale
        // keeps its default of 1.0.
        if (!cursor.Literal("AnimationParameter: ") || !cursor.Float(p.scale) || !cursor.Int(p.fromX)
            || !cursor.Int(p.fromY) || !cursor.Int(p.fromZ) || !cursor.Flag(p.invertX) || !cursor.Flag(p.invertY)
            || !cursor.Flag(p.invertZ) || !cursor.Flag(p.motionFlag) || !cursor.Float(p.frameRate)
            || (withTimeScale && !cursor.Float(p.timeScale)) || !cursor.Separator(lineForm))
            return Fail("Failed to read AnimationParameter");
        return true;
    }
};

// Source axes outside 0..2 would index past a vector; they are no record.
bool AxesInRange(const ModelParameters& p)
{
    for (const int axis : {p.fromX, p.fromY, p.fromZ}) {
        if (axis < 0 || axis > 2)
            return false;
    }
    return true;
}

bool AxesInRange(const AnimationParameters& p)
{
    // The three axes are copied so that one range check serves both types; the other members are
    // not looked at.
    ModelParameters model;
    model.fromX = p.fromX;
    model.fromY = p.fromY;
    model.fromZ = p.fromZ;
    return AxesInRange(model);
}

// The chain ends at the first key that does not match, and later values keep "NULL" too: in "body:
// a motion: b cloth: c" the key " pose: " fails at the 'c' of "cloth", so garment is not read. The
// skn word is read just to get past it. The result is dropped because a short text is no failure
// here.
void ReadOldestForm(RecordCursor& cursor, ProjectDescription& d)
{
    // Values end at the first white space; a record not there leaves its
    // value unset.
    QString skin;
    // (A leading blank skips the line break, as the forms' "\n" does.)
    (void)(cursor.Literal("body: ") && cursor.Word(d.avatarModel) && cursor.Literal(" motion: ")
        && cursor.Word(d.animation) && cursor.Literal(" pose: ") && cursor.Word(d.avatarPose)
        && cursor.Literal(" skn: ") && cursor.Word(skin) && cursor.Literal(" cloth: ") && cursor.Word(d.garment));
}

// Versions 1 to 5, in the records' file order.
bool ReadOlderRecords(RecordReader& r, ProjectDescription& d)
{
    const int v = d.version;
    // The reference return type lets Link write straight into the embedded array.
    const auto flag = [&d](ProjectItem item) -> bool& { return d.embedded[item]; };
    // Each v < 4 test passes over a record those versions lack: links, pans and arrangement points
    // begin with version 4, so the embed flags stay false before it. AvatarPose goes the other way
    // and is read up to version 3. Versions 4 and 5 hold the same records and differ in the
    // separator.
    return (v < 4 || r.Link("Avatar link: ", flag(ProjectItemAvatar)))
        && r.Path("AvatarModel: ", d.avatarModel, "Failed to read AvatarModel path")
        && r.Parameters("AvatarModelParameter: ", d.avatarParameters, "Failed to read ModelParameter")
        && (v < 4 || r.Link("AvatarSize link: ", flag(ProjectItemAvatarSize)))
        && r.Path("AvatarSize: ", d.avatarSize, "Failed to read AvatarSize path")
        // Always the line-break form.
        && (v > 3
            || (r.cursor.Literal("AvatarPose: ") && r.cursor.Path(d.avatarPose, true) && r.cursor.Separator(true))
            || r.Fail("Failed to read AvatarPose path"))
        && (v < 4 || r.Link("Cloth link: ", flag(ProjectItemGarment)))
        && r.Path("ClothModel: ", d.garment, "Failed to read ClothModel path")
        && (v < 4 || r.Link("SceneProp link: ", flag(ProjectItemSceneProps)))
        && r.Path("ScenePropModel: ", d.sceneProps, "Failed to read ScenePropModel path")
        && r.Parameters(
            "ScenePropModelParameter: ", d.scenePropParameters, "Failed to read ScenePropModelParameter")
        && (v < 4 || r.Link("Animation link: ", flag(ProjectItemAnimation)))
        && r.Path("Animation: ", d.animation, "Failed to read Animation path")
        && r.Animation(d.animationParameters, v >= 3)
        && r.Path("PointCacheShapeName: ", d.pointCacheShapeName, "Failed to read PointCacheShapeName")
        && (v < 4 || r.Link("Pan link: ", flag(ProjectItemPans))) && (v < 4 || r.Path("Pan: ", d.pans, "Failed to read Pan"))
        && (v < 4 || r.Link("Arrangement point link: ", flag(ProjectItemArrangementPoints)))
        && (v < 4 || r.Path("Arrangement point: ", d.arrangementPoints, "Failed to read Arrangement point"));
}

bool ReadVersion6Records(RecordReader& r, ProjectDescription& d)
{
    // No avatar size, pose, pans or avatar parameters are read here, so those members keep their
    // defaults.
    return r.Link("Avatar link: ", d.embedded[ProjectItemAvatar])
        && r.Path("AvatarModel: ", d.avatarModel, "Failed to read AvatarModel path")
        && r.Link("Cloth link: ", d.embedded[ProjectItemGarment])
        && r.Path("ClothModel: ", d.garment, "Failed to read ClothModel path")
        && r.Link("SceneProp link: ", d.embedded[ProjectItemSceneProps])
        && r.Path("ScenePropModel: ", d.sceneProps, "Failed to read ScenePropModel path")
        && r.Parameters(
            "ScenePropModelParameter: ", d.scenePropParameters, "Failed to read ScenePropModelParameter")
        && r.Link("Animation link: ", d.embedded[ProjectItemAnimation])
        && r.Path("Animation: ", d.animation, "Failed to read Animation path")
        && r.Animation(d.animationParameters, true)
        && r.Path("PointCacheShapeName: ", d.pointCacheShapeName, "Failed to read PointCacheShapeName");
}

// An absent item is written as the word "NULL", which NamesItemFile treats like an empty value
// when it is read back.
QByteArray Field(const QString& value)
{
    return EncodeStoredText(value.isEmpty() ? QStringLiteral("NULL") : value);
}

} // namespace

AnimationParameters AnimationParameters::FromScene()
{
    const AnimationImportSettings& settings = g_Library.GetAnimationImport();
    const ModelParameters m = ModelParametersFrom(settings);
    // The values are matched to the members by position, so reordering the struct's fields would
    // mix up axes or flags without a compile error. The automatic scale flag in m has no
    // counterpart and is left behind.
    return {m.scale, m.fromX, m.fromY, m.fromZ, m.invertX, m.invertY, m.invertZ, g_Library.GetMotionBlend(),
        settings.m_FrameRate, settings.m_TimeScale};
}

void AnimationParameters::StoreInScene() const
{
    AnimationImportSettings& settings = g_Library.GetAnimationImport();
    // The animation settings keep their own flag.
    const ModelParameters m {scale, settings.m_Flag, fromX, fromY, fromZ, invertX, invertY, invertZ};
    // The flag read from settings goes back with the other values, because StoreModelParameters
    // takes a full ModelParameters.
    StoreModelParameters(m, settings);
    settings.m_FrameRate = frameRate;
    settings.m_TimeScale = timeScale;
    g_Library.SetMotionBlend(motionFlag);
}

bool ReadProjectDescription(
    const QByteArray& text, ProjectDescription& d, const char*& message, bool& withPath)
{
    // Resetting first gives the records a version lacks their defaults, even if the caller reuses
    // d. ReadProjectArchive ignores the result and tests message, so each return of false has to
    // set it.
    d = ProjectDescription();
    message = nullptr;
    withPath = false;
    RecordCursor cursor(text);
    // StartsWith leaves the cursor at 0, where ReadOldestForm expects it. This form has no version
    // line and no axes, so the checks below do not concern it.
    if (cursor.StartsWith("body: ")) {
        d.oldestForm = true;
        d.version = 1;
        ReadOldestForm(cursor, d);
        return true;
    }
    if (!cursor.Literal("OSW File Version: ") || !cursor.Int(d.version)) {
        message = "Failed to read ZPrj File Version - ";
        withPath = true;
        return false;
    }
    // Tested before the separator, so that version 7 is reported as newer whatever follows its
    // number.
    if (d.version > ProjectDescription::CurrentVersion) {
        message = "Failed to load the Project file because this file was created by higher version.";
        return false;
    }
    // The form is known once the number is read, which is why the separator of the version line is
    // checked after it: white space for 4, "|^^|" for 5.
    const bool lineForm = d.version <= kLastLineBreakVersion;
    if (d.version < 1 || !cursor.Separator(lineForm)) {
        message = "Failed to read ZPrj File Version - ";
        withPath = true;
        return false;
    }
    RecordReader reader {cursor, lineForm, message};
    const bool ok = d.version == ProjectDescription::CurrentVersion ? ReadVersion6Records(reader, d)
                                                                    : ReadOlderRecords(reader, d);
    if (!ok)
        return false;
    // Runs after the records, so a missing record is reported by its own message first.
    if (!AxesInRange(d.avatarParameters) || !AxesInRange(d.scenePropParameters)
        || !AxesInRange(d.animationParameters)) {
        message = kInvalidFormat;
        return false;
    }
    return true;
}

QByteArray ProjectDescriptionText(const ProjectDescription& d)
{
    // "%f" uses the decimal character of the current locale, but from_chars reads a dot: "1,5"
    // would give 1 and then fail at the comma. The scope has to last until the numbers are
    // formatted.
    const CNumericLocaleScope numbers;
    const AnimationParameters& a = d.animationParameters;
    // Three floats of at most 47 characters, three ints of 11, four flags and nine blanks make
    // 187, so 256 is enough. The defaults give "1.000000 0 1 2 0 0 0 0 30.000000 1.000000".
    char animation[256];
    std::snprintf(animation, sizeof animation, "%f %d %d %d %d %d %d %d %f %f", static_cast<double>(a.scale), a.fromX,
        a.fromY, a.fromZ, a.invertX ? 1 : 0, a.invertY ? 1 : 0, a.invertZ ? 1 : 0, a.motionFlag ? 1 : 0,
        static_cast<double>(a.frameRate), static_cast<double>(a.timeScale));
    const auto link = [&d](ProjectItem item) { return QByteArray(d.embedded[item] ? "1" : "0"); };
    QByteArray text;
    // Writes CurrentVersion whatever d.version says, so values read from an older file come out in
    // the version 6 form.
    text += "OSW File Version: " + QByteArray::number(ProjectDescription::CurrentVersion) + kSeparator;
    text += "Avatar link: " + link(ProjectItemAvatar) + kSeparator;
    text += "AvatarModel: " + Field(d.avatarModel) + kSeparator;
    text += "Cloth link: " + link(ProjectItemGarment) + kSeparator;
    text += "ClothModel: " + Field(d.garment) + kSeparator;
    text += "SceneProp link: " + link(ProjectItemSceneProps) + kSeparator;
    text += "ScenePropModel: " + Field(d.sceneProps) + kSeparator;
    text += "ScenePropModelParameter: " + ModelParametersText(d.scenePropParameters) + kSeparator;
    text += "Animation link: " + link(ProjectItemAnimation) + kSeparator;
    text += "Animation: " + Field(d.animation) + kSeparator;
    text += "AnimationParameter: " + QByteArray(animation) + kSeparator;
    text += "PointCacheShapeName: " + Field(d.pointCacheShapeName) + kSeparator;
    return text;
}

bool IsStorableField(const QString& value)
{
    // The size is taken after encoding, since one character may need several bytes and the
    // reader's limit counts bytes.
    return !value.contains(QLatin1Char('|')) && !value.contains(QLatin1Char('^'))
        && EncodeStoredText(value).size() <= ProjectDescription::MaxFieldBytes;
}

bool NamesItemFile(const QString& value)
{
    // The comparison is exact, so "null" would count as a file name.
    return !value.isEmpty() && value != QLatin1String("NULL");
}

} // namespace Tandrel
