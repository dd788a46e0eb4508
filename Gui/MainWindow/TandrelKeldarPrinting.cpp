// Printing the pattern window: page set-up, preview and print all work on
// the one printer the window keeps, so a page set-up carries over to the
// next preview or print. The view timer keeps running.
#include "MainWindow/TandrelKeldar.h"

#include "Dialogs/ModalDialog.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

QPrinter& TandrelKeldar::SharedPrinter()
{
    if (m_Printer == nullptr)
        m_Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    return *m_Printer;
}

void TandrelKeldar::OnPrint()
{
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setWindowTitle(tr("Print"));
    if (Tandrel::RunModalDialog(dialog) == QDialog::Accepted)
        OnRealPrint(&printer);
}

void TandrelKeldar::OnPrintPreview()
{
    QPrintPreviewDialog preview(&SharedPrinter(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TandrelKeldar::OnRealPrint);
    Tandrel::RunModalDialog(preview);
}

// An accepted dialog has stored the page settings in the printer already.
void TandrelKeldar::OnPageSetup()
{
    QPageSetupDialog dialog(&SharedPrinter(), nullptr);
    Tandrel::RunModalDialog(dialog);
}

void TandrelKeldar::OnRealPrint(QPrinter* printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.eraseRect(0, 0, printer->width(), printer->height());
    if (Tandrel::PatternEditor* editor = GetPatternEditor())
        editor->Print(&painter, printer->width(), printer->height());
    painter.end();
}
