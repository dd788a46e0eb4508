// Base of the editor factories: makes the in-place editor widget of a
// property for the browser that shows it. The typed layer over it is
// QtAbstractEditorFactory.
#pragma once

#include <QObject>

class QtAbstractPropertyManager;
class QtProperty;
class QWidget;

class QtAbstractEditorFactoryBase : public QObject {
    Q_OBJECT

public:
    // The new editor widget, or null when the factory does not serve the
    // property's manager.
    virtual QWidget* createEditor(QtProperty* property, QWidget* parent) = 0;

protected:
    explicit QtAbstractEditorFactoryBase(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Forget the manager and disconnect from it.
    virtual void releaseManager(QtAbstractPropertyManager* manager) = 0;

protected Q_SLOTS:
    // A manager the factory serves is being destroyed.
    virtual void managerDestroyed(QObject* manager) = 0;

    friend class QtAbstractPropertyBrowser;
};
