#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryFile>

namespace testsupport {

// The offscreen platform with these screens side by side (each one's available area is all of
// it), for a child process that runs a row (see RowInChild.h): the parent's own screen is fixed
// once its application exists. The configuration lives as long as this object.
class OffscreenScreens {
public:
    explicit OffscreenScreens(const QList<QRect>& screens) {
        QJsonArray list;
        for (const QRect& screen : screens) {
            list.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(list.size())},
                                    {"x", screen.x()},
                                    {"y", screen.y()},
                                    {"width", screen.width()},
                                    {"height", screen.height()}});
        }
        if (!file_.open()) qFatal("cannot write the screens' configuration");
        file_.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson());
        file_.flush();
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + file_.fileName());
        return environment;
    }

private:
    QTemporaryFile file_;
};

}  // namespace testsupport
