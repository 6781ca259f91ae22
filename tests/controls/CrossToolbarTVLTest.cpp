/*
 * Drives a cross-platform toolbar through its public calls and checks the result on the Qt toolbar
 * and buttons behind it. The fixture builds a window, a toolbar and a list of shared records; a
 * test then calls Create() to turn the records into live items. From there the tests follow two
 * directions: calls by item name that change the items, and clicks or menu choices that come back
 * as signals carrying the record. The records are shared pointers, so the comparisons test for the
 * very same record, not for equal contents.
 */
#include "ControlsTestSupport.h"
#include "controls/CrossToolbarTVL.h"
#include "controls/FWToolbarTVL.h"
#include "controls/NSToolbarTVL.h"
#include "ui/WindowTVL.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Makes an enabled, unpressed record with a normal picture only. The explicit std::nullopt for the
// selected picture picks the constructor that takes two pictures.
CrossToolbarItemPtr Record(const QString& identifier, int style, const QString& caption = {})
{
    return std::make_shared<CrossToolbarItemTVL>(identifier, caption, QVariant(), SmallPicture(), std::nullopt,
                                                 style, true, false);
}

// Supplies each test with a fresh window, toolbar and record list. The toolbar is not yet created
// after SetUp, so a test can check the state before creation, or add records before it calls
// Create().
class CrossToolbarTVLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new WindowTVL;
        toolbar = new CrossToolbarTVL(window);
        // Tests refer to these by position: btnGeneral is 1, btnDebug 2, btnExport 3 and btnMenu
        // 4. New records belong at the end, as one put in between would shift those numbers. The
        // two spaces have no identifier and cannot be looked up by name.
        records = {Record({}, CrossToolbarItemTVL::StyleFlexibleSpace),
                   Record(QStringLiteral("btnGeneral"), CrossToolbarItemTVL::StyleToggleButton, "General"),
                   Record(QStringLiteral("btnDebug"), CrossToolbarItemTVL::StyleToggleButton, "Debug"),
                   Record(QStringLiteral("btnExport"), CrossToolbarItemTVL::StylePushButton, "Save As..."),
                   Record(QStringLiteral("btnMenu"), CrossToolbarItemTVL::StyleDropDownMenu, "More"),
                   Record({}, CrossToolbarItemTVL::StyleFlexibleSpace)};
    }
    // The QPointer turns null if a test has already destroyed the window, and deleting null does
    // nothing.
    void TearDown() override { delete window.data(); }

    // Passes no framework toolbar, and 1 for both display mode and size, which the mode test shows
    // to be text under icon and the larger icons.
    void Create(bool visible = true)
    {
        toolbar->CreateToolbar(nullptr, QStringLiteral("CF:WindowTest"), false, false, 1, 1, visible, records);
    }
    // Goes from the name to the toolbar item, which is a QAction, and from there to the widget Qt
    // made for it. The result is null if that widget is no QToolButton. Callers use it unchecked,
    // so call Create() first and pass a name from the records.
    QToolButton* ButtonOf(const QString& name) const
    {
        return qobject_cast<QToolButton*>(toolbar->xMacToolbar->widgetForAction(toolbar->GetToolbarItemMac(name)));
    }

    QPointer<WindowTVL> window;
    CrossToolbarTVL* toolbar = nullptr;
    QList<CrossToolbarItemPtr> records;
};

} // namespace

// Calls every kind of member without a toolbar behind it: getters must answer with zero, false,
// empty or null, and setters must return without effect.
TEST_F(CrossToolbarTVLTest, BeforeCreateToolbarEverythingIsInert)
{
    EXPECT_FALSE(toolbar->Visible());
    EXPECT_EQ(toolbar->ViewMode(), 0);
    EXPECT_EQ(toolbar->ViewSize(), 0);
    EXPECT_FALSE(toolbar->IsCustomizable());
    EXPECT_FALSE(toolbar->GetButtonPushed(QStringLiteral("btnGeneral")));
    EXPECT_TRUE(toolbar->GetButtonCaption(QStringLiteral("btnGeneral")).isEmpty());
    EXPECT_EQ(toolbar->GetToolbarItemCross(QStringLiteral("btnGeneral")), nullptr);
    toolbar->SetButtonEnabled(QStringLiteral("btnGeneral"), false);
    toolbar->SetButtonCaption(QStringLiteral("btnGeneral"), QStringLiteral("x"));
    toolbar->SetButtonIcon(QStringLiteral("btnGeneral"), std::nullopt);
    toolbar->SetViewMode(2);
    toolbar->SetVisible(true);
    toolbar->ShowCustomizationSheet();
    // The SetViewMode(2) and SetVisible(true) above leave no trace in the getters.
    EXPECT_EQ(toolbar->ViewMode(), 0);
    EXPECT_FALSE(toolbar->Visible());
    // The window knows its toolbar from construction on, before CreateToolbar has run.
    EXPECT_EQ(window->GetToolbarTVL(), toolbar);
}

