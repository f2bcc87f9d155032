#pragma once

#include <QString>

// The program's fixed identity.
namespace mProgramInfo {
QString GETpProgramName();
QString GETpProgramVersion();
QString GETpProgramSubName();
QString GETpProgramBuild();
}  // namespace mProgramInfo
