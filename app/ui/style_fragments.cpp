/*
 * Keeps the process-wide list of style fragment paths without duplicates; once an application is
 * registered, a newly added path makes its whole style sheet be built and set again.
 */
#include "app/ui/style_fragments.h"

#include "app/ui/theme.h"

#include <QApplication>
#include <QPointer>

namespace dovalek {

namespace {

QStringList& registered()
{
    static QStringList paths;
    return paths;
}

QPointer<QApplication>& styled()
{
    // Turns null by itself when the application is destroyed.
    static QPointer<QApplication> app;
    return app;
}

} // namespace

void StyleFragments::add(const QString& resourcePath)
{
    if (registered().contains(resourcePath))
        return;
    registered().append(resourcePath);
    if (QApplication* app = styled())
        app->setStyleSheet(Theme::styleSheet());
}

QStringList StyleFragments::paths()
{
    return registered();
}

void StyleFragments::restyleOnChange(QApplication* app)
{
    styled() = app;
}

} // namespace dovalek
