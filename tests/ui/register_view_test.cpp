/*
 * Checks RegisterView in a real window: clicks, keys, drags, search, selection, row menus, row
 * heights, title wrapping and photos. init() puts a new view with the records 11 to 14 on the home
 * page of a Veltrano window, and the helpers at the end of the class turn proxy rows into viewport
 * rectangles for the mouse. Tests act on those rectangles and compare signals, ids or heights with
 * expected values. Saving a new order runs on the DbQueue's thread, and photos arrive later
 * through the ThumbnailCache, so those tests wait before they compare.
 */
#include "app/ui/card_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/page.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/register_view.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/thumbnail_cache.h"
#include "app/utils/app_exception.h"
#include "app/veltrano.h"

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/runner/test_main.h"
#include <limits>

namespace register_view_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// Every record gets "Dorpsstraat" in its overline, so a search for it keeps all rows.
RegisterItem item(std::int64_t id, const char* title)
{
    RegisterItem it;
    it.id = id;
    it.overline = QStringList{QStringLiteral("P-%1").arg(id), QStringLiteral("Dorpsstraat %1").arg(id)};
    it.title = QString::fromUtf8(title);
    it.aside = QStringLiteral("05-03-2026");
    it.chip = QStringLiteral("Concept");
    it.chipColour = Qt::darkYellow;
    return it;
}

std::vector<RegisterItem> sample()
{
    return {item(11, "Kantoor Noord"), item(12, "Bakkerij de Vries"), item(13, "Sporthal"), item(14, "Kelder school")};
}

