#include "workbench/SecretInput.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "core/Characters.h"

namespace {

bool isTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}

// The format characters that show something: a sign drawn before the number that follows.
bool isPrependedMark(char32_t c) {
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 ||
           c == 0x0891 || c == 0x08E2 || c == 0x110BD || c == 0x110CD;
}

// What an emoji tag sequence starts from: an emoji (a symbol, a skin tone, the emoji
// presentation selector) or the tag before.
bool startsTags(char32_t previous) {
    switch (QChar::category(previous)) {
        case QChar::Symbol_Other:
        case QChar::Symbol_Modifier:
            return true;
        default:
            return previous == 0xFE0F || isTag(previous);
    }
}

// Whether the field would show `c`, which comes after `previous` (0 at the start), as nothing
// while it still changed the key.
bool showsNothing(char32_t c, char32_t previous) {
    switch (QChar::category(c)) {
        case QChar::Other_Control:        // C0, DEL, C1: line feed, tab, NEL, escape ...
        case QChar::Separator_Line:       // U+2028
        case QChar::Separator_Paragraph:  // U+2029
            return true;
        case QChar::Other_Format:
            if (c == 0x200C || c == 0x200D) return false;  // joiners change the shapes shown
            if (isTag(c)) return !startsTags(previous);
            return !isPrependedMark(c);
        default:
            return false;
    }
}

class SecretInput : public QValidator {
public:
    SecretInput(int characters, QObject* parent) : QValidator(parent), limit_(characters) {}

    State validate(QString& input, int& pos) const override {
        dropInvisible(input, pos);
        const qsizetype excess = core::characterCount(input) - limit_;
        if (excess <= 0) return Acceptable;
        // What was typed or pasted ends at the cursor: what does not fit is dropped from its
        // end, as setMaxLength does.
        const QStringView before = QStringView(input).left(pos);
        const qsizetype keep = std::max<qsizetype>(0, core::characterCount(before) - excess);
        const qsizetype from = core::unitsOfFirst(before, keep);
        input.remove(from, pos - from);
        pos = int(from);
        // Anything still over the limit (the cursor stood before it) goes from the end.
        input.truncate(core::unitsOfFirst(input, limit_));
        return Acceptable;
    }

private:
    static void dropInvisible(QString& input, int& pos) {
        qsizetype kept = 0;
        int keptBeforeCursor = 0;
        char32_t previous = 0;
        for (qsizetype at = 0; at < input.size();) {
            const bool pair = input.at(at).isHighSurrogate() && at + 1 < input.size() &&
                              input.at(at + 1).isLowSurrogate();
            const qsizetype length = pair ? 2 : 1;
            const char32_t c = pair ? QChar::surrogateToUcs4(input.at(at), input.at(at + 1))
                                    : input.at(at).unicode();
            if (!showsNothing(c, previous)) {
                for (qsizetype unit = at; unit < at + length; ++unit) {
                    if (unit < pos) ++keptBeforeCursor;
                    input[kept++] = input.at(unit);
                }
                previous = c;
            }
            at += length;
        }
        if (kept == input.size()) return;
        input.truncate(kept);
        pos = keptBeforeCursor;
    }

    const int limit_;
};

}  // namespace

void setSecretInput(QLineEdit* field, int characters) {
    field->setValidator(new SecretInput(characters, field));
}
