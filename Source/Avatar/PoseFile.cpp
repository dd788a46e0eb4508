#include "Avatar/PoseFile.h"

#include "Common/CNumericLocaleScope.h"

#include <QFile>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace Tandrel {

namespace {

constexpr const char* kEnd = "|^^|";
// Versions by their number 10 x major + minor.
constexpr int kFirstCurrentForm = 14;
constexpr int kRefusedVersion = 13;
constexpr int kMetreTranslations = 10; // and older
constexpr int kUnsuffixedNames = 11; // and older
constexpr float kMetre = 1000.0f; // mm
constexpr const char* kNodeSuffix = "-node";
constexpr const char* kFinger = "Finger";
// Keeps 10 x major + minor inside an int.
constexpr int kLargestVersionPart = 100000;
// The fewest bytes a stored joint takes: a name and sixteen one-digit
// numbers with their separators.
constexpr qsizetype kMinJointBytes = 2 + 16 * 2;
// Pose files are small text; a larger file is not one.
constexpr qint64 kLargestPoseFile = 256 * 1024 * 1024;

// Reads the text front to back; every read skips white space first (blanks
// and line breaks of either convention) except the record ends.
class Cursor {
public:
    explicit Cursor(const QByteArray& text)
        : m_At(text.constData())
        , m_End(text.constData() + text.size())
    {
    }

    qsizetype Remaining() const { return m_End - m_At; }
    bool AtEnd()
    {
        SkipSpace();
        return m_At == m_End;
    }

    bool Literal(const char* text, bool skipSpace = true)
    {
        if (skipSpace)
            SkipSpace();
        const size_t length = std::strlen(text);
        if (static_cast<size_t>(Remaining()) < length || std::memcmp(m_At, text, length) != 0)
            return false;
        m_At += length;
        return true;
    }
    bool End() { return Literal(kEnd, false); }
    // A record end, or a line break before the 1.4 form.
    bool EndOrLine(bool currentForm) { return currentForm ? End() : true; }

    bool Int(int& value)
    {
        SkipSpace();
        if (m_At < m_End && *m_At == '+')
            ++m_At;
        const auto [next, error] = std::from_chars(m_At, m_End, value);
        if (error != std::errc())
            return false;
        m_At = next;
        return true;
    }
    bool Float(float& value)
    {
        SkipSpace();
        if (m_At < m_End && *m_At == '+')
            ++m_At;
        const auto [next, error] = std::from_chars(m_At, m_End, value);
        if (error != std::errc())
            return false;
        m_At = next;
        return true;
    }
    // A run of non-blank characters, at most max bytes.
    bool Word(QByteArray& word, int max)
    {
        SkipSpace();
        const char* start = m_At;
        while (m_At < m_End && !IsSpace(*m_At))
            ++m_At;
        word = QByteArray(start, m_At - start);
        return !word.isEmpty() && word.size() <= max;
    }
    // Everything up to the first "|" or "^", at most max bytes.
    bool Name(QByteArray& name, int max)
    {
        SkipSpace();
        const char* start = m_At;
        while (m_At < m_End && *m_At != '|' && *m_At != '^')
            ++m_At;
        name = QByteArray(start, m_At - start);
        return m_At < m_End && name.size() <= max;
    }
    bool Matrix(mat4& matrix, bool currentForm)
    {
        // Row by row: the translation is the 4th, 8th and 12th value.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (!Float(matrix(row, column)))
                    return false;
            }
        }
        return EndOrLine(currentForm);
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace()
    {
        while (m_At < m_End && IsSpace(*m_At))
            ++m_At;
    }

    const char* m_At;
    const char* m_End;
};

bool ReadNodeRecord(Cursor& in, PoseRecord& record)
{
    QByteArray name;
    if (!in.Int(record.parentId) || !in.Int(record.id) || !in.Name(name, PoseFile::MaxNameBytes) || !in.End())
        return false;
    record.name = QString::fromLocal8Bit(name);
    return in.Matrix(record.local, true);
}

// A stored name ends at the first "|" or "^": those characters of a node
// name are written as "_", so that the file reads back.
QByteArray StoredName(const QString& name)
{
    QByteArray bytes = name.toLocal8Bit();
    bytes.replace('|', '_');
    bytes.replace('^', '_');
    return bytes;
}

