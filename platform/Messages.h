#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class MessageIcon { Note, Caution, Stop };

// A modal message box: a bold message line and a smaller explanation under it.
struct MessageRequest {
    MessageIcon icon = MessageIcon::Note;
    QString message;
    QString explanation;
    // Buttons from the default one outwards; empty means a single "OK".
    QStringList buttons;
    // Window the box is modal to (a sheet); null means application-modal.
    QWidget* parent = nullptr;
};

class Messages {
public:
    virtual ~Messages() = default;
    // Shows the box and blocks until it is dismissed; returns the index of the pressed button
    // in request.buttons (0 for the single default button), or -1 when closed otherwise.
    virtual int show(const MessageRequest& request) = 0;
};

}  // namespace platform
