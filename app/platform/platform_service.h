#pragma once

#include "app/utils/app_exception.h"

#include <memory>
#include <typeinfo>
#include <utility>

namespace dovalek {

// One process-wide implementation of a platform facility (file dialogs, PDF
// renderer, share sheet, ...). The host installs the real ones at start-up;
// tests install fakes. Installing again replaces the earlier object.
template <typename Interface>
class PlatformService {
public:
    virtual ~PlatformService() = default;

    static void install(std::unique_ptr<Interface> implementation) { slot() = std::move(implementation); }
    static void uninstall() { slot().reset(); }
    static bool isInstalled() { return slot() != nullptr; }

    static Interface& instance()
    {
        if (!slot())
            throw AppException(QStringLiteral("Platformvoorziening niet beschikbaar: %1")
                                   .arg(QString::fromLatin1(Interface::facilityName())));
        return *slot();
    }

private:
    static std::unique_ptr<Interface>& slot()
    {
        static std::unique_ptr<Interface> implementation;
        return implementation;
    }
};

} // namespace dovalek
