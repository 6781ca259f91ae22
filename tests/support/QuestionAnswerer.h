#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers every message box that becomes the active modal window, as a person
// would, by clicking `answer` (or closing a box that has no such button), and
// notes what each box said; nothing is left waiting when a test goes wrong.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer)
    {
        timer.callOnTimeout([this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked << box->text();
            QAbstractButton* button = box->button(answer);
            if (!button) {
                box->reject();
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton);
        });
        timer.start(10);
    }
    QStringList asked;

private:
    QTimer timer;
};
