/*
 * Hands the address to Qt's desktop services and passes their answer back.
 */
#include "app/platform/url_launcher.h"

#include <QDesktopServices>

namespace dovalek {

bool DesktopUrlLauncher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace dovalek
