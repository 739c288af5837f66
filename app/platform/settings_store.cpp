/*
 * Reads and writes single settings by key in an INI file and turns the stored variants into typed
 * answers, empty when nothing usable is stored. The typed readers go through the virtual value(),
 * so they work over whatever store implements it. Each access to the file builds its own QSettings
 * while the mutex is held.
 */
#include "app/platform/settings_store.h"

#include "app/platform/app_paths.h"

#include <QSettings>

namespace dovalek {

std::optional<QString> SettingsStore::text(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

std::optional<bool> SettingsStore::flag(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    // An INI file gives the text back ("true"/"false"); a hand-edited value
    // that is neither counts as not set.
    const QString spelled = stored.toString().trimmed().toLower();
    // "1" or "yes" counts as not set here, although toBool() alone would take both as true.
    if (stored.typeId() == QMetaType::Bool || spelled == QLatin1String("true") || spelled == QLatin1String("false"))
        return stored.toBool();
    return std::nullopt;
}

QString IniSettingsStore::filePath()
{
    return AppPaths::appDataDir() + QStringLiteral("/settings.ini");
}

QVariant IniSettingsStore::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(key);
}

void IniSettingsStore::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(mutex_);
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    // The sync runs before the lock is released, so a value() waiting on another thread reads the
    // file after this write.
    settings.sync();
}

} // namespace dovalek
