#pragma once

#include <QtGlobal>

namespace UniversalExtension {

// A requested window frame; -1 in a field leaves that part of the frame unchanged
// (it is neither applied nor waited for).
struct WindowDimensionsTVL
{
    qint64 Top = -1;
    qint64 Left = -1;
    qint64 Width = -1;
    qint64 Height = -1;

    bool operator==(const WindowDimensionsTVL&) const = default;
};

} // namespace UniversalExtension
