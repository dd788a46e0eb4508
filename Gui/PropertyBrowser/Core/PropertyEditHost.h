// What the editor factories and the colour dialog call on the main window's
// property panels: applying a committed value to the shown objects, the
// highlight of rows whose objects differ, the slider drag protocol and the
// colour preview. The panels implement it; the factories find it as their
// Qt parent.
#pragma once

#include <QColor>
#include <QString>

class QtProperty;

namespace Tandrel {

class PropertyEditHost {
public:
    virtual ~PropertyEditHost() = default;

    // A value confirmed in an editor although the stored value did not
    // change (a highlighted row), or a colour accepted in the dialog.
    virtual void valueChanged(QtProperty* property, int value) = 0;
    virtual void valueChanged(QtProperty* property, double value) = 0;
    virtual void valueChanged(QtProperty* property, const QString& value) = 0;
    virtual void valueChanged(QtProperty* property, const QColor& value) = 0;
    virtual void SetPropertyHighlight(QtProperty* property, bool highlighted) = 0;

    // Slider drags: phase 1 on press, 0 on release; true from the press to
    // the end of the release.
    virtual void SliderValueChanged(QtProperty* property, int value, int phase) = 0;
    virtual void SetSliderPressed(bool pressed) = 0;

    // The colour dialog's preview: capture before it shows, apply while the
    // user picks, restore on Cancel; ClearDragValues drops the capture.
    virtual void SetColorValue(QtProperty* property, const QColor& colour, bool capture, bool restore) = 0;
    virtual void ClearDragValues() = 0;
};

} // namespace Tandrel
