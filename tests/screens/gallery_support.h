#pragma once

// Shared pieces of the screenshot galleries: every area may add a gallery test
// of its own (tests/screens/<area>/<area>_gallery_test.cpp) for the states the
// main gallery does not reach (a dialog open, an editor scrolled, two panes),
// with PNGs named <name>_<language>_<width>.png in $DOVALEK_SCREENSHOTS.

#include "app/forms/record_editor.h"
#include "app/ui/data_page.h"
#include "app/ui/language_scope.h"
#include "app/ui/load_state_view.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"
#include "app/veltrano.h"
#include "tests/support/queue_settled.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <vector>

namespace dovalek::test {

// Lets every window's queued work end and what it posted run, then the
// layouts that posted.
inline void settle()
{
    // Gathered first: a dialog may close, and go, while a queue settles.
    std::vector<QPointer<DbQueue>> queues;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (DbQueue* queue = DbQueue::find(window))
            queues.emplace_back(queue);
    }
    for (const QPointer<DbQueue>& queue : queues) {
        if (queue)
            settleQueue(*queue);
    }
    QCoreApplication::sendPostedEvents();
}

// Back to the first page. A page with a save still under way goes once that
// save settled, so the route may end after the call: this waits for it.
inline bool popToRoot(Navigator* navigator)
{
    navigator->popToRoot();
    return QTest::qWaitFor([navigator] { return navigator->depth() <= 1 && !navigator->isLeaving(); }, 10000);
}

// The folder PNGs go to (created), or empty when none are asked for.
inline QString galleryFolder()
{
    const QString folder = qEnvironmentVariable("DOVALEK_SCREENSHOTS");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// The look and the version the program starts with.
inline void applyProgramLook()
{
    Theme::apply(*qApp);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANO_VERSION));
}

// "_nl_1280": the part of a PNG name that says language and width.
inline QString shotSuffix(const QString& language, int width)
{
    return QLatin1Char('_') + language + QLatin1Char('_') + QString::number(width);
}

// The smallest window every page must work in; a shot at its width is taken
// at its height too, the others at the window's usual height.
constexpr int kLeastWindowWidth = 800;
constexpr int kLeastWindowHeight = 600;
inline int shotHeight(int width)
{
    return width == kLeastWindowWidth ? kLeastWindowHeight : 720;
}

// The rows of a gallery's data table: each language at each of `widths` (the
// window's width, its least size and a narrow one unless told), as columns
// "language" and "width".
inline void addShotRows(std::initializer_list<int> widths = {1280, kLeastWindowWidth, 600})
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    for (const QString& language : {QStringLiteral("nl"), QStringLiteral("en")})
        for (int width : widths)
            QTest::addRow("%s_%d", qPrintable(language), width) << language << width;
}

// A program window of a gallery's own for one row: the row's language, a blank
// first page, shown at the row's width. Dutch again once it goes, so the next
// test starts as the program does.
class ShotWindow {
public:
    ShotWindow(const QString& language, int width)
        : suffix(shotSuffix(language, width))
    {
        LanguageScope::apply(language);
        root.setHomePage(new Page);
        root.resize(width, shotHeight(width));
        root.show();
    }
    ~ShotWindow() { LanguageScope::apply(QStringLiteral("nl")); }
    ShotWindow(const ShotWindow&) = delete;
    ShotWindow& operator=(const ShotWindow&) = delete;

    Veltrano root;
    const QString suffix;
};

// Writes `widget` as <name>.png into the gallery folder, when there is one.
// Returns false only when a PNG was asked for and could not be written.
inline bool saveShot(QWidget* widget, const QString& name)
{
    const QString folder = galleryFolder();
    if (folder.isEmpty())
        return true;
    settle();
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// As saveShot, of a state whose work is held on purpose (a button busy behind
// a held job): the queues are not waited for, which would only end in their
// timeout, only what was posted and laid out.
inline bool saveShotWhileHeld(QWidget* widget, const QString& name)
{
    const QString folder = galleryFolder();
    if (folder.isEmpty())
        return true;
    QCoreApplication::sendPostedEvents();
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// As saveShot, with the photos `widget` shows: a first paint asks for them at
// the sizes shown and they decode on threads of their own, so the shot waits.
inline bool saveShotWithPhotos(QWidget* widget, const QString& name)
{
    settle();
    (void)widget->grab();
    ThumbnailCache::instance().waitForDecodes();
    return saveShot(widget, name);
}

// Waits until a data page has shown what it read; false when it failed.
inline bool waitUntilLoaded(QWidget* page, QString* error = nullptr)
{
    if (auto* data = qobject_cast<DataPage*>(page)) {
        // Still loading after the wait is a shot of the loading state, which the caller sees.
        (void)QTest::qWaitFor([data] { return data->states()->state() != LoadStateView::State::Loading; }, 10000);
        if (data->states()->state() == LoadStateView::State::Error) {
            if (error)
                *error = data->states()->errorText();
            return false;
        }
    }
    settle();
    return true;
}

// Waits until the editor beside a register shows its record; false when none
// came or it did not load.
inline bool waitUntilEditorLoaded(MasterDetailLayout* layout)
{
    const bool loaded = QTest::qWaitFor(
        [layout] {
            auto* editor = qobject_cast<RecordEditor*>(layout->editor());
            return editor && editor->isLoaded();
        },
        10000);
    settle();
    return loaded;
}

} // namespace dovalek::test
