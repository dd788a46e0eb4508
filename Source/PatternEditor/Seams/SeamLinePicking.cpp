// Picking seam lines under the mouse, collecting them in a rectangle and
// selecting them. Points are in pattern-window (world) coordinates.
#include "PatternEditor/Seams/SeamLinePairList.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

constexpr int SWATCH_SIZE = 8;
constexpr int SWATCH_ALPHA = 178;

// The editor's popup menu; dismissed at once where no widgets can be shown.
int RunPopupMenu(const std::vector<SeamLinePairList::PickMenuEntry>& entries, const QPoint& screenPosition)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return -1;
    QMenu menu;
    std::vector<QAction*> actions;
    for (const SeamLinePairList::PickMenuEntry& entry : entries) {
        QPixmap swatch(SWATCH_SIZE, SWATCH_SIZE);
        swatch.fill(QColor(static_cast<int>(entry.colour.x * 255.0f), static_cast<int>(entry.colour.y * 255.0f),
            static_cast<int>(entry.colour.z * 255.0f), SWATCH_ALPHA));
        actions.push_back(menu.addAction(QIcon(swatch), entry.text));
    }
    QAction* chosen = menu.exec(screenPosition);
    const auto found = std::find(actions.begin(), actions.end(), chosen);
    return chosen != nullptr && found != actions.end() ? static_cast<int>(found - actions.begin()) : -1;
}

SeamLinePairList::PickMenu& InstalledPickMenu()
{
    static SeamLinePairList::PickMenu menu;
    return menu;
}

struct PickCandidate {
    SeamLinePair* pair;
    SeamLine* seamLine;
    std::int32_t hit;
};

bool BoxInside(const vec2& low, const vec2& high, const vec2& rectLow, const vec2& rectHigh)
{
    return low.x >= rectLow.x && low.y >= rectLow.y && high.x <= rectHigh.x && high.y <= rectHigh.y;
}

} // namespace

void SeamLinePairList::SetPickMenu(PickMenu menu)
{
    InstalledPickMenu() = std::move(menu);
}

bool SeamLinePairList::PickSeamLine(
    const Shape2D* shape, const vec2& point, float x, float tolerance, const QPoint& screenPosition)
{
    SeamLinePair* const previousPair = m_PickedPair;
    SeamLine* const previousSeamLine = m_PickedSeamLine;
    m_PickedPair = nullptr;
    m_PickedSeamLine = nullptr;
    m_PickResult = 0;
    const auto pick = [this](const PickCandidate& c) {
        m_PickedPair = c.pair;
        m_PickedSeamLine = c.seamLine;
        m_PickResult = c.hit;
    };

    std::vector<PickCandidate> candidates;
    for (SeamLinePair* pair : *this) {
        for (SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side->GetShape() != shape)
                continue;
            const std::int32_t hit = side->HitTest(point, x, tolerance, false);
            if (hit != SeamLine::SELECT_NONE && pair->IsVisible())
                candidates.push_back({pair, side, hit});
        }
    }
    if (candidates.empty())
        return false;
    if (candidates.size() == 1) {
        pick(candidates.front());
        ClearPickFlagsExcept(previousSeamLine);
        return true;
    }

    // The pick flag keeps an earlier choice among these overlapping seam
    // lines; only without one is the user asked.
    if (previousPair != nullptr) {
        ClearPickFlagsExcept(previousSeamLine);
        for (const PickCandidate& c : candidates) {
            if (c.seamLine == previousSeamLine && previousSeamLine->GetPickFlag()) {
                pick({previousPair, previousSeamLine, c.hit});
                return true;
            }
        }
    }
    std::vector<PickMenuEntry> entries;
    for (const PickCandidate& c : candidates)
        entries.push_back({c.pair->GetName(), c.seamLine->GetColour()});
    const PickMenu& menu = InstalledPickMenu();
    const int chosen = menu ? menu(entries, screenPosition) : RunPopupMenu(entries, screenPosition);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size())
        return false;
    const QString& name = entries[static_cast<std::size_t>(chosen)].text;
    for (const PickCandidate& c : candidates) {
        if (c.pair->GetName() == name) {
            c.seamLine->SetPickFlag(true);
            pick(c);
        }
    }
    return true;
}

bool SeamLinePairList::CollectSeamLinesInRect(const vec2& a, const vec2& b, std::vector<SeamLine*>& seamLines) const
{
    const vec2 rectLow(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
    const vec2 rectHigh(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
    bool any = false;
    for (SeamLinePair* pair : *this) {
        if (!pair->IsVisible())
            continue;
        for (SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side->GetShape() == nullptr || side->GetStartLine() == nullptr || side->GetEndLine() == nullptr)
                continue;
            const mat3 world = side->GetShape()->GetWorldMatrix();
            const vec2 start = side->GetStartPoint();
            const vec2 end = side->GetEndPoint();
            vec2 startLow;
            vec2 startHigh;
            vec2 endLow;
            vec2 endHigh;
            side->GetStartLine()->GetBounds(startLow, startHigh, world, start, end, true, false);
            side->GetEndLine()->GetBounds(endLow, endHigh, world, start, end, true, true);
            if (BoxInside(startLow, startHigh, rectLow, rectHigh) && BoxInside(endLow, endHigh, rectLow, rectHigh)) {
                seamLines.push_back(side);
                any = true;
            }
        }
    }
    return any;
}

void SeamLinePairList::SelectSeamLines(const std::vector<SeamLine*>& seamLines, bool toggle, bool clearFirst)
{
    if (toggle) {
        for (SeamLine* seamLine : seamLines) {
            seamLine->SetSelectionState(
                seamLine->GetSelectionState() != SeamLine::SELECT_NONE ? SeamLine::SELECT_NONE : SeamLine::SELECT_ALL);
        }
        return;
    }
    const bool anyUnselected = std::any_of(seamLines.begin(), seamLines.end(),
        [](const SeamLine* s) { return s->GetSelectionState() == SeamLine::SELECT_NONE; });
    if (clearFirst || anyUnselected)
        g_Library.DeselectAll();
    for (SeamLine* seamLine : seamLines)
        seamLine->SetSelectionState(SeamLine::SELECT_ALL);
}

} // namespace Tandrel
