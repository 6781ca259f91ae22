#pragma once

#include "controls/TextControlSupport.h"
#include "ui/ControlInterfacesTVL.h"

#include <QLineEdit>
#include <QStringList>

class QMenu;

// A single-line text field with its own undo history of whole-text snapshots (at
// most 21, so 20 undo steps; no redo), optional number, currency and URL modes,
// Return/Enter captured as Action, and validation of number texts on focus loss.
//
// Undo goes through the field's history from every path: the Edit menu (while the
// field has the focus), Ctrl+Z typed in the field and the context menu. While it
// has the focus the field also serves Edit > Cut, Copy, Paste, Delete, Select All
// and Speech, and sets those items' enabled state before a menu opens.
//
// A menu opening over the field (its context menu, a menu of the menu bar) and the
// menu bar taking the keyboard (Alt) are not a loss of the focus: the selection
// stays for the command chosen there, nothing is validated and neither focus event
// is raised (TextControlSupport::MenuFocusLoan).
//
// A subclass takes over a key or a click with KeyDown / MouseDown (True consumes
// it), a menu command by overriding its _..._Action (also when chosen from the
// context menu), and keeps an event from the window by overriding its Raise...
class TextFieldUndo : public QLineEdit, public UndoHistoryTVL, public FocusMenuEnablingTVL
{
    Q_OBJECT
public:
    static constexpr int kMaxHistory = TextControlSupport::SnapshotHistory::kMaxSnapshots;

    explicit TextFieldUndo(QWidget* parent = nullptr);
    ~TextFieldUndo() override;

    // --- Modes and state (read at each use) ---------------------------------
    bool CaptureEnterKey = false;
    bool CurrencyField = false;
    bool NumberField = false;
    bool NumberFieldAllowDecimal = false;
    bool NumberFieldAllowEmpty = false;
    bool NumberFieldAllowFirstPlus = false;
    bool NumberFieldAllowNegative = false;
    bool URLField = false;
    // True from focus received to focus lost.
    bool HasFocus = false;
    // Ticks (1/60 s) of the last mouse press; -1 right after a double press.
    double LastMouseDownTicks = 0;
    // Qt draws no focus ring of its own; kept for the clipping rule.
    bool AllowFocusRing = true;

    // Runs the opening (URL look, history reset, Opening) once; also on first show.
    void EnsureOpened();
    bool HasOpened() const { return m_opened; }

    // --- History ---------------------------------------------------------------
    void ResetHistory() override;
    QString LastText() const { return m_lastText; }
    const QStringList& History() const { return m_history.Snapshots(); }
    bool CanUndo() const { return !isReadOnly() && m_history.CanStepBack(); }

    // Rewrites the text of a number or currency field (also run on focus loss).
    virtual void ValidateFieldTVL();

    bool Password() const { return echoMode() == QLineEdit::Password; }
    void SetPassword(bool password);

    // Replace the first / every occurrence (ignoring case) through the selection,
    // so each replacement is recorded. Nothing on a read-only field or for an
    // empty search text.
    void StyleReplace(const QString& find, const QString& replacement);
    void StyleReplaceAll(const QString& find, const QString& replacement);

    // Widgets always clip to their bounds here; only the log line remains.
    void SetClipsToBounds(bool value);
    void SetFocus();

    // --- Menu commands (True: handled) ----------------------------------------
    void Event_MenuBarSelected(MenuModel& model) override;
    virtual bool _EditUndo_Action();
    virtual bool _EditCut_Action();
    virtual bool _EditCopy_Action();
    virtual bool _EditPaste_Action();
    virtual bool _EditClear_Action();
    virtual bool _EditSelectAll_Action();
    virtual bool _SpeechStartSpeaking_Action();
    virtual bool _SpeechStopSpeaking_Action();

    // Qt's standard context menu, its items running the field's own commands (Undo
    // on the field's history, no Redo), and the speech items. The caller owns it.
    QMenu* CreateContextMenuTVL();

signals:
    void TextChanged();
    void Action();
    void DoublePressed(int x, int y);
    void FocusReceived();
    void FocusLost();
    void MenuBarSelected();
    void Opening();

protected:
    // First thing for every key; True consumes it.
    virtual bool KeyDown(const QString& key)
    {
        Q_UNUSED(key);
        return false;
    }
    // First thing for every mouse press; True takes the click.
    virtual bool MouseDown(int x, int y)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
        return false;
    }

    // The events raised to the window; a subclass that handles one itself overrides it.
    virtual void RaiseTextChanged() { emit TextChanged(); }
    virtual void RaiseFocusReceived() { emit FocusReceived(); }
    virtual void RaiseFocusLost() { emit FocusLost(); }
    virtual void RaiseOpening() { emit Opening(); }

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TextControlSupport::NumberMode NumberModeTVL() const;
    void ReplaceOccurrences(const QString& find, const QString& replacement, bool all);
    void Event_TextChanged();
    // True consumes the key.
    bool Event_KeyDown(QKeyEvent* event);
    bool Event_MouseDown(const QPoint& position, Qt::KeyboardModifiers modifiers);
    void Event_MouseUp();
    void ApplyClippingRule();
    // Leaves the caret at the start of the selection.
    void CollapseSelection();
    void Event_FocusLost();
    void UndoAction();
    void RunMenuCommand(const QString& command);
    void ShowUrlColour(const QColor& colour);

    TextControlSupport::SnapshotHistory m_history;
    TextControlSupport::MenuFocusLoan m_menuFocus;
    QString m_lastText;
    bool m_undoing = false;
    bool m_opened = false;
    bool m_mouseTaken = false;
};
