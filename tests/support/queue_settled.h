#pragma once

#include "app/ui/db_queue.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <source_location>

namespace dovalek::test {

// Waits for the queue's own completion: every job queued so far has run, its
// callbacks too, and so has whatever those callbacks queued in turn (the
// queue counts a job until its callback returned). What was posted to the UI
// thread before the call is delivered first, since it may queue more. Never a
// number of event-loop passes: a loaded machine runs the queue's thread late,
// not less. Work that comes by a timer or a later posted call is no job of
// the queue's; a test waits for what it shows (QTRY_…).
[[nodiscard]] inline bool queueSettled(DbQueue& queue, int timeoutMs = 30000)
{
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&queue] { return queue.isIdle(); }, timeoutMs);
}

// The same where a check cannot return (a helper that gives a value): a queue
// that does not settle fails the test at the caller's line.
inline void settleQueue(DbQueue& queue, std::source_location at = std::source_location::current())
{
    if (!queueSettled(queue))
        QTest::qFail("the window's queue did not settle", at.file_name(), int(at.line()));
}

// The global pool's own completion, for the jobs of runAsync: every job has
// ended, and the result each posted for the UI thread on its end is delivered
// (to its callback, or dropped with a page that went).
inline void poolSettled()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace dovalek::test
