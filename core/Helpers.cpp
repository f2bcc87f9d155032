#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QUrl>

#include "core/Characters.h"
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/ProgramInfo.h"
#include "platform/Services.h"

namespace mCodebaseStd {

namespace {
std::function<void(bool, QWidget*)>& updateChecker() {
    static std::function<void(bool, QWidget*)> checker;
    return checker;
}

// The screen's pace: turning the event loop more often than a frame shows nothing new and
// only costs time.
constexpr qint64 kYieldPaceMs = 16;

// Started at the end of the last turn that sYield gave.
QElapsedTimer& sinceLastYield() {
    static QElapsedTimer timer;
    return timer;
}
}  // namespace

QString fParseXMLTypeFile(const QString& text, const QString& tag) {
    // Positions count from 1 with 0 for "absent"; a missing opening tag reads as if it stood
    // at the very start, and a missing or early closing tag gives the empty text.
    const qsizetype p = text.indexOf(QLatin1Char('<') + tag + QLatin1Char('>')) + 1;
    const qsizetype q = text.indexOf(QStringLiteral("</") + tag + QLatin1Char('>')) + 1;
    const qsizetype start = p + tag.size() + 2;
    const qsizetype length = q - start;
    if (length < 0) return QString();
    return text.mid(start - 1, length);
}

QString fFixStringLength(QString text, int length, const QString& fill) {
    // Lengths count characters (code points): a character outside the basic plane is one
    // character, and a cut never splits it.
    if (length < 0) length = 0;
    text.truncate(core::unitsOfFirst(text, length));
    if (fill.isEmpty()) return text;
    const qsizetype passes = length - core::characterCount(text);
    for (qsizetype i = 0; i < passes; ++i) {
        text += fill;
        sYieldAtPace();
    }
    return text;
}

QString fGetDateFromComputer() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ") +
           locale.toString(now.time(), QLocale::LongFormat);
}

void sSendFeedback() {
    const QString address = QStringLiteral("mailto:") + mProgramInfo::GETpProgramName() +
                            QLatin1Char('.') + mCodeBaseGlv::GETpPlatform() + QLatin1Char('-') +
                            mProgramInfo::GETpProgramVersion() + QStringLiteral("-feedback@") +
                            mProgramInfo::GETpMakerDomain();
    platform::services().desktop->openUrl(QUrl(address.toLower()));
}

void sCheckForUpdates(bool showResult, QWidget* window) {
    if (updateChecker()) updateChecker()(showResult, window);
}

void setUpdateChecker(std::function<void(bool showResult, QWidget* window)> checker) {
    updateChecker() = std::move(checker);
}

void sYield() {
    // Without a desktop (the core used on its own, as by the benchmarks) only the other
    // threads get their turn.
    if (platform::Desktop* desktop = platform::services().desktop.get()) desktop->processEvents();
    QThread::yieldCurrentThread();
    sinceLastYield().start();
}

void sYieldAtPace() {
    const QElapsedTimer& since = sinceLastYield();
    if (!since.isValid() || since.hasExpired(kYieldPaceMs)) sYield();
}

}  // namespace mCodebaseStd
