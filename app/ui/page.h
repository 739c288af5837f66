#pragma once

#include "app/ui/focus_intent.h"
#include "app/ui/icons.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace dovalek {

class AppBar;
class FloatingActionButton;
class Navigator;
struct SnackMessage;

// One screen of the program, shown by a Navigator. The frame holds the app bar,
// an optional row under it, the body and an optional floating button anchored
// bottom right over the body.
//
// Subclasses set their texts in retranslate(), which also runs whenever the
// language changes, and make their last save in leave().
class Page : public QWidget {
    Q_OBJECT
public:
    // Free space a list keeps under its last row so the floating button never
    // covers it.
    static constexpr int floatingButtonClearance = 80;

    explicit Page(QWidget* parent = nullptr);

    // The page a widget sits on (the widget itself when it is one); null when
    // it is on none, as an editor not yet placed.
    static Page* enclosing(QWidget* widget);

    AppBar* appBar() const { return appBar_; }
    void setBelowAppBar(QWidget* row);
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    FloatingActionButton* setFloatingButton(IconKind icon, const QString& label, std::function<void()> onClick);
    FloatingActionButton* floatingButton() const { return fab_; }
    // Turns the floating button off until the last copy of the returned hold
    // is gone. A job that creates a record keeps the hold in its callbacks, so
    // a second click while the first insert is queued creates nothing.
    std::shared_ptr<void> holdFloatingButton();
    // A close button instead of the back arrow when a page lies below.
    void setCloseStyle(bool close) { closeStyle_ = close; }
    bool closeStyle() const { return closeStyle_; }

    // Called once, just before the page leaves the navigator: the place for a
    // page's last save. A failure is shown to the user and the page still goes.
    virtual void leave() {}
    // Called when the page is on top again after the page above it left (not
    // after a push). Data pages reload here.
    virtual void resumed() {}
    // Back was asked for (arrow, Esc, Alt+Left). True when the page handled it
    // itself; by default search and selection mode end first.
    virtual bool handleBack();
    virtual void retranslate() {}
    // The page shows a record just made: once it is on screen, the keyboard
    // is in its first field (a record's page hands this to its editor, which
    // waits for its record), unless the user moved the focus since `asked`.
    virtual void focusFirstFieldWhenShown(FocusIntent asked = FocusIntent::now());
    // When the floating button was last held for a record it makes: the
    // user's ask that the record's first field answers.
    FocusIntent createAsked() const { return createAsked_; }

    // What leaving the page now would lose. By default: the edits of every
    // editor on the page whose last save failed, else a number field whose
    // text does not read. A page that saves on its button only reports its
    // edits not yet saved.
    enum class Unsaved { None, SaveFailed, NotSaved, NotRead };
    virtual Unsaved unsavedChanges() const;
    // An editor on the page has edits whose save has not settled yet (its
    // debounce runs, or the save is queued or waits for the database).
    virtual bool hasPendingSave() const;
    // The labels of the page's number fields whose text does not read.
    virtual QStringList unreadFields() const;
    // Queues the save of what is not stored ("Opnieuw proberen", "Opslaan").
    virtual void saveUnsaved();
    // Drops what is not stored, so that leaving writes none of it ("Verwerpen").
    virtual void discardUnsaved();

    Navigator* navigator() const;
    // Shows a message through the main window's messenger.
    void showSnack(const SnackMessage& message) const;
    void showSnack(const QString& text) const;
    void showError(const QString& text) const;

    // Set by the navigator when the page is taken off its stack; late results of
    // background jobs for such a page are dropped.
    bool isRemoved() const { return removed_; }
    void markRemoved() { removed_ = true; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeFloatingButton();
    void focusFirstField();

    AppBar* appBar_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QWidget* belowAppBar_ = nullptr;
    QWidget* body_ = nullptr;
    FloatingActionButton* fab_ = nullptr;
    bool closeStyle_ = false;
    bool removed_ = false;
    bool focusFirst_ = false;
    FocusIntent focusAsked_;
    FocusIntent createAsked_;
};

} // namespace dovalek