// The old form: one word and one matrix per joint.
bool ReadOldJoints(Cursor& in, int version, int count, std::vector<PoseRecord>& joints)
{
    for (int i = 0; i < count; ++i) {
        QByteArray name;
        PoseRecord record;
        if (!in.Word(name, PoseFile::MaxNameBytes) || !in.Matrix(record.local, false))
            return false;
        if (version <= kMetreTranslations) {
            for (int row = 0; row < 3; ++row)
                record.local(row, 3) *= kMetre;
        }
        if (version <= kUnsuffixedNames) {
            if (name.contains(kFinger))
                continue;
            name += kNodeSuffix;
        }
        record.name = QString::fromLocal8Bit(name);
        joints.push_back(record);
    }
    return true;
}

// "%d|^^|" values up to count; the lists are informative, so a shorter
// list ends the reading without failing it.
void ReadIds(Cursor& in, int count, std::vector<int>& ids)
{
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!in.Int(id) || !in.End())
            return;
        ids.push_back(id);
    }
}

} // namespace

PoseFile::ReadResult PoseFile::ReadFile(const QString& path, PoseFile& pose)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPoseFile)
        return ReadUnopened;
    return Read(file.readAll(), pose);
}

PoseFile::ReadResult PoseFile::Read(const QByteArray& text, PoseFile& pose)
{
    Cursor in(text);
    int major = 0;
    int minor = 0;
    if (!in.Literal("Version:") || !in.Int(major) || !in.Literal(".", false) || !in.Int(minor) || major < 0
        || minor < 0 || major > kLargestVersionPart || minor > kLargestVersionPart)
        return ReadInvalidVersion;
    const int version = 10 * major + minor;
    if (version == kRefusedVersion)
        return ReadInvalidVersion;
    const bool currentForm = version >= kFirstCurrentForm;
    int count = 0;
    if (!in.EndOrLine(currentForm) || !in.Literal("JointCount:") || !in.Int(count) || !in.EndOrLine(currentForm))
        return ReadDamaged;
    // Each joint takes bytes of the text; a larger count is damage.
    if (count < 0 || count > MaxJoints || count > in.Remaining() / kMinJointBytes)
        return ReadDamaged;

    PoseFile read;
    read.version = version;
    if (!currentForm) {
        if (!ReadOldJoints(in, version, count, read.current))
            return ReadDamaged;
        pose = std::move(read);
        return ReadOk;
    }

    int pelvisCount = 0;
    if (!in.Literal("PelvisCount:") || !in.Int(pelvisCount) || !in.End() || pelvisCount < 0
        || !in.Literal("BasePose:") || !in.End())
        return ReadDamaged;
    read.base.resize(static_cast<size_t>(count));
    for (PoseRecord& record : read.base) {
        if (!ReadNodeRecord(in, record))
            return ReadDamaged;
    }
    if (!in.Literal("CurrentPose:") || !in.End())
        return ReadDamaged;
    read.current.resize(static_cast<size_t>(count));
    for (PoseRecord& record : read.current) {
        if (!ReadNodeRecord(in, record))
            return ReadDamaged;
    }
    if (in.Literal("RootId:") && in.End()) {
        ReadIds(in, pelvisCount, read.rootIds);
        if (in.Literal("PelvisId:") && in.End())
            ReadIds(in, pelvisCount, read.pelvisIds);
    }
    pose = std::move(read);
    return ReadOk;
}

QByteArray PoseFile::Write(const std::vector<PoseRecord>& base, const std::vector<PoseRecord>& current,
    const std::vector<int>& rootIds, const std::vector<int>& pelvisIds)
{
    const CNumericLocaleScope cNumbers;
    QByteArray text;
    char line[64];
    auto append = [&text, &line](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        text += line;
    };
    auto appendMatrix = [&](const mat4& m) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                append(row == 0 && column == 0 ? "%f" : " %f", static_cast<double>(m(row, column)));
        }
        text += kEnd;
    };
    auto appendNode = [&](const PoseRecord& ids, const QString& name, const mat4& local) {
        append("%d %d ", ids.parentId, ids.id);
        text += StoredName(name);
        text += kEnd;
        appendMatrix(local);
    };
    text += "Version: 1.4|^^|";
    append("JointCount: %d|^^|", static_cast<int>(current.size()));
    append("PelvisCount: %d|^^|", static_cast<int>(pelvisIds.size()));
    text += "BasePose:|^^|";
    for (size_t i = 0; i < current.size() && i < base.size(); ++i)
        appendNode(current[i], base[i].name, base[i].local);
    text += "CurrentPose:|^^|";
    for (const PoseRecord& record : current)
        appendNode(record, record.name, record.local);
    text += "RootId:|^^|";
    for (int id : rootIds)
        append("%d|^^|", id);
    text += "PelvisId:|^^|";
    for (int id : pelvisIds)
        append("%d|^^|", id);
    return text;
}

} // namespace Tandrel
