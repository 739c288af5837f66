#pragma once

// Tests reach a page's widgets by the object names the page gives them, as
// the style sheet and the acceptance road do, not by accessors kept for tests.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace dovalek::test {

// The descendant of `parent` of type T named `name`. A test cannot go on
// without it, so a missing one ends the program with both names.
template <class T>
T* child(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no %s named \"%s\" below %s", T::staticMetaObject.className(), qPrintable(name),
               parent->metaObject()->className());
    return found;
}

} // namespace dovalek::test
