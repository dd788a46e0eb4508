// Placement of several patterns at once: the arrangement page's mean
// values, dropping a group on an arrangement point, and the arrangement
// entries of a partner-format import.
#include "PatternEditor/Patterns/PatternList.h"

#include "Files/Amx/AmxRecords.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Pan.h"

#include <algorithm>
#include <cfloat>
#include <functional>

namespace Tandrel {

namespace {

// The mean of one arrangement value, chosen by the getter. An empty list gives 0 instead of a
// division by zero.
float Average(const PatternList& list, const std::function<float(const Arrangement&)>& value)
{
    if (list.Size() == 0)
        return 0.0f;
    float sum = 0.0f;
    for (const Pattern* pattern : list)
        sum += value(pattern->GetArrangement());
    return sum / static_cast<float>(list.Size());
}

// Adds the same difference to every pattern, so their spacing stays and their mean becomes the
// target: values 2 and 6 with target 10 become 8 and 12. The mean is passed in, fixed before the
// loop, because it would change with each pattern already moved.
void Shift(const PatternList& list, float target, float mean, const std::function<float(const Arrangement&)>& get,
    const std::function<void(Arrangement&, float)>& set)
{
    for (Pattern* pattern : list) {
        // A copy is edited and handed back through SetArrangement, so the pattern takes the change
        // as a whole arrangement.
        Arrangement arrangement = pattern->GetArrangement();
        set(arrangement, target - mean + get(arrangement));
        pattern->SetArrangement(arrangement);
    }
}

float PositionX(const Arrangement& a)
{
    return a.GetPositionX();
}
float PositionY(const Arrangement& a)
{
    return a.GetPositionY();
}
float Offset(const Arrangement& a)
{
    return a.GetOffset();
}

} // namespace

float AverageArrangementPositionX(const PatternList& list)
{
    return Average(list, PositionX);
}

float AverageArrangementPositionY(const PatternList& list)
{
    return Average(list, PositionY);
}

float AverageArrangementOffset(const PatternList& list)
{
    return Average(list, Offset);
}

// The value is the mean the group shall have, not a distance to move by. The same holds for the
// two functions below.
void PatternList::ShiftArrangementPositionX(const PatternList& list, float value)
{
    Shift(
        list, value, AverageArrangementPositionX(list), PositionX, [](Arrangement& a, float x) { a.SetPositionX(x); });
}

void PatternList::ShiftArrangementPositionY(const PatternList& list, float value)
{
    Shift(
        list, value, AverageArrangementPositionY(list), PositionY, [](Arrangement& a, float y) { a.SetPositionY(y); });
}

void PatternList::ShiftArrangementOffset(const PatternList& list, float value)
{
    Shift(list, value, AverageArrangementOffset(list), Offset, [](Arrangement& a, float o) { a.SetOffset(o); });
}

// Surfaces are compared by board name. The result is null for an empty list, for differing names,
// and when the library has no surface of the shared name.
Pan* GetCommonArrangementSurface(const PatternList& list)
{
    if (list.Size() == 0)
        return nullptr;
    const QString& name = list[0]->GetArrangement().GetBoardName();
    for (const Pattern* pattern : list) {
        if (pattern->GetArrangement().GetBoardName() != name)
            return nullptr;
    }
    return g_Library.GetPans().FindByName(name);
}

// Moves the group so that its mean lies on the given point and keeps the distances between the
// patterns. An unknown target board leaves every pattern as it was.
void PatternList::SetArrangement(const PatternList& list, Arrangement arrangement)
{
    if (list.Size() == 0)
        return;
    const Pan* target = g_Library.GetPans().FindByName(arrangement.GetBoardName());
    if (target == nullptr)
        return;
    // Normalized positions are turned into surface coordinates first, because distances on
    // surfaces of different size can only be added there.
    const vec2 t = target->ToSurfaceCoords(arrangement.GetPositionX(), arrangement.GetPositionY());
    const float count = static_cast<float>(list.Size());

    if (const Pan* shared = GetCommonArrangementSurface(list)) {
        float lowestOffset = FLT_MAX;
        vec2 mean(0.0f, 0.0f);
        std::vector<vec2> own;
        for (const Pattern* pattern : list) {
            const Arrangement& a = pattern->GetArrangement();
            // The pattern with the lowest offset receives the arrangement's own offset, and the
            // others keep their lead: offsets 3 and 5 with an arrangement offset of 10 become 10
            // and 12.
            lowestOffset = std::min(lowestOffset, a.GetOffset());
            // The old positions are read on the surface the patterns lie on now, while the new
            // ones below are written for the target.
            own.push_back(shared->ToSurfaceCoords(a.GetPositionX(), a.GetPositionY()));
            mean += own.back();
        }
        mean = mean * (1.0f / count);
        // Runs as a second loop because the mean and the lowest offset need all patterns before
        // the first is changed.
        for (std::size_t i = 0; i < list.Size(); ++i) {
            Arrangement placed = arrangement;
            // Own positions 10 and 30 have the mean 20; with t.x = 100 they land at 90 and 110
            // before normalizing.
            placed.SetPositionX(target->ArcToNormalized(own[i].x + t.x - mean.x));
            placed.SetPositionY(target->ToNormalizedHeight(own[i].y + t.y - mean.y));
            placed.SetOffset(list[i]->GetArrangement().GetOffset() - lowestOffset + arrangement.GetOffset());
            list[i]->SetArrangement(placed);
        }
        return;
    }

    // Different surfaces: keep the layout the patterns have in space.
    std::vector<vec3> centres;
    // Here x and y in space stand in for surface distances and z for the offset. This path also
    // serves a shared board name that the library does not know.
    vec2 mean(0.0f, 0.0f);
    float lowestZ = FLT_MAX;
    for (const Pattern* pattern : list) {
        centres.push_back(pattern->GetParticleBoxCenter());
        mean += vec2(centres.back().x, centres.back().y);
        lowestZ = std::min(lowestZ, centres.back().z);
    }
    mean = mean * (1.0f / count);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        Arrangement placed = arrangement;
        placed.SetPositionX(target->ArcToNormalized(t.x + centres[i].x - mean.x));
        placed.SetPositionY(target->ToNormalizedHeight(t.y + centres[i].y - mean.y));
        placed.SetOffset(centres[i].z - lowestZ + arrangement.GetOffset());
        list[i]->SetArrangement(placed);
    }
}

