/*
 * Checks the message boxes that MsgBoxTVL opens: how text is divided into header and description,
 * which window class is chosen, and how size, scrolling, keys and palette behave. For modal boxes
 * the fixture replaces the modal loop with a hook that copies the box's state into fields and
 * closes it, so the call returns and the test reads the copies. Modeless boxes stay open and are
 * looked up in the list of open windows; TearDown deletes those that remain.
 */
#include "core/CoreBasicUI.h"
#include "ui/ccMsgBox.h"
#include "ui/wndMsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

namespace {

// Runs MsgBoxTVL and looks at the box it shows. Modal boxes are inspected from
// inside their modal loop; modeless ones after the call returns.
class MsgBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowTVL::SetActivationForTests([] { return true; }, [] {});
        WindowTVL::SetModalLoopForTests([this](WindowTVL& w) {
            inspect(w);
            w.close();
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, which ends with the test, so it must be cleared before
        // another test opens a box.
        WindowTVL::SetModalLoopForTests({});
        WindowTVL::SetActivationForTests({}, {});
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            delete w;
    }
    void inspect(WindowTVL& w)
    {
        seenClass = w.metaObject()->className();
        auto* box = qobject_cast<wndMsgBoxBase*>(&w);
        // A failed assertion leaves only this method; the hook still goes on to close the window.
        ASSERT_NE(box, nullptr);
        panel = box->ctnMsgBox();
        header = panel->lblHeader()->text();
        plainText = panel->lblHeader()->textFormat() == Qt::PlainText
                    && panel->lblDescription()->textFormat() == Qt::PlainText;
        // isHidden reports an explicit hide, so the answer does not depend on whether the box
        // itself is on screen.
        headerHidden = panel->lblHeader()->isHidden();
        description = panel->lblDescription()->text();
        buttonTop = panel->btnDismiss()->y();
        descriptionTop = panel->descriptionArea()->y();
        size = w.size();
        listed = w.IncludeInWindowMenu;
        animation = w.AnimationStyle();
        closeBox = w.HasCloseBoxTVL();
    }

    QString seenClass, header, description;
    QPointer<ccMsgBox> panel;
    // listed, closeBox and plainText start at the opposite of what the tests expect, so a hook
    // that never ran makes those checks fail.
    bool headerHidden = false, listed = true, closeBox = true, plainText = false;
    int buttonTop = 0, descriptionTop = 0;
    qint64 animation = 0;
    QSize size;
};

} // namespace

TEST_F(MsgBoxWindowTest, EveryCallerGetsAModalBoxWithHeaderAndDescription)
{
    MsgBoxTVL("Cannot check for updates without an internet connection.\n\n"
              "Please connect to the internet and try again.");
    EXPECT_EQ(seenClass, "wndMsgBoxModal");
    EXPECT_EQ(header, "Cannot check for updates without an internet connection.");
    EXPECT_EQ(description, "Please connect to the internet and try again.");
    EXPECT_FALSE(headerHidden);
    EXPECT_EQ(buttonTop, 91); // below the icon
    // The height is the button's top plus 40: 91 + 20 + 20 = 131. The long-text test applies the
    // same sum to a grown box.
    EXPECT_EQ(size, QSize(475, 131));
    EXPECT_FALSE(listed);
    EXPECT_FALSE(closeBox);
    EXPECT_EQ(animation, 5); // the alert-panel animation was asked for
}

TEST_F(MsgBoxWindowTest, EmptyHeaderLetsTheDescriptionMoveUp)
{
    // The text starts with the blank line that ends the header, which leaves the header empty.
    MsgBoxTVL("\n\nOnly a description");
    EXPECT_TRUE(headerHidden);
    EXPECT_EQ(descriptionTop, 15);
}

TEST_F(MsgBoxWindowTest, LongTextGrowsTheBoxAndKeepsItsWidth)
{
    MsgBoxTVL("Header\n\n" + QString("A long description that wraps. ").repeated(20));
    EXPECT_EQ(size.width(), 475);
    EXPECT_GT(size.height(), 131);
    EXPECT_EQ(size.height(), buttonTop + 20 + 20);
}

TEST_F(MsgBoxWindowTest, RichTextIsShownAsPlainText)
{
    MsgBoxTVL("<b>bold</b>\n\n<a href='x'>link</a>");
    EXPECT_EQ(header, "<b>bold</b>");
    // QLabel::text returns the string with its tags in either format, so only this check shows
    // that the markup is not rendered.
    EXPECT_TRUE(plainText);
    EXPECT_EQ(description, "<a href='x'>link</a>");
}

