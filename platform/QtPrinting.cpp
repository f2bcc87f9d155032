#include "platform/QtPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

std::unique_ptr<QPagedPaintDevice> QtPrinting::beginPrint(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

}  // namespace platform
