#include <QApplication>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/TextPrinter.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"
#include "tests/testsupport/ThreadTime.h"
#include "tests/windows/PdfPages.h"

namespace {

// A text of the given number of short lines.
QString lines(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i) rows << QStringLiteral("Line %1 of the clear text").arg(i);
    return rows.join(QLatin1Char('\n'));
}

// The print font's metrics in points.
struct PrintMetrics {
    double lineHeight;
    double wordWidth;
};
PrintMetrics printMetrics() {
    QPdfWriter probe(QStringLiteral("/dev/null"));
    const QFontMetricsF metrics(QApplication::font(), &probe);
    const double toPoints = 72.0 / probe.logicalDpiY();
    return {metrics.lineSpacing() * toPoints,
            metrics.horizontalAdvance(QStringLiteral("word ")) * toPoints};
}

// How many lines of the print font fill the given number of 600-point blocks, roughly.
int linesForBlocks(double blocks) {
    return int(blocks * 600.0 / printMetrics().lineHeight);
}

// One paragraph of repeated words that wraps onto that many blocks, roughly.
QString paragraphForBlocks(double blocks) {
    const int wordsPerLine = int(492.0 / printMetrics().wordWidth);
    return QStringLiteral("word ").repeated(linesForBlocks(blocks) * wordsPerLine);
}

}  // namespace

// The printing procedure shared by the main and help windows, printed into a PDF.
class TextPrinter : public QObject {
    Q_OBJECT
private slots:
    // One block to a page, on whichever paper the user chose: the paper is never changed.
    void printsBlocksOnTheChosenPaper_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("pages");
        const QPageSize a4(QPageSize::A4);
        const QPageSize letter(QPageSize::Letter);
        QTest::newRow("one line, A4") << QStringLiteral("hello world") << a4 << 1;
        QTest::newRow("one line, Letter") << QStringLiteral("hello world") << letter << 1;
        QTest::newRow("one block, A4") << lines(linesForBlocks(0.5)) << a4 << 1;
        QTest::newRow("three blocks, A4") << lines(linesForBlocks(2.5)) << a4 << 3;
        QTest::newRow("three blocks, Letter") << lines(linesForBlocks(2.5)) << letter << 3;
        QTest::newRow("one long paragraph, wrapped, Letter")
            << paragraphForBlocks(1.5) << letter << 2;
    }
    void printsBlocksOnTheChosenPaper() {
        QFETCH(QString, text);
        QFETCH(QPageSize, paper);
        QFETCH(int, pages);
        testsupport::FakeServices fakes;
        QTemporaryDir dir;
        fakes.printing->pdfPath = dir.filePath(QStringLiteral("out.pdf"));
        fakes.printing->paper = paper;

        core::printText(text, nullptr);

        QCOMPARE(fakes.printing->dialogs, 1);
        QVERIFY(fakes.messages->shown.isEmpty());
        QCOMPARE(pdfPageSizes(fakes.printing->pdfPath), QList<QSizeF>(pages, pointsOf(paper)));
        // Other threads and pending events get a turn after every block.
        QVERIFY(fakes.desktop->yields >= pages);
    }

    // Each page holds only its own whole lines, so search and copy in the PDF find every line
    // once, in order: none of a neighbouring page's lines hidden under the page's clip.
    void eachLineIsOnOnePageOnly_data() {
        QTest::addColumn<QStringList>("numbered");
        QTest::addColumn<QString>("separator");
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
        QTest::newRow("120 lines") << lines << QStringLiteral("\n");
        // The lines a long paragraph wraps into break between pages the same way.
        QStringList words;
        for (int i = 1; i <= 1000; ++i)
            words << QStringLiteral("Line_%1").arg(i, 4, 10, QLatin1Char('0'));
        QTest::newRow("one wrapped paragraph") << words << QStringLiteral(" ");
    }
    void eachLineIsOnOnePageOnly() {
        QFETCH(QStringList, numbered);
        QFETCH(QString, separator);
        testsupport::FakeServices fakes;
        QTemporaryDir dir;
        fakes.printing->pdfPath = dir.filePath(QStringLiteral("out.pdf"));

        core::printText(numbered.join(separator), nullptr);

        const qsizetype pages = pdfPageSizes(fakes.printing->pdfPath).size();
        QVERIFY2(pages >= 2, qPrintable(QStringLiteral("%1 page(s)").arg(pages)));
        // The whole file's text holds the pages in order: a line on two pages shows up twice.
        const QString found = pdfText(fakes.printing->pdfPath);
        QVERIFY2(!found.isNull(), "pdftotext (poppler-utils) did not read the PDF");
        static const QRegularExpression number(QStringLiteral("Line[ _]\\d+"));
        QStringList printed;
        for (auto it = number.globalMatch(found); it.hasNext();) printed << it.next().captured();
        QCOMPARE(printed, numbered);
    }

    // A line without a place to break lays out in time linear in its length: it prints at
    // about the cost of as many characters of words, both measured in this thread's processor
    // time in the same run. Laid out at word boundaries, it cost some 6 times as much at this
    // length (the excess grows with the length; every page costs the PDF writer alike).
    void lineWithoutSpacesPrintsAtTheCostOfWords() {
        const qsizetype size = 200000;
        const auto cost = [](const QString& text) {
            QTemporaryDir dir;
            QPdfWriter pdf(dir.filePath(QStringLiteral("out.pdf")));
            const qint64 start = testsupport::threadTime();
            core::printTextOn(pdf, text, QApplication::font());
            return testsupport::threadTime() - start;
        };
        const QString words = QStringLiteral("word ").repeated(size / 5);
        const QString line(size, u'x');
        // Fonts and caches filled first, on a small part of each.
        cost(words.left(size / 30));
        cost(line.left(size / 30));
        const qint64 wordsCost = cost(words);
        const qint64 lineCost = cost(line);
        QVERIFY2(lineCost < 4 * wordsCost, qPrintable(QStringLiteral("%1 ms against %2 ms")
                                                          .arg(lineCost / 1000000)
                                                          .arg(wordsCost / 1000000)));
    }

    void emptyTextPrintsNothing() {
        testsupport::FakeServices fakes;
        QTemporaryDir dir;
        fakes.printing->pdfPath = dir.filePath(QStringLiteral("out.pdf"));
        core::printText(QString(), nullptr);
        QCOMPARE(fakes.printing->dialogs, 0);
        QCOMPARE(fakes.messages->explanations(),
                 QStringList{QStringLiteral("There is Nothing to Print ...")});
        QCOMPARE(fakes.messages->shown.first().icon, platform::MessageIcon::Note);
        QVERIFY(!QFile::exists(fakes.printing->pdfPath));
    }

    void cancelledDialogSaysNothing() {
        testsupport::FakeServices fakes;  // no pdfPath: the dialog is cancelled
        core::printText(QStringLiteral("hello"), nullptr);
        QCOMPARE(fakes.printing->dialogs, 1);
        QVERIFY(fakes.messages->shown.isEmpty());
    }
};

ZANDREL_TEST(TextPrinter);
#include "tst_TextPrinter.moc"
