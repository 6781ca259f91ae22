#pragma once

#include "ui/ccMsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

// What a person saw of one box or dialog: which it was, what it said, the
// window it stood over, and whether it stayed above other windows, held the
// keyboard (the modal window) and had the focus when it showed. A save
// dialog that refused its name notes whether it had the focus again after its
// box.
struct SeenBox {
    enum class Kind { SaveDialog, Question, Message } kind = Kind::Message;
    QString text;
    // Compared only, never followed: a dialog is gone once it has answered.
    const QWindow* window = nullptr;
    const QWindow* over = nullptr;
    bool staysOnTop = false;
    bool modal = false;
    bool hadFocus = false;
    bool focusBackAfterItsBox = false;
};

// Save Report… typed into places that fail, with the boxes a person meets
// there in order: a folder that does not exist is refused over the dialog; on
// a full disk (the test makes the write fail) the save's reason comes, then
// "Failed to save crash report!".
struct FailingSaveReport {
    const char* what;
    QString typed;
    QList<SeenBox::Kind> kinds;
};

inline QList<FailingSaveReport> FailingSaveReports(const QTemporaryDir& folder)
{
    using Kind = SeenBox::Kind;
    return {
        {"a folder that does not exist", folder.filePath("nosuch/report.txt"), {Kind::SaveDialog, Kind::Question}},
        {"a full disk", folder.filePath("report.txt"), {Kind::SaveDialog, Kind::Message, Kind::Message}},
    };
}

// Goes to every box and dialog that opens (while it lives) as a person does,
// one at a time: waits until it has the focus (noting it when it never gets
// it), lets `look` note more of it, then answers it: a save dialog gets
// `saveAs` pasted into its name field and Save clicked (and is cancelled when
// it stays open), a box gets OK clicked.
class BoxVisitor {
public:
    explicit BoxVisitor(QString saveAs, std::function<void(QWidget*, SeenBox&)> look = {})
        : m_saveAs(std::move(saveAs))
        , m_look(std::move(look))
    {
        m_timer.callOnTimeout([this] { Visit(); });
        m_timer.start(10);
    }

    QList<SeenBox> seen;

private:
    void Visit()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || m_visited.contains(box)) {
            m_waitingSince.reset();
            return;
        }
        if (!m_waitingSince)
            m_waitingSince = QDeadlineTimer(5000);
        const bool focused = QApplication::activeWindow() == box;
        if (!focused && !m_waitingSince->hasExpired())
            return;
        m_waitingSince.reset();
        m_visited << box;

        SeenBox s;
        s.hadFocus = focused;
        s.modal = box->isModal();
        s.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        s.window = box->windowHandle();
        s.over = s.window ? s.window->transientParent() : nullptr;
        if (qobject_cast<QFileDialog*>(box)) {
            s.kind = SeenBox::Kind::SaveDialog;
        } else if (auto* question = qobject_cast<QMessageBox*>(box)) {
            s.kind = SeenBox::Kind::Question;
            s.text = question->text();
        } else if (auto* panel = box->findChild<ccMsgBox*>()) {
            s.text = panel->lblHeader()->text();
        }
        if (m_look)
            m_look(box, s);
        seen << s;
        const qsizetype index = seen.size() - 1;
        // Answered from the event loop: a click that opens the next box
        // returns only when that box has closed.
        QTimer::singleShot(0, &m_timer, [this, box = QPointer<QWidget>(box), index] {
            if (box)
                Answer(box, index);
        });
    }

    void Answer(QWidget* box, qsizetype index)
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(box)) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            if (!name || !buttons) {
                dialog->reject();
                return;
            }
            name->setFocus();
            name->selectAll();
            QApplication::clipboard()->setText(m_saveAs);
            QTest::keySequence(name, QKeySequence::Paste);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            if (dialog->isVisible()) {
                seen[index].focusBackAfterItsBox =
                    QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; });
                dialog->reject();
            }
        } else if (auto* question = qobject_cast<QMessageBox*>(box)) {
            QAbstractButton* ok = question->button(QMessageBox::Ok);
            if (ok)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                question->reject();
        } else if (auto* panel = box->findChild<ccMsgBox*>()) {
            QTest::mouseClick(panel->btnDismiss(), Qt::LeftButton);
        } else {
            box->close();
        }
    }

    QString m_saveAs;
    std::function<void(QWidget*, SeenBox&)> m_look;
    QTimer m_timer;
    // A dialog comes back as the modal window after its own box.
    QList<QPointer<QWidget>> m_visited;
    std::optional<QDeadlineTimer> m_waitingSince;
};
