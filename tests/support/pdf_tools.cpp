/*
 * Runs pdftotext and pdfinfo as child processes and reads their standard output. A failed run
 * gives a null text, in which the page count finds no match and so returns -1.
 */
#include "tests/support/pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace dovalek::test {

namespace {

QString output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Also covers a program that could not be started, as waitForFinished then returns false. The
    // limit is 30 seconds.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

bool hasPdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString pdfText(const QString& path, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    // The dash makes pdftotext write to standard output instead of a file.
    args << path << QStringLiteral("-");
    return output(QStringLiteral("pdftotext"), args);
}

int pdfPageCount(const QString& path)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(output(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString firstMissingInOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0)
            return part;
        // The next search starts at this match, not behind it, so parts may overlap: in "abc" both
        // "ab" and then "b" are found.
        at = found;
    }
    return QString();
}

} // namespace dovalek::test
