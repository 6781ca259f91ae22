/*
 * Keeps a single-line Qt text field's own history of text snapshots, and puts its own handling of
 * keys and clicks in front of QLineEdit's. Typing, pasting, replacing and number correction all
 * end in QLineEdit's textChanged signal, which leads to Event_TextChanged, where the change is
 * recorded and announced. UndoAction takes the same path but holds m_undoing up, so the restored
 * text is not recorded again. The menu bar and the context menu share one set of virtual
 * _..._Action methods. The history starts from the text present when EnsureOpened runs, at the
 * latest on the first show.
 */
#include "controls/TextFieldUndo.h"

#include "base/DebugLog.h"
#include "controls/TextControlSupport.h"
#include "ui/MenuModel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

// The loss handling has two entries: focusOutEvent calls it directly, and m_menuFocus holds it as
// a callback.
TextFieldUndo::TextFieldUndo(QWidget* parent)
    : QLineEdit(parent)
    , m_menuFocus(*this, [this] { Event_FocusLost(); })
{
    // textChanged fires for setText as well as for typing, so undo, validation and replacement
    // need no recording code of their own.
    connect(this, &QLineEdit::textChanged, this, &TextFieldUndo::Event_TextChanged);
    // These point to virtual methods, so a subclass's override is what runs when the menu item is
    // chosen.
    MenuModel::Main().AttachMethods(this, {
        {"SpeechStopSpeaking", &TextFieldUndo::_SpeechStopSpeaking_Action},
        {"EditSelectAll", &TextFieldUndo::_EditSelectAll_Action},
        {"EditUndo", &TextFieldUndo::_EditUndo_Action},
        {"SpeechStartSpeaking", &TextFieldUndo::_SpeechStartSpeaking_Action},
        {"EditCut", &TextFieldUndo::_EditCut_Action},
        {"EditCopy", &TextFieldUndo::_EditCopy_Action},
        {"EditPaste", &TextFieldUndo::_EditPaste_Action},
        {"EditClear", &TextFieldUndo::_EditClear_Action},
    });
}

TextFieldUndo::~TextFieldUndo() = default;

void TextFieldUndo::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before Opening is raised, so a handler that calls EnsureOpened again returns at once.
    m_opened = true;
    if (URLField) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        ShowUrlColour(QColor(0, 0, 255));
    }
    // Text set before the opening becomes the base that undo cannot go behind. Text set by an
    // Opening handler comes after the reset and is an ordinary undoable change.
    ResetHistory();
    RaiseOpening();
    ApplyClippingRule();
}

void TextFieldUndo::showEvent(QShowEvent* event)
{
    EnsureOpened();
    QLineEdit::showEvent(event);
}

// ---------------------------------------------------------------------------
// History

void TextFieldUndo::ResetHistory()
{
    m_history.Reset(text());
    m_lastText = text();
}

void TextFieldUndo::Event_TextChanged()
{
    QString current = text();
    // The comparison ignores case: going from "abc" to "ABC" adds no snapshot, although m_lastText
    // and the TextChanged event still follow it.
    if (!m_undoing && QString::compare(current, m_lastText, Qt::CaseInsensitive) != 0) {
        m_history.Record(current);
    }
    // A pasted line end has no place in a single-line field; setting the text runs
    // this handling again, nested.
    if (TextControlSupport::ChopLineEnd(current)) {
        setText(current);
        setCursorPosition(int(text().size()));
    }
    m_lastText = text();
    RaiseTextChanged();
}

// Steps back one snapshot. With "a", "ab", "abc" recorded, the field gets "ab" and "abc" is
// dropped, so "ab" is the newest again and matches what is shown.
void TextFieldUndo::UndoAction()
{
    if (!CanUndo())
        return;
    // setText runs Event_TextChanged before it returns. Without the flag the restored text would
    // be recorded as a new change, and the next undo would not get further back.
    m_undoing = true;
    setText(m_history.Previous());
    m_history.DropNewest();
    setCursorPosition(int(text().size()));
    m_undoing = false;
}

// ---------------------------------------------------------------------------
// Validation, password, replacing

