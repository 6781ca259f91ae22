#pragma once

#include "ui/PictureTVL.h"

#include <QColor>
#include <QVariant>

#include <memory>
#include <optional>

// What the sidebar list knows about one row beyond its cells. The list keeps
// it with the row, so it moves with the row when rows are sorted, inserted or
// removed; the caller's own row tag is one of its fields.
struct SidebarListboxData {
    SidebarListboxData() = default;
    SidebarListboxData(std::optional<PictureTVL> picture, qint64 rowType, QVariant tag)
        : RowPicture(std::move(picture)), RowType(rowType), RowTag(std::move(tag))
    {
    }

    std::optional<PictureTVL> RowPicture;
    // 0 for a plain row, 1 for an expandable one.
    qint64 RowType = 0;
    QVariant RowTag;
    bool RowShowCount = false;
    QVariant RowCountBoxValue;
    QColor RowTextColor = QColor(0, 0, 0);
    bool UseAltRowTextColor = false;
    // Kept with the record for callers; the list itself does not use them.
    bool HasCheckBox = false;
    bool IsChecked = false;
    qint64 RowLevel = 0;
};

// What the list knows about one cell beyond its text and font flags.
struct SidebarListboxCellData {
    SidebarListboxCellData() = default;
    SidebarListboxCellData(QVariant tag, bool hasCheckbox) : HasCheckbox(hasCheckbox), Tag(std::move(tag)) {}

    bool HasCheckbox = false;
    QVariant Tag;
    QVariant Data;
};

using SidebarListboxDataRef = std::shared_ptr<SidebarListboxData>;
using SidebarListboxCellDataRef = std::shared_ptr<SidebarListboxCellData>;