// Moves with the left button held, in steps, the way a hand does.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        // The held button is passed as state, since a move without it would not count as dragging.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Collects what the list's viewport repaints once armed.
class PaintRecorder : public QObject {
public:
    bool armed = false;
    // Grows by the region of each paint event, so it ends as the union of all repaints since armed
    // was set.
    QRegion painted;

protected:
    // Only looks: the event goes on to the base class, which lets it through, so the viewport
    // still paints.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class RegisterViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        root_ = std::make_unique<Veltrano>();
        root_->resize(600, 700);
        auto* page = new Page;
        view_ = new RegisterView;
        page->setBody(view_);
        root_->setHomePage(page);
        view_->model()->setItems(sample());
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        // The view may get its final width after the window shows, and row rectangles depend on
        // that width.
        QTRY_VERIFY(view_->width() > 500);
    }
    void cleanup()
    {
        root_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void clickAndEnterOpenTheRowsRecord()
    {
        QSignalSpy opened(view_, &RegisterView::opened);
        QSignalSpy menu(view_, &RegisterView::menuRequested);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(1).center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).toLongLong(), 12);

        // After a search the rows are others; the click still names the record.
        view_->proxy()->setSearchText(QStringLiteral("kelder"));
        // Only "Kelder school" is left, so row 0 is now record 14 instead of 11.
        QCOMPARE(view_->proxy()->rowCount(), 1);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(0).center());
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.last().at(0).toLongLong(), 14);
        // The key goes to the list itself and acts on its current row, the one just clicked.
        QTest::keyClick(view_->listView(), Qt::Key_Return);
        QCOMPARE(opened.count(), 3);
        QCOMPARE(opened.last().at(0).toLongLong(), 14);
        QCOMPARE(view_->currentId(), std::optional<std::int64_t>(14));

        // Below the last row there is nothing to open.
        view_->proxy()->setSearchText({});
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(100, viewport()->height() - 2));
        QCOMPARE(opened.count(), 3);
        QCOMPARE(menu.count(), 0);
    }

    void reloadingKeepsTheRowAtTheTop()
    {
        std::vector<RegisterItem> many;
        for (int i = 1; i <= 200; ++i) {
            RegisterItem item;
            item.id = i;
            item.title = QStringLiteral("Inspectie %1").arg(i);
            many.push_back(item);
        }
        view_->model()->setItems(many);
        QListView* list = view_->listView();
        list->scrollTo(list->model()->index(120, 0), QAbstractItemView::PositionAtTop);
        // Identifies the top row by the record under a pixel near the corner; a row number would
        // not tell whether the same record stayed.
        const auto topId = [list] { return list->indexAt(QPoint(1, 1)).data(RegisterModel::IdRole).toLongLong(); };
        QTRY_COMPARE(topId(), 121);
        // A reload with a new inspection in front: the same inspection stays on top.
        RegisterItem added;
        added.id = 500;
        added.title = QStringLiteral("Nieuw");
        many.insert(many.begin(), added);
        view_->model()->setItems(many);
        // Delivers events the reload posted before the position is read. Record 121 has moved from
        // row 120 to row 121, so keeping the old row number would show 120 instead.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(topId(), 121);
    }

    void menuButtonAsksForTheRowsMenu()
    {
        QSignalSpy opened(view_, &RegisterView::opened);
        QSignalSpy menu(view_, &RegisterView::menuRequested);
        QVERIFY(view_->delegate()->menuButtonRect(rowRect(2)).isEmpty());
        view_->setRowMenuEnabled(true);
        const QRect button = view_->delegate()->menuButtonRect(rowRect(2));
        QVERIFY(rowRect(2).contains(button));
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.first().at(0).toLongLong(), 13);
        // The position comes in screen coordinates, at the button's lower left corner, ready for a
        // menu to open there.
        QCOMPARE(menu.first().at(1).toPoint(), viewport()->mapToGlobal(button.bottomLeft()));
        QCOMPARE(opened.count(), 0);
        // The rest of the row still opens it.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button.center() - QPoint(button.width() * 2, 0));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(menu.count(), 1);
    }

    // The state names what is active during the drag; an empty one means neither sort nor search.
    // Only there does the handle work: 11 dropped on row 2 gives 12, 13, 11, 14.
    void dragMovesOnlyFromTheHandleWhileNothingIsSortedOrSearched_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("fromHandle");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("handle") << "" << true << Ids{12, 13, 11, 14};
        QTest::newRow("row text") << "" << false << Ids{11, 12, 13, 14};
        QTest::newRow("handle while sorted") << "sorted" << true << Ids{11, 12, 13, 14};
        QTest::newRow("handle while searching") << "searching" << true << Ids{11, 12, 13, 14};
    }

    void dragMovesOnlyFromTheHandleWhileNothingIsSortedOrSearched()
    {
        QFETCH(QString, state);
        QFETCH(bool, fromHandle);
        QFETCH(Ids, expected);
        view_->setReorderable(true);
        if (state == QLatin1String("sorted")) {
            // A sort that happens to keep the rows where they are.
            view_->proxy()->setSortModes(
                {{QStringLiteral("Nummer"), [](const RegisterItem& a, const RegisterItem& b) { return a.id < b.id; }}});
            view_->proxy()->setSortMode(0);
        } else if (state == QLatin1String("searching")) {
            view_->proxy()->setSearchText(QStringLiteral("dorpsstraat"));
        }
        // Sort and search leave all rows in view and in place, so the drag is refused for being
        // sorted or searched and not for a changed list.
        QCOMPARE(view_->proxy()->rowCount(), 4);
        QSignalSpy reordered(view_, &RegisterView::reordered);
        QSignalSpy opened(view_, &RegisterView::opened);

        const QRect handle = view_->delegate()->handleRect(rowRect(0));
        // An empty state equals QString(), as Qt treats null and empty strings as equal. With a
        // sort or search on, the handle must have no area at all.
        QCOMPARE(handle.isEmpty(), state != QString());
        // An empty handle rectangle has no usable centre, so those drags start at x 40 in the
        // first row.
        const QPoint from = fromHandle ? (state.isEmpty() ? handle.center() : QPoint(40, rowRect(0).center().y()))
                                       : rowRect(0).center();
        drag(viewport(), from, QPoint(from.x(), rowRect(2).center().y()));

        QCOMPARE(view_->model()->ids(), expected);
        const bool moved = expected != Ids{11, 12, 13, 14};
        QCOMPARE(reordered.count(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(qvariant_cast<Ids>(reordered.first().at(0)), expected);
        // A drag must not end as a click on the row, whether it moved something or not.
        QCOMPARE(opened.count(), 0);
    }

    void orderSaverRunsOnTheQueueAndAFailurePutsTheOrderBack()
    {
        view_->setReorderable(true);
        // The saver runs on another thread, so this guards the values it leaves for the test.
        QMutex lock;
        Ids saved;
        QThread* savedOn = nullptr;
        view_->setOrderSaver([&](const Ids& ids) {
            QMutexLocker locked(&lock);
            saved = ids;
            savedOn = QThread::currentThread();
        });
        QSignalSpy reordered(view_, &RegisterView::reordered);
        // Up from the last row to the second.
        drag(viewport(), view_->delegate()->handleRect(rowRect(3)).center(), rowRect(1).center());
        // Waits until the saver has run; before that, saved may still be empty.
        DbQueue::of(view_).waitForIdle();
        QCOMPARE(reordered.count(), 1);
        {
            QMutexLocker locked(&lock);
            QCOMPARE(saved, Ids({11, 14, 12, 13}));
            QVERIFY(savedOn && savedOn != QThread::currentThread());
        }
        QCOMPARE(view_->model()->ids(), Ids({11, 14, 12, 13}));

        view_->setOrderSaver([](const Ids&) { throw AppException(QStringLiteral("schijf vol")); });
        drag(viewport(), view_->delegate()->handleRect(rowRect(0)).center(), rowRect(2).center());
        // The view reports the new order first and learns of the failure later.
        QCOMPARE(reordered.count(), 2);
        QCOMPARE(qvariant_cast<Ids>(reordered.last().at(0)), Ids({14, 12, 11, 13}));
        DbQueue::of(view_).waitForIdle();
        // An idle queue only means the saver has thrown. Putting the order back is awaited
        // separately, as it may need the event loop of this thread.
        QTRY_COMPARE(view_->model()->ids(), Ids({11, 14, 12, 13}));
        QCOMPARE(root_->messenger()->currentText(), QStringLiteral("Volgorde opslaan mislukt: Exception: schijf vol"));
        // Putting the order back sends no reordered of its own: the two counted are the two drags.
        QCOMPARE(reordered.count(), 2);
    }

    // The highlight is the opened record: a search that hides its row and
    // shows it again marks it again, and removing the record forgets it.
    void theOpenedRowStaysMarkedUntilItsRecordGoes()
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(1).center());
        QCOMPARE(view_->currentId(), std::optional<std::int64_t>(12));
        QCOMPARE(markedIds(), Ids({12}));

        view_->proxy()->setSearchText(QStringLiteral("kelder"));
        // With its row filtered out nothing is marked, yet the view still knows the record by id.
        QCOMPARE(markedIds(), Ids());
        QCOMPARE(view_->currentId(), std::optional<std::int64_t>(12));
        view_->proxy()->setSearchText({});
        QCOMPARE(markedIds(), Ids({12}));

        // Removing a different record leaves the mark alone.
        view_->model()->removeItem(13);
        QCOMPARE(view_->currentId(), std::optional<std::int64_t>(12));
        QCOMPARE(markedIds(), Ids({12}));
        view_->model()->removeItem(12);
        QCOMPARE(view_->currentId(), std::nullopt);
        QCOMPARE(markedIds(), Ids());
    }

    void selectionModeChecksRowsAndCounts()
    {
        QSignalSpy opened(view_, &RegisterView::opened);
        QSignalSpy count(view_, &RegisterView::selectionChanged);
        view_->setSelectionMode(true);
        QVERIFY(!view_->delegate()->checkRect(rowRect(0), view_->model()->item(0)).isEmpty());
        // Row 0 is clicked twice: checked, then unchecked. The counts run 1, 2, 1, 2.
        for (int row : {0, 2, 0, 1})
            QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(row).center());
        QCOMPARE(count.count(), 4);
        QCOMPARE(count.at(0).at(0).toInt(), 1);
        QCOMPARE(count.at(1).at(0).toInt(), 2);
        QCOMPARE(count.at(2).at(0).toInt(), 1);
        QCOMPARE(count.at(3).at(0).toInt(), 2);
        // Given in register order, although 13 was checked before 12.
        QCOMPARE(view_->selectedIds(), Ids({12, 13}));
        QCOMPARE(opened.count(), 0);

        // A removed record must leave the selection too, which sends the new count.
        view_->model()->removeItem(13);
        QCOMPARE(count.count(), 5);
        QCOMPARE(count.last().at(0).toInt(), 1);
        QCOMPARE(view_->selectedIds(), Ids({12}));

        view_->setSelectionMode(false);
        QCOMPARE(count.count(), 6);
        QCOMPARE(count.last().at(0).toInt(), 0);
        QVERIFY(view_->selectedIds().empty());
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(0).center());
        QCOMPARE(opened.count(), 1);
    }

    void emptyAndNoResultTextsReplaceTheList()
    {
        view_->setEmptyText(QStringLiteral("Nog niets"));
        view_->setNoResultsText(QStringLiteral("Niets gevonden"));
        auto* label = view_->findChild<QLabel*>(QStringLiteral("RegisterEmptyText"));
        QVERIFY(label);
        QVERIFY(!label->isVisible());
        view_->proxy()->setSearchText(QStringLiteral("zwembad"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Niets gevonden"));
        QVERIFY(!view_->listView()->isVisible());
        view_->proxy()->setSearchText({});
        QVERIFY(!label->isVisible());
        view_->model()->setItems({});
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Nog niets"));
    }

    void rowHeightFollowsTheShownTexts()
    {
        // Reloads the model with this one record, so the row is measured anew with the delegate's
        // current settings.
        auto height = [this](const RegisterItem& it) {
            view_->model()->setItems({it});
            return rowRect(0).height();
        };
        RegisterItem plain = item(1, "Kantoor");
        plain.overline.clear();
        plain.aside.clear();
        plain.chip.clear();
        RegisterItem blankLines = plain;
        // Blank overline entries must take no room, so this row has to match the plain one.
        blankLines.overline = QStringList{QString(), QString()};
        RegisterItem oneLine = plain;
        oneLine.subtitle = QStringLiteral("Zolder");
        RegisterItem twoLines = plain;
        // Much wider than one line; the height grows with a second line and stops there, as the
        // far longer pasted text shows.
        twoLines.subtitle = QStringLiteral("Meterkast begane grond, groep 3 en 4 ").repeated(8);
        RegisterItem pasted = plain;
        pasted.subtitle = twoLines.subtitle.repeated(500);
        RegisterItem withOverline = plain;
        withOverline.overline = QStringList{QStringLiteral("P-1"), QString()};

        const int base = height(plain);
        QCOMPARE(height(blankLines), base);
        QVERIFY(height(oneLine) > base);
        QVERIFY(height(twoLines) > height(oneLine));
        QCOMPARE(height(pasted), height(twoLines));
        QVERIFY(height(withOverline) > base);

        // A register whose subtitle is one line keeps long ones to that line.
        view_->delegate()->setSubtitleLines(1);
        // The two texts differ in length but now both stay on one line.
        QCOMPARE(height(twoLines), height(oneLine));
        view_->delegate()->setSubtitleLines(2);
        QVERIFY(height(twoLines) > height(oneLine));
    }

    // Whether a title takes a second line is decided without measuring most
    // Latin titles; it must agree with their measured widths. Greek titles
    // are always measured, so where they start to wrap shows the line's width.
    void latinTitlesWrapWhereMeasuredTitlesDo()
    {
        const QString latin = QStringLiteral("Wandcontactdoos AV-To Waterleiding één kWh Tijdelijke Voorziening "
                                             "fijnafstelling « Yvette » ffi-kast, tweede verdieping WAVE Tâche");
        const QString greek = QStringLiteral("Ηλεκτρικός πίνακας διανομής στον δεύτερο όροφο, γραμμή φωτισμού "
                                             "και πρίζες του γραφείου, έλεγχος μόνωσης");
        std::vector<RegisterItem> items;
        for (const QString& text : {greek, latin}) {
            // Every prefix from 8 characters up becomes a row, so the widths climb in small steps
            // past the point where titles start to wrap.
            for (int length = 8; length <= text.size(); ++length) {
                RegisterItem it = item(std::int64_t(items.size()) + 1, "");
                it.overline.clear();
                it.aside.clear();
                it.chip.clear();
                it.title = text.left(length);
                items.push_back(it);
            }
        }
        view_->model()->setItems(items);
        QFont title = view_->listView()->font();
        // Must be the font the titles are drawn in, as the widths are compared with the wrapping
        // in the list.
        title.setPixelSize(15);
        title.setWeight(QFont::DemiBold);
        const QFontMetrics m(title);
        // Row 0 is a Greek title of 8 characters, short enough for one line, so its height is the
        // reference.
        const int oneLine = rowRect(0).height();
        auto wraps = [&](int row) { return rowRect(row).height() > oneLine; };
        // The line's width lies between the widest Greek title on one line and
        // the narrowest on two.
        int below = 0;
        int above = std::numeric_limits<int>::max();
        // The Greek rows come first. Prefix lengths from 8 to the full size make size - 7 rows: 20
        // characters would give 13.
        const int greekRows = int(greek.size()) - 7;
        for (int row = 0; row < greekRows; ++row) {
            const int width = m.horizontalAdvance(items[std::size_t(row)].title);
            if (wraps(row))
                above = std::min(above, width);
            else
                below = std::max(below, width);
        }
        // Both kinds must occur, or the line's width was not enclosed.
        QVERIFY(below > 0 && above < std::numeric_limits<int>::max());
        int decided = 0;
        for (int row = greekRows; row < int(items.size()); ++row) {
            const int width = m.horizontalAdvance(items[std::size_t(row)].title);
            // Between the two bounds the Greek titles do not tell whether a line is full, so such
            // widths are left out.
            if (width > below && width < above)
                continue;
            QVERIFY2(wraps(row) == (width >= above), qPrintable(items[std::size_t(row)].title));
            ++decided;
        }
        // Guards against a test that skips nearly everything and passes on a handful of titles.
        QVERIFY(decided > 50);
    }

    // A title wraps only between words: a word wider than its line ends in an
    // ellipsis there, never cut onto the next line, and a title of one such
    // word keeps to one line.
    void titlesWrapOnlyBetweenWords()
    {
        QFont font = view_->listView()->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        const QFontMetrics m(font);
        const QString word = QStringLiteral("Noodverlichting");
        // Twelve pixels too narrow for the word, so it has to be cut wherever it stands.
        const int narrow = m.horizontalAdvance(word) - 12;
        const QStringList cut = CardDelegate::titleLines(word + QStringLiteral(" gang"), font, narrow, 2);
        QCOMPARE(cut.size(), 2);
        QVERIFY2(cut[0].endsWith(QChar(0x2026)) && word.startsWith(cut[0].chopped(1)), qPrintable(cut[0]));
        QCOMPARE(cut[1], QStringLiteral("gang"));
        const QString title = QStringLiteral("Noodverlichting #1 gang");
        // The first 18 characters are "Noodverlichting #1". The line fits them with 2 pixels to
        // spare, so only "gang" goes down.
        QCOMPARE(CardDelegate::titleLines(title, font, m.horizontalAdvance(title.left(18)) + 2, 2),
                 QStringList({QStringLiteral("Noodverlichting #1"), QStringLiteral("gang")}));
        // A number alone on the first line takes the long word after it.
        const QStringList numbered = CardDelegate::titleLines(QStringLiteral("2. ") + word + QStringLiteral(" gang"),
                                                              font, narrow, 2);
        QVERIFY2(numbered[0].startsWith(QStringLiteral("2. Nood")) && numbered[0].endsWith(QChar(0x2026)),
                 qPrintable(numbered[0]));
        QCOMPARE(numbered[1], QStringLiteral("gang"));
        // A number never stands alone, also before a word that fits a line of its own.
        const QString place = QStringLiteral("Parkeerkelder");
        // Wide enough for the word alone but not for "12. " before it, so a plain wrap would break
        // right after the number.
        const int placeWidth = m.horizontalAdvance(place) + 4;
        const QStringList parked = CardDelegate::titleLines(QStringLiteral("12. ") + place + QStringLiteral(" noord"),
                                                            font, placeWidth, 2);
        QVERIFY2(parked[0].startsWith(QStringLiteral("12. Parkeer")), qPrintable(parked[0]));
        QCOMPARE(parked[1], QStringLiteral("noord"));
        const QStringList alone = CardDelegate::titleLines(QStringLiteral("12. ") + place, font, placeWidth, 2);
        QVERIFY2(alone[0].startsWith(QStringLiteral("12. Parkeer")), qPrintable(alone[0]));
        // No text follows, so the cut word stays with its number and nothing is left for a second
        // line.
        QVERIFY(alone.size() == 1 || alone[1].isEmpty());
        // With nothing after that word it keeps the second line.
        const QStringList coded = CardDelegate::titleLines(QStringLiteral("NV-1 ") + word, font, narrow, 2);
        // "NV-1" may stand alone here, unlike "12." above.
        QCOMPARE(coded[0], QStringLiteral("NV-1"));
        QVERIFY2(coded[1].endsWith(QChar(0x2026)) && word.startsWith(coded[1].chopped(1)), qPrintable(coded[1]));

        RegisterItem shortTitle = item(1, "Kantoor");
        RegisterItem oneLongWord = item(2, "");
        oneLongWord.title = QStringLiteral("Hoofdverdeelinrichting").repeated(4);
        view_->model()->setItems({shortTitle, oneLongWord});
        // Confirms the title is too wide for a line, otherwise the equal heights below would prove
        // nothing.
        QVERIFY(m.horizontalAdvance(oneLongWord.title) > view_->width());
        QCOMPARE(rowRect(1).height(), rowRect(0).height());
    }

    // The last line of a title never holds a lone "#1" or emoji: the word
    // before it goes down with it, and a title without such a word keeps to
    // one line (its row no taller than a one-line row).
    void aLoneNumberOrEmojiNeverEndsATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstFits"); // the line is a little wider than this
        // Left empty when the title must keep to one line with an ellipsis.
        QTest::addColumn<QStringList>("lines");
        // True when the title ends in the "#1" or emoji; only then is the row height checked too.
        QTest::addColumn<bool>("loneTail");
        const QString door = QString::fromUtf8("\xF0\x9F\x9A\xAA"); // an emoji of a door
        QTest::newRow("word and #1") << "Noodverlichting #1"
                                     << "Noodverlichting" << QStringList{} << true;
        QTest::newRow("word and emoji") << "Noodverlichting " + door << "Noodverlichting" << QStringList{} << true;
        QTest::newRow("number, word and #1") << "12. Noodverlichting #1"
                                             << "12. Noodverlichting" << QStringList{} << true;
        // Breaking where the line is full would leave "#12" alone below, so "noord" goes down with
        // it.
        QTest::newRow("two words and #12") << "Gang noord #12"
                                           << "Gang noord" << QStringList{"Gang", "noord #12"} << true;
        QTest::newRow("two words and emoji")
            << "Uitgang links " + door << "Uitgang links" << QStringList{"Uitgang", "links " + door} << true;
        // Here a word follows the number, so a break after "#1" is allowed.
        QTest::newRow("#1 inside") << "Gang #1 noord"
                                   << "Gang #1" << QStringList{"Gang #1", "noord"} << false;
    }
    void aLoneNumberOrEmojiNeverEndsATitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, firstFits);
        QFETCH(QStringList, lines);
        QFETCH(bool, loneTail);
        QFont font = view_->listView()->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        // Four pixels more than firstFits needs, too little for what follows it in the title.
        const int width = QFontMetrics(font).horizontalAdvance(firstFits) + 4;
        const QStringList shown = CardDelegate::titleLines(title, font, width, 2);
        if (lines.isEmpty()) {
            // One line, cut before its "#1" or emoji, which stays whole.
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].contains(QChar(0x2026)), qPrintable(shown[0]));
            // The tail from the last space on, such as " #1", must be there uncut after the
            // ellipsis.
            QVERIFY2(shown[0].endsWith(title.mid(title.lastIndexOf(QLatin1Char(' ')))), qPrintable(shown[0]));
        } else {
            QCOMPARE(shown, lines);
        }

        // The row is as tall as its lines: a title of a word too long for any
        // line, with its "#1" or emoji after it, takes one line.
        if (!loneTail)
            return;
        RegisterItem oneLine = item(1, "Kantoor");
        RegisterItem tailed = item(2, "");
        tailed.title = QStringLiteral("Noodverlichtingsinstallatie").repeated(3) + title.mid(title.lastIndexOf(' '));
        view_->model()->setItems({oneLine, tailed});
        QCOMPARE(rowRect(1).height(), rowRect(0).height());
    }

    void arrivingPhotoRepaintsOnlyItsRows()
    {
        // The cache is one shared instance; emptying it makes the photo load during this test.
        ThumbnailCache::instance().clear();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rood.png"));
        QImage red(240, 180, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));
        std::vector<RegisterItem> items = sample();
        items[0].thumbnail = path;
        // Rows 0 and 2 share one file, so a single arriving photo concerns both, with row 1
        // between them as the control.
        items[2].thumbnail = path;

        PaintRecorder recorder;
        // Installed before the items are set, yet nothing is recorded until the photo is ready, so
        // the first full paint does not count.
        viewport()->installEventFilter(&recorder);
        // Armed after the view has asked for the repaints it wants.
        connect(&ThumbnailCache::instance(), &ThumbnailCache::ready, &recorder, [&] { recorder.armed = true; });
        view_->model()->setItems(items);
        QTRY_VERIFY(recorder.painted.contains(rowRect(0).center()) && recorder.painted.contains(rowRect(2).center()));

        QVERIFY(!recorder.painted.intersects(rowRect(1)));
        QVERIFY(!recorder.painted.intersects(rowRect(3)));
        // grab() paints the viewport itself, so it has to come after the checks on the recorded
        // region.
        const QImage shown = viewport()->grab(rowRect(0)).toImage();
        int redPixels = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                redPixels += shown.pixel(x, y) == qRgb(255, 0, 0);
        }
        // More than a stray edge: the photo itself must be drawn in the row.
        QVERIFY2(redPixels > 1000, qPrintable(QString::number(redPixels)));
    }

private:
    QWidget* viewport() const { return view_->listView()->viewport(); }
    // Takes a proxy row, which can differ from the model row while a sort or search is on. The
    // rectangle is in viewport coordinates, as the mouse functions expect.
    QRect rowRect(int row) const { return view_->listView()->visualRect(view_->proxy()->index(row, 0)); }
    // Reads the mark from the list's selection, so it shows what is highlighted and not what
    // currentId() remembers.
    Ids markedIds() const
    {
        Ids ids;
        for (const QModelIndex& index : view_->listView()->selectionModel()->selectedIndexes())
            ids.push_back(index.data(RegisterModel::IdRole).toLongLong());
        return ids;
    }

    std::unique_ptr<Veltrano> root_;
    // Borrowed: it goes with root_ in cleanup() and is set again by init().
    RegisterView* view_ = nullptr;
};

DOVALEK_TEST_MAIN(RegisterViewTest)

} // namespace register_view_test_unit
#include "register_view_test.moc"
