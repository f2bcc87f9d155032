#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

class QWidget;

namespace platform {

enum class DockBadge { None, Note, Caution };

// The longest address, encoded, that can be handed to another program: the desktop passes it
// as one argument, which Linux takes up to 128 KiB long, its closing zero byte included.
inline constexpr qsizetype kLongestUrl = 128 * 1024 - 1;

// What the program asks of the desktop beyond windows: the clipboard, URLs, special folders,
// the application icon, quitting and letting pending events run.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() const = 0;
    // Hands the address to the user's mail program or browser; false when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;

    // Absolute paths ending with "/". Throw NilObjectError when the folder cannot be had.
    virtual QString preferencesFolder() const = 0;
    virtual QString desktopFolder() const = 0;
    virtual QSize mainScreenSize() const = 0;

    // The application icon with a badge drawn on it (the Dock on the Mac).
    virtual void setDockBadge(DockBadge badge) = 0;

    // Ends the event loops, a wait of the platform among them (a page being fetched).
    virtual void quit() = 0;
    // Whether quit() was called: a wait that ended then is no failure to report.
    virtual bool quitting() const = 0;
    virtual void processEvents() = 0;
};

}  // namespace platform
