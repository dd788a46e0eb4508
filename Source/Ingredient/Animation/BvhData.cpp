/*
 * Reads a BVH text in two passes over one list of lines: the hierarchy fills the joints and
 * channels, then the motion fills one flat table of values whose row width is the channel count.
 * The second pass therefore needs the first to be complete, and starts at the line the first hands
 * over. Parse drives both and clears the object when either fails, so a caller sees a whole motion
 * or an empty one. Joints and channels refer to each other by plain pointers, while the two member
 * lists own them.
 */
#include "Ingredient/Animation/BvhData.h"

#include "Common/CNumericLocaleScope.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace Tandrel {

namespace {

// The delimiters of every token of the file.
constexpr const char* kDelimiters = " :,\t";

bool IsDelimiter(char c)
{
    // strchr also matches the null that ends the list, so without the first test a null byte would
    // count as a delimiter.
    return c != '\0' && std::strchr(kDelimiters, c) != nullptr;
}

// A run of delimiters counts as one, so no token is empty and a blank line gives none. "Frames:
// 30" gives "Frames" and "30".
std::vector<QByteArray> Tokens(const QByteArray& line)
{
    std::vector<QByteArray> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsDelimiter(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !IsDelimiter(line[i]))
            ++i;
        if (i > start)
            tokens.push_back(line.mid(start, i - start));
    }
    return tokens;
}

// What follows the first token and the one delimiter after it, leading
// blanks removed: a joint name may hold blanks and colons.
QByteArray RestAfterKeyword(const QByteArray& line)
{
    qsizetype i = 0;
    while (i < line.size() && IsDelimiter(line[i]))
        ++i;
    while (i < line.size() && !IsDelimiter(line[i]))
        ++i;
    // For "ROOT Hips" the scan stops at 4 and the rest starts at 5. After a lone keyword the start
    // lies past the end, where mid gives an empty array.
    QByteArray rest = line.mid(i + 1);
    qsizetype lead = 0;
    while (lead < rest.size() && (rest[lead] == ' ' || rest[lead] == '\t'))
        ++lead;
    return rest.mid(lead);
}

double Number(const QByteArray& token)
{
    // Text without a number gives 0, with no error. strtod follows the decimal point of the C
    // locale, which is why Parse holds the numeric locale scope over both passes.
    return std::strtod(token.constData(), nullptr);
}

int ChannelCode(const QByteArray& name)
{
    static const char* const names[] = {"Xrotation", "Yrotation", "Zrotation", "Xposition", "Yposition", "Zposition"};
    for (int code = 0; code < 6; ++code) {
        if (name == names[code])
            return code;
    }
    // A name outside the table reads as "Xrotation".
    return BvhXrotation;
}

// An integer field; false for one that is not a number or overflows int.
bool ParseCount(const QByteArray& token, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(token.constData(), &end, 10);
    return end != token.constData() && value >= INT_MIN && value <= INT_MAX;
}

} // namespace

BvhData::BvhData(const QString& path)
{
    Clear();
    Parse(path);
}

BvhData::~BvhData()
{
    Clear();
}

void BvhData::Clear()
{
    m_Channels.clear();
    m_Joints.clear();
    m_Values.clear();
    m_FrameCount = 0;
    m_FrameTime = 0.0;
    m_Loaded = false;
}

void BvhData::Parse(const QString& path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    std::vector<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        // The text is split at line feeds, so a Windows line still ends in a carriage return,
        // which is no delimiter and would stick to the last token.
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
    }
    const CNumericLocaleScope numbers;
    size_t next = 0;
    if (!ParseHierarchy(lines, next)) {
        Clear();
        return;
    }
    long long bytesLeft = 0;
    for (size_t i = next; i < lines.size(); ++i)
        bytesLeft += lines[i].size() + 1;
    if (!ParseMotion(lines, next, bytesLeft)) {
        Clear();
        return;
    }
    m_Loaded = true;
}

