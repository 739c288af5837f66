/*
 * Shows Qt's open and save dialogs and turns the empty path of a cancelled dialog into an empty
 * optional. The name filters come in as a list and are joined with ";;", the separator Qt expects
 * between them.
 */
#include "app/platform/widgets/file_dialogs.h"

#include <QFileDialog>

namespace dovalek {

QString FileDialogs::nameFilter(const QString& label, const QString& patterns)
{
    // The label "Photos" with the patterns "*.png *.jpg" gives "Photos (*.png *.jpg)".
    return QStringLiteral("%1 (%2)").arg(label, patterns);
}

std::optional<QString> QtFileDialogs::openFile(QWidget* parent, const QString& title, const QStringList& filters)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggestedPath,
                                               const QStringList& filters)
{
    const QString path = QFileDialog::getSaveFileName(parent, title, suggestedPath, filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace dovalek
