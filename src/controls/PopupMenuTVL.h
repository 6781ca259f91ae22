#pragma once

#include "ui/PictureTVL.h"

#include <QComboBox>
#include <QIcon>
#include <QVariant>

// The framework's popup menu: a combo box with a free Tag for its owner, rows added
// with a tag and an icon, an icon setter for an existing row, and one call that
// selects a row by its tag or its text with a fallback. Row texts are shown as
// written ("A & B" reads "A & B"). SelectionChanged is the combo box's
// currentIndexChanged.
class PopupMenuTVL : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenuTVL(QWidget* parent = nullptr);

    QVariant Tag;

    virtual void AddRow(const QString& text);
    // Adds the row with its tag; with an icon, the row shows the icon's 2x picture
    // on a display of scale factor 2 and its 1x picture otherwise (chosen now).
    virtual void AddRowWithTagTVL(const QString& text, const QVariant& rowTag,
                                  const PictureTVL& icon = PictureTVL());
    // Selects the first row whose tag (byTag) or text (case ignored) equals value.
    // Without a match: with fallbackIsValue the same search for fallback (no row:
    // -1), else fallback is a row index, -2 meaning none. The previous selection is
    // never kept.
    virtual void SetPopupSelectionTVL(const QVariant& value, bool byTag, const QVariant& fallback,
                                      bool fallbackIsValue);
    // Gives the row at index the icon at 16 x 16 points; an index outside the rows
    // or a null icon changes nothing.
    virtual void PopMenuIconTVL(qint64 index, const QIcon& iconImage);
    void PopMenuIconTVL(qint64 index, const PictureTVL& iconImage);

    // Whether the window handles the named event (letter case ignored): something is
    // connected to its signal; SelectionChanged is currentIndexChanged.
    bool IsEventImplemented(const QString& eventName) const;

    int RowCount() const { return count(); }
    QString RowTextAt(int row) const { return itemText(row); }
    QVariant RowTagAt(int row) const { return itemData(row); }
    void SetRowTagAt(int row, const QVariant& tag) { setItemData(row, tag); }
    int SelectedRowIndex() const { return currentIndex(); }
    void SetSelectedRowIndex(int row) { setCurrentIndex(row); }

    // Test seam: a fixed scale factor in place of the window's (0: the window's).
    void SetScaleFactorForTests(double scale) { m_scaleForTests = scale; }

private:
    double ScaleFactor() const;
    int FindRow(const QVariant& value, bool byTag, bool fallbackRules) const;

    double m_scaleForTests = 0;
};
