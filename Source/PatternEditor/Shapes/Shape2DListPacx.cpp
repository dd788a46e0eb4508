// The inner shapes of a pattern built or updated from the parsed records of
// an XML garment document.
#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <memory>

namespace Tandrel {

namespace {

// A new shape filled from the record; null when its lines do not build.
std::unique_ptr<Shape2D> BuildShape(const PacxInternalShape& record, PatternEditor* editor)
{
    auto shape = std::make_unique<Shape2D>();
    if (!shape->BuildFromParsedRecords(
            static_cast<int>(record.gid), record.transform.m, record.lines, editor, true, record.hole, record.closed))
        return nullptr;
    return shape;
}

bool HasRecordFor(const std::vector<PacxInternalShape>& records, int fileId)
{
    return std::any_of(records.begin(), records.end(),
        [fileId](const PacxInternalShape& record) { return static_cast<int>(record.gid) == fileId; });
}

} // namespace

void Shape2DList::Attach(Shape2D* shape, Pattern* parent)
{
    PushBack(shape);
    if (parent != nullptr)
        parent->AddChild(shape);
    shape->UpdateAll();
    shape->UpdateWorldMatrix();
}

bool Shape2DList::BuildFromRecords(
    const std::vector<PacxInternalShape>& records, PatternEditor* editor, float /*reserved*/, Pattern* parent)
{
    bool allBuilt = true;
    for (const PacxInternalShape& record : records) {
        std::unique_ptr<Shape2D> shape = BuildShape(record, editor);
        if (shape == nullptr) {
            allBuilt = false;
            continue;
        }
        Attach(shape.release(), parent);
    }
    return allBuilt;
}

void Shape2DList::BuildFromPacX(
    const std::vector<PacxInternalShape>& records, PatternEditor* editor, Pattern* parent, bool& changed)
{
    for (const PacxInternalShape& record : records) {
        const int gid = static_cast<int>(record.gid);
        const auto found
            = std::find_if(begin(), end(), [gid](const Shape2D* shape) { return shape->GetFileId() == gid; });
        if (found != end()) {
            (*found)->BuildFromPacXRecords(gid, record.lines, editor, true, record.hole, record.closed, changed);
            continue;
        }
        changed = true;
        if (std::unique_ptr<Shape2D> shape = BuildShape(record, editor))
            Attach(shape.release(), parent);
    }
    for (std::size_t i = 0; i < Size();) {
        Shape2D* shape = (*this)[i];
        if (HasRecordFor(records, shape->GetFileId())) {
            ++i;
            continue;
        }
        changed = true;
        shape->DetachFromParent();
        RemoveAt(i);
    }
}

} // namespace Tandrel
