#pragma once

#include <QString>

// What the program asks of the operating system about itself: name and version,
// the login, the real home folder, memory and processor. Read from /etc/os-release,
// uname, the password database and /proc.
namespace SystemInfo {

struct OSVersion {
    int Major = 0;
    int Minor = 0;
    int Patch = 0;
};

// The distribution's name ("Debian GNU/Linux"), else the kernel's ("Linux").
QString OSName();

// The distribution's version padded to three numbers ("12" -> 12.0.0), else the
// kernel release's leading numbers.
OSVersion OSVersionNumbers();

// Reads the NAME and VERSION_ID of an os-release text; false when it has neither.
bool ParseOsRelease(const QString& text, QString* name, OSVersion* version);

// Leading dotted numbers of a version text, padded to three ("6.1.0-13" -> 6.1.0).
OSVersion ParseVersionNumbers(const QString& text);

// The login name of the user running the program.
QString ShortUsername();

// The home folder of the login in the password database (not $HOME), or "".
QString PasswdHomeFolder();

// Total physical memory in bytes, 0 when unknown.
qint64 PhysicalMemoryBytes();

// The processor's model name and its count of logical processors.
QString CPUModel();
int CPUCount();

// The kernel's name, release and machine, as uname gives them.
QString KernelDescription();

// The id this installation keeps for good (/etc/machine-id, else D-Bus's copy
// in /var/lib/dbus/machine-id) and the id of the running boot
// (/proc/sys/kernel/random/boot_id), each as 32 lowercase hexadecimal digits;
// "" when the file is missing or holds no such id ("uninitialized").
QString MachineId();
QString BootId();

// Test seam: read the two ids from these files instead (empty: the system's own).
void SetIdFilesForTests(const QString& machineIdFile, const QString& bootIdFile);

} // namespace SystemInfo
