#pragma once

#include "app/platform/settings_store.h"

#include <QHash>

namespace dovalek::test {

// A settings store that keeps its values in memory; `writes` counts setValue.
class MemorySettingsStore final : public SettingsStore {
public:
    QHash<QString, QVariant> values;
    int writes = 0;

    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        values.insert(key, value);
        ++writes;
    }
};

} // namespace dovalek::test
