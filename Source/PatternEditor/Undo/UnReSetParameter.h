// The one undo record of the property panels: one property set to one new
// value on every listed object of one class. It keeps the objects, one
// stored value per object and the two calls that read and write the
// property; undo and redo are the same exchange of stored and live values.
// Everything a change of the property entails (clamping, the solver, the
// placement, texture coordinates) is the setter's. The record asks for a
// scene-tree refresh after each step and is of update level 0.
//
// Targets the scene root deletes once unreferenced (patterns, materials,
// seam-line pairs in its lists) are held by one reference each while the
// record lives, so that none is freed under it. Other element targets that
// can be deleted outright (arrangement boards and points) are found again
// by their id at each step; one that is gone is passed over. A list of
// patterns is copied: the record edits the patterns it was made for,
// whatever the window's working list holds later.
#pragma once

#include "Ingredient/Scene/Element.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tandrel {

class Element;

// A reference on the element when the scene root counts it in one of the
// lists it sweeps; true when one was taken.
bool RetainSceneAsset(Element* element);
void ReleaseSceneAsset(Element* element);

template <typename Class, typename Value> class UnReSetParameter : public UnReFunction {
public:
    using Getter = std::function<Value(Class&)>;
    using Setter = std::function<void(Class&, const Value&)>;

    // The caller has written the new value into every target already;
    // values are the targets' values from before, index for index.
    UnReSetParameter(const std::vector<Class*>& targets, std::vector<Value> values, Getter getter, Setter setter)
        : m_Getter(std::move(getter))
        , m_Setter(std::move(setter))
        , m_Values(std::move(values))
    {
        m_Refresh = true;
        for (Class* target : targets)
            m_Targets.push_back(Keep(target));
        m_Values.resize(m_Targets.size());
    }

    ~UnReSetParameter() override
    {
        for (Element* element : m_Retained)
            ReleaseSceneAsset(element);
    }

    void Undo(PatternEditor*) override { Exchange(); }
    void Redo(PatternEditor*) override { Exchange(); }

    const std::vector<Class*>& GetTargets() const { return m_Targets; }
    const std::vector<Value>& GetValues() const { return m_Values; }

private:
    // All reads come before the first write, so a target listed twice ends
    // with the later stored value.
    void Exchange()
    {
        std::vector<Value> current = m_Values;
        for (std::size_t i = 0; i < m_Targets.size(); ++i) {
            if (IsAlive(i))
                current[i] = m_Getter(*m_Targets[i]);
        }
        for (std::size_t i = 0; i < m_Targets.size(); ++i) {
            if (IsAlive(i))
                m_Setter(*m_Targets[i], m_Values[i]);
        }
        m_Values = std::move(current);
    }

    bool IsAlive(std::size_t i) const
    {
        const Watched& watched = m_Watched[i];
        return watched.id == 0 || Element::FindElement(watched.id) == watched.element;
    }

    Class* Keep(Class* target)
    {
        m_Watched.push_back({});
        if constexpr (std::is_same_v<Class, PatternList>) {
            auto copy = std::make_unique<PatternList>(false);
            for (Pattern* pattern : *target) {
                copy->PushBack(pattern);
                Retain(pattern);
            }
            m_ListCopies.push_back(std::move(copy));
            return m_ListCopies.back().get();
        } else {
            if constexpr (std::is_base_of_v<Element, Class>) {
                if (!Retain(target))
                    m_Watched.back() = {target->GetId(), target};
            }
            return target;
        }
    }

    bool Retain(Element* element)
    {
        if (!RetainSceneAsset(element))
            return false;
        m_Retained.push_back(element);
        return true;
    }

    // An element target the record holds no reference on, by its id; id 0
    // for every other target.
    struct Watched {
        int id = 0;
        const Element* element = nullptr;
    };

    Getter m_Getter;
    Setter m_Setter;
    std::vector<Class*> m_Targets;
    std::vector<Value> m_Values;
    std::vector<std::unique_ptr<PatternList>> m_ListCopies;
    // The elements this record holds a reference on.
    std::vector<Element*> m_Retained;
    std::vector<Watched> m_Watched;
};

} // namespace Tandrel
