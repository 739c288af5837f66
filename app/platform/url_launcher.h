#pragma once

#include "app/platform/platform_service.h"

#include <QUrl>

namespace dovalek {

// Opens a file or web address with the program the desktop associates with it.
class UrlLauncher : public PlatformService<UrlLauncher> {
public:
    static const char* facilityName() { return "URL launcher"; }
    // Returns false when no program could be started for the address.
    virtual bool open(const QUrl& url) = 0;
};

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

} // namespace dovalek
