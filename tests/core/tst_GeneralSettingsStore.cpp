#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/GeneralSettings.h"
#include "platform/Errors.h"
#include "tests/core/SettingsFiles.h"
#include "tests/testsupport/BytesRead.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FileSizeLimit.h"
#include "tests/testsupport/NonRegularFiles.h"
#include "tests/testsupport/PeakMemory.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"

namespace {
QString fileOf(const QString& update, const QString& speech) {
    return "<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n<pUpdateAtStartup>" + update +
           "</pUpdateAtStartup>\n<pUseSpeech>" + speech + "</pUseSpeech>\n";
}
}  // namespace

// The two general preferences in the general-settings file.
class GeneralSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fakes_ = std::make_unique<testsupport::FakeServices>();
        mCodeBaseGlv::sReset();
        mGeneralSettings::sReset();
        mCodebaseStd::sSetFileNameConstants();
        path_ = mCodeBaseGlv::GETpGeneralSettingsFileName();
    }
    void cleanup() { fakes_.reset(); }

    void beforeLoading() {
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString());
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
    }

    void firstRunWritesTheDefaults() {
        mGeneralSettings::sLoadPrefs();
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("TRUE"));
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
        QCOMPARE(settingsfiles::read(path_), fileOf("TRUE", "TRUE"));
    }

    // Values are kept exactly as read; missing or misplaced lines read as empty (off).
    void loadReadsLinesByPosition_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("speech");
        QTest::newRow("written by us") << fileOf("FALSE", "TRUE") << "FALSE"
                                       << "TRUE";
        QTest::newRow("lower case") << fileOf("true", "false") << "true"
                                    << "false";
        QTest::newRow("two lines only") << "<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                                        << ""
                                        << "";
        QTest::newRow("swapped") << "<a></a>\n<b></b>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                                    "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                                 << ""
                                 << "";
        QTest::newRow("reserved lines ignored") << "<pUseSpeech>TRUE</pUseSpeech>\nx\n"
                                                   "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                                                   "<pUseSpeech>FALSE</pUseSpeech>"
                                                << "FALSE"
                                                << "FALSE";
        QTest::newRow("empty file") << ""
                                    << ""
                                    << "";
    }
    void loadReadsLinesByPosition() {
        QFETCH(QString, file);
        QFETCH(QString, update);
        QFETCH(QString, speech);
        settingsfiles::write(path_, file);
        mGeneralSettings::sLoadPrefs();
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), update);
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), speech);
        QCOMPARE(settingsfiles::read(path_), file);  // loading never rewrites a file
    }

    // A damaged line longer than 64 KiB is read only as far as its start and the rest skipped
    // without being held; the lines after it keep their values. Reading stops after the first
    // MiB, so a file of any size (here 20 GB without a line end) is read no further and the
    // lines past that read as missing. Each row in its own process, where its peak can fail.
    void longLinesAreCut_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("zeros");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("speech");
        const QString file = fileOf("FALSE", "true");
        const qsizetype reservedEnd = file.indexOf("</pReserved1>");
        QTest::newRow("reserved line")
            << file.left(reservedEnd) << qint64(512 << 10) << file.mid(reservedEnd) << "FALSE"
            << "true";
        // Cut before its closing tag, the line holds no value: the check is off.
        const qsizetype updateEnd = file.indexOf("</pUpdateAtStartup>");
        QTest::newRow("inside a value")
            << file.left(updateEnd) << qint64(512 << 10) << file.mid(updateEnd) << ""
            << "true";
        QTest::newRow("20 GB without a line end")
            << file.left(reservedEnd) << qint64(20) * 1000 * 1000 * 1000 << file.mid(reservedEnd)
            << ""
            << "";
    }
    void longLinesAreCut() {
        if (testsupport::ranInChild(this)) return;
        QFETCH(QString, before);
        QFETCH(qint64, zeros);
        QFETCH(QString, after);
        QFETCH(QString, update);
        QFETCH(QString, speech);
        settingsfiles::writeWithZeros(path_, before, zeros, after);
        const qint64 peak = testsupport::peakMemory();
        const qint64 read = testsupport::bytesRead();
        mGeneralSettings::sLoadPrefs();
        QVERIFY(testsupport::bytesRead() - read < 2 << 20);
        QVERIFY(testsupport::peakMemory() - peak < 32 << 20);
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), update);
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), speech);
    }

    void saveRewritesTheFile() {
        mGeneralSettings::sLoadPrefs();
        mGeneralSettings::sSavePrefs("FALSE", "FALSE");
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("FALSE"));
        QCOMPARE(settingsfiles::read(path_), fileOf("FALSE", "FALSE"));
        mGeneralSettings::sReset();
        mGeneralSettings::sLoadPrefs();
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("FALSE"));
    }

    // Anything but a regular file in the file's place (or where its link leads) is no settings
    // file: read as missing at once (a pipe would wait for a writer for ever), and the save of
    // the defaults fails through the store's error path, leaving the thing as it was.
    void nonRegularFileStaysAsItWas_data() { testsupport::nonRegularKindRows(); }
    void nonRegularFileStaysAsItWas() {
        QFETCH(QString, kind);
        const testsupport::NonRegularInPlace thing(kind, path_);
        if (!thing.made()) QSKIP("The system does not let this test make it");
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, mGeneralSettings::sLoadPrefs());
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
        QVERIFY(thing.unchanged());
    }

    // A settings file kept elsewhere and linked into place stays linked when it is saved.
    void linkedFileStaysLinked() {
        const QString elsewhere = QFileInfo(path_).dir().filePath("dotfiles/general.ini");
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
        settingsfiles::write(elsewhere, fileOf("TRUE", "TRUE"));
        QVERIFY(QFile::link(elsewhere, path_));
        mGeneralSettings::sLoadPrefs();
        mGeneralSettings::sSavePrefs("FALSE", "TRUE");
        QVERIFY(QFileInfo(path_).isSymLink());
        QCOMPARE(settingsfiles::read(elsewhere), fileOf("FALSE", "TRUE"));
        QFile::remove(path_);
        QDir(QFileInfo(elsewhere).path()).removeRecursively();
    }

    void unwritableFileThrowsAfterStoring() {
        mCodeBaseGlv::SETpGeneralSettingsFileName(path_ + "/no/such/folder/file.ini");
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, mGeneralSettings::sLoadPrefs());
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                                 mGeneralSettings::sSavePrefs("FALSE", "TRUE"));
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("FALSE"));
    }

    // A save that fails part-way (past a file-size limit, as on a full disk) keeps the old file
    // whole, so the next start still has the settings; the failure reaches the caller.
    void failingWriteKeepsTheOldFile() {
        settingsfiles::write(path_, fileOf("TRUE", "TRUE"));
        mGeneralSettings::sLoadPrefs();
        {
            testsupport::FileSizeLimit limit(16);
            QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                                     mGeneralSettings::sSavePrefs("FALSE", "FALSE"));
        }
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("FALSE"));
        QCOMPARE(settingsfiles::read(path_), fileOf("TRUE", "TRUE"));
        const QFileInfo file(path_);
        QCOMPARE(file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{file.fileName()});
        mGeneralSettings::sReset();
        mGeneralSettings::sLoadPrefs();
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("TRUE"));
        QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
    }

private:
    std::unique_ptr<testsupport::FakeServices> fakes_;
    QString path_;
};

ZANDREL_TEST(GeneralSettingsStore);
#include "tst_GeneralSettingsStore.moc"
