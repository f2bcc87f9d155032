#include "core/ProgramInfo.h"

namespace mProgramInfo {

QString GETpProgramName() {
    return QStringLiteral("Zandrel");
}
QString GETpProgramVersion() {
    return QStringLiteral("2.0.0");
}
QString GETpProgramSubName() {
    return QStringLiteral("Veilwright");
}
QString GETpProgramBuild() {
    return QStringLiteral("030209_1150");
}

// A reserved domain: no third party ever receives our mail or requests.
QString GETpMakerDomain() {
    return QStringLiteral("zandrel.example");
}
QString GETpWebSite() {
    return QStringLiteral("https://zandrel.example/");
}
QString GETpUpdatePage() {
    return QStringLiteral("https://zandrel.example/autoupdate/zandrel_osx.html");
}

}  // namespace mProgramInfo
