/*
 * An editable combo box that keeps its own undo history and offers its own editing menu. A change
 * of text arrives in Event_TextChanged, which records a snapshot and emits TextChanged; UndoAction
 * steps back through the snapshots with Undoing set, so its own change is not recorded. Commands
 * from the contextual menu and from the menu bar both end in HandleItem, told apart by their text.
 * The flag mHasFocus stays set while a menu borrows the focus, so FocusLost is emitted only for a
 * real loss.
 */
#include "controls/ComboBoxUndo.h"

#include "controls/DrawnControlLook.h"
#include "controls/EventQueryTVL.h"
#include "controls/TextControlSupport.h"
#include "ui/MenuModel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// These texts are labels and keys at once: HandleItem compares the chosen item's text with them,
// so an item labelled in any other way would do nothing.
const QString kUndo = QStringLiteral("Undo");
const QString kCut = QStringLiteral("Cut");
const QString kCopy = QStringLiteral("Copy");
const QString kPaste = QStringLiteral("Paste");
const QString kDelete = QStringLiteral("Delete");
const QString kSelectAll = QStringLiteral("Select All");
const QString kSpeech = QStringLiteral("Speech");
const QString kStartSpeaking = QStringLiteral("Start Speaking");
const QString kStopSpeaking = QStringLiteral("Stop Speaking");

// The Edit menu's items and the contextual menu's commands they run.
const std::pair<const char*, const QString*> kMenuBarCommands[] = {
    {"EditUndo", &kUndo},
    {"EditCut", &kCut},
    {"EditCopy", &kCopy},
    {"EditPaste", &kPaste},
    {"EditClear", &kDelete},
    {"EditSelectAll", &kSelectAll},
    {"SpeechStartSpeaking", &kStartSpeaking},
    {"SpeechStopSpeaking", &kStopSpeaking},
};

bool ClipboardHasText()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    return clipboard && clipboard->hasText();
}

} // namespace

ComboBoxUndo::ComboBoxUndo(QWidget* parent)
    : QComboBox(parent)
    , m_menuFocus(*this, [this] { Event_FocusLost(); })
{
    // Has to come first, as a combo box has no line edit until it is editable.
    setEditable(true);
    // Return in the line edit does not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    // The box's own menu takes the place of the line edit's.
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QComboBox::editTextChanged, this, &ComboBoxUndo::Event_TextChanged);
    for (const auto& [item, command] : kMenuBarCommands) {
        // Copied into the handler, which runs long after this loop has ended.
        const QString text = *command;
        MenuModel::Main().AttachHandler(this, QLatin1String(item), [this, text] {
            HandleItem(text);
            return true;
        });
    }
    // The starting text becomes the first snapshot, so the first edit already has something to go
    // back to.
    LastChangedTextValue = Text();
    ResetHistory();
}

// Passes through the same change signal as typing, so a text set from code is recorded for undo as
// well.
void ComboBoxUndo::SetText(const QString& text)
{
    setEditText(text);
}

// With a selection the cursor may stand at either end, so the start is asked for separately;
// without one the cursor is the start.
int ComboBoxUndo::SelectionStart() const
{
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

// Moving the cursor also drops the selection, so callers set the start before the length.
void ComboBoxUndo::SetSelectionStart(int start)
{
    lineEdit()->setCursorPosition(start);
}

int ComboBoxUndo::SelectionLength() const
{
    return lineEdit()->selectedText().size();
}

// Zero or a negative length leaves just the cursor at the start.
void ComboBoxUndo::SetSelectionLength(int length)
{
    const int start = SelectionStart();
    if (length <= 0)
        lineEdit()->setCursorPosition(start);
    else
        lineEdit()->setSelection(start, length);
}

// Only a repeat of the newest snapshot is dropped: a, b, a gives three entries, a, a gives one.
void ComboBoxUndo::Record(const QString& text)
{
    const QStringList& snapshots = undoString.Snapshots();
    if (!snapshots.isEmpty() && snapshots.constLast() == text)
        return;
    undoString.Record(text);
}

void ComboBoxUndo::ResetHistory()
{
    undoString.Reset(Text());
}

// Catches up with a change that reached the text without the signal. When the text is the one last
// reported, nothing is recorded or emitted.
void ComboBoxUndo::ForceCheckTextChanged()
{
    const QString text = Text();
    if (text == LastChangedTextValue)
        return;
    if (!Undoing)
        Record(text);
    LastChangedTextValue = text;
    emit TextChanged();
}

void ComboBoxUndo::Event_TextChanged()
{
    // Every change of the text the box reports is a snapshot, except the one an
    // undo is applying, so Undo steps back through the user's edits.
    LastChangedTextValue = Text();
    if (!Undoing)
        Record(LastChangedTextValue);
    emit TextChanged();
}

void ComboBoxUndo::AddRowWithTagTVL(const QString& text, const QVariant& rowTag)
{
    addItem(text);
    setItemData(count() - 1, rowTag);
}

void ComboBoxUndo::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before the signal, so a handler that gets back here does not emit it again.
    m_opened = true;
    emit Opening();
}

