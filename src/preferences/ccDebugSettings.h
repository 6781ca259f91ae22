#pragma once

#include "controls/TextFieldUndo.h"
#include "ui/CheckboxTVL.h"
#include "ui/ContainerTVL.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTabWidget>

// The Debug pane of the preferences window: five tabs (General, App Store,
// Errors, Debugging, Web) with eight check boxes, their explanations and the web
// proxy's address and port. Each control stands for one preference: the pane
// fills them when it opens without writing anything, and stores every change at
// once. The proxy box enables and disables the two proxy fields.
class ccDebugSettings : public ContainerTVL
{
    Q_OBJECT
public:
    explicit ccDebugSettings(QWidget* parent = nullptr);
    ~ccDebugSettings() override;

    // True while LoadSettings fills the controls: the handlers then write nothing.
    bool assigning_values = false;

    // The pane's texts by constant name ("kGUI_LiveSearch"), in English.
    static QString GUIText(const QString& constant);

    QTabWidget* tabAdvanced() const { return m_tabs; }
    CheckboxTVL* chkEnableLiveSearch() const { return CheckBox("chkEnableLiveSearch"); }
    CheckboxTVL* chkResolveFileLocationsExtensively() const { return CheckBox("chkResolveFileLocationsExtensively"); }
    CheckboxTVL* chkWebNoticesCheckDisabled() const { return CheckBox("chkWebNoticesCheckDisabled"); }
    CheckboxTVL* chkAppStoreRateDontAskAgain() const { return CheckBox("chkAppStoreRateDontAskAgain"); }
    CheckboxTVL* chkAppStoreRateHasRated() const { return CheckBox("chkAppStoreRateHasRated"); }
    CheckboxTVL* chkShowUnsupportedWarning() const { return CheckBox("chkShowUnsupportedWarning"); }
    CheckboxTVL* chkShowDebugMenu() const { return CheckBox("chkShowDebugMenu"); }
    CheckboxTVL* chkEnableProxy() const { return CheckBox("chkEnableProxy"); }
    TextFieldUndo* txtProxyAddress() const { return m_proxyAddress; }
    TextFieldUndo* txtProxyPort() const { return m_proxyPort; }
    // Members of the two label sets by index; nullptr for an index not in use.
    QLabel* lblSmallInfo(int index) const { return m_smallInfo.value(index); }
    QLabel* lblBigInfo(int index) const { return m_bigInfo.value(index); }

    // Puts the stored values into the controls without writing any preference.
    virtual void LoadSettings();

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Opening() override;

private:
    CheckboxTVL* CheckBox(const char* name) const;
    void chkEnableProxy_ValueChanged();

    QPointer<QTabWidget> m_tabs;
    QMap<QString, QPointer<CheckboxTVL>> m_boxes;
    QMap<int, QPointer<QLabel>> m_smallInfo;
    QMap<int, QPointer<QLabel>> m_bigInfo;
    QPointer<TextFieldUndo> m_proxyAddress;
    QPointer<TextFieldUndo> m_proxyPort;
};
