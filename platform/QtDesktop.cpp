/*
 * Carries out the desktop interface on Qt's application objects: the clipboard, opening addresses,
 * the standard folders, the primary screen's size, a badge on the window icon, and quitting.
 * Folder lookups go through folderOf, which throws NilObjectError rather than hand back a folder
 * that is not there. The badge keeps the icon it found before its first call, so that None can put
 * it back later.
 */
#include "platform/QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

#include "platform/Errors.h"

namespace platform {

namespace {
// Returns an absolute path ending in a slash, such as "/home/u/.config/". A failing mkpath is not
// checked here: the exists check after it turns that into the same throw as an empty location.
QString folderOf(QStandardPaths::StandardLocation location, const char* what, bool create) {
    const QString path = QStandardPaths::writableLocation(location);
    // A new account may not have its configuration folder yet; the Mac always has one.
    if (create && !path.isEmpty()) QDir().mkpath(path);
    if (path.isEmpty() || !QDir(path).exists())
        throw NilObjectError(QStringLiteral("No %1 folder").arg(QLatin1String(what)));
    return QDir(path).absolutePath() + QLatin1Char('/');
}
}  // namespace

void QtDesktop::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString QtDesktop::clipboardText() const {
    return QGuiApplication::clipboard()->text();
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString QtDesktop::preferencesFolder() const {
    return folderOf(QStandardPaths::GenericConfigLocation, "Preferences", true);
}

QString QtDesktop::desktopFolder() const {
    return folderOf(QStandardPaths::DesktopLocation, "Desktop", false);
}

QSize QtDesktop::mainScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the result is an invalid QSize, never a size of a screen.
    return screen ? screen->size() : QSize();
}

void QtDesktop::setDockBadge(DockBadge badge) {
    // Taken on the first call only, so a later badge is always drawn on the plain icon, never on
    // one that already carries a badge.
    if (plainIcon_.isNull()) plainIcon_ = QApplication::windowIcon();
    if (badge == DockBadge::None) {
        QApplication::setWindowIcon(plainIcon_);
        return;
    }
    // The application icon with the standard alert icon drawn on its lower right.
    QPixmap canvas = plainIcon_.pixmap(64, 64);
    // Without an application icon the badge goes on a transparent canvas, so it still shows.
    if (canvas.isNull()) {
        canvas = QPixmap(64, 64);
        canvas.fill(Qt::transparent);
    }
    const auto standard =
        badge == DockBadge::Note ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning;
    QPainter painter(&canvas);
    // The 48-pixel alert at (15, 16) on the 64-pixel canvas fills its lower right, up to the
    // bottom edge.
    painter.drawPixmap(15, 16, QApplication::style()->standardIcon(standard).pixmap(48, 48));
    painter.end();
    QApplication::setWindowIcon(QIcon(canvas));
}

void QtDesktop::quit() {
    // Set before the quit starts, so quitting() already reads true in whatever runs from then on.
    quitting_ = true;
    QCoreApplication::quit();
}

void QtDesktop::processEvents() {
    QCoreApplication::processEvents();
}

}  // namespace platform
