#include "AppTestSupport.h"

#include "base/ProductText.h"
#include "controls/MenuWindowTestSupport.h"
#include "core/wndAbout.h"
#include "support/BoxVisitor.h"
#include "support/PathOfOwnPrograms.h"

#include <QDate>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The game window of a finished start-up, in front, with the Help menu's
// commands run for real: no seam stands in for the browser, and boxes show.
class HelpMenuTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->openURL = nullptr;
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::Load();
        app->Event_Opening();
        ASSERT_EQ(openWindows<wndMain>().size(), 1);
        game = openWindows<wndMain>().first();
        QApplication::setActiveWindow(game);
    }

    enum class Way { Mouse, Keyboard };

    // Help > item, chosen with the mouse, or from the keyboard: Alt+H opens
    // the menu, the arrow keys go to the item, Return chooses it.
    bool ChooseFromHelpMenu(const QString& item, Way way)
    {
        auto* bar = qobject_cast<QMenuBar*>(game->menuWidget());
        QAction* title = bar ? FindMenuAction(bar->actions(), "Help") : nullptr;
        if (!title)
            return false;
        if (way == Way::Mouse) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            return ChooseFromMenu(OpenMenu(), item);
        }
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : game.data();
        QTest::keyClick(focused, MnemonicKey(title->text()), Qt::AltModifier);
        QMenu* menu = OpenMenu();
        if (!menu)
            return false;
        for (qsizetype i = 0; i < menu->actions().size(); ++i) {
            if (menu->activeAction() && PlainMenuText(*menu->activeAction()) == item) {
                QTest::keyClick(menu, Qt::Key_Return);
                return true;
            }
            QTest::keyClick(menu, Qt::Key_Down);
        }
        menu->close();
        return false;
    }

    QPointer<wndMain> game;
};

} // namespace

// Help > Zorvath II Help on a desktop with no browser to start: a box says
// so and gives the manual's address, whichever way the command was chosen.
TEST_F(HelpMenuTest, HelpWithNoBrowserGivesTheAddressInABox)
{
    PathOfOwnPrograms noBrowser;
    ASSERT_TRUE(noBrowser.isValid());
    for (Way way : {Way::Mouse, Way::Keyboard}) {
        SCOPED_TRACE(way == Way::Mouse ? "by mouse" : "by keyboard");
        QString description;
        BoxVisitor boxes({}, [&](QWidget* box, SeenBox&) {
            if (auto* panel = box->findChild<ccMsgBox*>())
                description = panel->lblDescription()->text();
        });
        ASSERT_TRUE(ChooseFromHelpMenu("Zorvath II Help", way));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !boxes.seen.isEmpty() && !QApplication::activeModalWidget(); }, 5000));
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, "No web browser could be opened to show the page.");
        EXPECT_EQ(description, "Please open this address yourself:\n" + App::ManualURL().toDisplayString());
    }
}

// Help > About shows the rights notice with the year it is now.
TEST_F(HelpMenuTest, AboutShowsTheCurrentYear)
{
    ASSERT_TRUE(ChooseFromHelpMenu("About Zorvath II", Way::Mouse));
    const QList<wndAbout*> abouts = openWindows<wndAbout>();
    ASSERT_EQ(abouts.size(), 1);
    EXPECT_EQ(abouts[0]->lblCopyright()->text(), QStringLiteral("Copyright \u00A9 %1 ").arg(QDate::currentDate().year())
                                                     + ProductText::kCompany + " All rights reserved.");
}
