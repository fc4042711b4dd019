// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/command_thread.h"
#include "core/error.h"

namespace tallyforge {

namespace {

// Answers yes to every question and notes on which thread each call came.
class ThreadNoting : public Interaction {
public:
    bool askYesNo(Question question, const std::string& caption, const std::string& text) override {
        (void)question;
        note(caption + ": " + text);
        return true;
    }
    void showListComparison(const ListComparison& comparison) override { note(comparison.lines.at(0)); }
    void showWarning(const std::string& text) override {
        note(text);
        if (text == "fail") {
            throw Error("the answer failed");
        }
    }
    void showProgress(const std::string& stage, long long done, long long total) override {
        note(stage + ' ' + std::to_string(done) + '/' + std::to_string(total));
    }

    std::vector<std::string> calls;
    std::vector<bool> onTheMainThread;

private:
    void note(const std::string& call) {
        calls.push_back(call);
        onTheMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    }
};

}  // namespace

class TestCommandThread : public QObject {
    Q_OBJECT

private slots:
    void theEventLoopRunsWhileTheCommandDoes();
    void everyCallIsAnsweredOnTheWindowThread();
    void failuresReachTheOtherSide();
};

// A step that lasts until the window's thread has handled an event ends: that thread is free
// while the step runs. A command on the window's own thread would wait the full five seconds.
void TestCommandThread::theEventLoopRunsWhileTheCommandDoes() {
    std::promise<void> handled;
    QTimer::singleShot(0, this, [&handled] { handled.set_value(); });
    std::future_status waited = std::future_status::timeout;
    RunBesideTheEventLoop([&] { waited = handled.get_future().wait_for(std::chrono::seconds(5)); });
    QCOMPARE(waited, std::future_status::ready);
}

// The command's calls, from its own thread and from one it starts, as a parallel step does,
// reach the answers on the window's thread, in order, and bring their answers back.
void TestCommandThread::everyCallIsAnsweredOnTheWindowThread() {
    ThreadNoting answers;
    QObject window;
    WindowThreadInteraction interaction(window, answers);
    std::vector<bool> yes;
    RunBesideTheEventLoop([&] {
        interaction.showProgress("Ranking", 0, 0);
        yes.push_back(interaction.askYesNo(Question::WriteSizesTemplate, "Template", "Create it?"));
        std::thread([&] { interaction.showProgress("Saving", 1, 9); }).join();
        interaction.showListComparison({{}, {}, {"Move_RTL_IA32\tDuplicate"}});
        interaction.showWarning("placeholders");
    });
    interaction.showProgress("After", 0, 0);

    QCOMPARE(answers.calls,
             (std::vector<std::string>{"Ranking 0/0", "Template: Create it?", "Saving 1/9",
                                       "Move_RTL_IA32\tDuplicate", "placeholders", "After 0/0"}));
    QCOMPARE(answers.onTheMainThread, std::vector<bool>(answers.calls.size(), true));
    QCOMPARE(yes, std::vector<bool>{true});
}

// What the command throws comes out of the run; what an answer throws, into the command.
void TestCommandThread::failuresReachTheOtherSide() {
    ThreadNoting answers;
    QObject window;
    WindowThreadInteraction interaction(window, answers);
    std::string caught;
    RunBesideTheEventLoop([&] {
        try {
            interaction.showWarning("fail");
        } catch (const Error& error) {
            caught = error.what();
        }
    });
    QCOMPARE(caught, std::string("the answer failed"));

    try {
        RunBesideTheEventLoop([] { throw Error("Integer overflow"); });
        QFAIL("the command's error is lost");
    } catch (const Error& error) {
        QCOMPARE(std::string(error.what()), std::string("Integer overflow"));
    }
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestCommandThread)
#include "command_thread_test.moc"
