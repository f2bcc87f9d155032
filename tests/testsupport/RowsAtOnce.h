#pragma once

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>

#include "tests/testsupport/RowInChild.h"

namespace testsupport {

// Runs rows side by side, each alone in a child process of this test program, for rows that
// spend their time waiting on programs of their own: on a busy machine they then take their
// turns together instead of one after another. The parent starts the children (at most one per
// core at a time); each row there then stands for its child's result:
//     rows.start(this, {"function", ...});   // in initTestCase, once what they need is there
//     if (rows.ranInChild()) return;          // first in each of those functions
class RowsAtOnce {
public:
    ~RowsAtOnce() {
        waiting_.clear();
        for (auto& [row, child] : rows_) child.process->kill();
        for (auto& [row, child] : rows_) child.process->waitForFinished();
    }

    // Starts a child for every row of `functions` of `test`, with `environment` added to the
    // children's own. Nothing in a child.
    void start(const QObject* test, const QStringList& functions,
               const QProcessEnvironment& environment = {}) {
        if (isRowInChild()) return;
        const QString name = QString::fromLatin1(test->metaObject()->className());
        QProcess list;
        list.start(QCoreApplication::applicationFilePath(), {name, QStringLiteral("-datatags")});
        if (!list.waitForFinished(90 * 1000)) return;  // each row then runs here
        for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
            // "Class function" or "Class function tag"
            const QString words = QString::fromUtf8(line).section(u' ', 1);
            const QString function = words.section(u' ', 0, 0);
            if (!functions.contains(function)) continue;
            const QString tag = words.section(u' ', 1);
            const QString row = tag.isEmpty() ? function : function + u':' + tag;
            if (rows_.count(row)) continue;
            Child& child = rows_[row];
            child.process = std::make_unique<QProcess>();
            setUpRowChild(*child.process, test, row, environment);
            QObject::connect(child.process.get(), &QProcess::finished,
                             [this, &child] { ended(child); });
            QObject::connect(child.process.get(), &QProcess::errorOccurred,
                             [this, &child](QProcess::ProcessError error) {
                                 if (error == QProcess::FailedToStart) ended(child);
                             });
            waiting_.push_back(child.process.get());
        }
        startWaiting();
    }

    // True in the parent once the current row's child has ended (its failure is the row's);
    // false in the child, which then runs the row itself, and for a row that was not started.
    [[nodiscard]] bool ranInChild() {
        if (isRowInChild()) return false;
        const auto found = rows_.find(currentRow());
        if (found == rows_.end()) return false;
        Child& child = found->second;
        if (!child.ended) {
            QEventLoop loop;
            QObject::connect(child.process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
            QObject::connect(child.process.get(), &QProcess::errorOccurred, &loop,
                             &QEventLoop::quit);
            // Only for a child that never ends: CTest would end the whole class.
            QTimer::singleShot(90 * 1000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!child.ended) child.process->kill();
        reportRowChild(*child.process,
                       child.ended && child.process->error() != QProcess::FailedToStart);
        return true;
    }

private:
    struct Child {
        std::unique_ptr<QProcess> process;
        bool ended = false;
    };

    void ended(Child& child) {
        if (child.ended) return;
        child.ended = true;
        --running_;
        startWaiting();
    }

    void startWaiting() {
        while (running_ < QThread::idealThreadCount() && !waiting_.empty()) {
            ++running_;
            QProcess* next = waiting_.front();
            waiting_.pop_front();
            next->start();
        }
    }

    std::map<QString, Child> rows_;
    std::deque<QProcess*> waiting_;
    int running_ = 0;
};

}  // namespace testsupport
