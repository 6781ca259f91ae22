/*
 * Shows a text in a message box, or hands it unchanged to an interceptor if one is set. Otherwise
 * the text is normalised, split at its first blank line and joined again for display. A modal call
 * returns after the box closes, a non-modal one at once.
 */
#include "core/CoreBasicUI.h"

#include "util/UniversalExtension.h"

#include <QMessageBox>

namespace CoreBasicUI {
namespace {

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
    // Pairs go first: replacing a lone \r earlier would turn \r\n into \n\n, a false separator.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const QString separator = QStringLiteral("\n\n");
    const qsizetype at = t.indexOf(separator);
    if (at < 0)
        return {t, QString()};
    return {t.left(at), t.mid(at + separator.size())};
}

void MsgBoxTVL(const QString& text, bool replaceQuotes, bool modal, bool sheet, WindowTVL* parent)
{
    Q_UNUSED(sheet);
    Q_UNUSED(parent);
    if (interceptor()) {
        interceptor()(text);
        return;
    }
    const MsgBoxText parts = SplitMsgBoxText(text, replaceQuotes);
    auto box = std::make_unique<QMessageBox>();
    box->setTextFormat(Qt::PlainText);
    box->setText(parts.description.isEmpty() ? parts.header : parts.header + "\n\n" + parts.description);
    box->setStandardButtons(QMessageBox::Ok);
    if (modal) {
        box->exec();
        return;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Ownership passes to the box itself, which WA_DeleteOnClose deletes on closing.
    box.release()->show();
}

} // namespace CoreBasicUI
