// SPDX-License-Identifier: MIT
#include "app/command_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace tallyforge {

// Carries a command's questions and progress from a worker thread to the window's thread and back.
// The Interaction methods wrap their call in a lambda for onWindowThread, which blocks until it
// has run, so the lambdas may capture arguments and results by reference. RunBesideTheEventLoop
// supplies the other half: it keeps an event loop turning on the calling thread, without which
// those blocked calls would never be served. Both carry exceptions across threads as an
// exception_ptr.
bool WindowThreadInteraction::askYesNo(Question question, const std::string& caption,
                                       const std::string& text) {
    bool yes = false;
    onWindowThread([&] { yes = m_answers.askYesNo(question, caption, text); });
    return yes;
}

void WindowThreadInteraction::showListComparison(const ListComparison& comparison) {
    onWindowThread([&] { m_answers.showListComparison(comparison); });
}

void WindowThreadInteraction::showWarning(const std::string& text) {
    onWindowThread([&] { m_answers.showWarning(text); });
}

// The command waits for its stage to show, so that what the window shows is where the
// command is.
void WindowThreadInteraction::showProgress(const std::string& stage, long long done, long long total) {
    onWindowThread([&] { m_answers.showProgress(stage, done, total); });
}

void WindowThreadInteraction::onWindowThread(const std::function<void()>& call) {
    // A blocking queued call to the thread it is made from would deadlock, so this case calls
    // directly.
    if (QThread::currentThread() == m_window.thread()) {
        call();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &m_window,
        [&] {
            // An exception must not pass through Qt's event delivery, so it is kept here and
            // thrown again on the asking thread.
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void RunBesideTheEventLoop(const std::function<void()>& command) {
    QEventLoop untilEnded;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            command();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, since a quit that came before exec() would be lost; the posted one waits until
        // the loop runs.
        QMetaObject::invokeMethod(&untilEnded, &QEventLoop::quit, Qt::QueuedConnection);
    });
    untilEnded.exec();
    // Joining before `failure` is read and before the locals captured by the worker go out of
    // scope.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tallyforge
