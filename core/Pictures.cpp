#include "core/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>

namespace Pictures {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

// Loaded pictures live as long as the program and every caller shares the same object. They
// are never destroyed: a pixmap must not outlive the application object.
QHash<QString, QPixmap*>& cache() {
    static auto* pictures = new QHash<QString, QPixmap*>;
    return *pictures;
}

QImage readImage(const QString& name) {
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) return QImage();
    return QImage(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A mask is a grey picture: black keeps the picture's pixel, white makes it transparent, and
// the greys between are partly transparent. Pixels outside the mask stay as they are.
QImage masked(QImage picture, const QImage& mask) {
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = qMin(picture.width(), mask.width());
    const int height = qMin(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = (255 - qGray(mask.pixel(x, y))) * qAlpha(line[x]) / 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return picture;
}

const QPixmap* picture(const QString& name) {
    auto& pictures = cache();
    if (QPixmap* kept = pictures.value(name)) return kept;
    QImage image = readImage(name);
    if (image.isNull()) return nullptr;
    const QImage mask = readImage(name + QStringLiteral("Mask"));
    if (!mask.isNull()) image = masked(image, mask);
    auto* kept = new QPixmap(QPixmap::fromImage(image));
    pictures.insert(name, kept);
    return kept;
}

}  // namespace

const QPixmap* Zn4() {
    return picture(QStringLiteral("Zn4"));
}
const QPixmap* lock() {
    return picture(QStringLiteral("lock"));
}
const QPixmap* unlock() {
    return picture(QStringLiteral("unlock"));
}
const QPixmap* speaker() {
    return picture(QStringLiteral("speaker"));
}
const QPixmap* createemail() {
    return picture(QStringLiteral("createemail"));
}
const QPixmap* copytoclipboard() {
    return picture(QStringLiteral("copytoclipboard"));
}
const QPixmap* openfile() {
    return picture(QStringLiteral("openfile"));
}
const QPixmap* savefile() {
    return picture(QStringLiteral("savefile"));
}
const QPixmap* help() {
    return picture(QStringLiteral("help"));
}
const QPixmap* printer() {
    return picture(QStringLiteral("printer"));
}

QString resourcesFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    QDir folder(QCoreApplication::applicationDirPath());
    if (!folder.cdUp()) return QString();
    return folder.filePath(QStringLiteral("Resources"));
}

void setResourcesFolder(const QString& folder) {
    folderOverride() = folder;
}

}  // namespace Pictures
