#pragma once

#include "ui/WindowTVL.h"

#include <QDate>
#include <QPointer>

#include "ui/ApplicationIconCanvas.h"

#include <QLabel>

// The About window: the application icon, the title, the version, a one-line
// description and the copyright notice with the current year. At most one is
// open (CoreBasicUI::ShowAboutWindow). Closed by its close box, Escape or
// File > Close. The texts are plain text in the palette's text colour.
class wndAbout : public WindowTVL {
    Q_OBJECT
public:
    explicit wndAbout(QWidget* parent = nullptr);

    ApplicationIconCanvas* cvsAppIcon() const { return m_icon; }
    QLabel* lblAppName() const { return m_name; }
    QLabel* lblAppVersion() const { return m_version; }
    QLabel* lblAppInfo() const { return m_info; }
    QLabel* lblCopyright() const { return m_copyright; }

    // "Version ^0".
    static QString kLocal_Version(const QString& language = {});

    // The copyright notice with every "[THIS_YEAR]" replaced by the year.
    static QString CopyrightForYear(const QString& copyright, int year);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

    // Test seam: the date the texts are filled with (invalid: today).
    static void SetTodayForTests(const QDate& today);

protected:
    void Opening() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<ApplicationIconCanvas> m_icon;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_version;
    QPointer<QLabel> m_info;
    QPointer<QLabel> m_copyright;
};
