// The text area's events, Edit menu commands and find field.
#include "controls/TextAreaUndo.h"

#include "controls/TextControlSupport.h"
#include "controls/TextFieldUndo.h"
#include "ui/MenuModel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

// Runs a text area that can work as one line or many, on top of Qt's rich text editor. Keys and
// mouse presses pass through the Event_ methods first, and Qt sees only what those do not consume.
// Menu bar commands reach the _Action methods by item name, and the context menu is routed to the
// same behaviour through HandleMenuAction. The multi-line flag decides who provides undo: the
// document's own history, or a snapshot for a single line. Focus events are filtered through
// m_menuFocus, so opening a menu does not count as leaving the area.
TextAreaUndo::TextAreaUndo(QWidget* parent)
    : QTextEdit(parent)
    , m_menuFocus(*this, [this] { Event_FocusLost(); })
{
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, &TextAreaUndo::Event_TextChanged);
    // These names are the ones Event_MenuBarSelected enables and disables, so a renamed menu item
    // has to be changed in both places.
    MenuModel::Main().AttachMethods(this, {
        {"EditUndo", &TextAreaUndo::_EditUndo_Action},
        {"EditPaste", &TextAreaUndo::_EditPaste_Action},
        {"SpeechStopSpeaking", &TextAreaUndo::_SpeechStopSpeaking_Action},
        {"EditSelectAll", &TextAreaUndo::_EditSelectAll_Action},
        {"SpeechStartSpeaking", &TextAreaUndo::_SpeechStartSpeaking_Action},
        {"EditCut", &TextAreaUndo::_EditCut_Action},
        {"EditCopy", &TextAreaUndo::_EditCopy_Action},
        {"EditClear", &TextAreaUndo::_EditClear_Action},
        {"EditFind", &TextAreaUndo::_EditFind_Action},
        {"FindNext", &TextAreaUndo::_FindNext_Action},
        {"FindPrevious", &TextAreaUndo::_FindPrevious_Action},
    });
}

TextAreaUndo::~TextAreaUndo() = default;

// Sets only the wrapping and the scroll bars. The matching undo setup is chosen once in
// EnsureOpened, so the mode should be settled before the area is first shown.
void TextAreaUndo::SetMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    setLineWrapMode(multiLine ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextAreaUndo::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before Opening is emitted, so a handler that leads back here does not run the setup or
    // the signal again.
    m_opened = true;
    // Only an editable multi-line area uses the document's history, and then only if DisableUndo
    // is off. The other cases start from a fresh history of the area's own.
    if (m_multiLine && !isReadOnly())
        setUndoRedoEnabled(!DisableUndo);
    else
        ResetHistory();
    emit Opening();
}

void TextAreaUndo::showEvent(QShowEvent* event)
{
    // Runs ahead of Qt's handling, so Opening handlers have finished before the base class
    // processes the show event.
    EnsureOpened();
    QTextEdit::showEvent(event);
}

// ---------------------------------------------------------------------------
// Text changes, keys, focus, mouse

void TextAreaUndo::Event_TextChanged()
{
    // Return is stopped in Event_KeyDown, but a line end can still arrive by other ways, such as a
    // paste. It is then cut off, the cursor goes to the end, the view scrolls back to the top, and
    // the line end counts as Return by emitting Action.
    if (!m_multiLine) {
        QString text = Text();
        if (TextControlSupport::ChopLineEnd(text)) {
            SetText(text);
            moveCursor(QTextCursor::End);
            verticalScrollBar()->setValue(0);
            emit Action();
        }
    }
    emit TextChanged();
}

// Returns true when the key is used up and must not reach the editor. The KeyDown handler has
// first say, then Return on a single line, then the check for refused characters.
bool TextAreaUndo::Event_KeyDown(QKeyEvent* event)
{
    const QString key = event->text();
    if (KeyDown(key))
        return true;
    if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit Action();
        // A single-line area takes no line end from the keyboard.
        return true;
    }
    // The start of the selection is passed because typed text replaces the selection and so lands
    // there.
    return TextControlSupport::RefusesKey(key, Text(), textCursor().selectionStart(), NumberModeTVL());
}

