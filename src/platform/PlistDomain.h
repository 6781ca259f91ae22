#pragma once

#include "platform/PlistValue.h"

#include <QString>

#include <functional>

// The preference domains of the user: one XML property-list file per domain id
// in $XDG_CONFIG_HOME/tavrelsw/<id>.plist (mode 0600). Values are kept in
// memory per domain once read; every change is written at once through a
// temporary file renamed over the old one. A write that fails keeps the change
// in memory and is tried again by the next write; the first failure of a file
// is logged, later ones are not. After another program held the lock for the
// whole wait, writes only try the lock for a while (and the event loop retries
// each second), so a burst of changes waits once. A file that cannot be read
// is renamed aside and the domain starts empty. Temporary files that a killed
// write left are removed when the domain is first read.
//
// Domain ids become file names only after IsValidDomainId. All functions run on
// the main thread.
namespace PlistDomain {

// [A-Za-z0-9.-]+ without a leading dot.
bool IsValidDomainId(const QString& domainId);

// $XDG_CONFIG_HOME/tavrelsw (or ~/.config/tavrelsw when the variable is unset).
QString DomainFolder();

// The file of a domain; empty for an invalid id.
QString DomainFilePath(const QString& domainId);

// The value of a key (null when the domain has none, or the id is invalid).
PlistValue Value(const QString& domainId, const QString& key);

// Sets (a null value removes) a key in memory; the change reaches the disk
// with the next Synchronize. Refuses (false) an invalid id or a value that
// cannot be written as a property list.
bool SetValue(const QString& domainId, const QString& key, const PlistValue& value);

// Writes pending changes of the domain, or, when it has none, reads the file
// again if another program changed it. False when the write failed.
bool Synchronize(const QString& domainId);

// True when the domain's last write gave up because another program held its
// lock for the whole wait (a write tried again at once would only wait again).
bool LockWasBusy(const QString& domainId);

// Lets the domain's next write wait the full time for a busy lock again, where
// after a busy lock it only tries it and leaves the retry to the event loop:
// for the last write before the program quits, after which no retry runs.
void EndBusyBackoff(const QString& domainId);

// The whole domain as a dictionary.
PlistValue::Dictionary Contents(const QString& domainId);

// Forgets every domain read so far, so that the next access reads the files
// of the current environment again.
void ResetForTests();

// How long a write waits for the lock that another program holds (5 s).
void SetLockWaitForTests(qint64 ms);

// Runs right after a domain file has been read, before it is parsed: a test
// replaces the file there to act as another program writing at that moment.
void SetAfterReadHookForTests(std::function<void()> hook);

} // namespace PlistDomain
