#pragma once

#include "app/platform/platform_service.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace dovalek {

// Open and save dialogs. Filters are Qt name filters ("PDF (*.pdf)").
class FileDialogs : public PlatformService<FileDialogs> {
public:
    static const char* facilityName() { return "file dialogs"; }

    // One name filter: the label in the window's language, then the patterns.
    static QString nameFilter(const QString& label, const QString& patterns);

    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QStringList& filters) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& suggestedPath,
                                            const QStringList& filters) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QStringList& filters) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& suggestedPath,
                                    const QStringList& filters) override;
};

} // namespace dovalek
