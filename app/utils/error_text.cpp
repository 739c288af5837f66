/*
 * Turns an exception into text to show: the installed describer is asked first, then an
 * AppException gives its display text, and other standard exceptions give what().
 */
#include "app/utils/error_text.h"

#include "app/utils/app_exception.h"

namespace dovalek {

namespace {

FailureDescriber& errorTextDescriber()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static FailureDescriber describer;
    return describer;
}

} // namespace

void setFailureDescriber(FailureDescriber describer)
{
    errorTextDescriber() = std::move(describer);
}

QString errorText(const std::exception& failure)
{
    // An empty std::function tests false, which leads to the core's own text.
    if (const FailureDescriber& describe = errorTextDescriber()) {
        if (std::optional<QString> text = describe(failure))
            return *text;
    }
    if (const auto* app = dynamic_cast<const AppException*>(&failure))
        return app->displayText();
    return QString::fromUtf8(failure.what());
}

QString errorText(const std::exception_ptr& failure)
{
    try {
        // An exception_ptr gives no direct access to its object, so it is rethrown and caught by
        // reference.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        // Failure texts of the core are Dutch, like every AppException message.
        return QStringLiteral("Onbekende fout");
    }
}

} // namespace dovalek
