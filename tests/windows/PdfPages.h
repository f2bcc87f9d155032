#pragma once

#include <QFile>
#include <QList>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// The page sizes of a PDF file in points, read from the /MediaBox of each /Type /Page object.
inline QList<QSizeF> pdfPageSizes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString pdf = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    static const QRegularExpression box(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    QList<QSizeF> sizes;
    for (auto it = page.globalMatch(pdf); it.hasNext();) {
        const auto match = it.next();
        // The page object's dictionary runs from its "obj" to its "endobj".
        const qsizetype start = pdf.lastIndexOf(QLatin1String(" obj"), match.capturedStart());
        const qsizetype end = pdf.indexOf(QLatin1String("endobj"), match.capturedEnd());
        const auto found = box.match(pdf.mid(start, end - start));
        if (!found.hasMatch()) {
            sizes << QSizeF();
            continue;
        }
        sizes << QSizeF(found.captured(3).toDouble() - found.captured(1).toDouble(),
                        found.captured(4).toDouble() - found.captured(2).toDouble());
    }
    return sizes;
}

// A paper's size in points, as a PDF page of that paper has it.
inline QSizeF pointsOf(const QPageSize& paper) {
    return QSizeF(paper.sizePoints());
}

// The text of a PDF file, page after page, as search and copy in a PDF viewer find it: read by
// pdftotext from poppler-utils, in one run for all pages. A null string when pdftotext did not
// run.
inline QString pdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Waits for the end of the run however long a busy machine makes it.
    if (!pdftotext.waitForFinished(-1) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
