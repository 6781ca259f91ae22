#include "ui/ccMsgBox.h"

#include "ui/ApplicationIconCanvas.h"
#include "ui/EventTableTVL.h"
#include "ui/ExtensionGraphics.h"
#include "ui/ExtensionRectControl.h"
#include "ui/WindowTVL.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& placeholder)
{
    auto* label = new QLabel(placeholder, parent);
    label->setObjectName(name);
    // Message texts come from outside (server replies, file names): never rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// A frameless, transparent area that scrolls a text cut short vertically.
QScrollArea* makeScrollArea(QWidget* parent, const QString& name)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    // Transparent, so the window's own background shows through.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace

ccMsgBox::ccMsgBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("ccMsgBox");
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);

    m_icon = new ApplicationIconCanvas(this);
    m_icon->setObjectName("cvsAppIcon");
    m_icon->setGeometry(16, 15, 64, 64);
    m_icon->setFocusPolicy(Qt::NoFocus);

    m_headerArea = makeScrollArea(this, "headerArea");
    m_header = makeLabel(nullptr, "lblHeader", "lblHeader");
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setAutoFillBackground(false);
    m_headerArea->setWidget(m_header);
    m_headerArea->setGeometry(96, 15, 347, 17);

    m_descriptionArea = makeScrollArea(this, "descriptionArea");
    m_description = makeLabel(nullptr, "lblDescription", "lblDescription");
    m_description->setFont(ExtensionGraphics::SmallFontTVL(m_description->font()));
    m_description->setAutoFillBackground(false);
    m_descriptionArea->setWidget(m_description);
    m_descriptionArea->setGeometry(96, 40, 347, 14);

    m_dismiss = new QPushButton(QStringLiteral("OK"), this);
    m_dismiss->setObjectName("btnDismiss");
    m_dismiss->setGeometry(363, 66, 80, 20);
    m_dismiss->setAutoDefault(true);
    connect(m_dismiss, &QPushButton::clicked, this, &ccMsgBox::btnDismiss_Pressed);
    // OK is the default button: Return and Enter press it, Escape does not.
    ExtensionRectControl::MakeDefaultButtonTVL(this, m_dismiss);

    if (auto* window = qobject_cast<WindowTVL*>(parent))
        window->IncludeInWindowMenu = false;
}

bool ccMsgBox::IsEventImplemented(const QString& eventName) const
{
    // Its Opening work, taking the window out of the Window menu, runs as the
    // panel is built with its window.
    return EventTableTVL::Handles(eventName, {"Opening"});
}

void ccMsgBox::SetDescriptionGeometry(int top, int height)
{
    m_descriptionArea->setGeometry(96, top, 347, height);
}

void ccMsgBox::SetHeaderGeometry(bool visible, int top, int height)
{
    m_header->setVisible(visible);
    m_headerArea->setVisible(visible);
    if (visible)
        m_headerArea->setGeometry(96, top, 347, height);
}

void ccMsgBox::btnDismiss_Pressed()
{
    if (QWidget* w = window())
        w->close();
}
