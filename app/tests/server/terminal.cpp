#include "app/tests/server/terminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

Terminal::Terminal(const QString& programFolder, const QStringList& scenario) {
    process_.setWorkingDirectory(programFolder);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Built beside the test program.
    const QString terminal = QCoreApplication::applicationDirPath() + u"/serverterminal"_s;
    process_.start(terminal, QStringList{programFolder} + scenario);
    if (!process_.waitForStarted()) throw std::runtime_error("cannot start " + terminal.toStdString());
}

Terminal::~Terminal() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
}

bool Terminal::readMore(int milliseconds) {
    if (process_.bytesAvailable() == 0 && !process_.waitForReadyRead(milliseconds)) return false;
    partial_ += process_.readAll();
    for (qsizetype end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n')) {
        lines_ << QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
    }
    return true;
}

QString Terminal::waitFor(const QString& prefix, int seconds) {
    const QDeadlineTimer deadline(seconds * 1000);
    for (;;) {
        for (; next_ < lines_.size(); ++next_)
            if (lines_[next_].startsWith(prefix)) return lines_[next_++];
        if (deadline.hasExpired() ||
            (!readMore(int(std::max<qint64>(deadline.remainingTime(), 1))) && process_.state() == QProcess::NotRunning))
            throw std::runtime_error(
                u"the terminal did not say \"%1\"; it said:\n%2"_s.arg(prefix, transcript()).toStdString());
    }
}

void Terminal::send(const QString& line) {
    process_.write((line + u'\n').toUtf8());
    process_.waitForBytesWritten();
}

void Terminal::closeInput() { process_.closeWriteChannel(); }

void Terminal::kill() {
    process_.kill();
    process_.waitForFinished(10000);
}

int Terminal::waitForExit(int seconds) {
    if (!process_.waitForFinished(seconds * 1000)) throw std::runtime_error("the terminal did not end");
    readMore(0);
    return process_.exitCode();
}
