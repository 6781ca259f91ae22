#pragma once

#include "controls/CrossToolbarItemTVL.h"

#include <QImage>
#include <QMenu>
#include <QList>
#include <QPointer>
#include <QToolBar>

#include <memory>

class CrossToolbarTVL;


// A button of the framework toolbar: the fields a record is turned into.
class FWToolbarButtonTVL
{
public:
    QString Name;
    // Shown as given, except that "&&" shows one ampersand.
    QString Caption;
    QVariant Tag;
    QImage Icon;
    // The scale Icon is drawn for: 2 when it is the 2x picture.
    int IconScale = 1;
    int ButtonStyle = CrossToolbarItemTVL::StylePushButton;
    bool Pressed = false;
    bool Enabled = true;
    // A drop-down button's menu; none unless its owner gives one.
    QPointer<QMenu> Menu;
    // The action that shows the button on the toolbar.
    QPointer<QAction> Action;
};

// The framework's own toolbar control, laid out in a window. The toolbar control
// closes it and builds the window toolbar instead, so in the program it stays
// empty; an owner that keeps it sets ButtonInterface and adds one button per record.
class FWToolbarTVL : public QToolBar
{
    Q_OBJECT
public:
    explicit FWToolbarTVL(QWidget* parent = nullptr);
    ~FWToolbarTVL() override;

    ButtonInterfaceTVL* ButtonInterface = nullptr;

    void AddItemTVL(CrossToolbarTVL& toolbar, const CrossToolbarItemTVL& item);
    static QImage CreateImageTVL(double scale, const CrossToolbarItemTVL& item);

    void AddButton(std::unique_ptr<FWToolbarButtonTVL> button);
    // Test seam: a fixed scale factor in place of the window's (0: the window's).
    void SetScaleFactorForTests(double scale) { m_scaleForTests = scale; }
    const QList<FWToolbarButtonTVL*>& Buttons() const { return m_buttonList; }

    // The framework toolbar's events.
    void Event_Pressed(const FWToolbarButtonTVL& item);
    void Event_MenuItemSelected(const FWToolbarButtonTVL& item, QAction* menuItem);

private:
    double ScaleFactor() const;

    double m_scaleForTests = 0;
    std::vector<std::unique_ptr<FWToolbarButtonTVL>> m_buttons;
    QList<FWToolbarButtonTVL*> m_buttonList;
};
