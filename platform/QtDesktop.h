/*
 * Desktop carried out on Qt: see QtDesktop.cpp.
 */
#pragma once

#include <QIcon>

#include "platform/Desktop.h"

namespace platform {

class QtDesktop : public Desktop {
public:
    void setClipboardText(const QString& text) override;
    QString clipboardText() const override;
    bool openUrl(const QUrl& url) override;
    QString preferencesFolder() const override;
    QString desktopFolder() const override;
    QSize mainScreenSize() const override;
    void setDockBadge(DockBadge badge) override;
    void quit() override;
    bool quitting() const override { return quitting_; }
    void processEvents() override;

private:
    // Empty until the first setDockBadge call; from then on it holds the icon without a badge.
    QIcon plainIcon_;
    bool quitting_ = false;
};

}  // namespace platform
