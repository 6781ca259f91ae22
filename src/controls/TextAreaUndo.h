#pragma once

#include "controls/TextControlSupport.h"
#include "controls/TextFieldUndo.h"
#include "ui/ControlInterfacesTVL.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

class QMenu;

// The program's text area. A multi-line area (the default) undoes with its
// document's own undo stack; a single-line area keeps one snapshot of its text,
// styled text and paragraph alignments, so it offers no undo. It adds number and
// currency modes validated on focus loss, Return as Action in a single-line area,
// a double-click event, replacing inside styled text, paragraph alignments as
// codes, a saved selection, and the Edit menu's Undo, Cut, Copy, Paste, Delete,
// Select All, Find (a small find field on the area) and Speech while it has the
// focus. A menu opening over the area (its context menu, a menu of the menu bar) and
// the menu bar taking the keyboard (Alt) are not a loss of the focus: the selection
// stays for the command chosen there, nothing is validated and neither focus event
// is raised (TextControlSupport::MenuFocusLoan).
//
// Paragraph alignment codes: 0 left, 1 centre, 2 right, -1 default, -2 any other.
class TextAreaUndo : public QTextEdit, public UndoHistoryTVL, public FocusMenuEnablingTVL
{
    Q_OBJECT
public:
    // The framework's paragraph alignments.
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };

    explicit TextAreaUndo(QWidget* parent = nullptr);
    ~TextAreaUndo() override;

    // --- Modes and state --------------------------------------------------------
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool multiLine);
    // Styled snapshots and styled pasting.
    bool AllowStyledText() const { return acceptRichText(); }
    void SetAllowStyledText(bool allow) { setAcceptRichText(allow); }
    bool DisableUndo = false;
    bool HasFocus = false;
    double LastMouseDownTicks = 0;
    bool CurrencyField = false;
    bool NumberField = false;
    bool NumberFieldAllowNegative = false;
    bool NumberFieldAllowDecimal = false;
    bool NumberFieldAllowEmpty = false;
    bool KeepSelectionOnLosingFocus() const { return m_keepSelectionOnLosingFocus; }
    void SetKeepSelectionOnLosingFocus(bool keep) { m_keepSelectionOnLosingFocus = keep; }

    // Runs the opening once (also on first show): an editable multi-line area
    // undoes with its document, any other starts its snapshot; then Opening.
    void EnsureOpened();
    bool HasOpened() const { return m_opened; }

    // --- History ------------------------------------------------------------------
    void ResetHistory() override;
    QString LastText() const { return m_lastText; }
    // Text, styled text (HTML; empty when styled text is not allowed) and the
    // joined alignment codes of each snapshot.
    const QStringList& UndoString() const { return m_undoString; }
    const QStringList& UndoStringBinary() const { return m_undoStringBinary; }
    const QStringList& UndoStringParagraphAlignments() const { return m_undoStringParagraphAlignments; }
    bool CanUndo() const;

    // --- Text ---------------------------------------------------------------------
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);
    QString SelectedText() const { return textCursor().selectedText(); }
    // Replaces the selection, keeping the style of the text around it.
    void SetSelectedText(const QString& text);
    void AddText(const QString& text);
    void Paste();
    // Replace the first / every occurrence (ignoring case) through the selection.
    // Nothing on a read-only area or for an empty search text.
    void StyleReplace(const QString& find, const QString& replacement);
    void StyleReplaceAll(const QString& find, const QString& replacement);
    // Bracket a run of changes into one edit (and one undo step); calls must balance.
    void CocoaBeginEditingTVL();
    void CocoaEndEditingTVL();

    // --- Styles and alignments -------------------------------------------------------
    QList<qint64> ParaghraphAlignments() const;
    void SetParaghraphAlignments(const QList<qint64>& codes);
    // False / left with an empty selection; setting needs a selection.
    bool SelBold() const;
    void SetSelBold(bool bold);
    bool SelItalic() const;
    void SetSelItalic(bool italic);
    bool SelUnderline() const;
    void SetSelUnderline(bool underline);
    int SelAlignment() const;
    void SetSelAlignment(int alignment);

    // --- Validation and saved selection --------------------------------------------------
    virtual void ValidateFieldTVL();
    qint64 SavedSelStart = 0;
    qint64 SavedSelLength = 0;
    void SaveSelectionTVL();
    // Puts the saved selection back, held within the current text.
    void RestoreSelectionTVL();

    // --- Menu commands (True: handled) ----------------------------------------------------
    void Event_MenuBarSelected(MenuModel& model) override;
    // "Undo", "Cut", "Copy", "Paste", "Delete", "Select All", "Start Speaking",
    // "Stop Speaking", letter case ignored; anything else does nothing.
    void HandleMenuAction(const QString& action);
    virtual bool _EditUndo_Action();
    virtual bool _EditCut_Action();
    virtual bool _EditCopy_Action();
    virtual bool _EditPaste_Action();
    virtual bool _EditClear_Action();
    virtual bool _EditSelectAll_Action();
    virtual bool _EditFind_Action();
    virtual bool _FindNext_Action();
    virtual bool _FindPrevious_Action();
    virtual bool _SpeechStartSpeaking_Action();
    virtual bool _SpeechStopSpeaking_Action();

    // The find field Edit > Find shows over the area, and what it searches for.
    TextFieldUndo* FindFieldTVL() const { return m_findField; }
    // Selects the next (or previous) match of the find text, wrapping round; False
    // (with a beep) when nothing matches.
    bool FindTVL(bool forward);

    // Qt's standard context menu, its items running the area's own commands
    // (HandleMenuAction); a single-line area's Undo uses its snapshot and it has no
    // Redo. The caller owns it.
    QMenu* CreateContextMenuTVL();

signals:
    void Action();
    void TextChanged();
    void Opening();
    void FocusReceived();
    void FocusLost();
    void MenuBarSelected();
    void DoubleClick(int x, int y);

protected:
    // First thing for every key; True consumes it.
    virtual bool KeyDown(const QString& key)
    {
        Q_UNUSED(key);
        return false;
    }
    // Every mouse press; True takes it.
    virtual bool MouseDown(int x, int y)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
        return false;
    }

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextControlSupport::NumberMode NumberModeTVL() const;
    void ReplaceOccurrences(const QString& find, const QString& replacement, bool all);
    void Event_TextChanged();
    bool Event_KeyDown(QKeyEvent* event);
    bool Event_MouseDown(const QPoint& position);
    void Event_FocusLost();
    void UndoAction();
    void PlaceFindField();

    bool m_multiLine = true;
    bool m_opened = false;
    bool m_keepSelectionOnLosingFocus = false;
    TextControlSupport::MenuFocusLoan m_menuFocus;
    QStringList m_undoString;
    QStringList m_undoStringBinary;
    QStringList m_undoStringParagraphAlignments;
    QString m_lastText;
    QTextCursor m_editCursor;
    QPointer<TextFieldUndo> m_findField;
};
