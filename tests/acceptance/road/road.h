#pragma once

// What every step of the road shares: the running program, the desktop's
// answered dialogs, the fixture folder, and the small moves a person makes
// (open a card, type, go back, wait for a page). A step starts and ends on the
// road inspection's menu unless its comment says otherwise.

#include "app/screens/shell/home_page.h"
#include "app/ui/page.h"

#include <QFlags>
#include <QImageIOHandler>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

class LeaveQuestion;
class Navigator;
class TextField;
class Veltrano;

namespace test {
class RefusedWrites;
class TempAppDirs;
} // namespace test

namespace road {

constexpr int kWait = 30000;

// The user's answers to the desktop's own dialogs, set by the step that expects one.
struct DesktopAnswers {
    QString nextOpenFile; // one answer for the next open-file dialog
    QString nextPhoto; // one answer for the next photo pick
    QString nextSaveFile; // empty: the suggested path is taken
    QStringList shared; // every file handed to the share sheet, in order
    QList<QStringList> sharedLeftOut; // what each shared document had to leave out
    QStringList sharedSubjects;
    QList<QUrl> opened; // every URL handed to the browser
};

// A value the road typed and a document it must be found in.
struct ExpectedText {
    QString value;
    TileAction document;
    QString step; // who typed it, for the failure message
};

// The refusing pass (DOVALEK_ROAD_REFUSING=1, the road_refused_test entry)
// walks the same steps with the database refusing what is typed: from the
// first key typed into a page until the next move that is not typing, every
// write is refused. At that move the road checks that no success was shown,
// that the text is still on screen, and that nothing was stored; leaving
// must ask (the road answers the question on screen, "Opnieuw proberen" or
// "Opslaan", once the refusal is lifted) and a save button is pressed again
// once it is lifted. Then the step goes on as in the first pass.
class Road {
public:
    static Road& instance();

    void start(); // the program as it starts, on an empty data folder
    void stop();

    Veltrano* app() const;
    Navigator* nav() const;
    Page* top() const;
    HomePage* home() const;
    QWidget* window() const;

    DesktopAnswers& answers() { return answers_; }
    // A folder outside the data folder for files the road writes (photos, workbooks, packages).
    QString fixtures() const { return fixtures_.path(); }
    QString documentsFolder() const; // the program's documents folder (photos, exports)
    QString appDataFolder() const; // the database and the settings

    std::int64_t inspectionId() const { return inspectionId_; }
    void setInspectionId(std::int64_t id) { inspectionId_ = id; }

    // The document checks at the end look for these.
    void expect(const QString& value, TileAction document, const QString& step);
    const std::vector<ExpectedText>& expected() const { return expected_; }

    template <class P>
    P* waitForTop()
    {
        if (!QTest::qWaitFor([this] { return qobject_cast<P*>(top()) != nullptr; }, kWait)) {
            warnTop();
            return nullptr;
        }
        auto* page = qobject_cast<P*>(top());
        waitUntilLoaded(page);
        return page;
    }
    // The page with this object name once it is on top and has loaded.
    Page* waitForPage(const QString& objectName);
    // Also waits as long as a person takes before the next click: a page that
    // has just come is deaf to the second click of a double click.
    static void waitUntilLoaded(QWidget* page);

    // A PNG of the window as road-<step>-<language>.png, with DOVALEK_SCREENSHOTS set.
    void shot(const QString& step) const;

    // The card with this title (any case) on the inspection's menu, scrolled to and clicked.
    bool openMenuCard(const QString& title);
    // Back as the app bar's arrow does it; false when there was no arrow or the page stayed.
    bool goBack();
    // Back until the road inspection's menu is on top (Esc in the refusing pass).
    bool backToMenu();
    // A button of the navigation bar on the top page, clicked; false when there is none.
    bool clickBar(const QString& label);
    // "Opslaan" (or any save button) as the user presses it. In the refusing
    // pass a refused press keeps the page and its text; the road presses it
    // again once the refusal is lifted. False when a check failed.
    bool clickSave(QWidget* button);

    bool isRefusing() const { return refusing_; }
    // Typing starts no refusal while paused: for a part of a step that checks
    // the store as it goes.
    void pauseRefusal(bool paused) { refusalPaused_ = paused; }
    // Fails for what the refusing pass found since the last call, and ends a
    // refusal still on (a step must not end with writes refused).
    bool refusalSettled();
    // Types as a keyboard does; characters outside ASCII come as an input method sends them.
    static void typeInto(TextField* field, const QString& text);
    static void typeInto(QWidget* editor, const QString& text);
    // Selects what the field holds, as Ctrl+A does, and types over it.
    static void typeOver(TextField* field, const QString& text);
    static void typeOver(QWidget* editor, const QString& text);
    // The widget's text fields in the order the form shows them.
    static QList<TextField*> textFields(QWidget* page);
    // A descendant by object name, visible, or null after a warning.
    template <class W = QWidget>
    static W* child(QWidget* parent, const QString& objectName)
    {
        auto* found = parent ? parent->findChild<W*>(objectName) : nullptr;
        if (!found)
            warnMissing(parent, objectName);
        return found;
    }
    // A left click in the middle of a widget, after scrolling it into view.
    static void click(QWidget* widget);
    // A press, moves in steps and a release, as a finger or mouse draws.
    static void drag(QWidget* widget, QPoint from, QPoint to, int steps = 8);

    // A JPEG as a phone takes it (a gradient, so that it compresses like one),
    // in the fixture folder; a transformation is written as the EXIF orientation.
    QString writePhoto(const QString& name, QSize size,
                       QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone) const;

    // Every awkward character a user may type, in one string.
    static QString typedEverywhere();

    // Closes the window as its close button does and lets it go as the program
    // does when its loop ends; the data folder stays for the checks, and
    // nothing that needs the window works after it (stop() still does).
    void closeWindow();

private:
    Road() = default;
    void warnTop() const;
    static void warnMissing(QWidget* parent, const QString& objectName);

    // What one refused stretch typed and what was stored when it began.
    struct Refusal {
        QPointer<Page> page; // on top when the typing began
        QString stored;
        std::vector<std::pair<QPointer<QWidget>, QString>> typed;
        QStringList shown; // messages shown meanwhile
        int earlierMessages = 0; // still queued from before, shown first
        bool asked = false;
    };
    bool leaveTop(bool byEsc);
    void refuseBeforeTyping(QWidget* editor);
    void afterTyping(QWidget* editor, const QString& text);
    // The refused writes have run: checks what they left and lifts the refusal.
    void endRefusal(const QString& move);
    void checkRefusal(const QString& move);
    void answerQuestion(LeaveQuestion* question);
    void fault(const QString& text);
    void waitForQueue() const;

    std::unique_ptr<test::TempAppDirs> dirs_;
    QTemporaryDir fixtures_;
    DesktopAnswers answers_;
    std::unique_ptr<QWidget> root_;
    std::int64_t inspectionId_ = 0;
    std::vector<ExpectedText> expected_;

    bool refusing_ = false;
    bool refusalPaused_ = false;
    std::unique_ptr<test::RefusedWrites> refused_;
    std::optional<Refusal> refusal_;
    QStringList faults_;
    std::unique_ptr<QObject> questionWatch_;
};

inline Road& road()
{
    return Road::instance();
}

} // namespace road
} // namespace dovalek