TextControlSupport::NumberMode TextFieldUndo::NumberModeTVL() const
{
    // The key filter and the validation both take their rules from here, so a new number flag has
    // to be added only once to reach both.
    TextControlSupport::NumberMode mode;
    mode.Currency = CurrencyField;
    mode.Number = NumberField;
    mode.AllowNegative = NumberFieldAllowNegative;
    mode.AllowDecimal = NumberFieldAllowDecimal;
    mode.AllowEmpty = NumberFieldAllowEmpty;
    mode.AllowFirstPlus = NumberFieldAllowFirstPlus;
    return mode;
}

void TextFieldUndo::ValidateFieldTVL()
{
    const QString validated = TextControlSupport::ValidatedNumberText(text(), NumberModeTVL());
    // Setting the text only when it differs spares a valid number a needless change. A correction
    // passes through Event_TextChanged, so it raises TextChanged and can be undone.
    if (QString::compare(validated, text(), Qt::CaseInsensitive) != 0)
        setText(validated);
}

void TextFieldUndo::SetPassword(bool password)
{
    const bool focusRing = AllowFocusRing;
    const bool readOnly = isReadOnly();
    // The echo mode is the only place the password state is kept: Password() and the menu enabling
    // read it back from there.
    setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    AllowFocusRing = focusRing;
    setReadOnly(readOnly);
}

void TextFieldUndo::StyleReplace(const QString& find, const QString& replacement)
{
    ReplaceOccurrences(find, replacement, false);
}

void TextFieldUndo::StyleReplaceAll(const QString& find, const QString& replacement)
{
    ReplaceOccurrences(find, replacement, true);
}

void TextFieldUndo::ReplaceOccurrences(const QString& find, const QString& replacement, bool all)
{
    if (isReadOnly())
        return;
    // The text is handed over as a function because every insertion changes it, and a copy taken
    // beforehand would give stale positions. insert() overwrites the selection just made.
    TextControlSupport::ReplaceOccurrences([this] { return text(); }, find, replacement, all,
                                           [&](qsizetype position, qsizetype length) {
                                               setSelection(int(position), int(length));
                                               insert(replacement);
                                           });
}

// ---------------------------------------------------------------------------
// Focus and clipping

void TextFieldUndo::SetClipsToBounds(bool value)
{
    CoreBasicUI::DebugLogTVL(objectName() + QStringLiteral(".setClipsToBounds: ")
                             + (value ? QStringLiteral("True") : QStringLiteral("False")));
}

void TextFieldUndo::ApplyClippingRule()
{
    if (!hasFrame() && !AllowFocusRing)
        SetClipsToBounds(true);
}

void TextFieldUndo::SetFocus()
{
    // When the field really gains the focus, focusInEvent applies the clipping rule as well. The
    // call below also covers a field whose window is not active yet.
    setFocus(Qt::OtherFocusReason);
    ApplyClippingRule();
}

void TextFieldUndo::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The focus coming back from a menu that borrowed it was never lost.
    if (m_menuFocus.ComesBack() && HasFocus)
        return;
    // Set before the event is raised, so a handler already reads the field as focused.
    HasFocus = true;
    RaiseFocusReceived();
    ApplyClippingRule();
}

void TextFieldUndo::focusOutEvent(QFocusEvent* event)
{
    // A menu opening over the field, or the menu bar taking the keyboard, has the
    // focus only while it is open: the command chosen there acts on the selection,
    // and opening a menu must not rewrite a number ("007.59" to "7.59").
    if (m_menuFocus.Lends(*event)) {
        // QLineEdit drops its selection on focus loss unless the reason is a popup or a window
        // change. It is therefore given a popup event in place of the real one, whose reason may
        // be the menu bar.
        QFocusEvent lent = TextControlSupport::MenuFocusLoan::PopupFocusOut();
        QLineEdit::focusOutEvent(&lent);
        return;
    }
    // Must come before QLineEdit's own handling, which may deselect first and so lose the place
    // where the selection began.
    CollapseSelection();
    QLineEdit::focusOutEvent(event);
    Event_FocusLost();
}

void TextFieldUndo::CollapseSelection()
{
    if (!hasSelectedText())
        return;
    // Read before deselect(), since selectionStart() is -1 without a selection. With "lo" selected
    // in "hello" the caret ends at 3.
    const int start = selectionStart();
    deselect();
    setCursorPosition(start);
}

