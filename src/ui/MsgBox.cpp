/*
 * Turns one message string into a box fitted to its text. The string is split at its first blank
 * line, the two labels are filled and measured at the width of their areas, MsgBoxLayout works out
 * the positions, and the window is fixed at the resulting height. MsgBoxTVL picks one of three
 * window classes from the sheet and modal arguments and fills the panel before it shows the box.
 */
#include "ui/MsgBox.h"

#include "ui/ExtensionRectControl.h"
#include "ui/MsgBoxLayout.h"
#include "ui/WindowHelpers.h"
#include "ui/ccMsgBox.h"
#include "ui/wndMsgBox.h"
#include "util/UniversalExtension.h"

#include <QLabel>

#include <algorithm>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace CoreBasicUI {
namespace {

// The height a label needs at its width. It sits in a scroll area, which scrolls
// as soon as the label asks for a pixel more than it gets, so the label's own
// need counts too.
int fittedHeight(const QLabel* label)
{
    return std::max(ExtensionRectControl::GetBestHeightTVL(label), label->heightForWidth(label->width()));
}

// The static is built on first use and returned by reference, so the setter and MsgBoxTVL share
// one object. It starts empty, which tests as false.
std::function<void(const QString&)>& interceptor()
{
    static std::function<void(const QString&)> f;
    return f;
}

} // namespace

void SetMsgBoxInterceptor(std::function<void(const QString& text)> f)
{
    interceptor() = std::move(f);
}

MsgBoxText SplitMsgBoxText(const QString& text, bool replaceQuotes)
{
    QString t = UniversalExtension::EnsureUTF8EncodingTVL(text);
    if (replaceQuotes)
        t.replace(u'\'', u'"');
    // Pairs go first: were the lone "\r" replaced before them, "\r\n" would become two "\n" and
    // pass for a blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const QString separator = QStringLiteral("\n\n");
    const qsizetype at = t.indexOf(separator);
    if (at < 0)
        return {t, QString()};
    // "A\n\n\nB" gives the header "A" and the description "\nB". Text that starts with a blank
    // line gives an empty header, which the setup hides.
    return {t.left(at), t.mid(at + separator.size())};
}

void MsgBoxTVL_Setup(ccMsgBox* panel, const QString& text, bool replaceQuotes)
{
    if (!panel)
        return;
    const MsgBoxText parts = SplitMsgBoxText(text, replaceQuotes);
    QLabel* header = panel->lblHeader();
    QLabel* description = panel->lblDescription();

    MsgBoxLayout::Input in;
    in.hasHeader = !parts.header.isEmpty();
    if (in.hasHeader) {
        header->setText(parts.header);
        // The width must be set before measuring, because fittedHeight reads it from the label.
        header->resize(panel->headerArea()->width(), header->height());
        in.headerBestHeight = fittedHeight(header);
    }
    description->setText(parts.description);
    description->resize(panel->descriptionArea()->width(), description->height());
    in.descriptionBestHeight = fittedHeight(description);

    QWidget* window = panel->window();
    in.windowTop = window->geometry().top();
    if (QScreen* screen = ScreenTVL(window))
        in.availableArea = screen->availableGeometry();

    // With a header of 17 and a description of 14, the description starts at 15 + 17 + 8 = 40. The
    // icon ends lower, so the button goes to 15 + 64 + 12 = 91 and the window is 131 high.
    const MsgBoxLayout::Result r = MsgBoxLayout::Compute(in);
    panel->SetHeaderGeometry(r.headerVisible, MsgBoxLayout::kHeaderTop, r.headerHeight);
    panel->SetDescriptionGeometry(r.descriptionTop, r.descriptionHeight);
    QPushButton* button = panel->btnDismiss();
    button->move(button->x(), r.buttonTop);
    window->setFixedSize(window->width(), r.windowHeight);
}

void MsgBoxTVL(const QString& text, bool replaceQuotes, bool modal, bool sheet, WindowTVL* parent)
{
    // The interceptor gets the text as passed in, neither split nor with its quotes replaced.
    if (interceptor()) {
        interceptor()(text);
        return;
    }
    // A sheet needs a parent to hang on; without one it is an ordinary box.
    const bool onParent = sheet && parent;
    if (onParent) {
        auto* box = new wndMsgBoxSheet;
        MsgBoxTVL_Setup(box->ctnMsgBox(), text, replaceQuotes);
        if (modal)
            box->ShowModal(parent);
        else
            box->Show(static_cast<QWidget*>(parent));
        return;
    }
    if (modal) {
        auto* box = new wndMsgBoxModal;
        box->SetAnimationStyle(2);
        MsgBoxTVL_Setup(box->ctnMsgBox(), text, replaceQuotes);
        box->ShowModal();
        return;
    }
    auto* box = new wndMsgBox;
    box->SetAnimationStyle(2);
    MsgBoxTVL_Setup(box->ctnMsgBox(), text, replaceQuotes);
    box->Show(QString(), false);
}

} // namespace CoreBasicUI
