#include "platform/QtMessages.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <cstdio>

#include "platform/ProcessSignals.h"

namespace platform {

namespace {

// A box never grows past the screen: an explanation taller than half of it scrolls inside the
// box, which keeps the buttons in reach.
void keepOnScreen(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const QScreen* screen =
        box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!grid || !label || !screen) return;
    constexpr int kWidth = 480;
    const int room = screen->availableGeometry().height() / 2;
    label->setWordWrap(true);
    if (label->heightForWidth(kWidth) <= room) return;

    const int index = grid->indexOf(label);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    delete grid->takeAt(index);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(kWidth, room);
    grid->addWidget(scroll, row, column, rowSpan, columnSpan);
}

}  // namespace

QString QtMessages::richText(const QString& plain) {
    // Rich text would fold runs of blanks and line ends into one blank.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>")
        .arg(plain.toHtmlEscaped());
}

int QtMessages::show(const MessageRequest& request) {
    // Nobody waits for an answer while the program quits on a signal (a logout may be under
    // way): what the box would say is left where it can still be read.
    if (quitSignalled()) {
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(request.message),
                     qUtf8Printable(request.explanation));
        std::fflush(stderr);
        return -1;
    }
    QMessageBox box(request.parent);
    switch (request.icon) {
        case MessageIcon::Note:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Caution:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setText(QStringLiteral("<b>%1</b>").arg(richText(request.message)));
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(richText(request.explanation));
    box.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    QList<QPushButton*> buttons;
    if (request.buttons.isEmpty()) {
        buttons << box.addButton(QMessageBox::Ok);
    } else {
        for (qsizetype i = 0; i < request.buttons.size(); ++i) {
            const auto role = i == 0   ? QMessageBox::AcceptRole
                              : i == 1 ? QMessageBox::RejectRole
                                       : QMessageBox::DestructiveRole;
            buttons << box.addButton(request.buttons.at(i), role);
        }
    }
    box.setDefaultButton(buttons.first());
    // Long single-line messages read better in a box wider than Qt's narrow default.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(380, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    keepOnScreen(box);
    execModal(box);
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

}  // namespace platform
