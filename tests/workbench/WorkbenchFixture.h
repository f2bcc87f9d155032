#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "core/Zandrel.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FolderEntries.h"
#include "tests/testsupport/OpenFiles.h"
#include "workbench/FeedbackList.h"
#include "workbench/wMain.h"

// The main window with fresh fakes, an empty feedback list, the secret "abcd", speech off
// and no document handed in; files go to a fresh temporary Desktop.
struct WorkbenchFixture {
    std::unique_ptr<testsupport::FakeServices> fakes;
    wMain* window = nullptr;

    void setUp() {
        fakes = std::make_unique<testsupport::FakeServices>();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        mCodebaseStd::sSetFileNameConstants();
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
        window = wMain::instance();
        window->edtSecret->setText(QStringLiteral("abcd"));
        window->lstFeedback->clear();
        App().pOpenedFile.clear();
        fakes->messages->shown.clear();
    }
    void tearDown() {
        whileWritingTimer.reset();
        App().pOpenedFile.clear();
        fakes.reset();
    }

    QString desktop() const { return fakes->desktop->desktopFolder(); }

    // Newest first, as the list shows them.
    QStringList feedback() const {
        QStringList rows;
        for (int i = 0; i < window->lstFeedback->rowCount(); ++i)
            rows << window->lstFeedback->text(i, 1);
        return rows;
    }

    QStringList desktopFiles() const {
        return QDir(desktop()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Every entry of the folder: hidden ones, links and dangling links included.
    static QStringList entries(const QString& folder) { return testsupport::everyEntry(folder); }

    // Runs `action` once, from the event loop, while a file is being written into `folder`:
    // after the stream has started (this process holds a file open there, which has no name
    // until it is complete) and before the commit.
    void whileWriting(const QString& folder, std::function<void()> action) {
        whileWritingTimer = std::make_unique<QTimer>();
        QObject::connect(whileWritingTimer.get(), &QTimer::timeout, [this, folder, action] {
            if (!writingInto(folder)) return;
            whileWritingTimer->stop();
            action();
        });
        whileWritingTimer->start(0);
    }
    static bool writingInto(const QString& folder) {
        return testsupport::bytesWrittenInto(folder) >= 0;
    }
    std::unique_ptr<QTimer> whileWritingTimer;

    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(content);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
