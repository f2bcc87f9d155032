#pragma once

#include <QList>
#include <QObject>
#include <QPageSize>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/Services.h"

namespace testsupport {

// Records every box and answers with scripted button indices (0 when none is queued).
class FakeMessages : public platform::Messages {
public:
    int show(const platform::MessageRequest& request) override;
    QList<platform::MessageRequest> shown;
    QQueue<int> answers;
    // Runs while a box is "open", e.g. to check the badge or to act like a user would.
    std::function<void(const platform::MessageRequest&)> onShow;
    QStringList explanations() const;
};

// Answers open and save dialogs with scripted paths (empty: the user cancelled).
class FakeFileDialogs : public platform::FileDialogs {
public:
    QString openFile(const platform::FileDialogRequest& request) override;
    QString saveFile(const platform::FileDialogRequest& request) override;
    QQueue<QString> openAnswers;
    QQueue<QString> saveAnswers;
    QList<platform::FileDialogRequest> opened;
    QList<platform::FileDialogRequest> saved;
    // Runs while a dialog is up, as events that arrive then would (a close, a quit).
    std::function<void()> whileShown;
};

// Prints into a PDF file instead of a printer, on the paper the "user" chose; cancels when
// pdfPath is empty.
class FakePrinting : public platform::Printing {
public:
    std::unique_ptr<QPagedPaintDevice> beginPrint(QWidget* parent) override;
    QString pdfPath;
    QPageSize paper{QPageSize::A4};
    int dialogs = 0;
};

// Speech threads call speak(); the text is recorded on the thread that made the fake, once its
// events run, so tests read and clear `spoken` without racing those threads.
class FakeSpeech : public platform::Speech {
public:
    void speak(const QString& text) override;
    QStringList spoken;

private:
    QObject owner_;
};

// Special folders in a temporary directory; records URLs, badges, quits.
class FakeDesktop : public platform::Desktop {
public:
    FakeDesktop();
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
    bool openUrl(const QUrl& url) override;
    QString preferencesFolder() const override;
    QString desktopFolder() const override;
    QSize mainScreenSize() const override { return screen; }
    void setDockBadge(platform::DockBadge badge) override { badges << badge; }
    void quit() override { ++quits; }
    bool quitting() const override { return quits > 0; }
    void processEvents() override;

    QTemporaryDir root;
    QString clipboard;
    QList<QUrl> urls;
    QList<platform::DockBadge> badges;
    QSize screen{1440, 900};
    int quits = 0;
    int yields = 0;
    bool noPreferences = false;
    bool noDesktop = false;
    bool refuseUrls = false;  // as when no program takes the address
};

class FakeWindowEffects : public platform::WindowEffects {
public:
    bool playTransition(QWidget* window, const platform::TransitionRequest& request,
                        double seconds) override;
    void setTransparency(QWidget* window, double alpha) override;
    struct Transition {
        QWidget* window;
        platform::TransitionRequest request;
        double seconds;
    };
    QList<Transition> transitions;
    QList<double> alphas;
    bool refuse = false;
};

// Installs a full set of fakes for its lifetime and puts the previous services back after.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeMessages* messages;
    FakeFileDialogs* fileDialogs;
    FakePrinting* printing;
    FakeSpeech* speech;
    FakeDesktop* desktop;
    FakeWindowEffects* windowEffects;

private:
    std::unique_ptr<platform::Services> previous_;
};

}  // namespace testsupport