TEST_F(CrossToolbarTVLTest, CreateToolbarPutsTheRecordsOnTheWindow)
{
    auto* framework = new FWToolbarTVL(window);
    QPointer<FWToolbarTVL> frameworkGuard(framework);
    toolbar->CreateToolbar(framework, QStringLiteral("CF:WindowTest"), false, false, 2, 2, true, records);
    // The framework toolbar that was passed in is hidden and not taken into use: xWinToolbar stays
    // null and the items go to xMacToolbar.
    EXPECT_TRUE(framework->isHidden());
    EXPECT_EQ(toolbar->xWinToolbar, nullptr);

    // Must be an ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(toolbar->xMacToolbar, nullptr);
    EXPECT_EQ(toolbar->xMacToolbar->parentWidget(), window.data());
    EXPECT_EQ(toolbar->xItems, records);
    EXPECT_EQ(toolbar->xMacToolbar->xItems.size(), 6);
    EXPECT_TRUE(toolbar->Visible());
    EXPECT_EQ(toolbar->ViewMode(), 2);
    EXPECT_EQ(toolbar->ViewSize(), 2);
    EXPECT_FALSE(toolbar->IsCustomizable());
    EXPECT_EQ(toolbar->xMacToolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // A second call replaces toolbar and records instead of adding to them.
    toolbar->CreateToolbar(nullptr, QStringLiteral("CF:WindowTest"), false, false, 1, 1, false,
                           {Record(QStringLiteral("btnGeneral"), 2, "Other")});
    EXPECT_EQ(toolbar->xItems.size(), 1);
    EXPECT_EQ(toolbar->xMacToolbar->xItems.size(), 1);
    // Counting the window's children shows that the first toolbar is gone by the time the call
    // returns. An old one still waiting for deletion as a child of the window would make this 2.
    EXPECT_EQ(window->findChildren<NSToolbarTVL*>().size(), 1);
    EXPECT_EQ(toolbar->GetToolbarItemCross(QStringLiteral("btnGeneral"))->Caption, QStringLiteral("Other"));
    EXPECT_FALSE(toolbar->Visible());
}

TEST_F(CrossToolbarTVLTest, DisplayModesAndSizesMapOntoTheToolbar)
{
    Create();
    struct Case
    {
        int mode;
        Qt::ToolButtonStyle style;
    };
    // Mode 0 leaves the choice to the platform style; 1 to 3 fix text under icon, icon only and
    // text only.
    for (const Case& c : {Case{0, Qt::ToolButtonFollowStyle}, Case{1, Qt::ToolButtonTextUnderIcon},
                          Case{2, Qt::ToolButtonIconOnly}, Case{3, Qt::ToolButtonTextOnly}}) {
        toolbar->SetViewMode(c.mode);
        EXPECT_EQ(toolbar->ViewMode(), c.mode);
        EXPECT_EQ(toolbar->xMacToolbar->toolButtonStyle(), c.style);
    }
    toolbar->SetViewSize(1);
    // The widths are only compared with each other, so the test does not depend on exact pixel
    // sizes: size 2 must be smaller than size 1.
    const int regular = toolbar->xMacToolbar->iconSize().width();
    toolbar->SetViewSize(2);
    EXPECT_EQ(toolbar->ViewSize(), 2);
    EXPECT_LT(toolbar->xMacToolbar->iconSize().width(), regular);
    toolbar->SetViewSize(1);
    EXPECT_EQ(toolbar->ViewSize(), 1);

    // The View menu reaches the toolbar through the window.
    window->_ToolbarViewText_Action();
    EXPECT_EQ(toolbar->ViewMode(), 3);
    // Create() made the toolbar visible, so this one toggle must hide it.
    window->_ViewHideShowToolbar_Action();
    EXPECT_FALSE(toolbar->Visible());
}

TEST_F(CrossToolbarTVLTest, ClicksRaiseActionWithTheirRecord)
{
    Create();
    QSignalSpy actions(toolbar, &CrossToolbarTVL::Action);
    int menus = 0;
    // Counts requests for a menu. The check at the end expects 0, as push and toggle buttons must
    // not ask for one.
    QObject::connect(toolbar, &CrossToolbarTVL::CreateMenuForItem, toolbar, [&menus] { ++menus; });

    ButtonOf(QStringLiteral("btnExport"))->click();
    // An ASSERT, because at(0) on an empty spy would be out of range.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.at(0).at(0).value<CrossToolbarItemPtr>(), records.at(3));

    // A toggle becomes the one selected item.
    ButtonOf(QStringLiteral("btnDebug"))->click();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(1).at(0).value<CrossToolbarItemPtr>(), records.at(2));
    EXPECT_TRUE(toolbar->GetButtonPushed(QStringLiteral("btnDebug")));
    EXPECT_TRUE(ButtonOf(QStringLiteral("btnDebug"))->isChecked());
    // This click raises Action too, as the third signal, which matters for the count below.
    ButtonOf(QStringLiteral("btnGeneral"))->click();
    EXPECT_FALSE(ButtonOf(QStringLiteral("btnDebug"))->isChecked());
    EXPECT_TRUE(ButtonOf(QStringLiteral("btnGeneral"))->isChecked());

    // Names ignore case; unknown names raise nothing.
    toolbar->ButtonPressed(QStringLiteral("BTNEXPORT"));
    toolbar->ButtonPressed(QStringLiteral("btnNothing"));
    // The four are btnExport, btnDebug, btnGeneral and then BTNEXPORT; btnNothing added none.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(3).at(0).value<CrossToolbarItemPtr>(), records.at(3));
    EXPECT_EQ(menus, 0);
}

