// A node of the property browser: a name, flags and an ordered list of
// sub-properties. Its value lives in the manager that created it; the
// manager owns and deletes it. A property does not own its sub-properties:
// deleting a parent only unlinks them.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QtAbstractPropertyManager;
class QtPropertyData;

class QtProperty {
public:
    virtual ~QtProperty();

    // Set by the panels when the shown objects hold different values of the
    // property; read by the editor factories when an edit is committed. The
    // framework itself never reads it.
    bool m_bHighlight = false;

    QtAbstractPropertyManager* propertyManager() const;
    QString propertyName() const;
    QString toolTip() const;
    QString statusTip() const;
    QString whatsThis() const;
    bool isEnabled() const;
    bool isModified() const;

    // The manager's answers for this property.
    bool hasValue() const;
    QIcon valueIcon() const;
    QString valueText() const;

    QList<QtProperty*> subProperties() const;
    // Appends; refused (nothing happens, nothing is emitted) for null, for
    // the property itself, for one of its ancestors and for a property that
    // is already a sub-property here.
    void addSubProperty(QtProperty* property);
    // Inserts behind afterProperty, or at the front when afterProperty is not
    // a sub-property here; refused as addSubProperty.
    void insertSubProperty(QtProperty* property, QtProperty* afterProperty);
    // Unlinks every occurrence; the manager announces the removal.
    void removeSubProperty(QtProperty* property);

    // A change makes the manager emit propertyChanged.
    void setEnabled(bool enabled);

protected:
    explicit QtProperty(QtAbstractPropertyManager* manager);

private:
    friend class QtAbstractPropertyManager;
    void setPropertyName(const QString& name);

    QtPropertyData* d_ptr;
};
