#pragma once

#include "app/single_instance.h"

#include <QThread>

#include <atomic>

namespace dovalek::test {

// A running program: its instance answers from the event loop of a thread
// of its own, as the first program's window does while a later start waits.
// Header only: for the tests that link the UI library.
class RunningProgram {
public:
    explicit RunningProgram(const QString& folder)
        : instance_(new SingleInstance(folder))
    {
        claim_ = instance_->claim();
        instance_->setBusyCheck([this] { return busy_.load(); });
        QObject::connect(
            instance_, &SingleInstance::activationRequested, instance_, [this] { ++activations_; },
            Qt::DirectConnection);
        instance_->moveToThread(&thread_);
        thread_.start();
    }
    ~RunningProgram()
    {
        QMetaObject::invokeMethod(instance_, [this] {
            delete instance_;
            thread_.quit();
        });
        thread_.wait();
    }

    SingleInstance::Claim claim() const { return claim_; }
    int activations() const { return activations_; }
    void setBusy(bool busy) { busy_ = busy; }

private:
    QThread thread_;
    SingleInstance* instance_;
    SingleInstance::Claim claim_;
    std::atomic<bool> busy_{false};
    std::atomic<int> activations_{0};
};

} // namespace dovalek::test
