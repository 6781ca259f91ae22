#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The interface pictures of the application's resources, by name. A name ending
// in "2x" opens its base name with "@2x.png" (picAppIcon2x -> "picAppIcon@2x.png"),
// any other name "<name>.png". A picture is loaded on first use and kept; a picture
// that cannot be loaded gives a null QImage, is not kept and is tried again on the
// next call.
namespace InterfacePictures {

QString FileNameFor(const QString& pictureName);
QImage Picture(const QString& pictureName);
// Starts decoding the picture on a worker thread; its accessor's first call
// takes that result instead of reading the file again (main thread only).
void ReadAhead(const QString& pictureName);

// Test seams: where a file name is looked for, and a fresh cache.
void SetLookupForTests(std::function<QString(const QString& fileName)> lookup);
void ClearCacheForTests();

} // namespace InterfacePictures

#define ZV_INTERFACE_PICTURES(X)                                                                         \
    X(picAppIcon) X(picAppIcon2x) X(picMainBackground) X(picMainBackground2x) X(picGameCursor2x)        \
    X(picFlatCheckboxOn) X(picFlatCheckboxOn2x) X(picFlatCheckboxOff) X(picFlatCheckboxOff2x)           \
    X(imgDarkCheckboxCheckedNormal) X(imgDarkCheckboxCheckedNormal2x) X(imgDarkCheckboxUnCheckedNormal) \
    X(imgDarkCheckboxUnCheckedNormal2x) X(picReportABug) X(picReportABug2x) X(picReportReceived128px)    \
    X(picReportReceived128px2x) X(picBugReporterContactUs64px) X(picBugReporterContactUs64px2x)          \
    X(picBugReporterSendLogs64px) X(picBugReporterSendLogs64px2x) X(picBugReporterCrashed64px)          \
    X(picBugReporterCrashed64px2x) X(picToolbarExportModern) X(picToolbarExportModern2x)                \
    X(picToolbarDeleteModern) X(picToolbarDeleteModern2x) X(picToolbarGeneralModern)                    \
    X(picToolbarGeneralModern2x) X(picToolbarSoftwareUpdateModern) X(picToolbarSoftwareUpdateModern2x)  \
    X(picToolbarDebugModern) X(picToolbarDebugModern2x) X(picModernAlert16px) X(picModernAlert16px2x)   \
    X(picBorderlessResizer) X(picBorderlessResizer2x)

// One accessor per picture, named like it: QImage picAppIcon(); ...
#define ZV_DECLARE_INTERFACE_PICTURE(name) QImage name();
ZV_INTERFACE_PICTURES(ZV_DECLARE_INTERFACE_PICTURE)
#undef ZV_DECLARE_INTERFACE_PICTURE
