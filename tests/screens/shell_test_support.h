#pragma once

// Shared pieces of the shell's widget tests: a root window on a fresh
// temporary database, and answers to the modal questions the pages ask.

#include "app/db/database_service.h"
#include "app/screens/entry_points.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/data_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/veltrano.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/queue_settled.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

namespace dovalek::test {

// A main window with the given home page on a database of its own.
class ShellFixture {
public:
    ShellFixture()
    {
        dirs = std::make_unique<TempAppDirs>();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        root = std::make_unique<Veltrano>();
        root->resize(1100, 800);
        root->show();
        // Shortcuts and focus need the window active, which the platform
        // reports through the event loop.
        if (!QTest::qWaitForWindowActive(root.get()))
            qWarning("the test window never became active");
    }
    ~ShellFixture()
    {
        root.reset();
        test::poolSettled();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::uninstall();
    }
    // The store the fixture installed, to preset or inspect the user's choices.
    MemorySettingsStore& settings() const { return static_cast<MemorySettingsStore&>(SettingsStore::instance()); }
    Navigator* nav() const { return root->navigator(); }

    // Puts `page` on the stack (as its root when the stack is empty) and, for a
    // data page, waits until it has shown what it read or its failure.
    template <class P>
    P* open(P* page)
    {
        if (nav()->depth() == 0)
            root->setHomePage(page);
        else
            nav()->push(page);
        // A page still loading after the wait fails the test's own checks on it.
        if (auto* data = qobject_cast<DataPage*>(page))
            (void)QTest::qWaitFor([data] { return data->states()->state() != LoadStateView::State::Loading; }, 10000);
        return page;
    }
    SnackMessenger* messenger() const { return root->messenger(); }

    std::unique_ptr<TempAppDirs> dirs;
    std::unique_ptr<Veltrano> root;
};

// Waits for the window's queue to run what it holds, its callbacks, and what
// they queued in turn.
inline void settle(ShellFixture& f)
{
    test::settleQueue(*f.root->queue());
}

// Answers the next confirmation question without showing it: yes as if
// confirmed, no as if cancelled. `asked` (when given) gets its title as soon as
// it is asked, while `context` lives.
inline void answerNextQuestion(QObject* context, bool yes, QString* asked = nullptr)
{
    QPointer<QObject> guard(context);
    ConfirmDialog::setNextAnswer(yes, [guard, asked] {
        if (guard && asked)
            *asked = ConfirmDialog::lastAskedTitle();
    });
}

// Waits until `signal` of `object` fires (or the time runs out).
template <typename Object, typename Signal>
bool waitFor(Object* object, Signal signal, int timeoutMs = 10000)
{
    QSignalSpy spy(object, signal);
    return spy.wait(timeoutMs);
}

} // namespace dovalek::test
