#pragma once

// What the solar page tests share: typing into a field found by its column,
// settling the window's queue, and a small photo file.

#include "tests/screens/shell_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

namespace dovalek::test {

// Replaces the text of the first line edit inside `field` in one edit, as a
// paste over the selected text does; an empty text clears it.
inline void retype(QWidget* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = field->findChild<QLineEdit*>();
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        line->insert(text);
}

inline QString photoFile(ShellFixture& f, const QString& name)
{
    const QString path = f.dirs->documents() + QStringLiteral("/photos/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(QSize(160, 120), QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, "PNG");
    return path;
}

// A column as the tests compare it: "NULL", a number or the text.
inline QString shown(const SqlValue& value)
{
    if (isNull(value))
        return QStringLiteral("NULL");
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return QString::number(*n);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d);
    return std::get<QString>(value);
}

} // namespace dovalek::test
