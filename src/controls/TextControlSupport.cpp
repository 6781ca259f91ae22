/*
 * Does the work the text controls have in common without knowing their classes: they pass in
 * strings, a NumberMode or callbacks and get back a text or a verdict. RefusesKey filters keys
 * while typing, and ValidatedNumberText rewrites the finished text under the same mode. Speech,
 * ticks and links each consult a process-wide replacement first and otherwise use the real
 * service. MenuFocusLoan keeps state per control: Lends starts a loan at focus-out, and either
 * ComesBack or a focus change seen by the application ends it.
 */
#include "controls/TextControlSupport.h"

#include "base/DebugLog.h"
#include "platform/SpeechSynthesizerTVL.h"
#include "ui/WebPage.h"
#include "util/UniversalExtension.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>

#include <cmath>

namespace TextControlSupport {

namespace {

// The static inside the function is created at first use, so it does not depend on the
// initialization order of other files. The returned reference lets the setter assign to it.
std::shared_ptr<SpeechEngine>& TestEngine()
{
    static std::shared_ptr<SpeechEngine> engine;
    return engine;
}

std::function<double()>& TickSource()
{
    static std::function<double()> source;
    return source;
}

std::function<void(const QUrl&)>& LinkOpener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

std::shared_ptr<SpeechEngine> Engine()
{
    return TestEngine() ? TestEngine() : SpeechSynthesizerTVL::SharedEngine();
}

} // namespace

QString ValidatedNumberText(const QString& text, const NumberMode& mode)
{
    // Currency returns before the other flags are looked at: 3.5 becomes "3.50", an empty text
    // "0.00", and a minus stays even without AllowNegative.
    if (mode.Currency)
        return QString::number(UniversalExtension::LeadingNumberTVL(text), 'f', 2);
    if (!mode.Number)
        return text;
    double value = UniversalExtension::LeadingNumberTVL(text);
    // The text itself must be empty; a typed "0" also has the value 0 but goes on to be formatted.
    if (mode.AllowEmpty && value == 0 && text.isEmpty())
        return text;
    // The sign goes before the rounding: -2.5 with neither flag becomes 2.5 and then 2, whereas
    // rounding first would give -3 and then 3.
    if (!mode.AllowNegative)
        value = std::fabs(value);
    // Floor goes downwards, so with negatives allowed -2.5 becomes -3.
    if (!mode.AllowDecimal)
        value = std::floor(value);
    return UniversalExtension::Double2StrTVL(value, false, -1);
}

bool IsDigitKey(const QString& key)
{
    // An explicit range, because QChar::isDigit would also accept the digits of other scripts.
    return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
}

bool RefusesKey(const QString& key, const QString& text, int caret, const NumberMode& mode)
{
    if (!mode.Currency && !mode.Number)
        return false;
    // Only the first character is tested for being a control character, such as 8 for Backspace or
    // 13 for Return.
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    const bool noDot = !text.contains(QLatin1Char('.'));
    bool allowed = IsDigitKey(key) || key.isEmpty() || code <= 31;
    // A currency field adds just the first dot to the common keys, so a typed minus or plus is
    // refused here.
    if (mode.Currency)
        return !(allowed || (key == QLatin1String(".") && noDot));
    allowed = allowed || (key == QLatin1String(".") && noDot && mode.AllowDecimal)
        || (key == QLatin1String("-") && mode.AllowNegative && caret == 0)
        || (key == QLatin1String("+") && mode.AllowFirstPlus && caret == 0);
    return !allowed;
}

bool CanSelectAll(const QString& text, qsizetype selectedLength)
{
    // Comparing lengths is enough, since a selection as long as the text covers all of it.
    return !text.isEmpty() && selectedLength != text.size();
}

void ReplaceOccurrences(const std::function<QString()>& text, const QString& find, const QString& replacement,
                        bool all, const std::function<void(qsizetype position, qsizetype length)>& replaceAt)
{
    if (find.isEmpty())
        return;
    qsizetype from = 0;
    do {
        // The text is fetched again in each round, as the previous replacement has changed it.
        const qsizetype position = text().indexOf(find, from, Qt::CaseInsensitive);
        if (position < 0)
            return;
        replaceAt(position, find.size());
        // Skipping the inserted text keeps the loop finite when it contains the search text: "a"
        // to "aa" in "banana" replaces at 1, then searches from 3, not inside the new "aa".
        from = position + replacement.size();
    } while (all);
}

bool TakeUndoKeys(QKeyEvent* event, const std::function<void()>& undo)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (!event->matches(QKeySequence::Redo))
        return false;
    // Redo gets here too, without having run anything.
    event->accept();
    return true;
}

void Speak(const QString& text)
{
    // A second QTextToSpeech would fight the shared one (and stopping flite in the
    // middle of a line crashes it): the shared engine queues and drops lines safely.
    const std::shared_ptr<SpeechEngine> engine = Engine();
    if (!engine)
        return;
    engine->StopAll();
    engine->SystemSpeak(text);
}

