/*
 * Implements the recording fakes and the guard that installs them. Each fake appends what it was
 * asked to a public list, runs an optional hook, and answers from a scripted queue or a field.
 * FakeServices builds one of each and keeps plain pointers for the tests. It gives ownership to a
 * fresh Services that also holds the real HTTP client, and swaps that set in through
 * platform::install. The destructor swaps the previous set back and keeps the speech fake alive.
 */
#include "tests/testsupport/FakeServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <vector>

#include "platform/Errors.h"
#include "platform/QtHttp.h"

namespace testsupport {

int FakeMessages::show(const platform::MessageRequest& request) {
    shown << request;
    if (onShow) onShow(request);
    // Answers are used in the order they were queued; once the queue is empty every box answers 0.
    return answers.isEmpty() ? 0 : answers.dequeue();
}

QStringList FakeMessages::explanations() const {
    QStringList texts;
    for (const auto& request : shown) texts << request.explanation;
    return texts;
}

QString FakeFileDialogs::openFile(const platform::FileDialogRequest& request) {
    opened << request;
    if (whileShown) whileShown();
    // An empty queue yields an empty path, which callers read as a cancelled dialog.
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
}

QString FakeFileDialogs::saveFile(const platform::FileDialogRequest& request) {
    saved << request;
    if (whileShown) whileShown();
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

std::unique_ptr<QPagedPaintDevice> FakePrinting::beginPrint(QWidget*) {
    ++dialogs;
    // The dialog is counted even when cancelled; a null device is the cancel.
    if (pdfPath.isEmpty()) return nullptr;
    auto writer = std::make_unique<QPdfWriter>(pdfPath);
    writer->setPageSize(paper);
    return writer;
}

void FakeSpeech::speak(const QString& text) {
    // Queued onto the thread that owns owner_ when called from another thread, so `spoken` is only
    // touched there.
    QMetaObject::invokeMethod(&owner_, [this, text] { spoken << text; });
}

FakeDesktop::FakeDesktop() {
    QDir(root.path()).mkpath(QStringLiteral("Preferences"));
    QDir(root.path()).mkpath(QStringLiteral("Desktop"));
}

bool FakeDesktop::openUrl(const QUrl& url) {
    urls << url;
    return !refuseUrls;
}

QString FakeDesktop::preferencesFolder() const {
    if (noPreferences) throw platform::NilObjectError(QStringLiteral("No Preferences folder"));
    return root.path() + QStringLiteral("/Preferences/");
}

QString FakeDesktop::desktopFolder() const {
    // As the real one: no folder, whether switched off or removed from the disk, is an error.
    const QString folder = root.path() + QStringLiteral("/Desktop/");
    // The folder is checked on disk each call, so a test can remove it to get the error.
    if (noDesktop || !QFileInfo(folder).isDir())
        throw platform::NilObjectError(QStringLiteral("No Desktop folder"));
    return folder;
}

void FakeDesktop::processEvents() {
    ++yields;
    QCoreApplication::processEvents();
}

bool FakeWindowEffects::playTransition(QWidget* window, const platform::TransitionRequest& request,
                                       double seconds) {
    transitions << Transition{window, request, seconds};
    return !refuse;
}

void FakeWindowEffects::setTransparency(QWidget*, double alpha) {
    alphas << alpha;
}

FakeServices::FakeServices() {
    auto s = std::make_unique<platform::Services>();
    auto m = std::make_unique<FakeMessages>();
    auto f = std::make_unique<FakeFileDialogs>();
    auto p = std::make_unique<FakePrinting>();
    auto sp = std::make_unique<FakeSpeech>();
    auto d = std::make_unique<FakeDesktop>();
    auto w = std::make_unique<FakeWindowEffects>();
    // Plain pointers are taken before the moves below; they stay valid while the installed
    // Services owns the objects.
    messages = m.get();
    fileDialogs = f.get();
    printing = p.get();
    speech = sp.get();
    desktop = d.get();
    windowEffects = w.get();
    s->messages = std::move(m);
    s->fileDialogs = std::move(f);
    s->printing = std::move(p);
    s->speech = std::move(sp);
    s->desktop = std::move(d);
    s->windowEffects = std::move(w);
    // The real HTTP client, allowed to talk to the tests' own plain-http loopback server.
    auto http = std::make_unique<platform::QtHttp>();
    http->allowPlainHttpOnLoopback();
    s->http = std::move(http);
    // install hands back the set it replaced, which the destructor puts back.
    previous_ = platform::install(std::move(s));
}

namespace {
// Speech fakes outlive their test: a speech thread nobody waits for may still reach one.
std::vector<std::unique_ptr<platform::Speech>>& retiredSpeech() {
    // Never cleared, so every retired speech fake lives until the process exits.
    static std::vector<std::unique_ptr<platform::Speech>> retired;
    return retired;
}
}  // namespace

FakeServices::~FakeServices() {
    // Reinstalling the old set returns the fakes. All but speech are destroyed when `fakes` goes
    // out of scope.
    std::unique_ptr<platform::Services> fakes = platform::install(std::move(previous_));
    retiredSpeech().push_back(std::move(fakes->speech));
}

}  // namespace testsupport
