#include "Ingredient/Scene/ObjectSelectionState.h"

#include "Ingredient/Scene/ElementVector.h"
#include "Ingredient/Scene/SceneObject.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

using namespace Tandrel;

namespace {

using Snapshot = std::vector<ObjectSelectionState>;

// Stands in for a 2D shape: puts recorded point flags back onto its own
// points, leaving points the record does not cover alone.
class FlagShape : public SceneObject {
public:
    void RestoreSelectionState(const ObjectSelectionState& state) override
    {
        const auto& flags = state.GetPointFlags();
        for (std::size_t i = 0; i < flags.size() && i < m_Points.size(); ++i)
            m_Points[i] = flags[i];
    }
    std::vector<bool> m_Points;
};

ObjectSelectionState ShapeRecord(SceneObject* shape, std::vector<bool> controlPoints)
{
    return ObjectSelectionState(shape, {true, false}, {false}, {std::move(controlPoints)});
}

} // namespace

TEST(SelectionStatesEqual, LengthsObjectsAndFlagsDecide)
{
    SceneObject first, second;
    EXPECT_TRUE(SelectionStatesEqual({}, {}));
    EXPECT_FALSE(SelectionStatesEqual({ObjectSelectionState(&first)}, {}));
    EXPECT_FALSE(SelectionStatesEqual({ObjectSelectionState(&first)}, {ObjectSelectionState(&second)}));
    EXPECT_TRUE(SelectionStatesEqual({ShapeRecord(&first, {true, false})}, {ShapeRecord(&first, {true, false})}));
    EXPECT_FALSE(SelectionStatesEqual({ShapeRecord(&first, {true, false})}, {ShapeRecord(&first, {true, true})}))
        << "one control point differs";
}

TEST(ObjectSelectionState, RecordsOfDestroyedObjectsCompareEqualAndRestoreNothing)
{
    auto first = std::make_unique<SceneObject>();
    auto second = std::make_unique<SceneObject>();
    const Snapshot a {ObjectSelectionState(first.get())};
    const Snapshot b {ObjectSelectionState(second.get())};
    EXPECT_FALSE(SelectionStatesEqual(a, b));
    first.reset();
    second.reset();
    EXPECT_EQ(a[0].GetObject(), nullptr);
    EXPECT_TRUE(SelectionStatesEqual(a, b));
    a[0].Restore();
}

TEST(ObjectSelectionState, ReusedAddressIsNotTheRecordedObject)
{
    alignas(SceneObject) unsigned char storage[sizeof(SceneObject)];
    auto* original = new (storage) SceneObject;
    const ObjectSelectionState record(original);
    original->~SceneObject();
    auto* successor = new (storage) SceneObject;
    ASSERT_EQ(static_cast<void*>(successor), static_cast<void*>(original));
    EXPECT_EQ(record.GetObject(), nullptr);
    record.Restore();
    EXPECT_FALSE(successor->IsSelected());
    successor->~SceneObject();
}

TEST(ObjectSelectionState, RestoreSelectsPlainObjectsAndHandsShapesTheirFlags)
{
    SceneObject plain;
    ObjectSelectionState(&plain).Restore();
    EXPECT_TRUE(plain.IsSelected());

    FlagShape shape;
    shape.m_Points = {false, true, true};
    ShapeRecord(&shape, {}).Restore();
    EXPECT_EQ(shape.m_Points, (std::vector<bool> {true, false, true})) << "a point gained since keeps its flag";
    EXPECT_FALSE(shape.IsSelected());
}

TEST(ObjectSelectionState, NullObjectHasIdZero)
{
    EXPECT_EQ(ObjectSelectionState(nullptr).GetObjectId(), 0);
}

TEST(CollectSelectedStates, OnlySelectedObjectsInListOrder)
{
    SceneObject a, b, c;
    ElementVector<SceneObject*> list;
    for (SceneObject* object : {&a, &b, &c})
        list.PushBack(object);
    Snapshot states;
    CollectSelectedStates(list, states);
    EXPECT_TRUE(states.empty());
    c.Select();
    a.Select();
    CollectSelectedStates(list, states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].GetObject(), &a);
    EXPECT_EQ(states[1].GetObject(), &c);
}

TEST(SaveSelectionState, WalksNodeThenAttachedObjectsThenChildren)
{
    Transformer3D root, child;
    SceneObject attached;
    root.AddChild(&child);
    root.AddSceneObject(&attached);
    for (Element* e : std::initializer_list<Element*> {&root, &child, &attached})
        e->Select();
    Snapshot states;
    root.SaveSelectionState(states);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].GetObject(), &root);
    EXPECT_EQ(states[1].GetObject(), &attached);
    EXPECT_EQ(states[2].GetObject(), &child);

    root.DeselectAll();
    for (const ObjectSelectionState& state : states)
        state.Restore();
    EXPECT_TRUE(attached.IsSelected());
    EXPECT_TRUE(child.IsSelected());
    root.RemoveSceneObject(&attached);
    root.RemoveChild(&child);
}