TEST_F(CrossToolbarTVLTest, LookupsAndActionAgreeOnTheFirstOfTwoRecordsOfOneName)
{
    // Differs from btnExport only in case, so it counts as the same name. It lands at position 6,
    // behind the original at 3, and both the signal and the lookup must settle on 3.
    records.append(Record(QStringLiteral("BTNEXPORT"), 0, "Second"));
    Create();
    QSignalSpy actions(toolbar, &CrossToolbarTVL::Action);
    toolbar->ButtonPressed(QStringLiteral("btnExport"));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.at(0).at(0).value<CrossToolbarItemPtr>(), records.at(3));
    EXPECT_EQ(toolbar->GetToolbarItemCross(QStringLiteral("btnExport")), records.at(3));
}

// Follows a drop-down press through its steps: the toolbar asks the owner to fill a menu,
// PopUpMenu shows it and returns the choice, and only a real choice raises MenuItemSelectedEvent.
TEST_F(CrossToolbarTVLTest, DropDownButtonsShowTheOwnersMenuAndNeverRaiseAction)
{
    Create();
    QSignalSpy actions(toolbar, &CrossToolbarTVL::Action);
    QSignalSpy chosen(toolbar, &CrossToolbarTVL::MenuItemSelectedEvent);
    QAction* pick = nullptr;
    QObject::connect(toolbar, &CrossToolbarTVL::CreateMenuForItem, toolbar,
                     [&pick](const CrossToolbarItemPtr& item, QMenu* menu) {
                         EXPECT_EQ(item->Identifier, QStringLiteral("btnMenu"));
                         // Taken anew at each opening, so that PopUpMenu returns an entry of the
                         // menu now being shown.
                         pick = menu->addAction(QStringLiteral("Entry"));
                     });
    bool choose = false;
    // Stands in for the real popup, which would wait for a user. Returning null plays a menu
    // closed without a choice.
    toolbar->PopUpMenu = [&](QMenu& menu) -> QAction* {
        // Also holds on the second press, so entries from the first opening must not pile up.
        EXPECT_EQ(menu.actions().size(), 1);
        return choose ? pick : nullptr;
    };

    toolbar->ButtonPressed(QStringLiteral("btnMenu"));
    EXPECT_EQ(chosen.size(), 0);
    choose = true;
    toolbar->ButtonPressed(QStringLiteral("btnMenu"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<CrossToolbarItemPtr>(), records.at(4));
    EXPECT_EQ(actions.size(), 0);

    // The framework back end's menus count only while that back end is in use.
    FWToolbarButtonTVL button;
    button.Name = QStringLiteral("btnMenu");
    toolbar->MenuItemSelected(button, pick);
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(CrossToolbarTVLTest, PushingKeepsOneSelectedToggle)
{
    Create();
    toolbar->SetButtonPushed(QStringLiteral("btnDebug"), true);
    toolbar->SetButtonPushed(QStringLiteral("btnGeneral"), false); // not pushed: no change
    EXPECT_TRUE(toolbar->GetButtonPushed(QStringLiteral("BTNDEBUG")));
    EXPECT_FALSE(toolbar->GetButtonPushed(QStringLiteral("btnGeneral")));
    toolbar->SetButtonPushed(QStringLiteral("btnGeneral"), true);
    EXPECT_FALSE(toolbar->GetButtonPushed(QStringLiteral("btnDebug")));
    EXPECT_FALSE(ButtonOf(QStringLiteral("btnDebug"))->isChecked());
    EXPECT_TRUE(ButtonOf(QStringLiteral("btnGeneral"))->isChecked());
    // Releasing the selected toggle leaves none selected; no other one takes its place.
    toolbar->SetButtonPushed(QStringLiteral("btnGeneral"), false);
    EXPECT_FALSE(toolbar->GetButtonPushed(QStringLiteral("btnGeneral")));
    EXPECT_FALSE(ButtonOf(QStringLiteral("btnGeneral"))->isChecked());

    // A push button cannot show pushed, so it is not reported pushed.
    toolbar->SetButtonPushed(QStringLiteral("btnExport"), true);
    EXPECT_FALSE(toolbar->GetButtonPushed(QStringLiteral("btnExport")));
    EXPECT_FALSE(ButtonOf(QStringLiteral("btnExport"))->isChecked());
}

TEST_F(CrossToolbarTVLTest, ByNameSettersChangeTheItemsNotTheRecords)
{
    Create();
    EXPECT_EQ(ButtonOf(QStringLiteral("btnExport"))->text(), QStringLiteral("Save As..."));

    toolbar->SetButtonEnabled(QStringLiteral("BTNEXPORT"), false);
    EXPECT_FALSE(ButtonOf(QStringLiteral("btnExport"))->isEnabled());
    EXPECT_TRUE(records.at(3)->Enabled);

    // A caption that differs from the current one only in case is not applied, so the old spelling
    // remains.
    toolbar->SetButtonCaption(QStringLiteral("btnExport"), QStringLiteral("SAVE AS..."));
    EXPECT_EQ(toolbar->GetButtonCaption(QStringLiteral("btnExport")), QStringLiteral("Save As..."));
    toolbar->SetButtonCaption(QStringLiteral("btnExport"), QStringLiteral("Export & Send"));
    EXPECT_EQ(toolbar->GetButtonCaption(QStringLiteral("btnExport")), QStringLiteral("Export & Send"));
    // Qt reads a single & in button text as the mark of a shortcut letter. The button therefore
    // gets it doubled, while GetButtonCaption gives back the plain text.
    EXPECT_EQ(ButtonOf(QStringLiteral("btnExport"))->text(), QStringLiteral("Export && Send"));
    EXPECT_EQ(records.at(3)->Caption, QStringLiteral("Save As..."));

    // A replaced icon lasts until the images are redrawn from the records.
    toolbar->SetButtonIcon(QStringLiteral("btnExport"), std::nullopt);
    EXPECT_TRUE(toolbar->GetToolbarItemMac(QStringLiteral("btnExport"))->Image().isNull());
    // Highlighting btnGeneral redraws the other items as well, which is what brings btnExport's
    // picture back.
    toolbar->SetButtonHighlighted(QStringLiteral("btnGeneral"), true);
    EXPECT_FALSE(toolbar->GetToolbarItemMac(QStringLiteral("btnExport"))->Image().isNull());
    // Unlike caption and enabled state, the highlight is written to the record itself.
    EXPECT_TRUE(records.at(1)->Highlighted);
    EXPECT_FALSE(records.at(3)->Highlighted);
}

TEST_F(CrossToolbarTVLTest, EventsCountAsImplementedWhenTheOwnerConnectsThem)
{
    // Nothing is connected yet, so even the real event names must answer false.
    for (const char* event : {"Action", "MenuItemSelected", "Opening", "Closing", "destroyed", "Nothing"})
        EXPECT_FALSE(toolbar->IsEventImplemented(QLatin1String(event))) << event;
    QObject owner;
    QObject::connect(toolbar, &CrossToolbarTVL::Action, &owner, [] {});
    // The signal is called MenuItemSelectedEvent, but the event is asked for as MenuItemSelected.
    QObject::connect(toolbar, &CrossToolbarTVL::MenuItemSelectedEvent, &owner, [] {});
    QObject::connect(toolbar, &QObject::destroyed, &owner, [] {});
    EXPECT_TRUE(toolbar->IsEventImplemented(QStringLiteral("action")));
    EXPECT_TRUE(toolbar->IsEventImplemented(QStringLiteral("MenuItemSelected")));
    EXPECT_FALSE(toolbar->IsEventImplemented(QStringLiteral("Opening")));
    EXPECT_FALSE(toolbar->IsEventImplemented(QStringLiteral("destroyed"))); // Qt's, not an event
}
