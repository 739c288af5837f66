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
    // Whether the target takes these files; a drag it refuses passes on to the
    // widgets around it (a logo slot inside a page that imports workbooks).
    using AcceptTest = std::function<bool(const QStringList& paths)>;
    // `onHover` (optional) is told when a drag with files enters (true) or
    // leaves (false); without `accepts` every drag with local files is taken.
    virtual void attach(QWidget* target, DropHandler onDrop, std::function<void(bool)> onHover = {},
                        AcceptTest accepts = {}) = 0;
};

class QtFileDrop final : public FileDrop {
public:
    void attach(QWidget* target, DropHandler onDrop, std::function<void(bool)> onHover = {},
                AcceptTest accepts = {}) override;
};

} // namespace dovalek
