#include "windows/HelpText.h"

#include <QApplication>

namespace {

void registerPalette() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    QPalette palette = QApplication::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, QColor(129, 123, 103));
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    // Without a resolve mask, each widget of the class takes this very palette, its copies
    // included, instead of a fresh palette resolved from it.
    palette.setResolveMask(0);
    QApplication::setPalette(palette, HelpText::staticMetaObject.className());
}

}  // namespace

HelpText::HelpText(QWidget* parent) : QPlainTextEdit((registerPalette(), parent)) {}
