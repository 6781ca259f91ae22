#pragma once

#include "controls/CrossToolbarItemTVL.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QWidgetAction>

class CrossToolbarTVL;

// One item of the window's own toolbar: a button (shown as a tool button) or a
// space. Spaces carry the standard space identifiers and never report a click.
class NSToolbarItemTVL : public QWidgetAction
{
    Q_OBJECT
public:
    NSToolbarItemTVL(const QString& itemIdentifier, QObject* parent);
    ~NSToolbarItemTVL() override;

    QString ItemIdentifier() const { return m_itemIdentifier; }
    // The caption exactly as given; the button shows it whole.
    QString Label() const { return m_label; }
    void SetLabel(const QString& label);
    QString PaletteLabel;
    QIcon Image() const { return icon(); }
    void SetImage(const QIcon& image) { setIcon(image); }

    // The control that receives the clicks; buttons only.
    ButtonInterfaceTVL* ButtonInterface = nullptr;
    bool IsToggleButton = false;
    bool IconIsTemplate = false;

    // The user clicked the item.
    void Event_Action();

private:
    QString m_itemIdentifier;
    QString m_label;
};

// The window's toolbar: a QToolBar built from item records, with at most one
// selected toggle (drawn checked) and the display and size modes of the View menu.
class NSToolbarTVL : public QToolBar
{
    Q_OBJECT
public:
    static const QString kFlexibleSpaceItemIdentifier;
    static const QString kSpaceItemIdentifier;

    explicit NSToolbarTVL(const QString& identifier, QWidget* parent = nullptr);

    QString Identifier() const { return m_identifier; }
    QList<NSToolbarItemTVL*> xItems;

    // Makes the item for one record and appends it.
    void AddItemTVL(CrossToolbarTVL& toolbar, const CrossToolbarItemTVL& item);
    // The record's current image at a scale; null when it has nothing to show.
    static QIcon CreateImageTVL(double scale, const CrossToolbarItemTVL& item);

    // What the toolbar knows of its items.
    NSToolbarItemTVL* ItemForItemIdentifier(const QString& identifier) const;
    QStringList AllowedItemIdentifiers() const;
    QStringList DefaultItemIdentifiers() const;
    QStringList SelectableItemIdentifiers() const;

    bool AllowsUserCustomization = false;
    bool AutosavesConfiguration = false;
    // 0 default, 1 icon and label, 2 icon only, 3 label only.
    int DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode);
    // 0 default, 1 regular, 2 small.
    int SizeMode() const { return m_sizeMode; }
    void SetSizeMode(int mode);
    // The one selected toggle's identifier, empty for none.
    QString SelectedItemIdentifier() const { return m_selectedItemIdentifier; }
    void SetSelectedItemIdentifier(const QString& identifier);

private:
    void ItemTriggered(NSToolbarItemTVL* item);

    QString m_identifier;
    QString m_selectedItemIdentifier;
    int m_displayMode = 0;
    int m_sizeMode = 0;
};

// The icon of a picture half, marked with its pixel ratio so it paints at its size
// in points.
QIcon ToolbarIconTVL(const QImage& picture, int scale, bool isTemplate);
