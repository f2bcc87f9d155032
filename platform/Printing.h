#pragma once

#include <QPagedPaintDevice>
#include <memory>

class QWidget;

namespace platform {

class Printing {
public:
    virtual ~Printing() = default;
    // Shows the print dialog (no page set-up). Returns a device ready to paint on, or null when
    // the user cancelled. Pages are ended with newPage(); the job is sent when the device is
    // destroyed.
    virtual std::unique_ptr<QPagedPaintDevice> beginPrint(QWidget* parent) = 0;
};

}  // namespace platform
