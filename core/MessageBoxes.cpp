/*
 * Shows a note or a warning through the platform's message service. A matching Dock badge is set
 * just before the message and cleared just after it. The badge steps act only when the platform
 * code is "M", compared ignoring case. The message itself is shown on every platform.
 */
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "platform/Services.h"

namespace mCodebaseStd {

namespace {

// Only the platform with a Dock shows badges.
bool hasDock() {
    return mCodeBaseGlv::GETpPlatform().compare(u"M", Qt::CaseInsensitive) == 0;
}

void setBadge(platform::DockBadge badge) {
    if (hasDock()) platform::services().desktop->setDockBadge(badge);
}

void showMessage(platform::MessageIcon icon, const QString& heading, const QString& text) {
    platform::MessageRequest request;
    request.icon = icon;
    request.message = heading;
    request.explanation = text;
    platform::services().messages->show(request);
}

}  // namespace

void sDisplayInformationMessage(const QString& text) {
    sDrawNoteIconDock();
    showMessage(platform::MessageIcon::Note, QStringLiteral("INFORMATION:"), text);
    // The badge stays only until show returns; it is then set back to none.
    sResetDockIcon();
}

void sDisplayWarningMessage(const QString& text) {
    sDrawCautionIconDock();
    showMessage(platform::MessageIcon::Caution, QStringLiteral("WARNING:"), text);
    sResetDockIcon();
}

void sDrawNoteIconDock() {
    setBadge(platform::DockBadge::Note);
}
void sDrawCautionIconDock() {
    setBadge(platform::DockBadge::Caution);
}
void sResetDockIcon() {
    setBadge(platform::DockBadge::None);
}

}  // namespace mCodebaseStd
