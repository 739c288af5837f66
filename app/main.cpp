#include "app/main.h"

#include "app/platform/app_paths.h"
#include "app/platform/sqlite_library.h"
#include "app/screens/entry_points.h"
#include "app/screens/shell/home_page.h"
#include "app/single_instance.h"
#include "app/ui/theme.h"
#include "app/utils/already_running_exception.h"
#include "app/veltrano.h"

#include <QApplication>

namespace dovalek {

std::unique_ptr<QWidget> runApp(const QStringList& /*arguments*/)
{
    // The database is opened lazily by its first query, which can only come
    // from a page of the root application made below: check the library first.
    SqliteLibrary::instance().check();

    // One program per data folder: a second window on the same database
    // would show lists that go stale.
    auto instance = std::make_unique<SingleInstance>(AppPaths::appDataDir());
    switch (instance->claim()) {
    case SingleInstance::Claim::First: break;
    case SingleInstance::Claim::HandedOver: throw AlreadyRunningException(AlreadyRunningException::Reason::HandedOver);
    case SingleInstance::Claim::Busy: throw AlreadyRunningException(AlreadyRunningException::Reason::Busy);
    case SingleInstance::Claim::AlreadyRunning:
        throw AlreadyRunningException(AlreadyRunningException::Reason::NoAnswer);
    }

    // Each area adds its style rules as it registers its pages: the home page
    // below is built directly, so the areas register before the theme is set.
    EntryPoints::instance();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        Theme::apply(*app);

    auto root = std::make_unique<Veltrano>();
    root->setHomePage(new HomePage(root.get()));
    // The lock lives as long as the root application.
    SingleInstance* held = instance.release();
    held->setParent(root.get());
    held->setBusyCheck([window = root.get()] { return window->isEnding(); });
    QObject::connect(held, &SingleInstance::activationRequested, root.get(), [window = root.get()] {
        QWidget* top = window->window();
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        top->show();
        top->raise();
        top->activateWindow();
    });
    return root;
}

} // namespace dovalek
