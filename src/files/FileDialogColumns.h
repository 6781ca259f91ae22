#pragma once

class QFileDialog;

namespace FolderItemExtension {

// Keeps the detail view of `dialog` readable for as long as it is open: the
// type and the time of each file whole and inside the view, the name as wide
// as the dialog can be made on its screen, and a column the person resized
// left as they set it.
void FitDetailColumns(QFileDialog& dialog);

} // namespace FolderItemExtension
