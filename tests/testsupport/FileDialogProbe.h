#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace testsupport {

// What a real file dialog showed before it was cancelled.
struct ShownFileDialog {
    bool shown = false;
    QString title;
    QString prompt;  // the accept button's text
    QString name;    // the name field
    QString directory;
};

// Runs `open`, which should show a real file dialog (Qt's own, not the desktop's), reads what
// the dialog shows once it is up, and cancels it.
inline ShownFileDialog cancelFileDialog(const std::function<void()>& open) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ShownFileDialog seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.prompt = dialog->labelText(QFileDialog::Accept);
        if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            seen.name = field->text();
        seen.directory = dialog->directory().absolutePath();
        dialog->reject();
    });
    poll.start(10);
    open();
    return seen;
}

}  // namespace testsupport
