// The browser's bookkeeping through a browser that records its item
// notifications: items per appearance, registration through parents, the
// manager connection, removal order, and the factory registry.
#include "PropertyBrowser/Core/QtAbstractPropertyBrowser.h"

#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QMetaMethod>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingBrowser : public QtAbstractPropertyBrowser {
public:
    QStringList events;
    using QtAbstractPropertyBrowser::createEditor;

protected:
    void itemInserted(QtBrowserItem* item, QtBrowserItem* after) override
    {
        events << QStringLiteral("insert %1 after %2").arg(Name(item), Name(after));
    }
    void itemRemoved(QtBrowserItem* item) override { events << QStringLiteral("remove %1").arg(Name(item)); }
    void itemChanged(QtBrowserItem* item) override { events << QStringLiteral("change %1").arg(Name(item)); }

private:
    static QString Name(QtBrowserItem* item)
    {
        if (item == nullptr)
            return QStringLiteral("-");
        return item->parent()
            ? item->parent()->property()->propertyName() + QLatin1Char('.') + item->property()->propertyName()
            : item->property()->propertyName();
    }
};

// Counts its connections to managers.
class CountingFactory : public QtAbstractEditorFactory<QtIntPropertyManager> {
public:
    explicit CountingFactory(QObject* parent = nullptr)
        : QtAbstractEditorFactory<QtIntPropertyManager>(parent)
    {
    }
    int connects = 0;
    int disconnects = 0;

protected:
    void connectPropertyManager(QtIntPropertyManager*) override { ++connects; }
    void disconnectPropertyManager(QtIntPropertyManager*) override { ++disconnects; }
    QWidget* createEditor(QtIntPropertyManager*, QtProperty*, QWidget* parent) override { return new QSpinBox(parent); }
};

// A manager that tells whether a browser listens to it.
class ObservedManager : public QtIntPropertyManager {
public:
    bool IsConnected() const
    {
        return isSignalConnected(QMetaMethod::fromSignal(&QtAbstractPropertyManager::propertyChanged));
    }
};

class BrowserBookkeeping : public ::testing::Test {
protected:
    QtGroupPropertyManager m_Groups;
    ObservedManager m_Ints;
    RecordingBrowser m_Browser;
    QtProperty* m_G1 = m_Groups.addProperty(QStringLiteral("g1"));
    QtProperty* m_G2 = m_Groups.addProperty(QStringLiteral("g2"));
    QtProperty* m_Shared = m_Ints.addProperty(QStringLiteral("shared"));
};

TEST_F(BrowserBookkeeping, APropertyUnderTwoShownParentsHasAnItemUnderEach)
{
    m_G1->addSubProperty(m_Shared);
    m_G2->addSubProperty(m_Shared);
    m_Browser.addProperty(m_G1);
    m_Browser.addProperty(m_G2);
    EXPECT_EQ(m_Browser.items(m_Shared).size(), 2);
    EXPECT_EQ(m_Browser.properties(), (QList<QtProperty*> {m_G1, m_G2}));
    m_Browser.events.clear();
    m_Ints.setValue(m_Shared, 3);
    EXPECT_EQ(m_Browser.events, (QStringList {QStringLiteral("change g1.shared"), QStringLiteral("change g2.shared")}));

    // Unlinking from one parent removes only the item under it.
    m_Browser.events.clear();
    m_G1->removeSubProperty(m_Shared);
    EXPECT_EQ(m_Browser.events, QStringList {QStringLiteral("remove g1.shared")});
    m_Browser.events.clear();
    m_Ints.setValue(m_Shared, 4);
    EXPECT_EQ(m_Browser.events, QStringList {QStringLiteral("change g2.shared")});
}

TEST_F(BrowserBookkeeping, ShownAtTopLevelAndAsASubPropertyItStaysWhileEitherShowsIt)
{
    m_G1->addSubProperty(m_Shared);
    m_Browser.addProperty(m_G1);
    m_Browser.addProperty(m_Shared);
    EXPECT_EQ(m_Browser.items(m_Shared).size(), 2);
    m_Browser.removeProperty(m_Shared);
    EXPECT_EQ(m_Browser.items(m_Shared).size(), 1);
    EXPECT_TRUE(m_Ints.IsConnected());
    m_Browser.removeProperty(m_G1);
    EXPECT_TRUE(m_Browser.items(m_Shared).isEmpty());
    EXPECT_FALSE(m_Ints.IsConnected());
}

