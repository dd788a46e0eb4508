// The tree of QtTreePropertyBrowser: draws row backgrounds and grid lines and
// opens editors on a single click in the value column and on Space, Return
// and Enter.
#pragma once

#include <QTreeWidget>

class QtTreePropertyBrowserData;

class QtPropertyEditorView : public QTreeWidget {
    Q_OBJECT

public:
    explicit QtPropertyEditorView(QWidget* parent = nullptr);

    void setBrowserData(QtTreePropertyBrowserData* data) { m_Browser = data; }
    QTreeWidgetItem* indexToRow(const QModelIndex& index) const { return itemFromIndex(index); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QtTreePropertyBrowserData* m_Browser = nullptr;
};
