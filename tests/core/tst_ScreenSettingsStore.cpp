#include <QFileInfo>
#include <QTest>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ScreenSettings.h"
#include "platform/Errors.h"
#include "tests/core/SettingsFiles.h"
#include "tests/testsupport/BytesRead.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/NonRegularFiles.h"
#include "tests/testsupport/PeakMemory.h"
#include "tests/testsupport/RowInChild.h"
#include "tests/testsupport/TestRegistry.h"

namespace {
QList<int> allValues() {
    return {mScreenSettings::GETpWinHeight(), mScreenSettings::GETpWinWidth(),
            mScreenSettings::GETpWinLeft(),   mScreenSettings::GETpWinTop(),
            mScreenSettings::GETpWinTransp(), mScreenSettings::GEThWinHeight(),
            mScreenSettings::GEThWinWidth(),  mScreenSettings::GEThWinLeft(),
            mScreenSettings::GEThWinTop(),    mScreenSettings::GEThWinTransp()};
}

QString fileOf(const QList<int>& v) {
    QStringList texts;
    for (int value : v) texts << QString::number(value);
    return settingsfiles::screenSettings(texts);
}
}  // namespace

// Window geometry and transparency between runs, in the screen-settings file.
class ScreenSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fakes_ = std::make_unique<testsupport::FakeServices>();
        mCodeBaseGlv::sReset();
        mScreenSettings::sReset();
        mCodebaseStd::sSetFileNameConstants();
        path_ = mCodeBaseGlv::GETpScreenSettingsFileName();
    }
    void cleanup() { fakes_.reset(); }

    void firstRunWritesTenLines() {
        mScreenSettings::sLoadPrefs();
        QVERIFY(!QFileInfo::exists(path_));
        QCOMPARE(allValues(), QList<int>(10, 0));
        mScreenSettings::sSavePrefs("wMain", 500, 700, -300, 40, 85);
        QCOMPARE(settingsfiles::read(path_), fileOf({500, 700, -300, 40, 85, 0, 0, 0, 0, 0}));
    }

    void loadReadsLinesByPosition_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("values");
        const QList<int> all{1, 2, -3, 4, 5, 6, 7, 8, -9, 10};
        QTest::newRow("complete") << fileOf(all) << all;
        QTest::newRow("help lines missing")
            << fileOf(all.mid(0, 5)) << QList<int>{1, 2, -3, 4, 5, 0, 0, 0, 0, 0};
        QTest::newRow("empty file") << "" << QList<int>(10, 0);
        QTest::newRow("CRLF line ends") << fileOf(all).replace("\n", "\r\n") << all;
        QString swapped = fileOf(all);
        swapped.replace("<pWinHeight>1</pWinHeight>\n<pWinWidth>2</pWinWidth>",
                        "<pWinWidth>2</pWinWidth>\n<pWinHeight>1</pWinHeight>");
        QTest::newRow("swapped lines") << swapped << QList<int>{0, 0, -3, 4, 5, 6, 7, 8, -9, 10};
        QTest::newRow("not numbers")
            << "<pWinHeight>abc</pWinHeight>\n<pWinWidth> 640px</pWinWidth>\n"
            << QList<int>{0, 640, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("fraction") << "<pWinHeight>480.7</pWinHeight>\n"
                                  << QList<int>{480, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    // A short file is read in one go: lines missing at its end cost no further reads. Reading
    // it takes two calls (its bytes, then its end) and the counter's own reading two more; each
    // missing line used to cost one of its own.
    void loadReadsLinesByPosition() {
        QFETCH(QString, file);
        QFETCH(QList<int>, values);
        settingsfiles::write(path_, file);
        const qint64 calls = testsupport::readCalls();
        mScreenSettings::sLoadPrefs();
        const qint64 made = testsupport::readCalls() - calls;
        QVERIFY2(made <= 6, qPrintable(QStringLiteral("%1 read calls").arg(made)));
        QCOMPARE(allValues(), values);
    }

    // Saving one window rewrites the other's values as loaded; any other key changes nothing.
    void saveKeepsTheOtherWindow_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("wHelp") << "wHelp" << QList<int>{1, 2, 3, 4, 5, 60, 70, -80, 90, 95};
        QTest::newRow("WMAIN") << "WMAIN" << QList<int>{60, 70, -80, 90, 95, 6, 7, 8, 9, 10};
        QTest::newRow("other key") << "wAbout" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }
    void saveKeepsTheOtherWindow() {
        QFETCH(QString, key);
        QFETCH(QList<int>, values);
        settingsfiles::write(path_, fileOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        mScreenSettings::sLoadPrefs();
        mScreenSettings::sSavePrefs(key, 60, 70, -80, 90, 95);
        QCOMPARE(allValues(), values);
        QCOMPARE(settingsfiles::read(path_), fileOf(values));
        mScreenSettings::sReset();
        mScreenSettings::sLoadPrefs();
        QCOMPARE(allValues(), values);
    }

    // A damaged line longer than 64 KiB is read only as far as its start and the rest skipped
    // without being held; the lines after it keep their values. Reading stops after the first
    // MiB, so a file of any size (here 20 GB without a line end) is read no further and the
    // lines past that read as missing. Each row in its own process, where its peak can fail.
    void longLinesAreCut_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("zeros");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("values");
        const QList<int> all{1, 2, -3, 4, 5, 6, 7, 8, -9, 10};
        const QString rest = fileOf(all).section('\n', 1);
        QTest::newRow("after the first tag")
            << "<pWinHeight>1</pWinHeight>" << qint64(512 << 10) << "\n" + rest << all;
        // Cut before its closing tag, the line holds no value.
        QTest::newRow("inside the first value")
            << "<pWinHeight>1" << qint64(512 << 10) << "</pWinHeight>\n" + rest
            << QList<int>{0, 2, -3, 4, 5, 6, 7, 8, -9, 10};
        QTest::newRow("20 GB without a line end")
            << "<pWinHeight>1</pWinHeight>" << qint64(20) * 1000 * 1000 * 1000 << "\n" + rest
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void longLinesAreCut() {
        if (testsupport::ranInChild(this)) return;
        QFETCH(QString, before);
        QFETCH(qint64, zeros);
        QFETCH(QString, after);
        QFETCH(QList<int>, values);
        settingsfiles::writeWithZeros(path_, before, zeros, after);
        const qint64 peak = testsupport::peakMemory();
        const qint64 read = testsupport::bytesRead();
        mScreenSettings::sLoadPrefs();
        QVERIFY(testsupport::bytesRead() - read < 2 << 20);
        QVERIFY(testsupport::peakMemory() - peak < 32 << 20);
        QCOMPARE(allValues(), values);
    }

    void transparencySettersReachTheFileOnSave() {
        mScreenSettings::SETpWinTransp(100);
        mScreenSettings::SEThWinTransp(55);
        QVERIFY(!QFileInfo::exists(path_));
        mScreenSettings::sSavePrefs("none", 1, 1, 1, 1, 1);
        QCOMPARE(settingsfiles::read(path_), fileOf({0, 0, 0, 0, 100, 0, 0, 0, 0, 55}));
    }

    // Only a regular file is replaced: the save fails through the store's error path and
    // anything else in the file's place, or where its link leads, stays as it was.
    void nonRegularFileStaysAsItWas_data() { testsupport::nonRegularKindRows(); }
    void nonRegularFileStaysAsItWas() {
        QFETCH(QString, kind);
        const testsupport::NonRegularInPlace thing(kind, path_);
        if (!thing.made()) QSKIP("The system does not let this test make it");
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                                 mScreenSettings::sSavePrefs("wMain", 1, 2, 3, 4, 5));
        QVERIFY(thing.unchanged());
    }

    void unwritableFileThrowsAfterStoring() {
        mCodeBaseGlv::SETpScreenSettingsFileName(path_ + "/no/such/folder/file.ini");
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError,
                                 mScreenSettings::sSavePrefs("wMain", 1, 2, 3, 4, 5));
        QCOMPARE(mScreenSettings::GETpWinTransp(), 5);
        mCodeBaseGlv::SETpScreenSettingsFileName(QString());
        QVERIFY_THROWS_EXCEPTION(platform::NilObjectError,
                                 mScreenSettings::sSavePrefs("wMain", 1, 2, 3, 4, 5));
    }

private:
    std::unique_ptr<testsupport::FakeServices> fakes_;
    QString path_;
};

ZANDREL_TEST(ScreenSettingsStore);
#include "tst_ScreenSettingsStore.moc"