// The order matters to handlers: the number is corrected first, so FocusLost is raised with the
// final text in place, and a TextChanged from the correction comes before it. Collapsing again
// does nothing after focusOutEvent, but is needed when the loan's callback leads here.
void TextFieldUndo::Event_FocusLost()
{
    HasFocus = false;
    CollapseSelection();
    ValidateFieldTVL();
    RaiseFocusLost();
    ApplyClippingRule();
}

// ---------------------------------------------------------------------------
// Keys

bool TextFieldUndo::Event_KeyDown(QKeyEvent* event)
{
    const QString key = event->text();
    // The subclass is asked before Enter capture and the number filter, so it can take a key from
    // both. The text is empty for keys such as the arrows.
    if (KeyDown(key))
        return true;
    // Return and Enter by their keys: control characters typed with Ctrl (Ctrl+C
    // is code 3) are not Enter here.
    if (CaptureEnterKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit Action();
        return true;
    }
    // A typed character replaces the selection, so it lands at the selection's start, wherever the
    // caret is. With "34" selected in "12345" the key is judged at position 2, not 4.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    return TextControlSupport::RefusesKey(key, text(), caret, NumberModeTVL());
}

void TextFieldUndo::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event)) {
        event->accept();
        return;
    }
    // Has to come before QLineEdit, which would answer Ctrl+Z from its own undo stack and leave
    // the field's history out of step.
    if (TextControlSupport::TakeUndoKeys(event, [this] { UndoAction(); }))
        return;
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse

bool TextFieldUndo::Event_MouseDown(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    // Kept before the overwrite, because the double press is judged by the gap between the two
    // times. The new time is stored even when MouseDown takes the click.
    const double previous = LastMouseDownTicks;
    LastMouseDownTicks = TextControlSupport::Ticks();
    if (MouseDown(position.x(), position.y()))
        return true;
    if (LastMouseDownTicks - previous <= TextControlSupport::kDoublePressTicks) {
        emit DoublePressed(position.x(), position.y());
        // Stops a third quick press from counting as another double. After presses at 1000 and
        // 1010, one at 1020 is compared with -1, a gap of 1021 instead of 10.
        LastMouseDownTicks = -1;
    }
    // Only a click with Ctrl is taken as following the link, so a plain click can still place the
    // caret for editing. The red lasts until the release.
    if (URLField && !text().isEmpty() && (modifiers & Qt::ControlModifier)) {
        ShowUrlColour(QColor(255, 0, 0));
        return true;
    }
    return false;
}

void TextFieldUndo::Event_MouseUp()
{
    if (!URLField)
        return;
    ShowUrlColour(QColor(0, 0, 255));
    const QString link = text();
    QUrl url;
    if (link.contains(QLatin1Char('@')))
        url = QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(link, "@")));
    else if (link.contains(QLatin1String("://")))
        url = QUrl(link);
    else
        url = QUrl(QStringLiteral("http://") + link);
    TextControlSupport::OpenLink(url);
}

