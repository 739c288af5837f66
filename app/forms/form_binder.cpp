#include "app/forms/form_binder.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/db_queue.h"
#include "app/ui/snack_messenger.h"

#include <QLocale>
#include <QWidget>

#include <cmath>

namespace dovalek {

FormBinderBase::FormBinderBase(QWidget* owner)
    : QObject(owner)
    , owner_(owner)
{
    setObjectName(QStringLiteral("FormBinder"));
    debounce_.setSingleShot(true);
    debounce_.setInterval(defaultDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, &FormBinderBase::save);
}

FormBinderBase::~FormBinderBase() = default;

void FormBinderBase::setDebounceMs(int ms)
{
    debounce_.setInterval(ms);
}

int FormBinderBase::debounceMs() const
{
    return debounce_.interval();
}

void FormBinderBase::noteEdited()
{
    Q_EMIT edited();
    debounce_.start();
}

void FormBinderBase::stopDebounce()
{
    debounce_.stop();
}

void FormBinderBase::runSave(std::function<void()> write, std::function<void(bool ok)> settled)
{
    DbQueue& queue = DbQueue::of(owner_);
    const QPointer<FormBinderBase> self(this);
    const QPointer<SnackMessenger> messenger(SnackMessenger::of(owner_));
    queue.run(
        &queue, std::move(write),
        [self, settled] {
            if (!self)
                return;
            settled(true);
            Q_EMIT self->saved();
        },
        [self, settled, messenger](const QString& error) {
            const SnackMessage failure = SnackMessage::failure(AppLocalizations::of().formSaveFailed() + error);
            if (messenger)
                messenger->show(failure);
            else
                SnackMessenger::post(nullptr, failure);
            if (!self)
                return;
            settled(false);
            Q_EMIT self->saveFailed(error);
        });
}

FormBinderBase::NumberInput<double> FormBinderBase::parseDecimal(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    // Both separators in one text are a thousands separator and a decimal one:
    // too easily read wrong, so no number.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return {};
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    return {true, value};
}

FormBinderBase::NumberInput<std::int64_t> FormBinderBase::parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok)
        return {};
    return {true, std::int64_t(value)};
}

QString FormBinderBase::formatDecimal(const std::optional<double>& value)
{
    if (!value)
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(*value, 'g', QLocale::FloatingPointShortest);
}

QString FormBinderBase::formatInteger(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace dovalek
