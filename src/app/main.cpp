#include "app/App.h"
#include "app/CoreFileTypes.h"
#include "app/MenuAccessors.h"
#include "app/ProductText.h"
#include "bugreport/BugReporter.h"
#include "core/CoreBasicUI.h"
#include "platform/SingleInstance.h"
#include "ui/ApplicationIconCanvas.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <exception>

namespace {

// Qt cannot carry an exception through its event loop: one that escapes an
// event handler is caught here and handed to the application object's crash
// handling, which ends the process.
class ZorvathApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            crashed(BugReporter::GetExceptionName(typeid(e)), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            crashed(BugReporter::CurrentExceptionTypeName(), QStringLiteral("unknown exception"));
        }
        return false;
    }

private:
    static void crashed(const QString& typeName, const QString& what)
    {
        if (App* app = App::instance())
            app->Event_UnhandledException(typeName, what);
        BugReporter::EndProcessAfterCrash();
    }
};

} // namespace

int main(int argc, char** argv)
{
    ZorvathApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tavrelsw"));
    QApplication::setApplicationName(QStringLiteral("ZorvathII"));
    QApplication::setApplicationDisplayName(ProductText::kTitle);
    QApplication::setApplicationVersion(App::Version());
    QApplication::setDesktopFileName(ProductText::kApplicationId);
    // Every window, the task bar and the About window show the one icon.
    QApplication::setWindowIcon(ApplicationIconCanvas::WindowIconTVL());

    // One running copy per user: a later start hands its documents to the
    // running copy and ends. Two starts at the same moment: the one that does
    // not get the socket hands over to the one that did.
    const QStringList documents = App::CommandLineDocuments(QApplication::arguments().mid(1));
    SingleInstance instance;
    if (instance.HandOff(documents))
        return 0;
    if (!instance.Listen() && instance.AnotherCopyRuns()) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (instance.HandOff(documents))
                return 0;
            QThread::msleep(100);
        }
    }

    // The file types exist before the application object; the handlers are
    // attached once the object and its menu bar exist.
    CoreFileTypes::_Initialize();
    App app;
    _ApplicationAddMenuHandlers();

    // Documents named on the command line wait until start-up has finished.
    for (const QString& file : documents)
        app.OpenDocument(file);
    QObject::connect(&instance, &SingleInstance::FilesReceived, &app, &App::OpenHandedOverDocuments);
    QObject::connect(&instance, &SingleInstance::RejectedInput, &app,
                     [](const QString& reason) { CoreBasicUI::DebugLogTVL(reason); });
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Closing(); });
    QTimer::singleShot(0, &app, &App::Event_Opening);
    return QApplication::exec();
}
