#include "platform/QtMessages.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

QString QtMessages::richText(const QString& plain) {
    // Rich text would fold runs of blanks and line ends into one blank.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>")
        .arg(plain.toHtmlEscaped());
}

int QtMessages::show(const MessageRequest& request) {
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
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

}  // namespace platform