void ComboBoxUndo::showEvent(QShowEvent* event)
{
    EnsureOpened();
    QComboBox::showEvent(event);
}

// With the snapshots a and ab, the text becomes a and ab is dropped. Without the flag, setting the
// text would record a once more, and that entry would be dropped instead of ab.
void ComboBoxUndo::UndoAction()
{
    if (!undoString.CanStepBack())
        return;
    Undoing = true;
    SetText(undoString.Previous());
    undoString.DropNewest();
    SetSelectionStart(int(Text().size()));
    Undoing = false;
}

void ComboBoxUndo::PopulateBase(QMenu& base)
{
    const QString text = Text();
    const int selection = SelectionLength();
    const auto add = [&base](const QString& itemText, bool enabled) {
        QAction* action = base.addAction(itemText);
        action->setEnabled(enabled);
    };
    add(kUndo, undoString.CanStepBack());
    base.addSeparator();
    add(kCut, selection != 0);
    add(kCopy, selection != 0);
    add(kPaste, ClipboardHasText());
    add(kDelete, selection != 0);
    base.addSeparator();
    add(kSelectAll, TextControlSupport::CanSelectAll(text, selection));
    base.addSeparator();
    QMenu* speech = base.addMenu(kSpeech);
    speech->addAction(kStartSpeaking)->setEnabled(!text.isEmpty());
    speech->addAction(kStopSpeaking);
}

// With cd selected in abcde, Cut leaves abe with the cursor at 2, and pasting XY gives abXYe with
// XY selected. A text that matches no command does nothing.
void ComboBoxUndo::HandleItem(const QString& itemText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto selected = [this] { return Text().mid(SelectionStart(), SelectionLength()); };
    const auto left = [this] { return Text().left(SelectionStart()); };
    const auto right = [this] { return Text().mid(SelectionStart() + SelectionLength()); };
    // Kept from before the change, because setting the text moves the cursor.
    const int start = SelectionStart();
    if (itemText == kUndo) {
        UndoAction();
    } else if (itemText == kCut) {
        clipboard->setText(selected());
        SetText(left() + right());
        SetSelectionStart(start);
        SetSelectionLength(0);
    } else if (itemText == kCopy) {
        clipboard->setText(selected());
    } else if (itemText == kPaste) {
        const QString pasted = clipboard->text();
        SetText(left() + pasted + right());
        SetSelectionStart(start);
        SetSelectionLength(int(pasted.size()));
    } else if (itemText == kDelete) {
        SetText(left() + right());
        SetSelectionStart(start);
        SetSelectionLength(0);
    } else if (itemText == kSelectAll) {
        SetSelectionStart(0);
        SetSelectionLength(int(Text().size()));
    } else if (itemText == kStartSpeaking) {
        TextControlSupport::SpeakSelectionOrText(selected(), Text());
    } else if (itemText == kStopSpeaking) {
        TextControlSupport::StopSpeaking();
    }
}

// Uses the same conditions as PopulateBase, so both menus offer the same commands; a change to one
// belongs in the other too.
void ComboBoxUndo::Event_MenuBarSelected(MenuModel& model)
{
    const QString text = Text();
    const int selection = SelectionLength();
    const auto set = [&model](const char* name, bool enabled) { model.SetItemEnabled(QLatin1String(name), enabled); };
    set("EditUndo", undoString.CanStepBack());
    set("EditCut", selection != 0);
    set("EditCopy", selection != 0);
    set("EditPaste", ClipboardHasText());
    set("EditClear", selection != 0);
    set("EditSelectAll", TextControlSupport::CanSelectAll(text, selection));
    set("SpeechStartSpeaking", !text.isEmpty());
    set("SpeechStopSpeaking", true);
}