void SpeakSelectionOrText(const QString& selection, const QString& text)
{
    Speak(selection.isEmpty() ? text : selection);
}

void StopSpeaking()
{
    if (const std::shared_ptr<SpeechEngine> engine = Engine())
        engine->StopAll();
}

void SetSpeechEngineForTests(std::shared_ptr<SpeechEngine> engine)
{
    TestEngine() = std::move(engine);
}

QString StandardMenuCommand(const QAction& action)
{
    // Qt names these items only by their texts, such as "Cu&t" followed by a tab
    // and the shortcut.
    QString text = action.text().section(QLatin1Char('\t'), 0, 0);
    // "Cu&t" becomes "Cut". The comparison below takes the whole text, so a longer or translated
    // item matches no command.
    text.remove(QLatin1Char('&'));
    static const QStringList commands = {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"),
                                         QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"),
                                         QStringLiteral("Select All")};
    for (const QString& command : commands) {
        if (text.compare(command, Qt::CaseInsensitive) == 0)
            return command;
    }
    return {};
}

MenuFocusLoan::MenuFocusLoan(QWidget& control, std::function<void()> lostAfterAll)
    : m_control(&control)
    , m_lostAfterAll(std::move(lostAfterAll))
{
}

MenuFocusLoan::~MenuFocusLoan()
{
    // The connection's context object is the control, which may outlive the loan, and its lambda
    // holds a pointer to this loan. Without the disconnect it could run on a destroyed object.
    QObject::disconnect(m_watch);
}

bool MenuFocusLoan::Lends(const QFocusEvent& event)
{
    if (event.reason() != Qt::PopupFocusReason && event.reason() != Qt::MenuBarFocusReason
        && !GoesToOwnPopup()) {
        // A real loss also closes a loan still running, so its watch cannot run the loss handling
        // a second time.
        End();
        return false;
    }
    // A popup leaves Qt's focus widget as it is; the menu bar takes it, and a change
    // from there to anything but the control, a menu bar or a menu ends the loan.
    if (!m_lent && qApp)
        m_watch = QObject::connect(qApp, &QApplication::focusChanged, m_control,
                                   [this](QWidget*, QWidget* now) { FocusMoved(now); });
    // Set after the connection, whose condition needs the old value: a second focus-out within one
    // loan must not connect twice.
    m_lent = true;
    return true;
}

bool MenuFocusLoan::ComesBack()
{
    // Read before End, which resets the flag.
    const bool lent = IsLent();
    End();
    return lent;
}

bool MenuFocusLoan::GoesToOwnPopup() const
{
    // Qt has made the new focus widget current before it tells the old one.
    QWidget* now = QApplication::focusWidget();
    // The popup test comes first because an ordinary child or another window taking the focus is a
    // real loss, even if it descends from the control.
    if (!m_control || !now || now->window()->windowType() != Qt::Popup)
        return false;
    // A popup is a window of its own: QWidget::isAncestorOf stops at windows.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (w == m_control)
            return true;
    }
    return false;
}

void MenuFocusLoan::FocusMoved(QWidget* now)
{
    // The loan goes on while the focus moves among menus. No focus widget at all is not covered by
    // this and counts as a loss below.
    if (now && (qobject_cast<QMenuBar*>(now) || now->window()->windowType() == Qt::Popup))
        return;
    const bool back = now && now == m_control;
    // The loan ends before the handler runs, so the handler sees IsLent as False and a later
    // focus-in is not taken for a return.
    End();
    if (!back && m_lostAfterAll)
        m_lostAfterAll();
}

void MenuFocusLoan::End()
{
    // Also called when no loan is running; disconnecting an empty connection does nothing.
    m_lent = false;
    QObject::disconnect(m_watch);
    m_watch = {};
}

bool ChopLineEnd(QString& text)
{
    // The pair is tested first, or a text ending in CR LF would lose only its LF. One call removes
    // one line end: two trailing LFs leave one.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    else
        return false;
    return true;
}

double Ticks()
{
    if (TickSource())
        return TickSource()();
    // Counted from the clock's own origin (about system start), so the first click
    // never pairs with the zero a control starts with.
    QElapsedTimer clock;
    // The clock must be started before its time since the reference can be read. 500 ms give 30
    // ticks, so kDoublePressTicks is one second.
    clock.start();
    return double(clock.msecsSinceReference()) * 60.0 / 1000.0;
}

void SetTicksForTests(std::function<double()> ticks)
{
    TickSource() = std::move(ticks);
}

bool OpenLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("mailto"))) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Link not opened (only http, https and mailto): ")
                                 + url.toString());
        return false;
    }
    // A replacement opener is reached only after the scheme test, so it receives just the links
    // that would really be opened.
    if (LinkOpener())
        LinkOpener()(url);
    else
        CoreBasicUI::OpenWebPage(url);
    return true;
}

void SetOpenLinkForTests(std::function<void(const QUrl&)> open)
{
    LinkOpener() = std::move(open);
}

} // namespace TextControlSupport
