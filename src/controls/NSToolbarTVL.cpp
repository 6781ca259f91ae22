/*
 * Builds a toolbar from item records and keeps track of which toggle is selected. AddItemTVL makes
 * one action per record, adds it to the bar and appends it to xItems, which the identifier lookups
 * and lists walk in that order. A click runs through ItemTriggered, which settles the selection
 * first and then reports the identifier to the item's ButtonInterface. Check marks follow
 * m_selectedItemIdentifier, both for items being added and when the selection changes.
 */
#include "controls/NSToolbarTVL.h"

#include "controls/CrossToolbarTVL.h"
#include "ui/ExtensionRectControl.h"

#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {

// Identifiers that differ only in letter case count as the same item throughout the toolbar.
bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QWidget* SpaceWidget(bool flexible)
{
    // Made without a parent; the QWidgetAction that receives it as default widget takes ownership.
    auto* space = new QWidget;
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(16);
    return space;
}

// Tool buttons draw "&" as a mnemonic marker; doubled, it shows as itself.
QString ShownText(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

QIcon ToolbarIconTVL(const QImage& picture, int scale, bool isTemplate)
{
    if (picture.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(picture);
    // The ratio keeps the size in points: 64 pixels at scale 2 are shown as 32.
    pixmap.setDevicePixelRatio(scale > 1 ? scale : 1);
    QIcon icon(pixmap);
    icon.setIsMask(isTemplate);
    return icon;
}

// ---------------------------------------------------------------------------

NSToolbarItemTVL::NSToolbarItemTVL(const QString& itemIdentifier, QObject* parent)
    : QWidgetAction(parent)
    , m_itemIdentifier(itemIdentifier)
{
}

NSToolbarItemTVL::~NSToolbarItemTVL()
{
    ButtonInterface = nullptr;
}

void NSToolbarItemTVL::SetLabel(const QString& label)
{
    m_label = label;
    // Set both texts: an action's icon text derived from its text loses "..." and "&".
    setText(label);
    // Only this text needs the doubled ampersand, as it is the one tool buttons draw; m_label and
    // the tooltip keep the caption as given.
    setIconText(ShownText(label));
    setToolTip(label);
}

void NSToolbarItemTVL::Event_Action()
{
    if (ButtonInterface)
        ButtonInterface->ButtonPressed(m_itemIdentifier);
}

// ---------------------------------------------------------------------------

const QString NSToolbarTVL::kFlexibleSpaceItemIdentifier = QStringLiteral("ToolbarFlexibleSpaceItem");
// Spaces share these identifiers, so a lookup by one of them finds the first such space only.
const QString NSToolbarTVL::kSpaceItemIdentifier = QStringLiteral("ToolbarSpaceItem");

NSToolbarTVL::NSToolbarTVL(const QString& identifier, QWidget* parent)
    : QToolBar(parent)
    , m_identifier(identifier)
{
    // QMainWindow::saveState and restoreState recognise a toolbar by its object name.
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    // The View menu is the one place to change the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // This is the action a main window lists in its own context menu; disabled, it cannot hide the
    // toolbar from there.
    toggleViewAction()->setEnabled(false);
}

void NSToolbarTVL::AddItemTVL(CrossToolbarTVL& toolbar, const CrossToolbarItemTVL& item)
{
    NSToolbarItemTVL* native = nullptr;
    switch (item.Style) {
    case CrossToolbarItemTVL::StyleFlexibleSpace:
        native = new NSToolbarItemTVL(kFlexibleSpaceItemIdentifier, this);
        native->setDefaultWidget(SpaceWidget(true));
        break;
    case CrossToolbarItemTVL::StyleSeparator: // shown as a space, as current systems do
    case CrossToolbarItemTVL::StyleSpace:
        native = new NSToolbarItemTVL(kSpaceItemIdentifier, this);
        native->setDefaultWidget(SpaceWidget(false));
        break;
    default: {
        native = new NSToolbarItemTVL(item.Identifier, this);
        native->setEnabled(item.Enabled);
        if (item.Icon) {
            const PictureTVL& source = *item.ShownIconTVL();
            // Picture and scale have to switch together, or the 2x picture would show at twice its
            // size.
            const bool use2x = toolbar.Scaling == 2;
            native->SetImage(ToolbarIconTVL(use2x ? source.Pic2x : source.Pic, use2x ? 2 : 1, item.IconIsTemplate));
        }
        native->SetLabel(item.Caption);
        native->PaletteLabel = item.Caption;
        // A bare pointer, so `toolbar` must outlive the item or be cleared from it first.
        native->ButtonInterface = &toolbar;
        native->IsToggleButton = item.Style == CrossToolbarItemTVL::StyleToggleButton;
        native->IconIsTemplate = item.IconIsTemplate;
        native->setCheckable(native->IsToggleButton);
        connect(native, &QAction::triggered, this, [this, native] { ItemTriggered(native); });
        break;
    }
    }
    // Has to come before widgetForAction, because the bar creates the item's button when the
    // action is added. Spaces show a plain widget, so the cast below gives null and they get no
    // focus.
    addAction(native);
    xItems.append(native);
    // Qt's toolbar buttons take no focus, so no key reached them. Tab reaches
    // them (a click leaves the focus where it was), and Space or Return presses
    // the one that has the focus.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(native))) {
        button->setFocusPolicy(Qt::TabFocus);
        ExtensionRectControl::ReturnPressesButtonTVL(button);
    }
    if (native->IsToggleButton)
        native->setChecked(SameName(native->ItemIdentifier(), m_selectedItemIdentifier));
}

// The icon is never marked as a template here, whatever the item's IconIsTemplate says.
QIcon NSToolbarTVL::CreateImageTVL(double scale, const CrossToolbarItemTVL& item)
{
    const PictureTVL* source = item.ShownIconTVL();
    if (!source)
        return {};
    return scale > 1 ? ToolbarIconTVL(source->Pic2x, 2, false) : ToolbarIconTVL(source->Pic, 1, false);
}

// Qt has already flipped the check mark when this runs, so clicking the selected toggle unchecks
// it; setting the selection again puts the mark back.
void NSToolbarTVL::ItemTriggered(NSToolbarItemTVL* item)
{
    // Clicking a toggle selects it, as the only selected item of the toolbar.
    if (item->IsToggleButton)
        SetSelectedItemIdentifier(item->ItemIdentifier());
    // Comes after the selection, so a receiver that asks for the selected item gets the one just
    // clicked.
    item->Event_Action();
}

NSToolbarItemTVL* NSToolbarTVL::ItemForItemIdentifier(const QString& identifier) const
{
    for (NSToolbarItemTVL* item : xItems) {
        if (SameName(item->ItemIdentifier(), identifier))
            return item;
    }
    return nullptr;
}

QStringList NSToolbarTVL::AllowedItemIdentifiers() const
{
    // Repeats are kept: a toolbar with two fixed spaces lists the space identifier twice.
    QStringList identifiers;
    for (const NSToolbarItemTVL* item : xItems)
        identifiers.append(item->ItemIdentifier());
    return identifiers;
}

QStringList NSToolbarTVL::DefaultItemIdentifiers() const
{
    return AllowedItemIdentifiers();
}

QStringList NSToolbarTVL::SelectableItemIdentifiers() const
{
    QStringList identifiers;
    for (const NSToolbarItemTVL* item : xItems) {
        if (item->IsToggleButton)
            identifiers.append(item->ItemIdentifier());
    }
    return identifiers;
}

void NSToolbarTVL::SetDisplayMode(int mode)
{
    // An unknown mode is stored as well, but the buttons then follow the style.
    m_displayMode = mode;
    switch (mode) {
    case 1: setToolButtonStyle(Qt::ToolButtonTextUnderIcon); break;
    case 2: setToolButtonStyle(Qt::ToolButtonIconOnly); break;
    case 3: setToolButtonStyle(Qt::ToolButtonTextOnly); break;
    default: setToolButtonStyle(Qt::ToolButtonFollowStyle); break;
    }
}

void NSToolbarTVL::SetSizeMode(int mode)
{
    m_sizeMode = mode;
    // Mode 2 is the small size and any other value the regular one. The style is asked only now,
    // so a later change of style needs another call.
    const QStyle::PixelMetric metric = mode == 2 ? QStyle::PM_SmallIconSize : QStyle::PM_ToolBarIconSize;
    const int extent = style()->pixelMetric(metric, nullptr, this);
    setIconSize(QSize(extent, extent));
}

void NSToolbarTVL::SetSelectedItemIdentifier(const QString& identifier)
{
    // Stored even when no item has this identifier yet; a toggle added later under it comes up
    // checked.
    m_selectedItemIdentifier = identifier;
    for (NSToolbarItemTVL* item : std::as_const(xItems)) {
        // An empty identifier unchecks all toggles. setChecked does not emit triggered, so this
        // neither reports a press nor calls ItemTriggered again.
        if (item->IsToggleButton)
            item->setChecked(!identifier.isEmpty() && SameName(item->ItemIdentifier(), identifier));
    }
}
