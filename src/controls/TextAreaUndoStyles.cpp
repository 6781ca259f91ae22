// The text area's snapshot, text setters, styles, paragraph alignments, number
// validation and saved selection.
#include "controls/TextAreaUndo.h"

#include "controls/TextControlSupport.h"
#include "util/UniversalExtension.h"

#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {

// Reads the code back from what Qt stores. ParaghraphAlignments and SelAlignment both go through
// it, so a change here alters the recorded snapshots as well as the selection's answer.
qint64 CodeOfAlignment(const QTextBlockFormat& format)
{
    // This test must come before the switch: for a block without the property Qt's alignment()
    // reports left, which would turn a default paragraph (-1) into code 0.
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return -1;
    // Qt marks the alignments it reads from HTML as absolute (not mirrored).
    switch (int(format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute)) {
    // Reached when the property is set but carries no horizontal bit, only vertical or absolute
    // ones.
    case 0: return -1;
    case Qt::AlignLeft: return 0;
    case Qt::AlignHCenter: return 1;
    case Qt::AlignRight: return 2;
    // A justified paragraph, for instance, ends up here.
    default: return -2;
    }
}

// Applies a code to a block format; False for a code that leaves it unchanged.
bool ApplyAlignmentCode(QTextBlockFormat& format, qint64 code)
{
    switch (code) {
    case 0: format.setAlignment(Qt::AlignLeft); return true;
    case 1: format.setAlignment(Qt::AlignHCenter); return true;
    case 2: format.setAlignment(Qt::AlignRight); return true;
    case -1:
    // Clearing the property hands the paragraph back to the default. As -2 names no particular
    // alignment, there is nothing else to set for it.
    case -2: format.clearProperty(QTextFormat::BlockAlignment); return true;
    default: return false;
    }
}

