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

// The login name, the real name and the host name, less any that is a word of
// the operating system's own name or of its kernel's ("debian", "ubuntu",
// "linux": the names many installs keep). Such a name identifies nobody, and
// taking it out would take the system's name out of a report.
QStringList IdentifyingNames();

// This computer's machine id and the id of its running boot (each once), as
// 32 lowercase hexadecimal digits.
QStringList MachineIds();

// The text with every home folder replaced by "~" where the folder's name ends
// there, and every whole-word occurrence of the identifying names, every IPv4,
// IPv6 and MAC address (also right after a label such as "addr:", "host." or
// "route_", and before a port or a word: "…:42.443", "…:42:closed") and this
// computer's machine and boot ids (not other 32-digit values: checksums and
// the ids of other things stay) replaced by kOmitted. The homes and names come
// from the running system unless given. Any text will do: a surrogate without
// its pair comes back as U+FFFD, and every pass works around it.
QString Scrub(const QString& text);
QString Scrub(const QString& text, const QStringList& homes, const QStringList& names);
// Homes and names only, for values the program labels itself, where a
// four-part version ("3.3.0.0") or a subnet mask reads as an address.
QString ScrubHomesAndNames(const QString& text, const QStringList& homes, const QStringList& names);
// The addresses and this computer's ids alone.
QString ScrubAddresses(const QString& text);

// Test seam: these in place of the running system's login, real and host names
// (empty: the system's own).
void SetNamesForTests(const QStringList& names);

} // namespace PersonalData
