/*
 * Keeps the two general preferences in memory and mirrors them in a four-line tagged settings
 * file. sLoadPrefs resets both to "TRUE", then reads the file and takes the values from its third
 * and fourth lines by their tags. If the file cannot be read, it writes those defaults out.
 * sSavePrefs stores the given values first, then rewrites all four lines, with empty reserved
 * values on the first two.
 */
#include "core/GeneralSettings.h"

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/TaggedFile.h"

namespace mGeneralSettings {

namespace {
// Empty until sLoadPrefs or sSavePrefs runs.
QString pUpdateAtStartup;
QString pUseSpeech = QStringLiteral("TRUE");

// Lines 1 and 2 are kept free for later settings; written empty, never read.
const QString kReserved1 = QStringLiteral("pReserved1");
const QString kReserved2 = QStringLiteral("pReserved2");
const QString kUpdateTag = QStringLiteral("pUpdateAtStartup");
const QString kSpeechTag = QStringLiteral("pUseSpeech");
}  // namespace

void sLoadPrefs() {
    // The defaults are set before reading so that a failed read writes them as the new file.
    pUpdateAtStartup = QStringLiteral("TRUE");
    pUseSpeech = QStringLiteral("TRUE");
    const auto lines = core::readLines(mCodeBaseGlv::GETpGeneralSettingsFileName(), 4);
    if (!lines) {
        sSavePrefs(pUpdateAtStartup, pUseSpeech);
        return;
    }
    // A line without its closing tag parses to the empty text, which replaces the "TRUE" default
    // rather than keeping it.
    pUpdateAtStartup = mCodebaseStd::fParseXMLTypeFile(lines->at(2), kUpdateTag);
    pUseSpeech = mCodebaseStd::fParseXMLTypeFile(lines->at(3), kSpeechTag);
}

void sSavePrefs(const QString& updateAtStartup, const QString& useSpeech) {
    pUpdateAtStartup = updateAtStartup;
    pUseSpeech = useSpeech;
    core::writeTaggedLines(mCodeBaseGlv::GETpGeneralSettingsFileName(),
                           {{kReserved1, QString()},
                            {kReserved2, QString()},
                            {kUpdateTag, pUpdateAtStartup},
                            {kSpeechTag, pUseSpeech}});
}

QString GETpUpdateAtStartup() {
    return pUpdateAtStartup;
}
QString GETpUseSpeech() {
    return pUseSpeech;
}

void sReset() {
    pUpdateAtStartup.clear();
    pUseSpeech = QStringLiteral("TRUE");
}

}  // namespace mGeneralSettings
