#pragma once

#include <QObject>
#include <QString>

namespace dovalek {

// The language the program currently speaks: "nl" at every start, switched by
// the root application and never stored. Texts read it whenever they are built.
class AppLanguage : public QObject {
    Q_OBJECT
public:
    static AppLanguage& instance();

    QString code() const { return code_; }
    bool isDutch() const { return code_ == QLatin1String("nl"); }
    // Emits changed() only when the language really changes.
    void setCode(const QString& code);

Q_SIGNALS:
    void changed(const QString& code);

private:
    AppLanguage() = default;
    QString code_ = QStringLiteral("nl");
};

} // namespace dovalek
