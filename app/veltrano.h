#pragma once

#include <QString>
#include <QWidget>

class QStackedLayout;

namespace dovalek {

// The root of every page: holds the current language and the home page.
class Veltrano : public QWidget {
    Q_OBJECT
public:
    static QString applicationTitle() { return QStringLiteral("Dovalek"); }
    static QStringList supportedLocales() { return {QStringLiteral("nl"), QStringLiteral("en")}; }

    explicit Veltrano(QWidget* parent = nullptr);

    QString locale() const;
    // Switches the language of every page. Never stored: each start is Dutch.
    void setLocale(const QString& locale);
    // Finds the root application above `context` and switches its language;
    // does nothing when `context` has none above it.
    static void setLocale(QWidget* context, const QString& locale);

    // Puts the home page in place (the root owns it).
    void setHomePage(QWidget* page);
    QWidget* homePage() const { return home_; }

Q_SIGNALS:
    void localeChanged(const QString& locale);

private:
    QStackedLayout* stack_ = nullptr;
    QWidget* home_ = nullptr;
};

} // namespace dovalek
