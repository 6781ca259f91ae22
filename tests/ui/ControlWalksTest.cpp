/*
 * Builds windows full of controls and checks the walks over them: one logs controls whose height
 * is wrong, another resets undo history. Log checks note the number of lines first, then trigger
 * the opening, then look only at what was added. The remaining tests call the helpers behind the
 * log messages directly, for class matching, control paths and best heights. Expected heights come
 * from size hints or from the helper itself, so they follow the font and style in use.
 */
#include "support/QStringPrinter.h"

#include "base/DebugLog.h"
#include "ui/CanvasTVL.h"
#include "ui/ContainerTVL.h"
#include "ui/ControlInterfacesTVL.h"
#include "ui/ExtensionRectControl.h"
#include "ui/WindowTVL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Q_OBJECT gives the class its own name in Qt's meta-object, and the expected paths start with
// that name. It is also why the .moc file is included at the end.
class wndSettings : public WindowTVL
{
    Q_OBJECT
};

// New lines are added at the front of the log, so the first size - before entries are the new
// ones: with 10 lines before and 13 now, the first three. The log must not be emptied in between.
QStringList NewLogLines(int before)
{
    QStringList lines = CoreBasicUI::DebugLogLines();
    return lines.mid(0, lines.size() - before);
}

// The parent owns the new widget. The object name is what appears in logged paths.
template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

class FakeUndoField : public QWidget, public UndoHistoryTVL
{
public:
    using QWidget::QWidget;
    int resets = 0;
    void ResetHistory() override { ++resets; }
};

// Overrides the reset again to write to calls, so the order of the two steps is visible; the
// inherited resets counter stays at 0 here.
class FakeUndoCombo : public FakeUndoField, public ForceCheckTextChangedTVL
{
public:
    using FakeUndoField::FakeUndoField;
    QStringList calls;
    void ResetHistory() override { calls << QStringLiteral("reset"); }
    void ForceCheckTextChanged() override { calls << QStringLiteral("force"); }
};

} // namespace

TEST(ControlWalks, ANormalLayoutLogsNothing)
{
    auto window = std::make_unique<wndSettings>();
    auto* central = new QWidget(window.get());
    auto* layout = new QVBoxLayout(central);
    auto* group = Named<QGroupBox>(central, "grpOptions");
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(new QCheckBox(QStringLiteral("Speak text"), group));
    inner->addWidget(new QRadioButton(QStringLiteral("One"), group));
    layout->addWidget(group);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), central));
    layout->addWidget(new QComboBox(central));
    layout->addWidget(new QSlider(Qt::Horizontal, central));
    layout->addWidget(new QLabel(QStringLiteral("A label"), central));
    layout->addStretch();
    window->setCentralWidget(central);
    window->resize(400, 600);
    // Taken right before the window is shown, so lines logged by earlier tests do not count.
    const int before = CoreBasicUI::DebugLogLines().size();
    window->show();
    EXPECT_EQ(NewLogLines(before), QStringList());
}

