// A file's icon as the windows show it, at 1x and 2x.
#include "core/CoreBasicUI.h"

#include "files/FolderItemExtension.h"

#include <QFileInfo>

namespace CoreBasicUI {

std::optional<PictureTVL> IconRetinaTVL(const QString& file, int size, const std::optional<PictureTVL>& fallback)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return fallback;
    QImage pic = FolderItemExtension::IconTVL(file, size);
    QImage pic2x = FolderItemExtension::IconTVL(file, size * 2);
    if (fallback) {
        if (pic.isNull())
            pic = fallback->Pic.copy();
        if (pic2x.isNull())
            pic2x = fallback->Pic2x.copy();
    }
    if (pic.isNull())
        return fallback;
    return PictureTVL(pic, pic2x);
}

} // namespace CoreBasicUI
