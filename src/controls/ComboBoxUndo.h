#pragma once

#include "controls/TextControlSupport.h"
#include "ui/ControlInterfacesTVL.h"

#include <QComboBox>
#include <QStringList>
#include <QVariant>

#include <functional>

class QMenu;

// The framework's editable combo box with its own undo history of text snapshots
// (oldest first, at most 21, the oldest dropped first). The user's edits are
// recorded as they happen; a change that reached the text without a text-changed
// notification is found by ForceCheckTextChanged, at focus loss and at an undo
// reset. The box has its own contextual menu (Undo, Cut, Copy, Paste, Delete,
// Select All and Speech), which replaces the line edit's; a primary click on a box
// without the focus focuses it first. There is one history: Ctrl+Z and Edit > Undo
// step back through it as the menu's Undo does (there is no redo), and while the
// box has the focus the Edit menu's other commands run the menu's. A menu or the
// list opening over the box and the menu bar taking the keyboard (Alt) are not a
// loss of the focus (TextControlSupport::MenuFocusLoan).
//
// Events for the window: the signals TextChanged, FocusReceived, FocusLost and
// Opening; OnMouseDown and OnKeyDown answer whether the window consumed the press.
class ComboBoxUndo : public QComboBox,
                     public UndoHistoryTVL,
                     public ForceCheckTextChangedTVL,
                     public FocusMenuEnablingTVL
{
    Q_OBJECT
public:
    static constexpr int kMaxUndoSnapshots = TextControlSupport::SnapshotHistory::kMaxSnapshots;

    explicit ComboBoxUndo(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    int SelectionStart() const;
    void SetSelectionStart(int start);
    int SelectionLength() const;
    void SetSelectionLength(int length);

    void ResetHistory() override;
    void ForceCheckTextChanged() override;
    virtual void AddRowWithTagTVL(const QString& text, const QVariant& rowTag);
    // Runs the opening once: at the first show, or earlier when called.
    void EnsureOpened();

    bool HasFocusTVL() const { return mHasFocus; }
    QStringList UndoHistory() const { return undoString.Snapshots(); }
    QString LastChangedText() const { return LastChangedTextValue; }

    // The contextual menu, filled with its enabling as of now, and the command of
    // an item's text (whatever the item's enabling). Public so a test can drive the
    // menu without showing it.
    void PopulateBase(QMenu& base);
    void HandleItem(const QString& itemText);

    // The Edit menu's items, enabled as the contextual menu's are.
    void Event_MenuBarSelected(MenuModel& model) override;

    // Whether the window handles the named event (letter case ignored): something is
    // connected to its signal, or OnMouseDown / OnKeyDown is set for MouseDown / KeyDown.
    bool IsEventImplemented(const QString& eventName) const;

    std::function<bool(int x, int y)> OnMouseDown;
    std::function<bool(const QString& key)> OnKeyDown;

signals:
    void FocusLost();
    void FocusReceived();
    void TextChanged();
    void Opening();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_TextChanged();
    bool Event_MouseDown(QMouseEvent* event);
    void Event_FocusLost();
    void Record(const QString& text);
    void UndoAction();
    void ShowContextMenu(const QPoint& globalPosition);

    TextControlSupport::SnapshotHistory undoString;
    bool Undoing = false;
    bool mHasFocus = false;
    TextControlSupport::MenuFocusLoan m_menuFocus;
    QString LastChangedTextValue;
    bool m_opened = false;
};
