/*
 * The Qt-backed Printing, which asks the user for a printer before anything is painted.
 */
#pragma once

#include "platform/Printing.h"

namespace platform {

class QtPrinting : public Printing {
public:
    std::unique_ptr<QPagedPaintDevice> beginPrint(QWidget* parent) override;
};

}  // namespace platform
