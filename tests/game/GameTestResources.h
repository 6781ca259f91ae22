#pragma once

#include "base/CoreFileTypes.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// A small resources folder made by the test: scene pictures in flat colours,
// and media files whose content does not matter to the fakes. It points the
// resource lookup at itself, gives the preferences a fresh store and catches
// every message box.
class GameTestResources {
public:
    GameTestResources()
    {
        FolderItemExtension::SetResourcesFolderForTests(dir.path());
        // The scene layout, as the build installs it.
        QDir().mkpath(dir.filePath("Data/Scenes"));
        const QDir layouts(ZV_SOURCE_DIR "/resources/scenes");
        for (const QString& name : layouts.entryList({"*.json"}))
            QFile::copy(layouts.filePath(name), dir.filePath("Data/Scenes/" + name));
        CoreFileTypes::_Initialize();
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    }
    ~GameTestResources()
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        FolderItemExtension::SetResourcesFolderForTests({});
    }

    // Scenes/<name>: a flat picture, with an optional opaque square at `mark`.
    void Picture(const QString& name, QSize size, QColor fill, QRect mark = {}, QColor markColour = {})
    {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(fill);
        for (int y = mark.top(); mark.isValid() && y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                img.setPixelColor(x, y, markColour);
        QDir().mkpath(dir.filePath("Scenes"));
        img.save(dir.filePath("Scenes/" + name), "PNG");
    }

    // Any file (the fake players never decode it).
    QString File(const QString& folder, const QString& name)
    {
        QDir().mkpath(dir.filePath(folder));
        QFile f(dir.filePath(folder + "/" + name));
        f.open(QIODevice::WriteOnly);
        f.write("media");
        return f.fileName();
    }

    QTemporaryDir dir;
    QStringList messages;
};

inline const QString kReinstallText =
    "Please reinstall Zorvath II. If the problem persists, contact Tavrel Software to report a bug.";
