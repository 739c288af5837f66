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
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* part = w->findChild<Part*>(QString(), Qt::FindDirectChildrenOnly))
            return part;
        if (w->parentWidget())
            continue;
        // The top window: the part of the root it shows, never one of a
        // dialog of its own.
        for (Part* part : w->template findChildren<Part*>()) {
            const auto* owner = qobject_cast<const QWidget*>(part->parent());
            if (owner && owner->window() == w)
                return part;
        }
    }
    return nullptr;
}

} // namespace dovalek