void TextAreaUndo::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event)) {
        event->accept();
        return;
    }
    // The document's own undo is the multi-line history; a single-line area
    // answers the keys from its snapshot, which never steps back.
    if (!m_multiLine && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        // Redo is accepted as well but does nothing, which keeps it away from the document's
        // history.
        if (event->matches(QKeySequence::Undo))
            UndoAction();
        event->accept();
        return;
    }
    // DisableUndo is read at each key press, so it also holds if it was turned on after
    // EnsureOpened had enabled the document's undo.
    if (m_multiLine && DisableUndo && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextAreaUndo::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // The focus coming back from a menu that borrowed it was never lost.
    if (m_menuFocus.ComesBack() && HasFocus)
        return;
    // HasFocus stays true while a menu borrows the focus, because focusOutEvent then skips
    // Event_FocusLost. That is how the test above tells a return from a real arrival.
    HasFocus = true;
    emit FocusReceived();
}

void TextAreaUndo::focusOutEvent(QFocusEvent* event)
{
    // A menu opening over the area, or the menu bar taking the keyboard, has the
    // focus only while it is open: the command chosen there acts on the selection,
    // and opening a menu validates nothing.
    if (m_menuFocus.Lends(*event)) {
        // Qt gets this substitute instead of the real event, and the early return leaves HasFocus,
        // the selection and the validation untouched.
        QFocusEvent lent = TextControlSupport::MenuFocusLoan::PopupFocusOut();
        QTextEdit::focusOutEvent(&lent);
        return;
    }
    QTextEdit::focusOutEvent(event);
    Event_FocusLost();
}

// Called for a real loss of focus, and also by m_menuFocus through the callback given in the
// constructor.
void TextAreaUndo::Event_FocusLost()
{
    HasFocus = false;
    QTextCursor cursor = textCursor();
    if (!m_keepSelectionOnLosingFocus && cursor.hasSelection()) {
        // Setting the position moves the anchor too, so the selection collapses to its start: one
        // from 3 to 8 leaves the cursor at 3.
        cursor.setPosition(cursor.selectionStart());
        setTextCursor(cursor);
    }
    // Validation runs before the signal, so FocusLost handlers come after it.
    ValidateFieldTVL();
    emit FocusLost();
}

bool TextAreaUndo::Event_MouseDown(const QPoint& position)
{
    // Kept before the field is overwritten, since the double click test needs the time between the
    // two presses.
    const double previous = LastMouseDownTicks;
    LastMouseDownTicks = TextControlSupport::Ticks();
    // A press the handler takes ends here and cannot emit DoubleClick, though its time has been
    // recorded.
    if (MouseDown(position.x(), position.y()))
        return true;
    if (LastMouseDownTicks - previous <= TextControlSupport::kDoublePressTicks) {
        emit DoubleClick(position.x(), position.y());
        // Clears the time, so a quick third press is not paired with the second one.
        LastMouseDownTicks = -1;
    }
    return false;
}

