#pragma once

class QTemporaryDir;

// Points HOME, the XDG folders and TMPDIR into `home`, so that a test program
// never reads or writes the real user's settings and leaves no files behind.
// Called before the QApplication is made.
void UsePrivateTestFolders(const QTemporaryDir& home);
