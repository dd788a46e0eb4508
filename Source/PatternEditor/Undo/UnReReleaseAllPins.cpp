#include "PatternEditor/Undo/UnReReleaseAllPins.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UnReChangePinList.h"

namespace Tandrel {

namespace {

template <typename Holder>
void ExchangeAll(const std::vector<Holder*>& holders, std::vector<std::vector<Pin*>>& stored, std::vector<char>& owns)
{
    for (std::size_t i = 0; i < holders.size(); ++i) {
        bool storedOwns = owns[i] != 0;
        ExchangePinList(holders[i]->GetPins(), stored[i], storedOwns);
        owns[i] = storedOwns ? 1 : 0;
    }
}

template <typename Holder> std::vector<char> OwningFlags(const std::vector<Holder*>& holders)
{
    std::vector<char> owns;
    owns.reserve(holders.size());
    for (Holder* holder : holders)
        owns.push_back(holder->GetPins().Owns() ? 1 : 0);
    return owns;
}

} // namespace

UnReReleaseAllPins::UnReReleaseAllPins(PatternEditor*, const std::vector<Pattern*>& patterns,
    const std::vector<Line*>& lines, const std::vector<std::vector<Pin*>>& patternPins,
    const std::vector<std::vector<Pin*>>& linePins)
    : m_Patterns(patterns)
    , m_Lines(lines)
    , m_PatternPins(patternPins)
    , m_LinePins(linePins)
    , m_PatternOwns(OwningFlags(patterns))
    , m_LineOwns(OwningFlags(lines))
{
    TD_CHECK(m_PatternPins.size() == m_Patterns.size() && m_LinePins.size() == m_Lines.size());
}

void UnReReleaseAllPins::Undo(PatternEditor*)
{
    Exchange();
}

void UnReReleaseAllPins::Redo(PatternEditor*)
{
    Exchange();
}

void UnReReleaseAllPins::Exchange()
{
    ExchangeAll(m_Patterns, m_PatternPins, m_PatternOwns);
    ExchangeAll(m_Lines, m_LinePins, m_LineOwns);
    ReapplyCurrentClothPins();
}

} // namespace Tandrel
