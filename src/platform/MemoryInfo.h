#pragma once

#include <QtGlobal>

// Memory figures of the computer and of this process, in bytes (counts for the
// page-ins), 0 where the system does not say. From /proc and getrusage.
namespace MemoryInfo {

struct Figures {
    qint64 available = 0;  // MemAvailable
    qint64 free = 0;       // MemFree
    qint64 inactive = 0;   // Inactive
    qint64 active = 0;     // Active
    qint64 wired = 0;      // Unevictable: memory that cannot be paged out
    qint64 residentSize = 0;
    qint64 virtualSize = 0;
    qint64 maxResidentSize = 0;
    qint64 pageIns = 0;    // major page faults of the process
    qint64 heapInUse = 0;  // bytes the allocator has handed out
};

Figures Current();

} // namespace MemoryInfo