void TextAreaUndo::mousePressEvent(QMouseEvent* event)
{
    if (Event_MouseDown(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void TextAreaUndo::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click as its own event.
    if (Event_MouseDown(event->position().toPoint())) {
        // Both Qt events go through Event_MouseDown; without this one the second press would go
        // unseen and DoubleClick would be missed.
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------
// Menus

void TextAreaUndo::Event_MenuBarSelected(MenuModel& model)
{
    const auto set = [&model](const char* name, bool enabled) { model.SetItemEnabled(QLatin1String(name), enabled); };
    const bool editable = !isReadOnly();
    const bool selection = textCursor().hasSelection();
    // The find items are set before the early return below, so they stay correct while the find
    // field has the focus.
    const bool canFind = editable && m_multiLine;
    set("EditFind", canFind);
    set("FindNext", canFind);
    set("FindPrevious", canFind);
    // While the find field has the focus, it serves the other Edit items itself.
    if (m_findField && m_findField->hasFocus())
        return;
    set("EditUndo", CanUndo());
    set("EditCut", selection && editable);
    set("EditCopy", selection);
    // Paste stays off while the clipboard holds nothing the area takes.
    set("EditPaste", editable && canPaste());
    set("EditClear", selection && editable);
    set("EditSelectAll", TextControlSupport::CanSelectAll(Text(), SelectedText().size()));
    set("SpeechStartSpeaking", !Text().isEmpty());
    set("SpeechStopSpeaking", true);
    emit MenuBarSelected();
}

// Takes the command names that CreateContextMenuTVL gets for Qt's standard items, in any letter
// case. An unknown name does nothing.
void TextAreaUndo::HandleMenuAction(const QString& action)
{
    const auto is = [&action](const char* name) { return action.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Undo"))
        UndoAction();
    else if (is("Cut"))
        _EditCut_Action();
    else if (is("Copy"))
        _EditCopy_Action();
    else if (is("Paste"))
        _EditPaste_Action();
    else if (is("Delete"))
        _EditClear_Action();
    else if (is("Select All"))
        _EditSelectAll_Action();
    else if (is("Start Speaking"))
        _SpeechStartSpeaking_Action();
    else if (is("Stop Speaking"))
        _SpeechStopSpeaking_Action();
}

bool TextAreaUndo::_EditUndo_Action()
{
    UndoAction();
    return true;
}

bool TextAreaUndo::_EditCut_Action()
{
    // A multi-line area leaves cutting to Qt. A single line puts plain text on the clipboard and
    // removes the selection through SetSelectedText, and does neither when it is read-only or
    // nothing is selected.
    if (m_multiLine) {
        cut();
    } else if (!isReadOnly() && textCursor().hasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
        SetSelectedText(QString());
    }
    return true;
}

bool TextAreaUndo::_EditCopy_Action()
{
    copy();
    return true;
}

bool TextAreaUndo::_EditPaste_Action()
{
    Paste();
    return true;
}

bool TextAreaUndo::_EditClear_Action()
{
    // Deletes without touching the clipboard; a read-only area or an empty selection is left as it
    // is.
    if (!isReadOnly() && textCursor().hasSelection())
        SetSelectedText(QString());
    return true;
}

bool TextAreaUndo::_EditSelectAll_Action()
{
    selectAll();
    return true;
}

bool TextAreaUndo::_SpeechStartSpeaking_Action()
{
    TextControlSupport::SpeakSelectionOrText(SelectedText(), Text());
    return true;
}

bool TextAreaUndo::_SpeechStopSpeaking_Action()
{
    TextControlSupport::StopSpeaking();
    return true;
}

// Starts from Qt's standard menu and redirects the items it recognises. The caller must see to the
// menu's deletion, as contextMenuEvent does.
QMenu* TextAreaUndo::CreateContextMenuTVL()
{
    QMenu* menu = createStandardContextMenu();
    // The loop walks its own copy of the list, so removing an action from the menu does not
    // disturb it.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const QString command = TextControlSupport::StandardMenuCommand(*action);
        if (command.isEmpty())
            continue;
        // A multi-line area's document redoes; a single-line area has no redo.
        if (command == QLatin1String("Redo")) {
            if (!m_multiLine) {
                menu->removeAction(action);
                delete action;
            }
            // Redo on a multi-line area keeps Qt's own connection, so it must skip the rewiring
            // below.
            continue;
        }
        // Spaces become hyphens: "Select All" gives edit-select-all.
        action->setObjectName(QStringLiteral("edit-") + command.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
        // Drops Qt's own handler first; otherwise one click would run the command twice.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, command] { HandleMenuAction(command); });
        // Qt judges Undo by the document's history alone, which does not cover the single-line
        // snapshot.
        if (command == QLatin1String("Undo"))
            action->setEnabled(CanUndo());
    }
    return menu;
}

void TextAreaUndo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenuTVL();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------
// Find: Qt has no find panel, so a small find field sits over the area's top
// right corner; Return in it finds the next match, Escape hides it.

bool TextAreaUndo::_EditFind_Action()
{
    // The field is made on first use and kept, so its text survives hiding and FindNext can use it
    // again. As a child of the area it is deleted along with it.
    if (!m_findField) {
        m_findField = new TextFieldUndo(this);
        m_findField->setObjectName(QStringLiteral("FindField"));
        m_findField->setPlaceholderText(QStringLiteral("Find"));
        // Lets Return in the field raise Action, which the connection below turns into a forward
        // search.
        m_findField->CaptureEnterKey = true;
        m_findField->setClearButtonEnabled(true);
        connect(m_findField, &TextFieldUndo::Action, this, [this] { FindTVL(true); });
        auto* hide = new QAction(m_findField);
        hide->setShortcut(QKeySequence(Qt::Key_Escape));
        // Limits Escape to the time the find field itself has the focus.
        hide->setShortcutContext(Qt::WidgetShortcut);
        connect(hide, &QAction::triggered, this, [this] {
            m_findField->hide();
            setFocus();
        });
        m_findField->addAction(hide);
    }
    // A selection becomes the new search text; without one the previous text stays.
    if (textCursor().hasSelection())
        m_findField->setText(SelectedText());
    PlaceFindField();
    m_findField->show();
    m_findField->raise();
    m_findField->selectAll();
    m_findField->setFocus();
    return true;
}

bool TextAreaUndo::_FindNext_Action()
{
    // With nothing to search for yet, the command opens the find field instead.
    if (!m_findField || m_findField->text().isEmpty())
        return _EditFind_Action();
    FindTVL(true);
    return true;
}

bool TextAreaUndo::_FindPrevious_Action()
{
    if (!m_findField || m_findField->text().isEmpty())
        return _EditFind_Action();
    FindTVL(false);
    return true;
}

bool TextAreaUndo::FindTVL(bool forward)
{
    const QString what = m_findField ? m_findField->text() : QString();
    QTextCursor found;
    if (!what.isEmpty()) {
        const QTextDocument::FindFlags flags = forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
        // Qt searches onward from the end of a selection, or backward from its start, so repeated
        // calls move from match to match instead of finding the selected one again.
        found = document()->find(what, textCursor(), flags);
        if (found.isNull()) {
            // Starts once more from the opposite end of the document, so a forward search past the
            // last match comes round to the first.
            QTextCursor wrap(document());
            wrap.movePosition(forward ? QTextCursor::Start : QTextCursor::End);
            found = document()->find(what, wrap, flags);
        }
    }
    // Covers both an empty search text and no match in either pass; the current selection stays as
    // it was.
    if (found.isNull()) {
        QApplication::beep();
        return false;
    }
    setTextCursor(found);
    return true;
}

void TextAreaUndo::PlaceFindField()
{
    if (!m_findField)
        return;
    // Keeps the width between 80 and 220: a viewport of 300 gives 220, one of 150 gives 142 and
    // one of 60 gives 80.
    const int width = qMin(220, qMax(80, viewport()->width() - 8));
    const int height = m_findField->sizeHint().height();
    // The viewport's geometry is in the area's coordinates, which suits the field as the area's
    // child and keeps it clear of a vertical scroll bar on the right.
    const QPoint corner = viewport()->geometry().topRight();
    m_findField->setGeometry(corner.x() - width - 4, corner.y() + 4, width, height);
}

void TextAreaUndo::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // Keeps the field in its corner as the size changes; until the first Find has created it, the
    // call does nothing.
    PlaceFindField();
}
