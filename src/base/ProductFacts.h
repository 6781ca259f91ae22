#pragma once

#include <QDateTime>
#include <QString>

// The product's facts: its version, description and copyright, for every room
// (the application object answers with the same through App::Version and its
// neighbours). The names themselves are in ProductText, the saved-game file
// type in CoreFileTypes.
namespace ProductFacts {

// Version data, fixed for this release.
inline constexpr int MajorVersion = 3;
inline constexpr int MinorVersion = 3;
inline constexpr int BugVersion = 0;
inline constexpr int NonReleaseVersion = 0;
inline constexpr int StageCode = 3;
QString Version();     // "3.3"
QString Description(); // "Zorvath II"
QString Copyright();   // holds "[THIS_YEAR]" where the year goes
// The running executable (absolute path; empty when unknown).
QString ExecutableFile();

} // namespace ProductFacts

// The build time stamp, 2025-12-10 11:25:55 UTC, as a new local date-time.
QDateTime BuildDateTime();
