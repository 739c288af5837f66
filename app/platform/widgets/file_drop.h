#pragma once

#include "app/platform/platform_service.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace dovalek {

// Lets files from the desktop be dropped onto an area of a page. The callback
// receives the local paths of the dropped files, in the order of the drop.
class FileDrop : public PlatformService<FileDrop> {
public:
    static const char* facilityName() { return "drag and drop"; }

    using DropHandler = std::function<void(const QStringList& paths)>;
    // `onHover` (optional) is told when a drag with files enters (true) or leaves (false).
    virtual void attach(QWidget* target, DropHandler onDrop, std::function<void(bool)> onHover = {}) = 0;
};

class QtFileDrop final : public FileDrop {
public:
    void attach(QWidget* target, DropHandler onDrop, std::function<void(bool)> onHover = {}) override;
};

} // namespace dovalek
