#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// The text controls of the reporter panel. The panel reads and sets their text
// through text()/setText() and toPlainText()/setPlainText() only, so the undo
// text controls of the framework take these places unchanged.
using ReporterTextField = QLineEdit;
using ReporterTextArea = QPlainTextEdit;