TEST(ControlWalks, OddHeightsAreLoggedWithTheControlsPathAndNeverMoved)
{
    auto window = std::make_unique<wndSettings>();
    auto* central = Named<QWidget>(window.get(), "pnlMain");
    window->setCentralWidget(central);
    auto* group = Named<QGroupBox>(central, "grpOptions");
    group->setGeometry(0, 0, 300, 300);
    auto* box = Named<QCheckBox>(group, "chkSpeak");
    box->setText(QStringLiteral("Speak"));
    // Two points too tall on purpose, as is the small button below by three, so both must be
    // logged.
    box->setGeometry(10, 20, 100, box->sizeHint().height() + 2);
    auto* label = Named<QLabel>(group, "lblTitle");
    label->setText(QStringLiteral("A title that needs some room"));
    label->setGeometry(10, 60, 400, 4);
    auto* canvas = Named<CanvasTVL>(group, "cvsIcon");
    // A canvas has no height to be held to: even 3 points must not produce a line.
    canvas->setGeometry(10, 80, 64, 3);
    // A push button in the standard font may have any height; a small one has
    // the style's.
    auto* button = Named<QPushButton>(group, "btnCheck");
    button->setText(QStringLiteral("Check Now"));
    button->setGeometry(10, 100, 110, 20);
    auto* small = Named<QPushButton>(group, "btnSmall");
    small->setText(QStringLiteral("Small"));
    QFont smallFont = small->font();
    smallFont.setPointSizeF(smallFont.pointSizeF() * 0.8);
    small->setFont(smallFont);
    // The size hint depends on the font, so the smaller font has to be set before it is read.
    small->setGeometry(10, 130, 110, small->sizeHint().height() + 3);
    const QRect boxGeometry = box->geometry();

    const int before = CoreBasicUI::DebugLogLines().size();
    // Opening runs the check without showing the window.
    window->EnsureOpened();
    const QStringList lines = NewLogLines(before);
    // Five controls have fixed heights, but only the small button, the check box and the label are
    // reported. The canvas and the button in the standard font are passed over.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.contains(QStringLiteral("Invalid Control Height (is: %1; should be: %2) on "
                                              "wndSettings.pnlMain.grpOptions.btnSmall")
                                   .arg(small->height())
                                   .arg(small->sizeHint().height())));
    EXPECT_TRUE(lines.contains(QStringLiteral("Invalid Control Height (is: %1; should be: %2) on "
                                              "wndSettings.pnlMain.grpOptions.chkSpeak")
                                   .arg(box->height())
                                   .arg(box->sizeHint().height())));
    EXPECT_TRUE(lines.contains(QStringLiteral("Invalid Control Height (is: 4; should be: %1) on "
                                              "wndSettings.pnlMain.grpOptions.lblTitle; Contents: A title that "
                                              "needs some room")
                                   .arg(ExtensionRectControl::GetBestHeightTVL(label))));
    // The check only reports; the wrong height is still there afterwards.
    EXPECT_EQ(box->geometry(), boxGeometry);
}

TEST(ControlWalks, ResetUndoStopsAtEmbeddedPanels)
{
    auto window = std::make_unique<WindowTVL>();
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);
    auto* field = new FakeUndoField(central);
    auto* combo = new FakeUndoCombo(central);
    auto* panel = new ContainerTVL(central);
    auto* inPanel = new FakeUndoField(panel);
    // A control without undo support, which the walk has to step over.
    new QPushButton(central);

    window->ResetUndo();
    EXPECT_EQ(field->resets, 1);
    // The history is cleared first and the text check forced after it; the joined string fixes
    // that order.
    EXPECT_EQ(combo->calls.join(','), QStringLiteral("reset,force"));
    EXPECT_EQ(inPanel->resets, 0);

    // The panel's fields are reached only through its own call, which in turn leaves the window's
    // field at 1.
    panel->ResetUndo();
    EXPECT_EQ(inPanel->resets, 1);
    EXPECT_EQ(field->resets, 1);
}

TEST(ExtensionRectControl, ClassMatchAndPath)
{
    wndSettings window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* button = Named<QPushButton>(central, "btnOK");
    // Matching ignores case and accepts a base class, here the abstract button behind QPushButton.
    EXPECT_TRUE(ExtensionRectControl::ControlClassMatchesTVL(button, QStringLiteral("qabstractbutton")));
    EXPECT_TRUE(ExtensionRectControl::ControlClassMatchesTVL(button, QStringLiteral("QPushButton")));
    EXPECT_FALSE(ExtensionRectControl::ControlClassMatchesTVL(button, QStringLiteral("QCheckBox")));
    // The central widget has no object name, so the path leaves it out.
    EXPECT_EQ(ExtensionRectControl::PathToControlTVL(button), QStringLiteral("wndSettings.btnOK"));
    EXPECT_EQ(ExtensionRectControl::PathToControlTVL(nullptr), QString());
}

TEST(ExtensionRectControl, BestHeightIsOneLineOrTheWrappedText)
{
    QLabel label;
    label.setText(QStringLiteral("short"));
    label.resize(400, 10);
    const int oneLine = ExtensionRectControl::GetBestHeightTVL(&label);
    EXPECT_GT(oneLine, 0);
    label.setText(QStringLiteral("a much longer text that has to wrap onto several lines at this width"));
    label.resize(60, 10);
    // At 60 points wide the text wraps, and more than twice the single height means at least three
    // lines.
    EXPECT_GT(ExtensionRectControl::GetBestHeightTVL(&label), 2 * oneLine);
    // An empty label still needs one line, not zero height.
    label.setText(QString());
    EXPECT_EQ(ExtensionRectControl::GetBestHeightTVL(&label), oneLine);
}

#include "ControlWalksTest.moc"
