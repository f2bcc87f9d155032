/*
 * Opens the print dialog over a parent widget and hands back a high-resolution printer set up by
 * the user, or nothing when the dialog is not accepted.
 */
#include "platform/QtPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/ProcessSignals.h"

namespace platform {

std::unique_ptr<QPagedPaintDevice> QtPrinting::beginPrint(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    // Any answer but Accepted returns nullptr, and the unique_ptr then frees the unused printer.
    if (execModal(dialog) != QDialog::Accepted) return nullptr;
    return printer;
}

}  // namespace platform
