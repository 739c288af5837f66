#include "app/ui/focus_intent.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace dovalek {

namespace {

// Counts the focus moves the user makes: a click that focuses, a shortcut, a
// Tab while its key is being handled, and what a click or key of the user
// puts in a text field (the search field that the bar's search opens). A
// focus passed on by a page or a dialog going is the program's, not the user's.
class UserMoves : public QObject {
public:
    explicit UserMoves(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("FocusIntentUserMoves"));
    }

    quint64 count = 0;
    bool giving = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            markUnderWay(key == Qt::Key_Tab || key == Qt::Key_Backtab);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (event->spontaneous())
                markUnderWay(false);
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType() && !giving && byUser(static_cast<QWidget*>(watched), *event))
                ++count;
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool byUser(const QWidget* widget, const QEvent& event) const
    {
        switch (static_cast<const QFocusEvent&>(event).reason()) {
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason: return true;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason: return tabUnderWay_;
        case Qt::OtherFocusReason: return inputUnderWay_ && widget->testAttribute(Qt::WA_InputMethodEnabled);
        default: return false;
        }
    }

    // The event is being handled now: what it moves is the user's. Over once
    // the event loop is back.
    void markUnderWay(bool tab)
    {
        inputUnderWay_ = true;
        tabUnderWay_ = tabUnderWay_ || tab;
        if (!clearQueued_) {
            clearQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                clearQueued_ = false;
                inputUnderWay_ = false;
                tabUnderWay_ = false;
            });
        }
    }

    bool inputUnderWay_ = false;
    bool tabUnderWay_ = false;
    bool clearQueued_ = false;
};

UserMoves* userMoves()
{
    static QPointer<UserMoves> moves;
    if (!moves && qApp) {
        moves = new UserMoves(qApp);
        qApp->installEventFilter(moves);
    }
    return moves;
}

} // namespace

FocusIntent FocusIntent::now()
{
    FocusIntent intent;
    if (UserMoves* moves = userMoves())
        intent.moves_ = moves->count;
    return intent;
}

bool FocusIntent::userMoved() const
{
    const UserMoves* moves = userMoves();
    return moves && moves->count != moves_;
}

bool FocusIntent::give(QWidget* target) const
{
    if (!target || userMoved())
        return false;
    UserMoves* moves = userMoves();
    if (moves)
        moves->giving = true;
    target->setFocus(Qt::OtherFocusReason);
    if (moves)
        moves->giving = false;
    return true;
}

} // namespace dovalek
