/*
 * Runs the contact picker dialog and reports to its owner through xInterface. The constructor
 * starts a reader thread, whose finished signal brings the cards back to the dialog's thread,
 * where ShowContacts fills the list. Row n of the list is entry n of m_contacts, and ChooseRow
 * depends on that. The destructor and done() share m_closedReported, so the owner hears of the
 * close once.
 */
#include "bugreport/CNContactModule.h"

#include "platform/CrashSignalHandler.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace CNContactModule {

QString FirstEMailTVL(const VCardContacts::Contact& contact)
{
    // value() gives an empty string when the contact has no address.
    return contact.emails.value(0);
}

QString DisplayNameTVL(const VCardContacts::Contact& contact)
{
    QStringList parts;
    for (const QString& part : {contact.namePrefix, contact.givenName, contact.middleName, contact.familyName,
                                contact.nameSuffix}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.isEmpty() ? contact.formattedName : parts.join(u' ');
}

} // namespace CNContactModule

CNContactPickerTVL::CNContactPickerTVL(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Contacts"));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Reading your contacts..."), this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstContacts"));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* choose = buttons->addButton(QStringLiteral("Choose"), QDialogButtonBox::AcceptRole);
    choose->setEnabled(false);
    layout->addWidget(buttons);
    resize(360, 300);

    connect(m_list, &QListWidget::currentRowChanged, choose, [choose](int row) { choose->setEnabled(row >= 0); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ChooseRow(m_list->currentRow()); });
    connect(choose, &QPushButton::clicked, this, [this] { ChooseRow(m_list->currentRow()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    StartLoading();
}

CNContactPickerTVL::~CNContactPickerTVL()
{
    // Closed without done() (its parent went first): the owner still hears of it.
    if (!m_closedReported && xInterface) {
        m_closedReported = true;
        xInterface->ContactPickerClosed();
    }
}

void CNContactPickerTVL::StartLoading()
{
    // Shared by both lambdas, so the reader can still write its result after the dialog has gone.
    // No lock is needed, as the list is read only after the thread has finished.
    auto result = std::make_shared<QList<VCardContacts::Contact>>();
    QThread* reader = QThread::create([result] {
        // A crash on this thread leaves a crash file as it does on the others.
        const CrashSignalHandler::ThreadSignalStack signalStack;
        *result = VCardContacts::LoadAll();
    });
    // The thread has no parent and deletes itself, so closing the dialog never waits for it.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // Delivered on this dialog's thread, and not at all once the dialog is gone.
    connect(reader, &QThread::finished, this, [this, result] { ShowContacts(*result); });
    reader->start();
}

void CNContactPickerTVL::ShowContacts(const QList<VCardContacts::Contact>& contacts)
{
    m_contacts = contacts;
    m_list->clear();
    for (const VCardContacts::Contact& contact : contacts) {
        const QString name = CNContactModule::DisplayNameTVL(contact);
        const QString email = CNContactModule::FirstEMailTVL(contact);
        // A contact with neither name nor address still gets an empty row; leaving it out would
        // shift the rows against m_contacts.
        m_list->addItem(email.isEmpty() ? name : name.isEmpty() ? email : name + QStringLiteral(" <") + email + u'>');
    }
    m_status->setText(contacts.isEmpty()
                          ? QStringLiteral("No contacts were found. Contacts are read from vCard files in %1.")
                                .arg(VCardContacts::Folder())
                          : QStringLiteral("Choose the contact to fill in:"));
    emit Loaded();
}

void CNContactPickerTVL::ShowRelativeTo(QWidget* anchor)
{
    // Places the picker at the anchor's top right corner.
    if (anchor)
        move(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
    show();
}

void CNContactPickerTVL::ChooseRow(int row)
{
    // The current row is -1 while nothing is selected.
    if (row < 0 || row >= m_contacts.size())
        return;
    // Told before accept(), which leads through done() to ContactPickerClosed, where the owner may
    // let the picker go.
    if (xInterface)
        xInterface->ContactSelected(m_contacts[row]);
    accept();
}

// Accepting, cancelling and closing the window all pass through here. The flag is set before the
// owner is called, so neither a nested call nor the destructor reports again.
void CNContactPickerTVL::done(int result)
{
    QDialog::done(result);
    if (!m_closedReported && xInterface) {
        m_closedReported = true;
        xInterface->ContactPickerClosed();
    }
}
