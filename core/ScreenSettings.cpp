/*
 * Keeps the height, width, left, top and transparency of the main and help windows as ten
 * in-memory integers, loaded from a settings file of tagged lines that are read by position.
 * sLoadPrefs fills them at start-up, and the getters read them. sSavePrefs overwrites one window's
 * five values, then rewrites the whole file from all ten, so the other window keeps its last
 * loaded or set values.
 */
#include "core/ScreenSettings.h"

#include <array>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/TaggedFile.h"
#include "core/Zandrel.h"

namespace mScreenSettings {

namespace {

// The ten values in the order of the file's lines, each named by its tag.
enum Slot {
    // The order here is the file's line order and the index into kTags and values; each window's
    // five slots are contiguous in height, width, left, top, transparency order, which store
    // relies on.
    pWinHeight,
    pWinWidth,
    pWinLeft,
    pWinTop,
    pWinTransp,
    hWinHeight,
    hWinWidth,
    hWinLeft,
    hWinTop,
    hWinTransp,
    kSlots
};
// Entry i must name slot i: line i of the file is parsed with this tag.
const std::array<const char*, kSlots> kTags = {"pWinHeight", "pWinWidth",  "pWinLeft",  "pWinTop",
                                               "pWinTransp", "hWinHeight", "hWinWidth", "hWinLeft",
                                               "hWinTop",    "hWinTransp"};
std::array<int, kSlots> values{};

void store(Slot first, int height, int width, int left, int top, int transparency) {
    values[first] = height;
    values[first + 1] = width;
    values[first + 2] = left;
    values[first + 3] = top;
    values[first + 4] = transparency;
}

}  // namespace

void sLoadPrefs() {
    const auto lines = core::readLines(mCodeBaseGlv::GETpScreenSettingsFileName(), kSlots);
    // A file that is missing, not a regular file or unopenable leaves every value as it was (0
    // before any load); an unreadable number reads as 0.
    if (!lines) return;
    for (int i = 0; i < kSlots; ++i)
        values[i] = core::leadingInteger(
            mCodebaseStd::fParseXMLTypeFile(lines->at(i), QLatin1String(kTags[i])));
}

void sSavePrefs(const QString& windowKey, int height, int width, int left, int top,
                int transparency) {
    // A key naming neither window stores nothing, yet the file is still rewritten with the current
    // ten values.
    if (windowKey.compare(u"wMain", Qt::CaseInsensitive) == 0)
        store(pWinHeight, height, width, left, top, transparency);
    if (windowKey.compare(u"wHelp", Qt::CaseInsensitive) == 0)
        store(hWinHeight, height, width, left, top, transparency);
    QList<core::TaggedLine> lines;
    for (int i = 0; i < kSlots; ++i)
        lines.append({QLatin1String(kTags[i]), QString::number(values[i])});
    core::writeTaggedLines(mCodeBaseGlv::GETpScreenSettingsFileName(), lines);
}

void sSavePrefsOnClose(const QString& windowKey, int height, int width, int left, int top,
                       int transparency) {
    try {
        sSavePrefs(windowKey, height, width, left, top, transparency);
    } catch (...) {
        App().Event_UnhandledException();
    }
}

int GETpWinHeight() {
    return values[pWinHeight];
}
int GETpWinWidth() {
    return values[pWinWidth];
}
int GETpWinLeft() {
    return values[pWinLeft];
}
int GETpWinTop() {
    return values[pWinTop];
}
int GETpWinTransp() {
    return values[pWinTransp];
}
int GEThWinHeight() {
    return values[hWinHeight];
}
int GEThWinWidth() {
    return values[hWinWidth];
}
int GEThWinLeft() {
    return values[hWinLeft];
}
int GEThWinTop() {
    return values[hWinTop];
}
int GEThWinTransp() {
    return values[hWinTransp];
}
// Only transparency can be set directly; the new value reaches the file only with the next
// sSavePrefs.
void SETpWinTransp(int value) {
    values[pWinTransp] = value;
}
void SEThWinTransp(int value) {
    values[hWinTransp] = value;
}

void sReset() {
    values.fill(0);
}

}  // namespace mScreenSettings
