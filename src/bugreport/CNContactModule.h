#pragma once

#include "platform/VCardContacts.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>

class QLabel;

// Filling the sender's name and e-mail address from the address book.
namespace CNContactModule {

// The contact's first e-mail address in its own order, or "".
QString FirstEMailTVL(const VCardContacts::Contact& contact);
// The non-empty name parts (prefix, given, middle, family, suffix) joined by one
// blank; the formatted name when the card has no structured name.
QString DisplayNameTVL(const VCardContacts::Contact& contact);

} // namespace CNContactModule

// What the owner of a contact picker is told.
class CNContactPickerInterfaceTVL {
public:
    virtual ~CNContactPickerInterfaceTVL() = default;
    virtual void ContactSelected(const VCardContacts::Contact& contact) = 0;
    virtual void ContactPickerClosed() = 0;
};

// The contact picker: a small dialog listing every contact's name and address.
// The cards are read on a worker thread, so the window never waits for them;
// the list fills in when they arrive. Choosing a contact tells the owner and
// closes the dialog; closing it in any way tells the owner that it closed.
class CNContactPickerTVL : public QDialog {
    Q_OBJECT
public:
    explicit CNContactPickerTVL(QWidget* parent = nullptr);
    ~CNContactPickerTVL() override;

    // The owner to notify; it holds the picker and lets it go when told of the close.
    CNContactPickerInterfaceTVL* xInterface = nullptr;

    // Shows the picker beside `anchor` and returns at once.
    void ShowRelativeTo(QWidget* anchor);

    // The contacts listed so far (empty while they are being read).
    const QList<VCardContacts::Contact>& Contacts() const { return m_contacts; }
    QListWidget* List() const { return m_list; }
    // Chooses the contact in that row, as a double click does.
    void ChooseRow(int row);

signals:
    void Loaded();

protected:
    void done(int result) override;

private:
    void StartLoading();
    void ShowContacts(const QList<VCardContacts::Contact>& contacts);

    QPointer<QListWidget> m_list;
    QPointer<QLabel> m_status;
    QList<VCardContacts::Contact> m_contacts;
    bool m_closedReported = false;
};
