/*
 * Turns toolbar records into buttons, shows each through an action and reports presses and menu
 * choices to ButtonInterface. AddItemTVL translates a record and hands the button to AddButton,
 * which keeps it and wires its action. ButtonInterface is read when an event arrives, so it may be
 * set after the buttons are added; while it is null, events are dropped.
 */
#include "controls/FWToolbarTVL.h"

#include "controls/NSToolbarTVL.h"

#include <QMenu>
#include <QWidgetAction>

FWToolbarTVL::FWToolbarTVL(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
}

FWToolbarTVL::~FWToolbarTVL()
{
    ButtonInterface = nullptr;
}

void FWToolbarTVL::AddItemTVL(CrossToolbarTVL& toolbar, const CrossToolbarItemTVL& item)
{
    Q_UNUSED(toolbar);
    auto button = std::make_unique<FWToolbarButtonTVL>();
    button->Name = item.Identifier;
    // Qt takes a single ampersand as a mnemonic marker: "Save & Close" is stored as "Save &&
    // Close" and shows one ampersand.
    button->Caption = QString(item.Caption).replace(QLatin1Char('&'), QLatin1String("&&"));
    button->Tag = item.Tag;
    // Only a window of scale 2 exactly takes the 2x picture, and shows it at that scale.
    if (item.Icon) {
        const bool use2x = ScaleFactor() == 2.0;
        button->Icon = use2x ? item.Icon->Pic2x : item.Icon->Pic;
        button->IconScale = use2x ? 2 : 1;
    }
    // Current systems show a separator as a space.
    button->ButtonStyle = item.Style == CrossToolbarItemTVL::StyleSeparator ? int(CrossToolbarItemTVL::StyleSpace)
                                                                             : item.Style;
    if (button->ButtonStyle == CrossToolbarItemTVL::StyleToggleButton)
        button->Pressed = item.Pressed;
    button->Enabled = item.Enabled;
    AddButton(std::move(button));
}

double FWToolbarTVL::ScaleFactor() const
{
    return m_scaleForTests > 0 ? m_scaleForTests : window()->devicePixelRatioF();
}

// Any scale above 1 takes the 2x picture here, so 1.5 does too, whereas AddItemTVL wants exactly
// 2. An item with no icon to show gives a null image.
QImage FWToolbarTVL::CreateImageTVL(double scale, const CrossToolbarItemTVL& item)
{
    const PictureTVL* source = item.ShownIconTVL();
    if (!source)
        return {};
    return scale > 1 ? source->Pic2x : source->Pic;
}

void FWToolbarTVL::AddButton(std::unique_ptr<FWToolbarButtonTVL> button)
{
    // m_buttons owns the button from here on. The object stays at its address when the vector
    // grows, so the bare pointer in m_buttonList and in the lambdas below remains valid.
    FWToolbarButtonTVL* raw = button.get();
    m_buttons.push_back(std::move(button));
    m_buttonList.append(raw);

    QAction* action = nullptr;
    if (raw->ButtonStyle == CrossToolbarItemTVL::StyleSpace
        || raw->ButtonStyle == CrossToolbarItemTVL::StyleFlexibleSpace) {
        auto* space = new QWidgetAction(this);
        auto* widget = new QWidget;
        if (raw->ButtonStyle == CrossToolbarItemTVL::StyleFlexibleSpace)
            widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            widget->setFixedWidth(16);
        space->setDefaultWidget(widget);
        action = space;
    } else {
        action = new QAction(this);
        action->setText(raw->Caption);
        // Tool buttons show the icon text. Left to Qt, it would be derived from the text with the
        // doubled ampersand reduced.
        action->setIconText(raw->Caption);
        if (!raw->Icon.isNull())
            action->setIcon(ToolbarIconTVL(raw->Icon, raw->IconScale, false));
        action->setCheckable(raw->ButtonStyle == CrossToolbarItemTVL::StyleToggleButton);
        action->setChecked(raw->Pressed);
        action->setEnabled(raw->Enabled);
        // The menu is looked at only here and when connecting below, so it must be set before
        // AddButton is called. The action does not take ownership of it.
        if (raw->Menu)
            action->setMenu(raw->Menu);
        // setChecked does not emit triggered, so the initial state set above reports nothing. For
        // a button that is not a toggle `checked` is false, and Pressed stays false.
        connect(action, &QAction::triggered, this, [this, raw](bool checked) {
            raw->Pressed = checked;
            Event_Pressed(*raw);
        });
        if (raw->Menu) {
            connect(raw->Menu, &QMenu::triggered, this,
                    [this, raw](QAction* chosen) { Event_MenuItemSelected(*raw, chosen); });
        }
    }
    raw->Action = action;
    addAction(action);
}

void FWToolbarTVL::Event_Pressed(const FWToolbarButtonTVL& item)
{
    if (ButtonInterface)
        ButtonInterface->ButtonPressed(item.Name);
}

void FWToolbarTVL::Event_MenuItemSelected(const FWToolbarButtonTVL& item, QAction* menuItem)
{
    if (ButtonInterface)
        ButtonInterface->MenuItemSelected(item, menuItem);
}
