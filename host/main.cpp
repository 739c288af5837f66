#include "host/host_main.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include "host/windows/debug_console.h"
#endif

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // A start from a command prompt writes to that prompt; under a debugger
    // without one, a console of its own shows what the program writes.
    veltrano_win32::AttachParentOrDebugConsole();
#endif
    QApplication app(argc, argv);
    dovalek::configureApplication(app);
    // The app receives the arguments without the program path.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return dovalek::runHost(app, arguments);
}
