#include "workbench/SecretInput.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "core/Characters.h"

namespace {

// Every such character lies in the basic plane, so a UTF-16 unit stands for it alone.
bool isInvisibleBreak(QChar unit) {
    switch (unit.category()) {
        case QChar::Other_Control:        // C0, DEL, C1: line feed, tab, NEL, escape ...
        case QChar::Separator_Line:       // U+2028
        case QChar::Separator_Paragraph:  // U+2029
            return true;
        default:
            return false;
    }
}

class SecretInput : public QValidator {
public:
    SecretInput(int characters, QObject* parent) : QValidator(parent), limit_(characters) {}

    State validate(QString& input, int& pos) const override {
        dropInvisibleBreaks(input, pos);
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
    static void dropInvisibleBreaks(QString& input, int& pos) {
        qsizetype kept = 0;
        int keptBeforeCursor = 0;
        for (qsizetype at = 0; at < input.size(); ++at) {
            if (isInvisibleBreak(input.at(at))) continue;
            if (at < pos) ++keptBeforeCursor;
            input[kept++] = input.at(at);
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
