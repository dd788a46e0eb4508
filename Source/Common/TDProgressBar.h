// The one progress bar of the program, shown centred over the main window
// during long operations (loading, saving, meshing, exporting). Start-up
// creates it, re-parents it to the main window and stores the main window as
// its owner; it lives until exit. The progress functions of ErrorReport.h
// reach it through g_ProgressBar.
#pragma once

#include <QProgressBar>
#include <QString>

class TDProgressBar : public QProgressBar {
public:
    explicit TDProgressBar(QWidget* parent = nullptr);
    ~TDProgressBar() override;

    // Label cleared, then QProgressBar's reset.
    void Reset();
    // Shows "text - value%".
    void SetTextAndValue(const QString& text, int value);
    // Shows the stored label, " - " and value%.
    void SetValue(int value);

    QString Label() const { return m_Label; }
    QWidget* Owner() const { return m_Owner; }
    void SetOwner(QWidget* owner) { m_Owner = owner; }

private:
    QString m_Label;
    QWidget* m_Owner = nullptr;
};

// Null until start-up has created the bar.
extern TDProgressBar* g_ProgressBar;
