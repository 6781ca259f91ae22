/*
 * Creates controls and sets them up fully, leaving ownership to the parent.
 */
#include "update/PlacedControls.h"

#include <QLabel>
#include <QPushButton>

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Inside a QDialog push buttons are auto-default unless told otherwise, and Return could press
    // them.
    button->setAutoDefault(false);
    return button;
}

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Otherwise QLabel would render text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setGeometry(geometry);
    return label;
}
