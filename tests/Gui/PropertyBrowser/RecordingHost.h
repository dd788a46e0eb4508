// A stand-in for the main window's panels: records every call the editor
// factories and the colour dialog make, and serves as the factories' parent.
#pragma once

#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

#include <string>
#include <vector>

namespace TandrelTest {

class RecordingHost : public QObject, public Tandrel::PropertyEditHost {
public:
    struct Call {
        std::string what;
        QtProperty* property;
        QVariant value;
        int phase = -1;
    };

    void valueChanged(QtProperty* property, int value) override { Record("int", property, value); }
    void valueChanged(QtProperty* property, double value) override { Record("double", property, value); }
    void valueChanged(QtProperty* property, const QString& value) override { Record("string", property, value); }
    void valueChanged(QtProperty* property, const QColor& value) override { Record("colour", property, value); }
    void SetPropertyHighlight(QtProperty* property, bool highlighted) override;
    void SliderValueChanged(QtProperty* property, int value, int phase) override
    {
        calls.push_back({"slider", property, value, phase});
        pressedAtCall.push_back(pressed);
    }
    void SetSliderPressed(bool value) override { pressed = value; }
    void SetColorValue(QtProperty* property, const QColor& colour, bool capture, bool restore) override
    {
        calls.push_back({capture ? "capture" : (restore ? "restore" : "preview"), property, colour});
    }
    void ClearDragValues() override { calls.push_back({"clear", nullptr, QVariant()}); }

    // Calls of one kind.
    std::vector<Call> Of(const std::string& what) const
    {
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.what == what)
                found.push_back(call);
        }
        return found;
    }

    std::vector<Call> calls;
    std::vector<bool> pressedAtCall;
    bool pressed = false;

private:
    void Record(const char* what, QtProperty* property, const QVariant& value)
    {
        calls.push_back({what, property, value});
    }
};

} // namespace TandrelTest
