#pragma once

#include "app/platform/platform_service.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dovalek {

// Hands a finished document to the user, with what it had to leave out. The
// desktop has no system share sheet, so the program installs
// DocumentReadyShareSheet (app/ui/document_ready_dialog.h), which shows a
// "document ready" dialog instead.
class ShareSheet : public PlatformService<ShareSheet> {
public:
    static const char* facilityName() { return "share sheet"; }
    virtual void share(QWidget* parent, const QString& filePath, const QStringList& leftOut) = 0;
    // With a subject: the heading the sheet shows over the file, where it shows one.
    virtual void share(QWidget* parent, const QString& filePath, const QStringList& leftOut, const QString& subject)
    {
        (void)subject;
        share(parent, filePath, leftOut);
    }
};

} // namespace dovalek
