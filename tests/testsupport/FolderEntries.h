#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace testsupport {

// Every entry of the folder, by name: hidden ones, links, dangling links, pipes and devices
// included, so that nothing a write leaves behind can hide from a before-and-after comparison.
inline QStringList everyEntry(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace testsupport
