// Properties and their manager: the sub-property list, its refusals, and
// what destroying a property or a manager announces.
#include "PropertyBrowser/Core/QtProperty.h"

#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PropertyTree : public ::testing::Test {
protected:
    QtIntPropertyManager m_Manager;
    QtProperty* m_Parent = m_Manager.addProperty(QStringLiteral("parent"));
    QtProperty* m_A = m_Manager.addProperty(QStringLiteral("a"));
    QtProperty* m_B = m_Manager.addProperty(QStringLiteral("b"));
    QtProperty* m_C = m_Manager.addProperty(QStringLiteral("c"));
};

TEST_F(PropertyTree, InsertionPlacesBehindTheAfterPropertyOrAtTheFront)
{
    QSignalSpy inserted(&m_Manager, &QtAbstractPropertyManager::propertyInserted);
    m_Parent->addSubProperty(m_A);
    m_Parent->addSubProperty(m_B);
    m_Parent->insertSubProperty(m_C, nullptr);
    EXPECT_EQ(m_Parent->subProperties(), (QList<QtProperty*> {m_C, m_A, m_B}));
    ASSERT_EQ(inserted.count(), 3);
    // Appending reports the previous last one; the first append reports none.
    EXPECT_EQ(inserted[0][2].value<QtProperty*>(), nullptr);
    EXPECT_EQ(inserted[1][2].value<QtProperty*>(), m_A);
    EXPECT_EQ(inserted[1][1].value<QtProperty*>(), m_Parent);

    // An after-property that is not a sub-property here counts as none.
    QtProperty* d = m_Manager.addProperty(QStringLiteral("d"));
    QtProperty* stranger = m_Manager.addProperty(QStringLiteral("stranger"));
    m_Parent->insertSubProperty(d, stranger);
    EXPECT_EQ(m_Parent->subProperties().front(), d);
    EXPECT_EQ(inserted.last()[2].value<QtProperty*>(), nullptr);
}

TEST_F(PropertyTree, CyclesDuplicatesAndNullAreRefusedSilently)
{
    m_Parent->addSubProperty(m_A);
    m_A->addSubProperty(m_B);
    QSignalSpy inserted(&m_Manager, &QtAbstractPropertyManager::propertyInserted);
    m_B->addSubProperty(m_Parent); // an ancestor under its descendant
    m_A->addSubProperty(m_A); // itself
    m_Parent->addSubProperty(m_A); // twice
    m_Parent->addSubProperty(nullptr);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_TRUE(m_B->subProperties().isEmpty());
    EXPECT_EQ(m_Parent->subProperties(), QList<QtProperty*> {m_A});
}

TEST_F(PropertyTree, DestroyingAPropertyUnlinksItAndKeepsItsChildren)
{
    QtProperty* other = m_Manager.addProperty(QStringLiteral("other"));
    m_Parent->addSubProperty(m_A);
    other->addSubProperty(m_A);
    m_A->addSubProperty(m_B);
    m_Manager.setValue(m_A, 7);
    QSignalSpy removed(&m_Manager, &QtAbstractPropertyManager::propertyRemoved);
    QSignalSpy destroyed(&m_Manager, &QtAbstractPropertyManager::propertyDestroyed);
    delete m_A;
    EXPECT_EQ(removed.count(), 2);
    ASSERT_EQ(destroyed.count(), 1);
    EXPECT_TRUE(m_Parent->subProperties().isEmpty());
    EXPECT_TRUE(other->subProperties().isEmpty());
    EXPECT_TRUE(m_Manager.properties().contains(m_B));
    EXPECT_FALSE(m_Manager.properties().contains(destroyed[0][0].value<QtProperty*>()));
    // The child can go under a new parent: it no longer lists the old one.
    m_Parent->addSubProperty(m_B);
    EXPECT_EQ(m_Parent->subProperties(), QList<QtProperty*> {m_B});
}

TEST_F(PropertyTree, NameAndEnabledChangesAreAnnouncedOnce)
{
    QSignalSpy changed(&m_Manager, &QtAbstractPropertyManager::propertyChanged);
    QtProperty* named = m_Manager.addProperty(QStringLiteral("named"));
    QtProperty* unnamed = m_Manager.addProperty();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(named->propertyName(), QStringLiteral("named"));
    EXPECT_TRUE(unnamed->propertyName().isEmpty());
    unnamed->setEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    unnamed->setEnabled(false);
    unnamed->setEnabled(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(unnamed->isEnabled());
    EXPECT_FALSE(named->m_bHighlight);
}

TEST_F(PropertyTree, ClearingTheManagerDestroysEveryProperty)
{
    m_Parent->addSubProperty(m_A);
    QSignalSpy destroyed(&m_Manager, &QtAbstractPropertyManager::propertyDestroyed);
    m_Manager.clear();
    EXPECT_EQ(destroyed.count(), 4);
    EXPECT_TRUE(m_Manager.properties().isEmpty());
}

} // namespace
