#include "app/forms/form_binder.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/db_queue.h"
#include "app/ui/snack_messenger.h"

#include <QLocale>
#include <QWidget>

#include <cmath>

namespace dovalek {

FormBinderBase::FormBinderBase(QWidget* owner)
    : SaveState(owner)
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
    auto tell = [messenger](const SnackMessage& message) {
        if (messenger)
            messenger->show(message);
        else
            SnackMessenger::post(nullptr, message);
    };
    queue.run(
        &queue,
        [write = std::move(write)] {
            // A row that has gone is told apart from other failures: the
            // editor cannot store anything any more and closes.
            try {
                write();
            } catch (const RecordGone&) {
                return false;
            }
            return true;
        },
        [self, settled, tell](bool present) {
            if (!present)
                tell(SnackMessage::failure(AppLocalizations::of().formSaveFailed()
                                           + AppLocalizations::of().recordGone()));
            if (!self)
                return;
            if (!present) {
                ++self->failures_;
                self->gone_ = true;
                self->lastFailed_ = false;
                settled(false);
                Q_EMIT self->recordMissing();
                return;
            }
            self->lastFailed_ = false;
            settled(true);
            Q_EMIT self->saved();
        },
        [self, settled, tell](const QString& error) {
            tell(SnackMessage::failure(AppLocalizations::of().formSaveFailed() + error));
            if (!self)
                return;
            ++self->failures_;
            self->lastFailed_ = true;
            settled(false);
            Q_EMIT self->saveFailed(error);
        });
}

void FormBinderBase::afterSaves(std::function<void(bool ok)> done)
{
    const int failuresBefore = failures_;
    const QPointer<FormBinderBase> self(this);
    DbQueue::of(owner_).run(
        this, [] {},
        [self, failuresBefore, done = std::move(done)] {
            if (self)
                done(self->failures_ == failuresBefore && !self->lastFailed_ && !self->gone_);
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
