/*
 * Saves a window's bounds, toolbar state and last panel as one dictionary under a preference key,
 * and reads them back with a default for what is absent. Saving also calls the reader, to carry
 * the stored bounds over when the window's current ones are not worth keeping. The entry names and
 * the text form of the bounds must therefore stay the same in both functions.
 */
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"

#include "ui/ControlInterfacesTVL.h"
#include "ui/WindowTVL.h"

namespace CoreBasicUI {

void SetPrefsValue(WindowTVL* window, const QString& key, qint64 lastPanel)
{
    if (!window)
        return;
    QVariantMap dict;
    if (!window->IsMinimizedTVL() && !window->FullScreenMacOS()) {
        dict.insert(QStringLiteral("Width"), QString::number(window->Width()));
        dict.insert(QStringLiteral("Height"), QString::number(window->Height()));
        dict.insert(QStringLiteral("Top"), QString::number(window->Top()));
        dict.insert(QStringLiteral("Left"), QString::number(window->Left()));
    } else {
        // A minimized or full-screen window does not have its normal bounds, so the earlier ones
        // are written again. If none were stored, these are four empty strings.
        const WindowPrefs stored = GetPrefsWindowValue(key);
        dict.insert(QStringLiteral("Width"), stored.Width);
        dict.insert(QStringLiteral("Height"), stored.Height);
        dict.insert(QStringLiteral("Top"), stored.Top);
        dict.insert(QStringLiteral("Left"), stored.Left);
    }
    if (const WindowToolbarTVL* toolbar = window->GetToolbarTVL()) {
        dict.insert(QStringLiteral("ToolbarViewSize"), qlonglong(toolbar->ViewSize()));
        dict.insert(QStringLiteral("ToolbarViewMode"), qlonglong(toolbar->ViewMode()));
        dict.insert(QStringLiteral("ToolbarVisible"), toolbar->Visible());
    }
    // Zero needs no entry, as the reader falls back to 0.
    if (lastPanel != 0)
        dict.insert(QStringLiteral("LastPanel"), qlonglong(lastPanel));
    CorePreferences::SetPrefsDictionaryValue(key, dict);
}

WindowPrefs GetPrefsWindowValue(const QString& key)
{
    QVariantMap dict;
    // Before the preferences are initialized the dictionary stays empty, so the caller gets the
    // defaults.
    if (CorePreferences::HasInitialized())
        dict = CorePreferences::GetPrefsDictionaryValue(key).value_or(QVariantMap());
    const auto text = [&](const char* name) { return dict.value(QLatin1String(name)).toString(); };
    // The text "2" gives 2, while a missing entry or text such as "abc" gives the fallback.
    const auto integer = [&](const char* name, qint64 fallback) {
        const QVariant v = dict.value(QLatin1String(name));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && ok ? n : fallback;
    };
    WindowPrefs prefs;
    prefs.Top = text("Top");
    prefs.Left = text("Left");
    prefs.Width = text("Width");
    prefs.Height = text("Height");
    prefs.ToolbarViewSize = integer("ToolbarViewSize", 1);
    prefs.ToolbarViewMode = integer("ToolbarViewMode", 1);
    const QVariant visible = dict.value(QStringLiteral("ToolbarVisible"));
    // toBool on a missing entry would give false and report the toolbar as hidden.
    prefs.ToolbarVisible = visible.isValid() ? visible.toBool() : true;
    prefs.LastPanel = integer("LastPanel", 0);
    return prefs;
}

} // namespace CoreBasicUI
