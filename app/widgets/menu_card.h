#pragma once

#include "app/ui/icons.h"

#include <QColor>
#include <QFrame>

class QLabel;

namespace dovalek {

// One section of the inspection menu: icon, title, subtitle, a badge ("Melding"
// in red when something needs attention, else "Leeg" in orange when the section
// holds nothing) and a chevron. The whole row is the button.
class MenuCard : public QFrame {
    Q_OBJECT
public:
    MenuCard(IconKind icon, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    // The icon in another colour than the accent (a warning card's red).
    void setIconColour(const QColor& colour);
    void setBadges(bool empty, bool warning);
    QString title() const;
    QString subtitle() const;
    // The badge shown: "Melding", "Leeg" or nothing.
    QString badge() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IconKind icon_;
    QLabel* iconLabel_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* badge_ = nullptr;
};

} // namespace dovalek
