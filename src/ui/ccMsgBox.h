#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/ApplicationIconCanvas.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

// The content of every message box: the application icon at the left, a bold
// header, a smaller description under it and one OK button at the bottom
// right, which closes the window. It holds no text logic: MsgBoxTVL_Setup fills
// and fits it. The labels show plain text only, in the palette's text colour.
class ccMsgBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 475;
    static constexpr int kHeight = 106;

    // Takes its window (a WindowTVL) out of the Window menu.
    explicit ccMsgBox(QWidget* parent = nullptr);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

    ApplicationIconCanvas* cvsAppIcon() const { return m_icon; }
    QLabel* lblHeader() const { return m_header; }
    QLabel* lblDescription() const { return m_description; }
    // The areas that hold the header and the description; they scroll a text
    // cut short to keep the box on its display.
    QScrollArea* headerArea() const { return m_headerArea; }
    QScrollArea* descriptionArea() const { return m_descriptionArea; }
    QPushButton* btnDismiss() const { return m_dismiss; }

    // Sets the description's top and height (the area's and the label's).
    void SetDescriptionGeometry(int top, int height);
    // Shows the header at that top and height, or hides it.
    void SetHeaderGeometry(bool visible, int top, int height);

private:
    void btnDismiss_Pressed();

    QPointer<ApplicationIconCanvas> m_icon;
    QPointer<QScrollArea> m_headerArea;
    QPointer<QLabel> m_header;
    QPointer<QScrollArea> m_descriptionArea;
    QPointer<QLabel> m_description;
    QPointer<QPushButton> m_dismiss;
};