// The mouse and key events count as handled when their function is set, the others when something
// is connected to their signal.
bool ComboBoxUndo::IsEventImplemented(const QString& eventName) const
{
    if (EventQueryTVL::IsEvent(eventName, "MouseDown"))
        return bool(OnMouseDown);
    if (EventQueryTVL::IsEvent(eventName, "KeyDown"))
        return bool(OnKeyDown);
    const QMetaMethod signal = EventQueryTVL::SignalOfEvent(
        *this, eventName, {{"FocusLost"}, {"FocusReceived"}, {"TextChanged"}, {"Opening"}});
    return signal.isValid() && isSignalConnected(signal);
}

void ComboBoxUndo::ShowContextMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    PopulateBase(menu);
    // The menu gives no action when it is dismissed, and then nothing runs.
    if (QAction* chosen = menu.exec(globalPosition))
        HandleItem(chosen->text());
}

// True means the press is used up. A right press is, and never reaches OnMouseDown; for other
// buttons the handler decides, and without one the press goes on.
bool ComboBoxUndo::Event_MouseDown(QMouseEvent* event)
{
    if (!mHasFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
        return true;
    }
    // The press may come from the line edit, whose coordinates differ from the box's, so the point
    // is taken from the screen position.
    const QPoint p = mapFromGlobal(event->globalPosition().toPoint());
    return OnMouseDown ? OnMouseDown(p.x(), p.y()) : false;
}

void ComboBoxUndo::contextMenuEvent(QContextMenuEvent* event)
{
    // The right press has shown the menu already; the keyboard's menu key has not.
    if (event->reason() == QContextMenuEvent::Keyboard)
        ShowContextMenu(event->globalPos());
    event->accept();
}

// A press on the line edit does not reach the box's own mousePressEvent, so it is caught here; the
// second press of a double click counts too.
bool ComboBoxUndo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return Event_MouseDown(static_cast<QMouseEvent*>(event));
    return QComboBox::eventFilter(watched, event);
}

void ComboBoxUndo::mousePressEvent(QMouseEvent* event)
{
    if (!Event_MouseDown(event))
        QComboBox::mousePressEvent(event);
}

void ComboBoxUndo::keyPressEvent(QKeyEvent* event)
{
    // The box hands its keys to the line edit itself, past any event filter.
    if (OnKeyDown && OnKeyDown(DrawnControlLook::KeyTextTVL(event)))
        return;
    // Comes before the base class, which would pass the keys on to the line edit and its separate
    // undo.
    if (TextControlSupport::TakeUndoKeys(event, [this] { UndoAction(); }))
        return;
    QComboBox::keyPressEvent(event);
}

void ComboBoxUndo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The focus coming back from a menu that borrowed it was never lost.
    if (m_menuFocus.ComesBack() || mHasFocus)
        return;
    mHasFocus = true;
    emit FocusReceived();
}

void ComboBoxUndo::focusOutEvent(QFocusEvent* event)
{
    // A menu or the list opening over the box, or the menu bar taking the keyboard,
    // leaves the focus with it; the box's line edit keeps its selection for the
    // command chosen there.
    if (m_menuFocus.Lends(*event)) {
        QFocusEvent lent = TextControlSupport::MenuFocusLoan::PopupFocusOut();
        QComboBox::focusOutEvent(&lent);
        return;
    }
    QComboBox::focusOutEvent(event);
    Event_FocusLost();
}

// Can be reached from focusOutEvent and from the menu loan's callback; clearing the flag first
// makes a second call return at once.
void ComboBoxUndo::Event_FocusLost()
{
    if (!mHasFocus)
        return;
    mHasFocus = false;
    // As the line edit drops it at a loss of the focus that reaches it.
    lineEdit()->deselect();
    // A change not yet reported is announced before FocusLost, so its handlers find the text
    // settled.
    ForceCheckTextChanged();
    emit FocusLost();
}