// Works in two passes: patterns whose record is not visible are deleted first, then the remaining
// ones are placed. A placement that names no arrangement of the library leaves its pattern where
// it is.
void PatternList::ApplyArrangementRecords(const std::vector<AmxArrangement>& records, PatternEditor* editor)
{
    const PatternPlacementHooks& hooks = Pattern::PlacementHooks();
    for (const AmxArrangement& record : records) {
        if (record.visible)
            continue;
        // The GID comes from the imported file: one that names no pattern
        // is skipped.
        Pattern* pattern = FindByGid(record.gid);
        if (pattern == nullptr)
            continue;
        pattern->ReleaseReference();
        if (hooks.deletePatternWithUndo)
            hooks.deletePatternWithUndo(editor, pattern);
        if (hooks.removeDanglingSeamLinePairs)
            hooks.removeDanglingSeamLinePairs(editor);
    }
    for (const Arrangement* point : g_Library.GetArrangements()) {
        for (const AmxArrangement& record : records) {
            if (record.placement != point->GetName())
                continue;
            // Looked up again because the first pass may have deleted the pattern.
            Pattern* pattern = FindByGid(record.gid);
            if (pattern == nullptr)
                continue;
            pattern->SetArrangement(*point);
            // Must follow SetArrangement, which would overwrite the offset. The record value is
            // centred on 50 and doubled: 50 gives 0, 75 gives 50 and 0 gives -100. Widening to a
            // signed type first lets values below 50 turn negative.
            pattern->GetArrangement().SetOffset(
                static_cast<float>(static_cast<std::int64_t>(record.offset) - 50) * 2.0f);
            // The particles are arranged only once board, position and offset are final.
            pattern->ArrangeParticles();
            if (pattern->IsInClothController() && hooks.updateRenderData)
                hooks.updateRenderData(pattern->GetClothController(), true);
        }
    }
}

} // namespace Tandrel
