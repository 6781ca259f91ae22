#pragma once

#include <QString>

// The update members of the product hooks: the maker's server address, the
// version-check address and the progress report to the open Updates panes.
namespace CoreWhiteLabel {

// The maker's web server: the preference "ServerBaseURL" when set (tests point
// it at a local fixture), else the built-in address.
QString ServerBaseURL();
inline const QString kServerBaseURLKey = QStringLiteral("ServerBaseURL");

// The https address of the version check on the maker's server.
QString UpdateCheckURL();

// Passes update-check progress to the open Updates panes (none in this build).
void SoftwareUpdateProgress(int value, int maximum, bool busy, const QString& status);

// Hands the update-check address and progress report to the entry points of
// the core services.
void InstallUpdateServices();

} // namespace CoreWhiteLabel
