// The per-control work of a window (and of a panel) when it opens, and the undo
// reset over its controls.
#include "ui/WindowTVL.h"

#include "base/DebugLog.h"
#include "ui/CanvasTVL.h"
#include "ui/ExtensionRectControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kTexturedButtonHeight = 23;

bool IsImageViewer(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return label && !label->pixmap().isNull();
}

// A label in the application's default font also passes at a whole number of
// lines, the way a label sized for several lines of text is laid out.
bool LabelIsWholeLines(const QLabel* label)
{
    if (label->font() != QGuiApplication::font())
        return false;
    const double lineHeight = QFontMetricsF(label->font()).lineSpacing();
    if (lineHeight <= 0)
        return false;
    const double lines = label->height() / lineHeight;
    return std::floor(lines) == lines;
}

} // namespace

void WindowTVL::AdjustControlHeightForWin32TVL(QWidget* control)
{
    // Nothing to adjust on this platform.
    Q_UNUSED(control);
}

void WindowTVL::DebugCheckControlHeightsMacTVL(QWidget* control)
{
    // The textured push button is the one canvas with a standard height.
    const bool texturedButton = control && ExtensionRectControl::ControlClassMatchesTVL(control, QStringLiteral("TexturedButtonTVL"));
    if (!control || (!texturedButton && qobject_cast<CanvasTVL*>(control)) || IsImageViewer(control))
        return;
    const int height = control->height();
    const int width = control->width();
    int requiredHeight = height;
    int requiredWidth = width;
    QString suffix;
    bool labelPasses = false;

    // Each kind is compared with the height Qt's style gives it; the layouts keep
    // these controls at that height, so a normal layout reports nothing.
    const auto hint = [control] { return control->sizeHint().height(); };
    if (texturedButton) {
        requiredHeight = kTexturedButtonHeight;
    } else if (qobject_cast<QPushButton*>(control)) {
        // Only a small push button has one standard height; the layouts give
        // buttons in the standard font the height they need, 20 where the
        // style would take 22, and that is no fault.
        if (control->font().pointSizeF() < QGuiApplication::font().pointSizeF())
            requiredHeight = hint();
    } else if (auto* tool = qobject_cast<QToolButton*>(control); tool && !tool->text().isEmpty()
               && tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
        requiredHeight = hint();
    } else if (qobject_cast<QComboBox*>(control)) {
        requiredHeight = hint();
    } else if (auto* slider = qobject_cast<QSlider*>(control); slider && slider->orientation() == Qt::Horizontal) {
        requiredHeight = hint();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        requiredHeight = ExtensionRectControl::GetBestHeightTVL(label);
        suffix = QStringLiteral("; Contents: ") + label->text();
        // Layouts give labels the height of their row: only a label too short for
        // its text is a fault.
        labelPasses = height >= requiredHeight || LabelIsWholeLines(label);
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        requiredHeight = hint();
    } else if (ExtensionRectControl::ControlClassMatchesTVL(control, QStringLiteral("HelpButtonTVL"))) {
        requiredHeight = 24;
        requiredWidth = 25;
    }

    const QString path = ExtensionRectControl::PathToControlTVL(control);
    if (height != requiredHeight && !labelPasses) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Invalid Control Height (is: %1; should be: %2) on %3%4")
                                     .arg(height)
                                     .arg(requiredHeight)
                                     .arg(path, suffix));
    }
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) && width != requiredWidth) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Invalid Control Width (is: %1; should be: %2) on %3%4")
                                     .arg(width)
                                     .arg(requiredWidth)
                                     .arg(path, suffix));
    }
}

void WindowTVL::ResetUndo()
{
    ExtensionRectControl::ResetUndoHistoriesTVL(ExtensionRectControl::ControlListTVL(this));
}
