#pragma once

#include <QFocusEvent>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class MenuModel;
class QAction;
class QKeyEvent;
class SpeechEngine;

// What the undo text field, the undo text area and the undo combo box share: the
// history of text snapshots, the number and currency rewrite and key filter,
// replacing, speech, the tick clock of double clicks and the opening of links.
namespace TextControlSupport {

// Whole-text snapshots to step back through, oldest first: at most kMaxSnapshots
// (the oldest dropped first), so 20 undo steps. Which changes count as a new
// snapshot is the control's choice.
class SnapshotHistory
{
public:
    static constexpr int kMaxSnapshots = 21;

    // The text as the only snapshot.
    void Reset(const QString& text) { m_snapshots = QStringList{text}; }
    void Record(const QString& text)
    {
        m_snapshots.append(text);
        while (m_snapshots.size() > kMaxSnapshots)
            m_snapshots.removeFirst();
    }
    bool CanStepBack() const { return m_snapshots.size() >= 2; }
    // The snapshot an undo shows (only when CanStepBack); once it shows, DropNewest.
    QString Previous() const { return m_snapshots.at(m_snapshots.size() - 2); }
    void DropNewest() { m_snapshots.removeLast(); }
    const QStringList& Snapshots() const { return m_snapshots; }

private:
    QStringList m_snapshots;
};

struct NumberMode
{
    bool Currency = false; // takes precedence over Number
    bool Number = false;
    bool AllowNegative = false;
    bool AllowDecimal = false;
    bool AllowEmpty = false;
    bool AllowFirstPlus = false; // typing only; validation keeps no plus
};

// The text a number or currency field shows after validation: currency as "0.00",
// a number without a minus unless negatives are allowed, cut down to a whole
// number unless decimals are allowed (floor), an empty text kept when allowed.
// Text without a leading number reads as 0. Without a mode the text is unchanged.
QString ValidatedNumberText(const QString& text, const NumberMode& mode);

// Whether a typed key (its text) is one ASCII digit.
bool IsDigitKey(const QString& key);

// Whether a number or currency field refuses a typed key (its text, as QKeyEvent
// gives it). Digits, keys without text and control characters always pass; a dot
// while the text has none (in a number field only with decimals allowed); a minus
// (negatives allowed) or a plus (first plus allowed) only with the caret at the
// start. Without a mode no key is refused.
bool RefusesKey(const QString& key, const QString& text, int caret, const NumberMode& mode);

// Whether Select All would change anything: there is text and not all of it is
// selected.
bool CanSelectAll(const QString& text, qsizetype selectedLength);

// Replaces the first (with `all`, every) occurrence of `find`, ignoring case, in
// the control's text through replaceAt(position, length), which selects and
// replaces so that the control records each replacement; the search goes on after
// the replacement. An empty `find` replaces nothing: it would match everywhere and
// never end.
void ReplaceOccurrences(const std::function<QString()>& text, const QString& find, const QString& replacement,
                        bool all, const std::function<void(qsizetype position, qsizetype length)>& replaceAt);

// The undo keys of a control with one history of its own and no redo: Undo runs
// `undo`, Redo does nothing, and both are accepted, so that Qt's line edit never
// undoes with a second history of its own. False for any other key.
bool TakeUndoKeys(QKeyEvent* event, const std::function<void()>& undo);

// Speaks the text through the shared engine, dropping what is still waiting.
void Speak(const QString& text);
// Speaks the selection, or the whole text when nothing is selected (the Start
// Speaking command of the text controls).
void SpeakSelectionOrText(const QString& selection, const QString& text);
// Drops the lines still waiting; the current one ends by itself.
void StopSpeaking();
// Replaces the shared engine (nullptr: back to it).
void SetSpeechEngineForTests(std::shared_ptr<SpeechEngine> engine);

// The command of an item of Qt's standard text context menu, named as the Edit
// menu names it: "Undo", "Redo", "Cut", "Copy", "Paste", "Delete" or "Select All"
// (its mnemonic and shortcut dropped); empty for any other item. The controls
// route these items to their own commands, so that a subclass that takes a command
// over takes it from the context menu too.
QString StandardMenuCommand(const QAction& action);

// A menu borrows a text control's focus while it is open: a context menu or a menu
// of the menu bar opening (Qt::PopupFocusReason), the menu bar taking the keyboard
// by Alt, or Alt with a menu's letter (Qt::MenuBarFocusReason), and a popup of the
// control's own taking the keyboard (a combo box's list, which Qt focuses with
// Qt::OtherFocusReason once it has opened). None is a loss of the focus: the
// control keeps its selection for the command chosen there, validates nothing and
// raises neither focus event. The menu bar may pass the focus on without giving it
// back (a click on another control while it holds the keyboard): then the control
// has lost the focus after all, and the loan runs the control's loss handling.
class MenuFocusLoan
{
public:
    // `lostAfterAll` is the control's handling of a real loss of the focus.
    MenuFocusLoan(QWidget& control, std::function<void()> lostAfterAll);
    ~MenuFocusLoan();
    MenuFocusLoan(const MenuFocusLoan&) = delete;
    MenuFocusLoan& operator=(const MenuFocusLoan&) = delete;

    // At the control's focus-out: True when a menu only borrows the focus. The loan
    // lasts until the focus comes back or goes on to another control.
    bool Lends(const QFocusEvent& event);
    // At the control's focus-in: True when the focus comes back from a loan, so the
    // control never lost it.
    bool ComesBack();
    bool IsLent() const { return m_lent; }

    // The focus-out to hand Qt's own handler during a loan: Qt's line edit drops its
    // selection at every focus-out but a popup's.
    static QFocusEvent PopupFocusOut() { return QFocusEvent(QEvent::FocusOut, Qt::PopupFocusReason); }

private:
    // Whether the focus has gone to a popup window of the control's own.
    bool GoesToOwnPopup() const;
    void FocusMoved(QWidget* now);
    void End();

    QPointer<QWidget> m_control;
    std::function<void()> m_lostAfterAll;
    bool m_lent = false;
    QMetaObject::Connection m_watch;
};

// Removes one line end (CR LF, else CR, else LF) from the end of the text; False
// when it has none.
bool ChopLineEnd(QString& text);

// Ticks (1/60 s) of a steady clock.
double Ticks();
// Two presses at most this many ticks apart make a double press.
constexpr double kDoublePressTicks = 60;
void SetTicksForTests(std::function<double()> ticks);

// Opens an http, https or mailto link with the desktop's handler; any other scheme
// is refused with a debug-log line. True when the link was handed on.
bool OpenLink(const QUrl& url);
void SetOpenLinkForTests(std::function<void(const QUrl&)> open);

} // namespace TextControlSupport
