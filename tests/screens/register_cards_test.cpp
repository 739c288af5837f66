// The parts at the end of the registers' cards: where the drag handle stands,
// and the colours of the row buttons, in every register that has them.
#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/checklist_line_delegate.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/defects/defect_items.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/lighting/noodverlichting_items.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/solar/solar_items.h"
#include "app/screens/switchboards/switchboard_items.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_page.h"
#include "app/ui/theme.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QListView>

namespace register_cards_test_unit {

using namespace dovalek;

namespace {

enum class Register { Defects, Switchboards, Lighting, Checklists, ChecklistLines };

QRect firstRow(RegisterView* view)
{
    return view->listView()->visualRect(view->listView()->model()->index(0, 0));
}

// Every part of the first card that stands before the handle: its buttons,
// its trailing button, a checklist line's answers.
std::vector<QRect> partsOfFirstRow(RegisterView* view)
{
    const QRect row = firstRow(view);
    std::vector<QRect> parts{view->delegate()->menuButtonRect(row)};
    if (auto* cards = qobject_cast<CardRowDelegate*>(view->delegate())) {
        const RegisterItem item = view->model()->item(0);
        for (const RegisterRowPart& button : item.buttons)
            parts.push_back(cards->buttonRect(row, item, button.key));
    }
    if (auto* lines = qobject_cast<ChecklistLineDelegate*>(view->delegate()))
        parts.push_back(lines->lineRect(row));
    std::erase_if(parts, [](const QRect& r) { return r.isEmpty(); });
    return parts;
}

// The classification badge in a row's image: the box its fill covers, the
// fill's share of the box's corners, and the code's white and dark pixels.
struct BadgeShape {
    QRect box;
    bool cornersOpen = false;
    int white = 0;
    int dark = 0;
};

BadgeShape badgeIn(const QImage& image, const QColor& fill)
{
    // The fill, and the edge's pixels that are mostly fill.
    const auto isFill = [&](QPoint at) {
        const QColor c = image.pixelColor(at);
        return std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue())
               < 90;
    };
    // The badge leads the card; the row's buttons and texts stand further on.
    BadgeShape shape;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(image.width(), 80); ++x)
            if (isFill({x, y}))
                shape.box |= QRect(x, y, 1, 1);
    if (shape.box.isEmpty())
        return shape;
    // A circle leaves its box's corners open; a rounded square of corner
    // radius 8 fills them from 3 pixels in.
    const QRect in = shape.box.adjusted(3, 3, -3, -3);
    shape.cornersOpen = true;
    for (const QPoint corner : {in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()})
        shape.cornersOpen = shape.cornersOpen && !isFill(corner);
    const QRect inner = shape.box.adjusted(8, 8, -8, -8);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey > 240)
                ++shape.white;
            else if (grey < qGray(fill.rgb()) - 60)
                ++shape.dark;
        }
    }
    return shape;
}

// Whether a pixel is `want` within a little antialiasing.
bool near(QColor got, QColor want, int tolerance = 6)
{
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
           && std::abs(got.blue() - want.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& area, QColor want, int tolerance = 12)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += near(image.pixelColor(x, y), want, tolerance) ? 1 : 0;
    return n;
}

// The 40 % tint of the primary container over the card's colour.
QColor chosenTint()
{
    const ThemeColors& c = Theme::colors();
    auto mix = [](int card, int tint) { return qRound(card + (tint - card) * 0.4); };
    return {mix(c.surface.red(), c.primaryContainer.red()), mix(c.surface.green(), c.primaryContainer.green()),
            mix(c.surface.blue(), c.primaryContainer.blue())};
}

} // namespace

class RegisterCardsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    void settle() { test::settleQueue(*f_->root->queue()); }
    // The register with one record in it, opened at `width`.
    RegisterView* open(Register kind, int width)
    {
        f_->root->resize(width, 720);
        // The platform reports the new size through the event loop.
        (void)QTest::qWaitFor([&] { return f_->root->width() == width; }, 5000);
        switch (kind) {
        case Register::Defects: {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Or");
            d.location = QStringLiteral("Kelder");
            d.isGemarkeerd = true;
            db().insertDefect(d);
            return f_->open(new DefectsListPage(insp_))->list();
        }
        case Register::Switchboards: {
            Switchboard s;
            s.inspectionId = insp_;
            s.name = QStringLiteral("HVK");
            s.isGemarkeerd = true;
            db().insertSwitchboard(s);
            return f_->open(new SwitchboardsListPage(insp_))->list();
        }
        case Register::Lighting: {
            NoodverlichtingInstallation n;
            n.inspectionId = insp_;
            n.name = QStringLiteral("Uitgang");
            n.status = QStringLiteral("G");
            db().insertNoodverlichtingInstallation(n);
            return f_->open(new NoodverlichtingListPage(insp_))->list();
        }
        case Register::Checklists:
        case Register::ChecklistLines: {
            Checklist c;
            c.inspectionId = insp_;
            c.name = QStringLiteral("Aarding");
            ChecklistItemEntry line;
            line.id = 1;
            line.label = QStringLiteral("Aardlekschakelaar getest");
            line.value = QStringLiteral("Ja");
            c.items = {line};
            const std::int64_t id = db().insertChecklist(c);
            if (kind == Register::Checklists)
                return f_->open(new ChecklistsListPage(insp_))->view();
            RegisterView* view = f_->open(new ChecklistDetailPage(insp_, id))->view();
            settle();
            return view;
        }
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    // The handle ends the card: the buttons, the chevron's room and a
    // checklist line's answers all stand before it, wide and narrow.
    void theHandleIsTheLastPartOfEachCard_data()
    {
        QTest::addColumn<Register>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("defects wide") << Register::Defects << 1280;
        QTest::newRow("defects narrow") << Register::Defects << 600;
        QTest::newRow("switchboards wide") << Register::Switchboards << 1280;
        QTest::newRow("switchboards narrow") << Register::Switchboards << 600;
        QTest::newRow("emergency lighting wide") << Register::Lighting << 1280;
        QTest::newRow("emergency lighting narrow") << Register::Lighting << 600;
        QTest::newRow("checklists") << Register::Checklists << 600;
        QTest::newRow("checklist lines") << Register::ChecklistLines << 600;
    }
    void theHandleIsTheLastPartOfEachCard()
    {
        QFETCH(Register, kind);
        QFETCH(int, width);
        RegisterView* view = open(kind, width);
        QCOMPARE(view->model()->rowCount(), 1);
        const QRect row = firstRow(view);
        const QRect handle = view->delegate()->handleRect(row);
        QVERIFY(!handle.isEmpty());
        const QRect card = CardDelegate::cardRect(row);
        QVERIFY2(card.right() - handle.right() <= 8,
                 qPrintable(QStringLiteral("handle ends %1 before the card's end").arg(card.right() - handle.right())));
        const std::vector<QRect> parts = partsOfFirstRow(view);
        QVERIFY(!parts.empty());
        for (const QRect& part : parts)
            QVERIFY2(
                part.right() < handle.left(),
                qPrintable(
                    QStringLiteral("a part ends at %1, the handle starts at %2").arg(part.right()).arg(handle.left())));
        // A press on it starts a drag, not a click on the card.
        if (auto* cards = qobject_cast<CardRowDelegate*>(view->delegate()))
            QVERIFY(!cards->handlesPressAt(row, view->listView()->model()->index(0, 0), handle.center()));
    }

    // Sorted by classification the defects cannot be dragged: the handle goes,
    // its room stays, so the delete button does not move.
    void sortedDefectsKeepTheHandlesRoom()
    {
        RegisterView* view = open(Register::Defects, 1280);
        auto* page = qobject_cast<DefectsListPage*>(f_->nav()->top());
        QVERIFY(page);
        auto* cards = qobject_cast<CardRowDelegate*>(view->delegate());
        const RegisterItem item = view->model()->item(0);
        const QRect manual = cards->buttonRect(firstRow(view), item, DefectItems::deleteKey);
        QVERIFY(!manual.isEmpty());
        page->setSortMode(DefectSortMode::Classification);
        QVERIFY(view->delegate()->handleRect(firstRow(view)).isEmpty());
        QCOMPARE(cards->buttonRect(firstRow(view), view->model()->item(0), DefectItems::deleteKey), manual);
        page->setSortMode(DefectSortMode::Manual);
        QVERIFY(!view->delegate()->handleRect(firstRow(view)).isEmpty());
        QCOMPARE(cards->buttonRect(firstRow(view), view->model()->item(0), DefectItems::deleteKey), manual);
    }

    // A defect's classification stands on a circle of radius 16 in its
    // colour, the code in white, in the register and in the repair overview.
    void classificationBadgesAreRoundAndWhite_data()
    {
        QTest::addColumn<bool>("overview");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("register Rd") << false << "Rd" << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("register Ge") << false << "Ge" << QColor(0xFB, 0xC0, 0x2D);
        QTest::newRow("overview Ge") << true << "Ge" << QColor(0xF9, 0xA8, 0x25);
        QTest::newRow("overview, an unknown code") << true << "Xx" << QColor(0x9E, 0x9E, 0x9E);
    }
    void classificationBadgesAreRoundAndWhite()
    {
        QFETCH(bool, overview);
        QFETCH(QString, code);
        QFETCH(QColor, fill);
        Defect d;
        d.inspectionId = insp_;
        d.classification = code;
        d.location = QStringLiteral("Kelder");
        db().insertDefect(d);
        QListView* list = overview ? f_->open(new HerstelOverviewPage(insp_))->list()
                                   : f_->open(new DefectsListPage(insp_))->list()->listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QVERIFY(!row.isEmpty());
        const BadgeShape badge = badgeIn(list->viewport()->grab(row).toImage(), fill);
        QVERIFY2(std::abs(badge.box.width() - 32) <= 1 && std::abs(badge.box.height() - 32) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(badge.box.width()).arg(badge.box.height())));
        QVERIFY(badge.cornersOpen);
        QVERIFY(badge.white > 10);
        QCOMPARE(badge.dark, 0);
    }

    // A repaired defect's "Hersteld" chip: pale green 100 with a green 400
    // edge, the check in green 700 and its text in green 800, beside an
    // editor too (its text is not dropped for the icon alone).
    void theRepairedChipIsGreenWithItsText_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("beside an editor") << 1280;
        QTest::newRow("list alone") << 700;
    }
    void theRepairedChipIsGreenWithItsText()
    {
        QFETCH(int, width);
        f_->root->resize(width, 720);
        (void)QTest::qWaitFor([&] { return f_->root->width() == width; }, 5000);
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Rd");
        d.location = QStringLiteral("Kelder");
        Herstel repair;
        repair.defectId = db().insertDefect(d);
        repair.isHersteld = true;
        db().insertHerstel(repair);
        auto* page = f_->open(new DefectsListPage(insp_));
        QTRY_COMPARE(page->layoutView()->isWide(), width >= 800);
        RecordListView* view = page->list();
        const QRect row = firstRow(view);
        const QRect chip = view->rowDelegate()->buttonRect(row, view->model()->item(0), DefectItems::repairedKey);
        QVERIFY(!chip.isEmpty());
        QCOMPARE(chip.height(), 24);
        const QImage image = view->listView()->viewport()->grab().toImage();
        // Its fill before the icon and its 1-pixel edge.
        QVERIFY2(near(image.pixelColor(chip.left() + 4, chip.center().y()), QColor(0xC8, 0xE6, 0xC9), 2),
                 qPrintable(image.pixelColor(chip.left() + 4, chip.center().y()).name()));
        QVERIFY2(near(image.pixelColor(chip.center().x(), chip.top()), QColor(0x66, 0xBB, 0x6A), 8),
                 qPrintable(image.pixelColor(chip.center().x(), chip.top()).name()));
        QVERIFY2(near(image.pixelColor(chip.center().x(), chip.bottom()), QColor(0x66, 0xBB, 0x6A), 8),
                 qPrintable(image.pixelColor(chip.center().x(), chip.bottom()).name()));
        // The check before the text, and the text: "Hersteld" is wider than an icon's button.
        const QRect icon(chip.left() + 8, chip.top() + 4, 14, chip.height() - 8);
        QVERIFY(countNear(image, icon, QColor(0x38, 0x8E, 0x3C)) > 10);
        QCOMPARE(countNear(image, icon, QColor(0x2E, 0x7D, 0x32), 4), 0);
        const QRect text(icon.right() + 3, chip.top() + 3, chip.right() - icon.right() - 8, chip.height() - 6);
        QVERIFY(text.width() > 40);
        QVERIFY(countNear(image, text, QColor(0x2E, 0x7D, 0x32), 16) > 20);
    }

    // The record shown beside the list, or ticked in selection mode, has a
    // card tinted with the primary container at 40 %, and the outline of an
    // unchosen card (the blue ring is the keyboard's).
    void theChosenCardIsTinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("selecting");
        QTest::newRow("defect shown") << int(Register::Defects) << false;
        QTest::newRow("defect ticked") << int(Register::Defects) << true;
        QTest::newRow("switchboard shown") << int(Register::Switchboards) << false;
        QTest::newRow("fitting shown") << int(Register::Lighting) << false;
        QTest::newRow("repair overview") << -1 << false;
    }
    void theChosenCardIsTinted()
    {
        QFETCH(int, kind);
        QFETCH(bool, selecting);
        QListView* list = nullptr;
        if (kind < 0) {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Rd");
            d.location = QStringLiteral("Kelder");
            db().insertDefect(d);
            db().insertDefect(d);
            auto* overview = f_->open(new HerstelOverviewPage(insp_));
            list = overview->list();
            // The first defect is chosen as the page opens.
            QTRY_VERIFY(list->selectionModel()->isSelected(list->model()->index(0, 0)));
        } else {
            RegisterView* view = open(Register(kind), 1280);
            auto* page = qobject_cast<RegisterPage*>(f_->nav()->top());
            QVERIFY(page);
            QTRY_VERIFY(page->layoutView()->isWide());
            // A second record, not chosen, to compare with.
            const std::int64_t first = view->model()->item(0).id;
            if (kind == int(Register::Defects)) {
                Defect d;
                d.inspectionId = insp_;
                d.classification = QStringLiteral("Or");
                db().insertDefect(d);
            } else if (kind == int(Register::Switchboards)) {
                Switchboard b;
                b.inspectionId = insp_;
                db().insertSwitchboard(b);
            } else {
                NoodverlichtingInstallation n;
                n.inspectionId = insp_;
                db().insertNoodverlichtingInstallation(n);
            }
            page->reload();
            QTRY_COMPARE(view->model()->rowCount(), 2);
            if (selecting) {
                page->enterSelectionMode(first);
            } else {
                page->openRecord(first);
            }
            list = view->listView();
        }
        list->clearFocus();
        QTRY_VERIFY(!list->hasFocus());
        const QImage image = list->viewport()->grab().toImage();
        const ThemeColors& c = Theme::colors();
        for (int row : {0, 1}) {
            const QRect card = list->visualRect(list->model()->index(row, 0)).adjusted(16, 4, -16, -4);
            const QColor fill = image.pixelColor(card.left() + 6, card.center().y());
            const QColor edge = image.pixelColor(card.center().x(), card.top());
            const QColor want = row == 0 ? chosenTint() : c.surface;
            QVERIFY2(near(fill, want, 2),
                     qPrintable(QStringLiteral("row %1: %2 for %3").arg(row).arg(fill.name(), want.name())));
            QVERIFY2(!near(edge, c.primary, 40),
                     qPrintable(QStringLiteral("row %1 edge %2").arg(row).arg(edge.name())));
        }
    }

    // In selection mode the tick box stands where the classification badge
    // stood, not beside it: the badge is gone and the texts stay in place.
    void theTickTakesTheBadgesPlace()
    {
        RegisterView* view = open(Register::Defects, 1280);
        auto* page = qobject_cast<RegisterPage*>(f_->nav()->top());
        QVERIFY(page);
        QListView* list = view->listView();
        const QColor orange(0xFF, 0x98, 0x00);
        const BadgeShape badge = badgeIn(list->viewport()->grab(firstRow(view)).toImage(), orange);
        QVERIFY(!badge.box.isEmpty());
        page->enterSelectionMode(view->model()->item(0).id);
        QTRY_VERIFY(view->inSelectionMode());
        const QImage ticked = list->viewport()->grab(firstRow(view)).toImage();
        QVERIFY(badgeIn(ticked, orange).box.isEmpty());
        // The ticked box is filled with the primary blue, centred where the badge was.
        QRect box;
        for (int y = 0; y < ticked.height(); ++y)
            for (int x = 0; x < 100; ++x)
                if (near(ticked.pixelColor(x, y), Theme::colors().primary, 10))
                    box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        QVERIFY2(std::abs(box.center().x() - badge.box.center().x()) <= 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(box.center().x()).arg(badge.box.center().x())));
    }

    // A delete button is red in every register; the copy buttons are grey;
    // the tile's edit button takes the primary blue.
    void rowButtonsTakeTheirColours_data()
    {
        const AppLocalizations t(QStringLiteral("nl"));
        const ThemeColors& c = Theme::colors();
        QTest::addColumn<RegisterItem>("item");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        Defect defect;
        defect.id = 3;
        defect.classification = QStringLiteral("Rd");
        Switchboard board;
        board.id = 4;
        NoodverlichtingInstallation fitting;
        fitting.id = 5;
        SolarInstallation installation;
        installation.id = 6;
        SolarInverter inverter;
        inverter.id = 7;
        inverter.solarInstallationId = 6;
        const RegisterItem solarTileWide = SolarItems::installationItem(installation, true, t);
        const RegisterItem solarActions = SolarItems::actionsItem(6, t);
        const RegisterItem solarInverter = SolarItems::inverterItem(inverter, t);
        QTest::newRow("defect delete") << DefectItems::item(defect, 1, false, t) << DefectItems::deleteKey << c.danger;
        QTest::newRow("switchboard delete")
            << SwitchboardItems::item(board, t) << SwitchboardItems::deleteKey << c.danger;
        QTest::newRow("fitting delete") << NoodverlichtingItems::item(fitting, t) << NoodverlichtingItems::deleteKey
                                        << c.danger;
        QTest::newRow("installation delete, wide") << solarTileWide << SolarItems::deleteKey << c.danger;
        QTest::newRow("tile's Verwijderen") << solarActions << SolarItems::deleteKey << c.danger;
        QTest::newRow("tile's Bewerken") << solarActions << SolarItems::editKey << c.primary;
        QTest::newRow("inverter delete") << solarInverter << SolarItems::deleteKey << c.danger;
        QTest::newRow("inverter copy") << solarInverter << SolarItems::copyKey << c.onSurfaceVariant;
    }
    void rowButtonsTakeTheirColours()
    {
        QFETCH(RegisterItem, item);
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        const auto button = std::find_if(item.buttons.begin(), item.buttons.end(),
                                         [&](const RegisterRowPart& b) { return b.key == key; });
        QVERIFY(button != item.buttons.end());
        QCOMPARE(button->colour, colour);
    }
};

DOVALEK_TEST_MAIN(RegisterCardsTest)

} // namespace register_cards_test_unit
#include "register_cards_test.moc"