TEST_F(MsgBoxWindowTest, WindowKindFollowsModalAndSheetArguments)
{
    wndMsgBox parentWindow; // any WindowTVL will do as a parent
    MsgBoxTVL("modal sheet", false, true, true, &parentWindow);
    EXPECT_EQ(seenClass, "wndMsgBoxSheet");
    // A sheet needs a parent to attach to; without one the modal request falls back to the plain
    // modal class.
    MsgBoxTVL("modal sheet without parent", false, true, true, nullptr);
    EXPECT_EQ(seenClass, "wndMsgBoxModal");

    // Compares exact class names, since qobject_cast would also accept subclasses. The visibility
    // test keeps out parentWindow, itself a wndMsgBox that is not shown here.
    const auto countOf = [](const char* cls) {
        int n = 0;
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
            n += QString(w->metaObject()->className()) == cls && w->isVisible();
        return n;
    };
    MsgBoxTVL("modeless", false, false, false, nullptr);
    EXPECT_EQ(countOf("wndMsgBox"), 1);
    MsgBoxTVL("modeless sheet", false, false, true, &parentWindow);
    // The earlier modal sheet has the same class, but the hook closed it, so only the modeless one
    // counts.
    EXPECT_EQ(countOf("wndMsgBoxSheet"), 1);
}

TEST_F(MsgBoxWindowTest, ReturnClosesTheBoxAndEscapeDoesNot)
{
    MsgBoxTVL("modeless", false, false, false, nullptr);
    QPointer<WindowTVL> box;
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
        if (qobject_cast<wndMsgBox*>(w))
            box = w;
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->HasCloseBoxTVL());
    QApplication::setActiveWindow(box);
    // Escape goes first, because Return is expected to end the box.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    // Closing may delete the box, which nulls the QPointer, or merely hide it; either passes.
    EXPECT_TRUE(!box || !box->isVisible());
}

namespace {

// Returns the first modeless box in the list, so a caller that opens several in turn must delete
// each before the next. Gives null when none is open.
wndMsgBoxBase* openModelessBox(const QString& text)
{
    MsgBoxTVL(text, false, false, false, nullptr);
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL())
        if (auto* box = qobject_cast<wndMsgBox*>(w))
            return box;
    return nullptr;
}

} // namespace

TEST_F(MsgBoxWindowTest, TextScrollsOnlyWhenTheBoxWouldNotFitTheDisplay)
{
    // 24 characters repeated 600 times make 14,400, meant to be too tall for the display.
    const QString longText = QString("A long text that wraps. ").repeated(600);
    const struct {
        const char* name;
        QString text;
        bool headerScrolls;
    } cases[] = {
        {"long description", "Header\n\n" + longText, false},
        {"long text without a blank line: all header", longText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wndMsgBoxBase* box = openModelessBox(c.text);
        ASSERT_TRUE(box);
        QApplication::processEvents();
        const QRect usable = box->screen()->availableGeometry();
        QScrollArea* area = c.headerScrolls ? box->ctnMsgBox()->headerArea() : box->ctnMsgBox()->descriptionArea();
        EXPECT_GT(area->height(), 0);
        // Uses top plus height because QRect::bottom is one less than that sum.
        EXPECT_LE(box->y() + box->height(), usable.top() + usable.height());
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0); // the rest of the text is reachable
        // Without this the next round could be handed this box again.
        delete box;
    }

    // Texts that fit do not scroll.
    wndMsgBoxBase* box = openModelessBox("Header\n\nDescription");
    ASSERT_TRUE(box);
    QApplication::processEvents();
    EXPECT_EQ(box->ctnMsgBox()->headerArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->ctnMsgBox()->descriptionArea()->verticalScrollBar()->maximum(), 0);
}

TEST_F(MsgBoxWindowTest, TextsFollowTheWindowPaletteSoADarkThemeStaysReadable)
{
    wndMsgBoxBase* box = openModelessBox("Header\n\nDescription");
    ASSERT_TRUE(box);
    QPalette dark = box->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // The palette is set on the box but read from the labels, so the check passes only if they
    // inherit the text colour instead of fixing their own.
    box->setPalette(dark);
    for (QLabel* label : {box->ctnMsgBox()->lblHeader(), box->ctnMsgBox()->lblDescription()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(230, 230, 230));
    }
}
