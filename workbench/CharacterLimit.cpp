#include "workbench/CharacterLimit.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "core/Characters.h"

namespace {

class CharacterLimit : public QValidator {
public:
    CharacterLimit(int characters, QObject* parent) : QValidator(parent), limit_(characters) {}

    State validate(QString& input, int& pos) const override {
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
    const int limit_;
};

}  // namespace

void setCharacterLimit(QLineEdit* field, int characters) {
    field->setValidator(new CharacterLimit(characters, field));
}
