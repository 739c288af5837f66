#pragma once

#include "app/platform/platform_service.h"

#include <QString>

class QWidget;

namespace dovalek {

// Hands a finished document to the user. The desktop has no system share sheet,
// so the Qt implementation shows a "document ready" dialog instead.
class ShareSheet : public PlatformService<ShareSheet> {
public:
    static const char* facilityName() { return "share sheet"; }
    virtual void share(QWidget* parent, const QString& filePath) = 0;
};

class DocumentReadyShareSheet final : public ShareSheet {
public:
    void share(QWidget* parent, const QString& filePath) override;
};

} // namespace dovalek
