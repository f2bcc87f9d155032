#pragma once

#include <QString>

// The program's fixed identity.
namespace mProgramInfo {
QString GETpProgramName();
QString GETpProgramVersion();
QString GETpProgramSubName();
QString GETpProgramBuild();

// The maker's addresses, kept in this one place: the domain of the feedback mailbox, the web
// site and the update page.
QString GETpMakerDomain();
QString GETpWebSite();
QString GETpUpdatePage();
}  // namespace mProgramInfo
