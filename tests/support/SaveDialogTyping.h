#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>

// What a person saw of a save dialog: the folder it opened in, whether it was
// still open after Save was clicked, and then the name its field held.
struct SaveDialogSeen {
    QString folder;
    bool stayedOpen = false;
    QString nameField;
};

// When the next save dialog shows (while `context` lives): notes the folder it
// shows, puts `text` into its name field as a person does, clicks Save and,
// when the dialog is still open after that, notes it and its name field and
// cancels it.
inline void TypeIntoNextSaveDialog(QObject* context, const QString& text, SaveDialogSeen& seen)
{
    QTimer::singleShot(0, context, [text, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.folder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (!name || !buttons) {
            dialog->reject();
            FAIL() << "the dialog's name field or buttons are missing";
        }
        name->setFocus();
        name->selectAll();
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (text.contains(QLatin1Char('/')) || !ascii) {
            // Pasted whole: typed at test speed, each folder on the way
            // would be selected before the dialog's model has read it; and
            // QTest types only ASCII keys.
            QApplication::clipboard()->setText(text);
            QTest::keySequence(name, QKeySequence::Paste);
        } else {
            QTest::keyClicks(name, text);
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        seen.stayedOpen = dialog->isVisible();
        seen.nameField = seen.stayedOpen ? name->text() : QString();
        if (seen.stayedOpen)
            dialog->reject();
    });
}

// A name typed for a file with no type of its own (a report, a log), and the
// refusal the dialog gives while it stays open; none when it is saved as typed.
struct TypedName {
    QString typed;
    QString refusal;
};

// Names at the file system's limit, of two-byte letters: 256 bytes, refused
// (counted in bytes, where Qt's dialog counts characters), 255 bytes ending in
// `last`, which fits exactly, and `plain`.
inline QList<TypedName> NamesAtTheLengthLimit(QChar last, const QString& plain)
{
    const QString e = QString::fromUtf8("\xC3\xA9");
    return {
        {e.repeated(128), "The name \"" + e.repeated(43) + QChar(0x2026) + e.repeated(16)
                              + "\" is too long: it has 256 bytes, and a file name can have at most 255."},
        {e.repeated(127) + last, {}},
        {plain, {}},
    };
}
