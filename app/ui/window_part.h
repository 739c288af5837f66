#pragma once

#include <QWidget>

namespace dovalek {

// The piece of a main window (its database queue, its messenger) that serves
// `widget`: a direct child of the nearest widget around it that holds one.
// The pieces belong to the window's root, and the host's window holds that
// root as its content, so a dialog made on the host's window (a child of the
// window itself, not of the root) finds them among that window's own widgets.
template <typename Part>
Part* findWindowPart(const QWidget* widget)
{
    const QWidget* from = nullptr;
    for (const QWidget* w = widget; w; from = w, w = w->parentWidget()) {
        if (auto* part = w->findChild<Part*>(QString(), Qt::FindDirectChildrenOnly))
            return part;
        // Only a window reached from a dialog on it is searched further: the
        // part of the root it shows, never one of a dialog of its own (nor the
        // widgets of a page taken off and being deleted).
        if (!from || !from->isWindow() || !w->isWindow())
            continue;
        for (Part* part : w->template findChildren<Part*>()) {
            const auto* owner = qobject_cast<const QWidget*>(part->parent());
            if (owner && owner->window() == w)
                return part;
        }
    }
    return nullptr;
}

} // namespace dovalek
