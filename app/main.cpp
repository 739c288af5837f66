#include "app/main.h"

#include "app/platform/sqlite_library.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"

#include <QApplication>

namespace dovalek {

std::unique_ptr<QWidget> runApp(const QStringList& /*arguments*/)
{
    // The database is opened lazily by its first query, which can only come
    // from a page of the root application made below: check the library first.
    SqliteLibrary::instance().check();

    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        Theme::apply(*app);

    auto root = std::make_unique<Veltrano>();
    root->setHomePage(new HomePage(root.get()));
    return root;
}

} // namespace dovalek