// Whether every character of the selection has the property.
bool WholeSelection(const QTextCursor& selection, const std::function<bool(const QTextCharFormat&)>& has)
{
    // Without this an empty selection would run the loop zero times and count as having the
    // property.
    if (!selection.hasSelection())
        return false;
    const int end = selection.selectionEnd();
    QTextCursor walker(selection.document());
    // A selection from 3 to 6 puts the walker at 4, 5 and 6, so the characters at 3, 4 and 5 are
    // tested. The walker is a separate cursor, so the area's own selection does not move.
    for (int position = selection.selectionStart(); position < end; ++position) {
        walker.setPosition(position + 1); // the format of the character before the cursor
        if (!has(walker.charFormat()))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// History

void TextAreaUndo::ResetHistory()
{
    if (m_multiLine || DisableUndo)
        return;
    // The three lists run in parallel: the same index in each describes the same snapshot, so they
    // are cleared and filled together.
    m_undoString.clear();
    m_undoStringBinary.clear();
    m_undoStringParagraphAlignments.clear();
    m_undoString.append(Text());
    // An empty string still takes the slot when styled text is not allowed, which keeps the lists
    // equally long.
    m_undoStringBinary.append(AllowStyledText() ? toHtml() : QString());
    m_undoStringParagraphAlignments.append(
        UniversalExtension::JoinIntegerArrayTVL(ParaghraphAlignments(), QStringLiteral(",")));
    m_lastText = Text();
}

bool TextAreaUndo::CanUndo() const
{
    if (isReadOnly() || DisableUndo)
        return false;
    // The first snapshot is the starting text itself, so going back takes at least two;
    // ResetHistory leaves exactly one.
    return m_multiLine ? document()->isUndoAvailable() : m_undoString.size() >= 2;
}

void TextAreaUndo::UndoAction()
{
    if (isReadOnly() || DisableUndo)
        return;
    // A single-line area records no steps after its one snapshot.
    if (m_multiLine)
        document()->undo();
}

// ---------------------------------------------------------------------------
// Text. Qt's scroll area follows the text by itself, so the setters need no
// scroll-bar repair afterwards.

void TextAreaUndo::SetText(const QString& text)
{
    // Qt clears the document's undo history and the old formatting here, so callers should avoid
    // setting a text that is already shown.
    setPlainText(text);
}

void TextAreaUndo::SetSelectedText(const QString& text)
{
    // textCursor() returns a copy. The insertion through it changes the document, but the visible
    // caret follows only once the copy is set back. With nothing selected the text goes in at the
    // caret.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

void TextAreaUndo::AddText(const QString& text)
{
    // A fresh cursor does the appending, so a selection in the area is not replaced by the new
    // text.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TextAreaUndo::Paste()
{
    paste();
}

void TextAreaUndo::StyleReplace(const QString& find, const QString& replacement)
{
    ReplaceOccurrences(find, replacement, false);
}

void TextAreaUndo::StyleReplaceAll(const QString& find, const QString& replacement)
{
    ReplaceOccurrences(find, replacement, true);
}

void TextAreaUndo::ReplaceOccurrences(const QString& find, const QString& replacement, bool all)
{
    // Read-only stops the user's typing but not edits made through a cursor, so it has to be
    // tested here.
    if (isReadOnly())
        return;
    // The text is passed as a callable because each replacement changes it. Its indexes serve as
    // document positions, a paragraph break counting as one character in both.
    TextControlSupport::ReplaceOccurrences([this] { return Text(); }, find, replacement, all,
                                           [&](qsizetype position, qsizetype length) {
                                               QTextCursor cursor = textCursor();
                                               // The first call moves the anchor along with the
                                               // caret, the second leaves it behind: position 4
                                               // with length 3 selects 4 to 7.
                                               cursor.setPosition(int(position));
                                               cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
                                               // Has to come before SetSelectedText, which replaces
                                               // whatever the area's own cursor selects.
                                               setTextCursor(cursor);
                                               SetSelectedText(replacement);
                                           });
}

void TextAreaUndo::CocoaBeginEditingTVL()
{
    // The cursor is kept as a member so that the closing call reaches the same document's edit
    // block.
    m_editCursor = textCursor();
    m_editCursor.beginEditBlock();
}

void TextAreaUndo::CocoaEndEditingTVL()
{
    m_editCursor.endEditBlock();
}

// ---------------------------------------------------------------------------
// Styles and alignments

QList<qint64> TextAreaUndo::ParaghraphAlignments() const
{
    // One code per paragraph in document order. A document has at least one block, so even an
    // empty text gives one code.
    QList<qint64> codes;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        codes.append(CodeOfAlignment(block.blockFormat()));
    return codes;
}

void TextAreaUndo::SetParaghraphAlignments(const QList<qint64>& codes)
{
    QTextBlock block = document()->begin();
    // Ends with the shorter side: surplus codes are ignored, and paragraphs beyond the list keep
    // their alignment.
    for (qsizetype i = 0; i < codes.size() && block.isValid(); ++i, block = block.next()) {
        // Starting from the block's full format keeps its indents and margins when the format is
        // set back. Merging a partial format could not remove the alignment, as codes -1 and -2
        // require.
        QTextBlockFormat format = block.blockFormat();
        if (!ApplyAlignmentCode(format, codes.at(i)))
            continue;
        QTextCursor cursor(block);
        cursor.setBlockFormat(format);
    }
}

bool TextAreaUndo::SelBold() const
{
    // Weights heavier than Bold count as bold too.
    return WholeSelection(textCursor(), [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
}

void TextAreaUndo::SetSelBold(bool bold)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // Holds the weight alone, so the merge leaves italics, colour and size of the selected text as
    // they are.
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
}

bool TextAreaUndo::SelItalic() const
{
    return WholeSelection(textCursor(), [](const QTextCharFormat& f) { return f.fontItalic(); });
}

void TextAreaUndo::SetSelItalic(bool italic)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    QTextCharFormat format;
    format.setFontItalic(italic);
    cursor.mergeCharFormat(format);
}

bool TextAreaUndo::SelUnderline() const
{
    return WholeSelection(textCursor(), [](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void TextAreaUndo::SetSelUnderline(bool underline)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    QTextCharFormat format;
    format.setFontUnderline(underline);
    cursor.mergeCharFormat(format);
}

int TextAreaUndo::SelAlignment() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return AlignLeft;
    // The paragraph where the selection starts decides, whichever end the caret is at and whatever
    // alignments follow.
    QTextCursor start(document());
    start.setPosition(cursor.selectionStart());
    switch (CodeOfAlignment(start.blockFormat())) {
    case 0: return AlignLeft;
    case 1: return AlignCentre;
    case 2: return AlignRight;
    // Codes -1 and -2 both come out as the default, since the framework's values have none for
    // other alignments.
    default: return AlignDefault;
    }
}

void TextAreaUndo::SetSelAlignment(int alignment)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    QTextBlockFormat format = cursor.blockFormat();
    // The framework's values are one higher than the codes: AlignCentre (2) becomes code 1. Any
    // value outside 1 to 3 becomes -1 and clears the alignment.
    const qint64 code = alignment == AlignLeft ? 0 : alignment == AlignCentre ? 1 : alignment == AlignRight ? 2 : -1;
    ApplyAlignmentCode(format, code);
    cursor.setBlockFormat(format);
}

// ---------------------------------------------------------------------------
// Validation and saved selection

TextControlSupport::NumberMode TextAreaUndo::NumberModeTVL() const
{
    // AllowFirstPlus keeps its false default, so RefusesKey refuses a plus under this mode even at
    // the start.
    TextControlSupport::NumberMode mode;
    mode.Currency = CurrencyField;
    mode.Number = NumberField;
    mode.AllowNegative = NumberFieldAllowNegative;
    mode.AllowDecimal = NumberFieldAllowDecimal;
    mode.AllowEmpty = NumberFieldAllowEmpty;
    return mode;
}

void TextAreaUndo::ValidateFieldTVL()
{
    // Setting the text only when it differs spares the undo history, caret and styles of a field
    // that is already valid. Without a number mode the text comes back unchanged and nothing
    // happens.
    const QString validated = TextControlSupport::ValidatedNumberText(Text(), NumberModeTVL());
    if (validated != Text())
        SetText(validated);
}

void TextAreaUndo::SaveSelectionTVL()
{
    const QTextCursor cursor = textCursor();
    // Start and end are ordered however the user dragged, so the length is not negative; the
    // direction of the selection is not kept.
    SavedSelStart = cursor.selectionStart();
    SavedSelLength = cursor.selectionEnd() - cursor.selectionStart();
}

void TextAreaUndo::RestoreSelectionTVL()
{
    // The text may have shrunk since the save: the selection is held within it.
    const qint64 length = Text().size();
    // With start 4 and length 6 saved and the text now 7 long, the selection becomes 4 to 7. A
    // saved start of 12 gives 7 to 7, a bare caret at the end. Clamping the start first keeps the
    // second clamp's lower bound within its upper one.
    const qint64 start = std::clamp<qint64>(SavedSelStart, 0, length);
    const qint64 end = std::clamp<qint64>(start + std::max<qint64>(SavedSelLength, 0), start, length);
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}
