// The undo-recording setters of the property panels: one value on every
// target of one class through the class's own setter, recorded as one
// Tandrel::UnReSetParameter on the pattern editor's undo stack, however
// many objects changed. Continuous gestures capture the old values at the
// start, apply live without a record, and commit with the captured values.
// Included by the panel sources that edit; the declarations are in
// PropertyPanels.h.
#pragma once

#include "Panels/PropertyPanels.h"

#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <type_traits>
#include <utility>

namespace Tandrel {

template <typename Class, typename Value> struct PropertyPanels::DragCapture : PropertyPanels::DragCaptureBase {
    // What a target is for matching a commit with its capture: the object,
    // or for a pattern list the patterns it held when captured.
    static std::vector<const void*> Identity(const std::vector<Class*>& targets)
    {
        std::vector<const void*> identity;
        for (Class* target : targets) {
            if constexpr (std::is_same_v<Class, PatternList>) {
                identity.push_back(target);
                for (Pattern* pattern : *target)
                    identity.push_back(pattern);
            } else {
                identity.push_back(target);
            }
        }
        return identity;
    }

    std::vector<Class*> targets;
    std::vector<const void*> identity;
    std::vector<Value> values;
};

template <typename Class> Class* PropertyPanels::FirstShownAs() const
{
    return m_PanelElements.empty() ? nullptr : dynamic_cast<Class*>(m_PanelElements.front());
}

template <typename Class, typename Value>
void PropertyPanels::SetValuesWithUndo(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter,
    Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value, bool record)
{
    if (!record) {
        // A drag's live step: no old values are needed.
        ApplyValues<Class, Value>(targets, setter, value);
        return;
    }
    if (targets.empty())
        return;
    std::vector<Value> oldValues;
    oldValues.reserve(targets.size());
    for (Class* target : targets)
        oldValues.push_back(getter(*target));
    CommitValues(targets, std::move(oldValues), getter, setter, value, record);
}

template <typename Class, typename Value>
void PropertyPanels::CommitValues(const std::vector<Class*>& targets, std::vector<Value> oldValues,
    const Getter<Class, Value>& getter, const Setter<Class, Value>& setter, const Value& value, bool record)
{
    if (targets.empty())
        return;
    for (Class* target : targets) {
        // Every target gets its own copy (a fabric or an arrangement value
        // carries its name).
        const Value copy = value;
        setter(*target, copy);
    }
    if (!record)
        return;
    PatternEditor* editor = UndoEditor();
    if (editor == nullptr)
        return;
    editor->PushUndo(new UnReSetParameter<Class, Value>(targets, std::move(oldValues), getter, setter));
    ClearDragValues();
}

template <typename Class, typename Value>
bool PropertyPanels::TakeCapturedValues(const std::vector<Class*>& targets, std::vector<Value>& values) const
{
    const auto* capture = dynamic_cast<const DragCapture<Class, Value>*>(m_DragValues.get());
    if (capture == nullptr || capture->identity != DragCapture<Class, Value>::Identity(targets))
        return false;
    values = capture->values;
    return true;
}

template <typename Class, typename Value>
void PropertyPanels::CommitCapturedValues(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter,
    Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value)
{
    if (targets.empty())
        return;
    std::vector<Value> oldValues;
    if (!TakeCapturedValues(targets, oldValues)) {
        // A commit without its capture (a release without a press, a colour
        // committed outside the dialog, a refresh in between).
        for (Class* target : targets)
            oldValues.push_back(getter(*target));
    }
    CommitValues(targets, std::move(oldValues), getter, setter, value, true);
}

template <typename Class, typename Value>
void PropertyPanels::ApplyValues(
    const std::vector<Class*>& targets, Exactly<Setter<Class, Value>> setter, const Exactly<Value>& value)
{
    for (Class* target : targets)
        setter(*target, value);
}

template <typename Class, typename Value>
void PropertyPanels::CaptureValues(const std::vector<Class*>& targets, Exactly<Getter<Class, Value>> getter)
{
    if (targets.empty())
        return;
    auto capture = std::make_unique<DragCapture<Class, Value>>();
    capture->targets = targets;
    capture->identity = DragCapture<Class, Value>::Identity(targets);
    for (Class* target : targets)
        capture->values.push_back(getter(*target));
    m_DragValueCount = capture->values.size();
    m_DragValues = std::move(capture);
}

template <typename Class, typename Value>
void PropertyPanels::RestoreCapturedValues(Exactly<Setter<Class, Value>> setter)
{
    if (const auto* capture = dynamic_cast<const DragCapture<Class, Value>*>(m_DragValues.get())) {
        for (std::size_t i = 0; i < capture->targets.size(); ++i)
            setter(*capture->targets[i], capture->values[i]);
    }
    ClearDragValues();
}

template <typename Item>
void PropertyPanels::SetLineValuesWithUndo(const std::vector<Shape2D*>& shapes,
    Getter<Shape2D, std::vector<Item>> getList, void (Shape2D::*apply)(Item),
    Setter<Shape2D, std::vector<Item>> setList, Item value, bool record, bool fromCapture)
{
    if (shapes.empty())
        return;
    std::vector<std::vector<Item>> oldValues;
    if (!fromCapture || !TakeCapturedValues(shapes, oldValues)) {
        oldValues.clear();
        for (Shape2D* shape : shapes)
            oldValues.push_back(getList(*shape));
    }
    for (Shape2D* shape : shapes)
        (shape->*apply)(value);
    if (!record)
        return;
    PatternEditor* editor = UndoEditor();
    if (editor == nullptr)
        return;
    editor->PushUndo(new UnReSetParameter<Shape2D, std::vector<Item>>(shapes, std::move(oldValues), getList, setList));
    ClearDragValues();
}

} // namespace Tandrel
