#pragma once
// The test's side of a terminal process (serverterminal): started on a
// program folder with a scenario, read line by line, written to, killed.

#include <QProcess>
#include <QStringList>

class Terminal {
public:
    Terminal(const QString& programFolder, const QStringList& scenario);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The next line that starts with `prefix` (earlier lines are passed
    // over). Throws when the terminal ends or says nothing of the kind within
    // `seconds`, with everything it said.
    QString waitFor(const QString& prefix, int seconds = 120);
    void send(const QString& line);
    void closeInput();
    // SIGKILL, as a crash or a pulled plug: no clean-up runs.
    void kill();
    int waitForExit(int seconds = 120);
    QString transcript() const { return lines_.join(u'\n'); }

private:
    bool readMore(int milliseconds);

    QProcess process_;
    QStringList lines_;
    QByteArray partial_;
    qsizetype next_ = 0;
};
