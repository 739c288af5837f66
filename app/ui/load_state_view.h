#pragma once

#include <QStackedWidget>

class QLabel;
class QPushButton;

namespace dovalek {

class Spinner;

// The four faces of everything that loads: a progress circle, a failure (icon,
// selectable text, "Opnieuw proberen" and "Foutmelding kopiëren"), an empty
// text, and the content. Pages and dialogs never build their own. The content
// takes input only while it is shown, so nothing is typed into a form that
// has not been read.
class LoadStateView : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Content };

    explicit LoadStateView(QWidget* parent = nullptr);

    // The widget shown in the content state (the view owns it).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void showLoading();
    void showError(const QString& text);
    void showEmpty(const QString& text);
    void showContent();
    State state() const { return state_; }
    QString errorText() const;
    QString emptyText() const;

    // The failure face's buttons speak the page's language; the home list's
    // say "Opnieuw proberen" and "Foutmelding kopiëren" in both.
    void setDutchInBothLanguages(bool on);

    QPushButton* retryButton() const { return retry_; }
    QPushButton* copyButton() const { return copy_; }

Q_SIGNALS:
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void show(State state);

    State state_ = State::Loading;
    bool dutchOnly_ = false;
    Spinner* spinner_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace dovalek