TEST_F(BrowserBookkeeping, TopLevelInsertionRules)
{
    EXPECT_NE(m_Browser.addProperty(m_G1), nullptr);
    EXPECT_EQ(m_Browser.addProperty(m_G1), nullptr);
    EXPECT_EQ(m_Browser.addProperty(nullptr), nullptr);
    // An after-property that is not at top level puts it in front.
    m_Browser.insertProperty(m_G2, m_Shared);
    EXPECT_EQ(m_Browser.properties(), (QList<QtProperty*> {m_G2, m_G1}));
    EXPECT_EQ(m_Browser.topLevelItems().front()->property(), m_G2);
    // Removing what is not at top level changes nothing.
    m_Browser.removeProperty(m_Shared);
    EXPECT_EQ(m_Browser.properties().size(), 2);
}

TEST_F(BrowserBookkeeping, SubtreesAreAnnouncedInOrderAndRemovedChildrenFirst)
{
    QtProperty* a = m_Ints.addProperty(QStringLiteral("a"));
    QtProperty* b = m_Ints.addProperty(QStringLiteral("b"));
    m_G1->addSubProperty(a);
    m_G1->addSubProperty(b);
    m_Browser.addProperty(m_G1);
    EXPECT_EQ(m_Browser.events,
        (QStringList {QStringLiteral("insert g1 after -"), QStringLiteral("insert g1.a after -"),
            QStringLiteral("insert g1.b after g1.a")}));
    m_Browser.events.clear();
    m_Browser.removeProperty(m_G1);
    EXPECT_EQ(m_Browser.events,
        (QStringList {QStringLiteral("remove g1.b"), QStringLiteral("remove g1.a"), QStringLiteral("remove g1")}));
}

TEST_F(BrowserBookkeeping, DeletingAManagerRemovesItsPropertiesFromTheBrowser)
{
    auto ints = std::make_unique<QtIntPropertyManager>();
    QtProperty* top = ints->addProperty(QStringLiteral("top"));
    m_Browser.addProperty(top);
    m_Browser.addProperty(m_G1);
    m_G1->addSubProperty(ints->addProperty(QStringLiteral("child")));
    ints.reset();
    EXPECT_EQ(m_Browser.properties(), QList<QtProperty*> {m_G1});
    EXPECT_TRUE(m_Browser.topLevelItem(m_G1)->children().isEmpty());
}

TEST_F(BrowserBookkeeping, CurrentItemChangesAreAnnouncedOnce)
{
    QtBrowserItem* item = m_Browser.addProperty(m_G1);
    int announced = 0;
    QObject::connect(&m_Browser, &QtAbstractPropertyBrowser::currentItemChanged, [&announced] { ++announced; });
    m_Browser.setCurrentItem(item);
    m_Browser.setCurrentItem(item);
    m_Browser.setCurrentItem(nullptr);
    EXPECT_EQ(announced, 2);
}

TEST(FactoryRegistry, OneFactoryConnectsOnceToAManagerAcrossBrowsers)
{
    QtIntPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("p"));
    CountingFactory first;
    CountingFactory second;
    RecordingBrowser a;
    RecordingBrowser b;
    a.setFactoryForManager(&manager, &first);
    b.setFactoryForManager(&manager, &first);
    a.setFactoryForManager(&manager, &first);
    EXPECT_EQ(first.connects, 1);

    // Replacing the factory in one browser keeps the pair that the other
    // still uses; replacing it in both releases it.
    a.setFactoryForManager(&manager, &second);
    EXPECT_EQ(first.disconnects, 0);
    EXPECT_EQ(second.connects, 1);
    b.setFactoryForManager(&manager, &second);
    EXPECT_EQ(first.disconnects, 1);
    EXPECT_EQ(second.connects, 1);

    std::unique_ptr<QWidget> editor(a.createEditor(property, nullptr));
    EXPECT_NE(editor, nullptr);
    a.unsetFactoryForManager(&manager);
    EXPECT_EQ(a.createEditor(property, nullptr), nullptr);
}

TEST(FactoryRegistry, ADestroyedBrowserOrFactoryLeavesNoEntryBehind)
{
    QtIntPropertyManager manager;
    QtProperty* property = manager.addProperty(QStringLiteral("p"));
    RecordingBrowser browser;
    {
        CountingFactory factory;
        browser.setFactoryForManager(&manager, &factory);
        auto doomed = std::make_unique<RecordingBrowser>();
        doomed->setFactoryForManager(&manager, &factory);
        doomed.reset();
    }
    // The factory is gone: no editor, and unsetting calls nothing.
    EXPECT_EQ(browser.createEditor(property, nullptr), nullptr);
    browser.unsetFactoryForManager(&manager);
}

} // namespace
