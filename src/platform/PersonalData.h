#pragma once

#include <QString>
#include <QStringList>

// What identifies the player or the computer, so that a bug report can leave
// it out: the home folders, the login and real names, the host name.
namespace PersonalData {

// The text that stands where a personal value was removed.
inline constexpr const char* kOmitted = "(omitted)";

// $HOME and the login's home folder from the password database (each once).
QStringList HomeFolders();
QString LoginName();
// The real name from the password database's comment field (up to its first comma).
QString FullName();
QString HostName();

// The text with every home folder replaced by "~" and every whole-word
// occurrence of the login name, the real name and the host name replaced by
// kOmitted. The values come from the running system unless given.
QString Scrub(const QString& text);
QString Scrub(const QString& text, const QStringList& homes, const QStringList& names);

} // namespace PersonalData