void TextFieldUndo::mousePressEvent(QMouseEvent* event)
{
    // Remembered until the release: QLineEdit did not see a taken press, so it must not see the
    // matching release either.
    m_mouseTaken = Event_MouseDown(event->position().toPoint(), event->modifiers());
    if (m_mouseTaken) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

// The second press has to reach Event_MouseDown too, as it is the one that raises DoublePressed.
// If it is not taken, QLineEdit still selects the word.
void TextFieldUndo::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click as its own event.
    m_mouseTaken = Event_MouseDown(event->position().toPoint(), event->modifiers());
    if (m_mouseTaken) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TextFieldUndo::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_mouseTaken) {
        m_mouseTaken = false;
        event->accept();
        Event_MouseUp();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextFieldUndo::ShowUrlColour(const QColor& colour)
{
    QPalette colours = palette();
    // Without a colour group this sets the active, inactive and disabled text alike, so the link
    // keeps its colour when the window is in the background.
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
}

// ---------------------------------------------------------------------------
// Menus

void TextFieldUndo::Event_MenuBarSelected(MenuModel& model)
{
    // The names must match those attached in the constructor, or an item's state and its command
    // would drift apart.
    const auto set = [&model](const char* name, bool enabled) { model.SetItemEnabled(QLatin1String(name), enabled); };
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    // A password stays out of the clipboard, as Qt's own cut and copy keep it.
    const bool copyable = selection && echoMode() == QLineEdit::Normal;
    set("EditUndo", CanUndo());
    set("EditCut", copyable && editable);
    set("EditCopy", copyable);
    // Paste stays off while the clipboard holds no text, as in Qt's own menu.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    set("EditPaste", editable && clip && clip->hasText());
    set("EditClear", selection && editable);
    set("EditSelectAll", TextControlSupport::CanSelectAll(text(), selectedText().size()));
    if (!text().isEmpty())
        set("SpeechStartSpeaking", true);
    set("SpeechStopSpeaking", true);
    // Raised last, so a handler can still change the states set above.
    emit MenuBarSelected();
}

bool TextFieldUndo::_EditUndo_Action()
{
    UndoAction();
    return true;
}

bool TextFieldUndo::_EditCut_Action()
{
    cut();
    return true;
}

bool TextFieldUndo::_EditCopy_Action()
{
    copy();
    return true;
}

bool TextFieldUndo::_EditPaste_Action()
{
    paste();
    return true;
}

bool TextFieldUndo::_EditClear_Action()
{
    // Without a selection del() would remove the character after the caret, so the check is
    // needed. The command counts as handled even when nothing is deleted.
    if (hasSelectedText() && !isReadOnly())
        del();
    return true;
}

bool TextFieldUndo::_EditSelectAll_Action()
{
    selectAll();
    return true;
}

bool TextFieldUndo::_SpeechStartSpeaking_Action()
{
    TextControlSupport::SpeakSelectionOrText(selectedText(), text());
    return true;
}

bool TextFieldUndo::_SpeechStopSpeaking_Action()
{
    TextControlSupport::StopSpeaking();
    return true;
}

// Calls the virtual methods so that overrides apply here too. A name not listed does nothing.
void TextFieldUndo::RunMenuCommand(const QString& command)
{
    if (command == QLatin1String("Undo"))
        _EditUndo_Action();
    else if (command == QLatin1String("Cut"))
        _EditCut_Action();
    else if (command == QLatin1String("Copy"))
        _EditCopy_Action();
    else if (command == QLatin1String("Paste"))
        _EditPaste_Action();
    else if (command == QLatin1String("Delete"))
        _EditClear_Action();
    else if (command == QLatin1String("Select All"))
        _EditSelectAll_Action();
}

QMenu* TextFieldUndo::CreateContextMenuTVL()
{
    QMenu* menu = createStandardContextMenu();
    // A copy of the list, because the loop takes Redo out of the menu while going through it.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const QString command = TextControlSupport::StandardMenuCommand(*action);
        if (command.isEmpty())
            continue;
        // The field has no redo.
        if (command == QLatin1String("Redo")) {
            menu->removeAction(action);
            delete action;
            continue;
        }
        // "Select All" gives the object name "edit-select-all".
        action->setObjectName(QStringLiteral("edit-") + command.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
        // Qt's own connections must go first. Otherwise Paste would insert twice and Undo would
        // also run on QLineEdit's stack.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, command] { RunMenuCommand(command); });
        // Qt set this state from its own undo stack, which says nothing about the field's history.
        if (command == QLatin1String("Undo"))
            action->setEnabled(CanUndo());
    }
    menu->addSeparator();
    QAction* start = menu->addAction(QStringLiteral("Start Speaking"));
    start->setEnabled(!text().isEmpty());
    connect(start, &QAction::triggered, this, &TextFieldUndo::_SpeechStartSpeaking_Action);
    QAction* stop = menu->addAction(QStringLiteral("Stop Speaking"));
    connect(stop, &QAction::triggered, this, &TextFieldUndo::_SpeechStopSpeaking_Action);
    return menu;
}

void TextFieldUndo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenuTVL();
    // popup() returns while the menu is still open, so it cannot be deleted here and has to delete
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
