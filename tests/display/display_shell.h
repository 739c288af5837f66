#pragma once

// What the key tests on the real display start from: the program's looks and
// filters, a window of its own shown on the display with a page on top, and
// a fresh inspection to fill.

#include "app/db/database_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <memory>

namespace dovalek::test {

// The program's looks and its application-wide filters, as runApp sets them.
inline void applyProgramLooks()
{
    EntryPoints::instance();
    Theme::apply(*qApp);
}

// A new window with an empty page on top, shown and holding the keyboard,
// and a new inspection; false when the display never gave it the keyboard.
inline bool startShellOnDisplay(std::unique_ptr<ShellFixture>& shell, std::int64_t& inspection)
{
    shell = std::make_unique<ShellFixture>();
    inspection = DatabaseService::instance().createInspection();
    shell->open(new Page);
    return showOnDisplay(shell->root.get());
}

// "+ Nieuwe verdeler" clicked on a wide register: its editor in the pane,
// once loaded, or null when it never came.
inline SwitchboardDetailView* newSwitchboardEditor(SwitchboardsListPage* page)
{
    auto* fab = page->findChild<FloatingActionButton*>();
    if (!fab || !QTest::qWaitFor([fab] { return fab->isVisible() && fab->isEnabled(); }))
        return nullptr;
    clickOn(fab);
    if (!QTest::qWaitFor([page] { return qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor()); }))
        return nullptr;
    auto* editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
    return QTest::qWaitFor([editor] { return editor->isLoaded(); }) ? editor : nullptr;
}

} // namespace dovalek::test
