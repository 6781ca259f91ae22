#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The named controls at fixed rectangles that the update windows and the
// software update pane are built from.

// A push button that Return and Escape leave alone (it is never the default).
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);

// A plain-text label aligned to its top left, wrapping its words when asked.
QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, bool wrap = false);
