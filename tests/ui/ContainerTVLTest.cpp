/*
 * Opens a panel holding one control of the wrong height and records the order in which its hooks
 * run. The height check has to log before Opening, and a second request to open must do nothing.
 */
#include "support/QStringPrinter.h"

#include "base/DebugLog.h"
#include "ui/ContainerTVL.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

class ProbePanel : public ContainerTVL
{
public:
    QStringList events;

protected:
    void Opening() override
    {
        // The newest log line is at index 0, so the check's message is found there only if the
        // check ran just before this hook.
        events << (CoreBasicUI::DebugLogLines().value(0).startsWith(QLatin1String("Invalid Control Height"))
                       ? QStringLiteral("Opening after the check")
                       : QStringLiteral("Opening"));
    }
    void Resizing() override { events << QStringLiteral("Resizing"); }
    void Resized() override { events << QStringLiteral("Resized"); }
};

} // namespace

TEST(ContainerTVL, ChecksItsControlsOnceBeforeOpeningAndPassesResizesOn)
{
    ProbePanel panel;
    panel.setObjectName(QStringLiteral("ccPane"));
    auto* box = new QCheckBox(QStringLiteral("Check"), &panel);
    box->setObjectName(QStringLiteral("chkOption"));
    box->setGeometry(0, 0, 100, box->sizeHint().height() + 5);
    panel.EnsureOpened();
    panel.EnsureOpened();
    EXPECT_EQ(panel.events, QStringList{QStringLiteral("Opening after the check")});
    // The path begins with the class name, not the object name ccPane. ProbePanel has no Q_OBJECT,
    // so Qt reports its base class.
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().value(0).endsWith(QLatin1String(" on ContainerTVL.chkOption")));

    panel.events.clear();
    panel.resize(300, 200);
    // Qt holds back the resize event of a hidden widget until it is shown.
    panel.show();
    EXPECT_TRUE(panel.events.contains(QStringLiteral("Resized")));
    EXPECT_EQ(panel.events.indexOf(QStringLiteral("Resizing")) + 1, panel.events.indexOf(QStringLiteral("Resized")));
}