// Follows the nesting with a stack: a joint line only sets pending, the next "{" pushes the
// enclosing joint and makes pending current, and "}" restores the enclosing one. For a root the
// pushed joint is null. Succeeds only on reaching MOTION, with next set to the line after it;
// unknown keywords are skipped.
bool BvhData::ParseHierarchy(const std::vector<QByteArray>& lines, size_t& next)
{
    BvhJoint* current = nullptr;
    BvhJoint* pending = nullptr;
    bool endSite = false;
    std::vector<BvhJoint*> stack;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<QByteArray> tokens = Tokens(lines[i]);
        if (tokens.empty())
            continue;
        const QByteArray& keyword = tokens[0];
        if (keyword == "MOTION") {
            next = i + 1;
            return true;
        }
        if (keyword == "ROOT" || keyword == "JOINT") {
            m_Joints.push_back(std::make_unique<BvhJoint>());
            m_Joints.back()->name = RestAfterKeyword(lines[i]);
            pending = m_Joints.back().get();
        } else if (keyword == "End") {
            endSite = true;
            // An end site gets no joint of its own. Its braces reopen the parent so that the stack
            // stays balanced, and its offset is skipped below because it would overwrite the
            // parent's.
            pending = current;
        } else if (keyword == "{") {
            stack.push_back(current);
            current = pending;
        } else if (keyword == "}") {
            // More closing than opening braces: the hierarchy is broken.
            if (stack.empty())
                return false;
            current = stack.back();
            stack.pop_back();
            endSite = false;
        } else if (keyword == "OFFSET") {
            if (endSite)
                continue;
            if (!current)
                return false;
            for (int k = 0; k < 3; ++k)
                current->offset[k] = k + 1 < static_cast<int>(tokens.size()) ? Number(tokens[k + 1]) : 0.0;
        } else if (keyword == "CHANNELS") {
            if (!current)
                return false;
            long long count = 0;
            if (tokens.size() > 1 && !ParseCount(tokens[1], count))
                return false;
            // "CHANNELS 3 Zrotation Xrotation" has four tokens, so named is 2 and the third
            // channel falls back to BvhXrotation.
            const long long named = static_cast<long long>(tokens.size()) - 2;
            // A longer list than the line names would only come from a
            // damaged count; up to the matrix joint's 16 may go unnamed.
            if (count < 0 || (count > BvhMatrixChannelCount && count > named))
                return false;
            for (long long c = 0; c < count; ++c) {
                auto channel = std::make_unique<BvhChannel>();
                channel->joint = current;
                // Columns run on across the joints in file order: after a root with 6 channels the
                // next channel gets column 6.
                channel->column = static_cast<int>(m_Channels.size());
                if (count == BvhMatrixChannelCount)
                    channel->code = BvhMatrixChannel + static_cast<int>(c);
                else
                    channel->code = c < named ? ChannelCode(tokens[static_cast<size_t>(c) + 2]) : BvhXrotation;
                current->channels.push_back(channel.get());
                m_Channels.push_back(std::move(channel));
            }
        }
    }
    // The file ended inside the hierarchy.
    return false;
}

bool BvhData::ParseMotion(const std::vector<QByteArray>& lines, size_t next, long long bytesLeft)
{
    if (next >= lines.size())
        return false;
    const std::vector<QByteArray> frames = Tokens(lines[next]);
    long long frameCount = 0;
    if (frames.size() < 2 || frames[0] != "Frames" || !ParseCount(frames[1], frameCount) || frameCount < 0)
        return false;
    bytesLeft -= lines[next].size() + 1;
    ++next;
    if (next >= lines.size())
        return false;
    const QByteArray& timeLine = lines[next];
    // The label holds a blank, which is a delimiter, so the text before the colon is compared
    // whole and not as tokens.
    const qsizetype colon = timeLine.indexOf(':');
    if (colon < 0 || timeLine.left(colon) != "Frame Time")
        return false;
    const std::vector<QByteArray> rest = Tokens(timeLine.mid(colon + 1));
    if (rest.empty())
        return false;
    m_FrameTime = Number(rest[0]);
    bytesLeft -= timeLine.size() + 1;
    ++next;

    // Each frame needs a line and each value at least a digit and a
    // delimiter: a count beyond that is damaged, and is refused before the
    // values are allocated.
    const long long channelTotal = static_cast<long long>(m_Channels.size());
    // With 2 channels and 39 bytes left, at most 40 / 4 = 10 frames pass. The bound also keeps the
    // product used for the allocation small.
    if (frameCount > bytesLeft + 1 || (channelTotal > 0 && frameCount > (bytesLeft + 1) / (2 * channelTotal)))
        return false;
    m_FrameCount = static_cast<int>(frameCount);
    m_Values.assign(static_cast<size_t>(frameCount * channelTotal), 0.0);
    for (int f = 0; f < m_FrameCount; ++f, ++next) {
        if (next >= lines.size())
            return false;
        const std::vector<QByteArray> values = Tokens(lines[next]);
        // Values beyond the channel total are ignored, while a line with too few, such as a blank
        // one, fails the whole file.
        if (static_cast<long long>(values.size()) < channelTotal)
            return false;
        for (long long c = 0; c < channelTotal; ++c)
            m_Values[static_cast<size_t>(f * channelTotal + c)] = Number(values[static_cast<size_t>(c)]);
    }
    return true;
}

} // namespace Tandrel
