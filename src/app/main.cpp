#include "app/App.h"
#include "app/MenuAccessors.h"
#include "base/CoreFileTypes.h"
#include "base/DebugLog.h"
#include "base/ProductText.h"
#include "core/CoreBasicUI.h"
#include "game/wndMain.h"
#include "platform/SingleInstance.h"
#include "ui/ApplicationIconCanvas.h"
#include "ui/DecodeAhead.h"
#include "ui/FirstFrame.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <future>

namespace {

// Every event goes through the application's guarded delivery, which hands an
// exception that escapes a handler to the crash reporter and ends the process.
class ZorvathApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        return App::DeliverGuarded([&] { return QApplication::notify(receiver, event); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Before Qt's first message: a normal start prints nothing.
    CoreBasicUI::InstallTerminalFilter();
    ZorvathApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tavrelsw"));
    QApplication::setApplicationName(QStringLiteral("ZorvathII"));
    QApplication::setApplicationDisplayName(ProductText::kTitle);
    QApplication::setApplicationVersion(App::Version());
    QApplication::setDesktopFileName(ProductText::kApplicationId);
    // While the program sets itself up, the font database fills (the menu bar
    // needs it first) and the title's pictures decode, on worker threads that
    // are done before the application object goes.
    const auto fonts = std::async(std::launch::async, [] { (void)QFontDatabase::families(); });
    wndMain::ReadTitlePicturesAhead(qapp.primaryScreen() ? qapp.primaryScreen()->devicePixelRatio() : 1.0);
    const auto readAheadDone = qScopeGuard([] { DecodeAhead::WaitForAll(); });
    // Every window, the task bar and the About window show the one icon.
    QApplication::setWindowIcon(ApplicationIconCanvas::WindowIconTVL());

    // One running copy per user: a later start hands its documents to the
    // running copy and ends. Two starts at the same moment: the one that does
    // not get the socket hands over to the one that did.
    const QStringList arguments = QApplication::arguments().mid(1);
    const QStringList documents = App::CommandLineDocuments(arguments);
    SingleInstance instance;
    if (instance.HandOffOrListen(documents) == SingleInstance::StartRole::HandedOver)
        return 0;

    // The file types exist before the application object; the handlers are
    // attached once the object and its menu bar exist.
    CoreFileTypes::_Initialize();
    App app;
    _ApplicationAddMenuHandlers();

    // Documents named on the command line wait until start-up has finished.
    app.OpenCommandLineDocuments(arguments);
    app.ServeLaterStarts(instance);
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Closing(); });
    // The title screen first; the rest of start-up waits for its first frame.
    QTimer::singleShot(0, &app, [&app] {
        if (QWidget* title = app.OpenTitleScreen())
            AfterFirstFrameTVL(title, [&app] { app.FinishOpening(); });
    });
    return QApplication::exec();
}
