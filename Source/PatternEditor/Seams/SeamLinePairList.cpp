#include "PatternEditor/Seams/SeamLinePairList.h"

#include "Ingredient/Scene/Library.h"

#include <utility>

namespace Tandrel {

void SeamLinePairList::AssignView(const SeamLinePairList& other)
{
    if (this == &other)
        return;
    AssignViewOf(other);
    m_PickedPair = other.m_PickedPair;
    m_PickedSeamLine = other.m_PickedSeamLine;
    m_SeamsBuilt = other.m_SeamsBuilt;
    m_PickResult = other.m_PickResult;
}

void SeamLinePairList::ExchangeWith(SeamLinePairList& other)
{
    ExchangeItemsWith(other);
    std::swap(m_PickedPair, other.m_PickedPair);
    std::swap(m_PickedSeamLine, other.m_PickedSeamLine);
    std::swap(m_SeamsBuilt, other.m_SeamsBuilt);
    std::swap(m_PickResult, other.m_PickResult);
}

bool SeamLinePairList::AreAllValid() const
{
    if (IsEmpty())
        return false;
    for (const SeamLinePair* pair : *this) {
        if (!pair->IsValid(false))
            return false;
    }
    return true;
}

bool SeamLinePairList::AnyTouchesLine(const Shape2D* shape, const Line* line, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLinePair& pair = *(*this)[i];
        if (pair.GetFirst().TouchesLine(shape, line) || pair.GetSecond().TouchesLine(shape, line))
            return true;
    }
    return false;
}

bool SeamLinePairList::AnyOverlaps(const SeamLine* seamLine, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLinePair& pair = *(*this)[i];
        if (pair.GetFirst().Overlaps(seamLine, false) || pair.GetSecond().Overlaps(seamLine, false))
            return true;
    }
    return false;
}

bool SeamLinePairList::FindDirectionOnShape(const Shape2D* shape, bool& forward, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLine& second = (*this)[i]->GetSecond();
        if (second.IsValid(false) && second.GetShape() == shape) {
            forward = second.IsForward();
            return true;
        }
    }
    return false;
}

bool SeamLinePairList::HasMarkedSeam() const
{
    for (const SeamLinePair* pair : *this) {
        if (pair->GetFirst().GetErrorMark() || pair->GetSecond().GetErrorMark())
            return true;
    }
    return false;
}

void SeamLinePairList::SetPatternPairsFlag(const Pattern* pattern, bool active)
{
    for (SeamLinePair* pair : *this) {
        if (pair->GetFirst().GetPattern() == pattern || pair->GetSecond().GetPattern() == pattern)
            pair->SetActive(active);
    }
}

void SeamLinePairList::ClearPickFlagsExcept(const SeamLine* seamLine)
{
    for (SeamLinePair* pair : *this) {
        for (SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side != seamLine)
                side->SetPickFlag(false);
        }
    }
}

void SeamLinePairList::Add(SeamLinePair* pair)
{
    PushBack(pair);
    g_Library.AddSeamLinePair(pair);
    pair->AddReference();
}

void SeamLinePairList::Draw2D(int style, bool showLength) const
{
    for (const SeamLinePair* pair : *this)
        pair->Draw2D(style, showLength);
}

} // namespace Tandrel
