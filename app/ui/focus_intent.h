#pragma once

#include <QtGlobal>

class QWidget;

namespace dovalek {

// A focus the program moves on its own, some time after the user asked for
// it (a new record's first field, once its record is read and shown). It is
// taken when the user asks; when the moment comes, the focus goes only if the
// user has not moved it since (a click into the search field, a Tab, a
// shortcut), so what they type next stays where they are.
class FocusIntent {
public:
    // The user asks now (the click or key that makes the record).
    static FocusIntent now();

    // The user has moved the focus since the intent was taken.
    bool userMoved() const;
    // Gives `target` the focus unless the user has moved since; true when it did.
    bool give(QWidget* target) const;

private:
    quint64 moves_ = 0;
};

} // namespace dovalek
