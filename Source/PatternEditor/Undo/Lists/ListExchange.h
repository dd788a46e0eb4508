// The list operations of the swap-style undo records. A view is a list
// holding the same elements in order with the other's owning flag (and,
// for line and seam-pair lists, their other members); exchanging makes two
// lists change places whole. Neither creates nor deletes an element: the
// live lists the records exchange never own their elements, so their
// views delete nothing either.
#pragma once

#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"

#include <utility>

namespace Tandrel {

template <typename List> void AssignView(List& to, const List& from)
{
    to.AssignViewOf(from);
}

template <typename List> void ExchangeLists(List& a, List& b)
{
    a.ExchangeItemsWith(b);
}

inline void AssignView(LineList& to, const LineList& from)
{
    to.AssignView(from);
}

inline void ExchangeLists(LineList& a, LineList& b)
{
    a.ExchangeWith(b);
}

inline void AssignView(SeamLinePairList& to, const SeamLinePairList& from)
{
    to.AssignView(from);
}

inline void ExchangeLists(SeamLinePairList& a, SeamLinePairList& b)
{
    a.ExchangeWith(b);
}

} // namespace Tandrel
