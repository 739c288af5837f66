#pragma once

#include "app/platform/platform_service.h"

#include <QString>
#include <QVariant>

#include <mutex>
#include <optional>

namespace dovalek {

// A few user choices that outlive the program (the remote system's connection
// data without password, the switchboard checklist switch). Company-wide
// settings live in the database; passwords are never put here.
class SettingsStore : public PlatformService<SettingsStore> {
public:
    static const char* facilityName() { return "settings store"; }

    // An invalid QVariant for a key never written.
    virtual QVariant value(const QString& key) const = 0;
    // Written through at once: a later crash does not lose it.
    virtual void setValue(const QString& key, const QVariant& value) = 0;

    std::optional<QString> text(const QString& key) const;
    void setText(const QString& key, const QString& text) { setValue(key, text); }
    std::optional<bool> flag(const QString& key) const;
    void setFlag(const QString& key, bool on) { setValue(key, on); }
};

// An INI file in the per-user application-data folder, looked up at each call
// so that it follows AppPaths (tests point that at a temporary folder).
class IniSettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

    static QString filePath();

private:
    // One QSettings object is not safe across threads; the calls are serialised.
    mutable std::mutex mutex_;
};

} // namespace dovalek
