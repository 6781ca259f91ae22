#include "app/App.h"
#include "core/CoreBasicUI.h"
#include "core/wndAbout.h"
#include "support/EventTableRows.h"
#include "ui/MenuModel.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override { WindowTVL::SetActivationForTests([] { return true; }, [] {}); }
    void TearDown() override
    {
        wndAbout::SetTodayForTests({});
        WindowTVL::SetActivationForTests({}, {});
        // A window left open would be counted by openAbouts in the next test.
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            delete w;
        QApplication::processEvents();
    }
    // Hidden windows are left out, so one that was closed but not yet deleted does not count.
    static QList<wndAbout*> openAbouts()
    {
        QList<wndAbout*> list;
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            if (auto* a = qobject_cast<wndAbout*>(w); a && a->isVisible())
                list << a;
        return list;
    }
};

} // namespace

TEST_F(AboutTest, ShowsItsTextsAndStaysSingle)
{
    wndAbout::SetTodayForTests(QDate(2026, 5, 1));
    CoreBasicUI::ShowAboutWindow();
    // The second call must reuse the first window, hence exactly one in the list below.
    CoreBasicUI::ShowAboutWindow();
    const auto abouts = openAbouts();
    ASSERT_EQ(abouts.size(), 1);
    wndAbout* about = abouts.first();
    EXPECT_EQ(about->lblAppName()->text(), "Zorvath II");
    EXPECT_EQ(about->lblAppVersion()->text(), "Version 3.3");
    EXPECT_EQ(about->lblAppInfo()->text(), "Save the human race from an alien invasion!");
    EXPECT_EQ(about->lblCopyright()->text(), wndAbout::CopyrightForYear(App::Copyright(), 2026));
    EXPECT_EQ(about->lblCopyright()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(about->IncludeInWindowMenu);
    EXPECT_EQ(about->size(), QSize(284, 226));
    EXPECT_TRUE(about->windowTitle().isEmpty());

    // Texts take their colour from the window's palette, so a dark theme keeps them readable.
    QPalette dark = about->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    about->setPalette(dark);
    // Qt passes a parent's palette on to its children except for colours they set themselves, so a
    // label with a fixed text colour would fail here.
    for (QLabel* label : {about->lblAppName(), about->lblAppVersion(), about->lblAppInfo(), about->lblCopyright()})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(230, 230, 230));
}

TEST_F(AboutTest, CopyrightYear)
{
    // Every placeholder is replaced, not just the first; text without one stays as it is, and the
    // year is padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(wndAbout::CopyrightForYear("(c) [THIS_YEAR]-[THIS_YEAR] Maker", 2026), "(c) 2026-2026 Maker");
    EXPECT_EQ(wndAbout::CopyrightForYear("(c) 1999 Maker", 2026), "(c) 1999 Maker");
    EXPECT_EQ(wndAbout::CopyrightForYear("[THIS_YEAR]", 987), "0987");
}

TEST_F(AboutTest, EscapeClosesOtherKeysDoNot)
{
    CoreBasicUI::ShowAboutWindow();
    // QPointer turns null when the window is deleted, so the last check holds whether closing
    // hides the window or destroys it.
    QPointer<wndAbout> about = openAbouts().value(0);
    ASSERT_TRUE(about);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(about, key);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!about || !about->isVisible());
}

TEST_F(AboutTest, FileCloseClosesIt)
{
    // The main menu is shared, so entries from elsewhere are removed first and the test's own at
    // the end.
    MenuModel::Main().Clear();
    MenuModelItem* file = MenuModel::Main().AddMenu("FileMenu", "&File");
    file->AddChild("FileClose", "&Close", QKeySequence("Ctrl+W"));
    file->AddChild("WindowMinimize", "Mi&nimize", QKeySequence("Ctrl+M"));
    CoreBasicUI::ShowAboutWindow();
    QPointer<wndAbout> about = openAbouts().value(0);
    ASSERT_TRUE(about);
    EXPECT_FALSE(MenuModel::Main().Trigger("WindowMinimize", about)); // disabled: no minimise box
    EXPECT_TRUE(MenuModel::Main().Trigger("FileClose", about));
    QApplication::processEvents();
    EXPECT_TRUE(!about || !about->isVisible());

    // The same through its key, Ctrl+W, pressed in the window.
    CoreBasicUI::ShowAboutWindow();
    about = openAbouts().value(0);
    ASSERT_TRUE(about);
    // Qt matches window shortcuts only in the active window, so it is activated before the key is
    // sent.
    QApplication::setActiveWindow(about);
    QTest::keyClick(about, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(!about || !about->isVisible());
    MenuModel::Main().Clear();
}

// Opening and the keys (Escape) are the window's own handlers; the rest of the
// window's events are WindowTVL's.
TEST_F(AboutTest, AnswersForItsOwnHandlers)
{
    // The window is never shown: the question about its handlers is put to it directly.
    wndAbout about;
    ExpectEventAnswers({"wndAbout", [&](const QString& e) { return about.IsEventImplemented(e); }, "KeyDown",
                        "opening", {"Closing", "Activated"}});
}
