#include "host/host_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    dovalek::configureApplication(app);
    // The app receives the arguments without the program path.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return dovalek::runHost(app, arguments);
}
