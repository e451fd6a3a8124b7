/*
 * Runs a private cupsd for the tests and reads back what its printers received. Scheduler writes
 * the configuration and a shell backend into a temporary folder, points CUPS_SERVER at its socket,
 * and waits until lpstat gets an answer. The backend leaves each document and a line in a "jobs"
 * list in its printer's folder, where printed() finds them, while jobsTaken() asks the scheduler
 * itself. All functions share one Scheduler, and start() has to succeed before the others can
 * report jobs.
 */
#include "platform/report/tests/testprintmanager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps each job's document and a line "<job> <copies> <title>" per job.
const char* const Backend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct testfile "Unknown" "File printer of the tests"'; exit 0; }
out="${DEVICE_URI#testfile:}"
cat ${6:+"$6"} > "$out/job-$1" && echo "$1 $4 $3" >> "$out/jobs"
)";

// Empty permissions leave the file as the system creates it. The file is closed first, so its
// buffered content is written out before the mode changes.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

const QFile::Permissions Open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A program that cannot be started gives an empty string, which the callers take as "not running"
// or as no jobs.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class Scheduler {
public:
    bool start(QString& error) {
        if (process_ && process_->state() == QProcess::Running) return true;
        // The comma stores the reason and then returns false; the other failures below do the
        // same.
        if (!folder_.isValid()) return error = u"no temporary folder"_s, false;
        const QDir root(folder_.path());
        // The scheduler runs backends as another user when started by root.
        QFile::setPermissions(root.path(), Open);
        for (const char* sub : {"spool", "tmp", "cache", "state", "bin/backend", "out"})
            root.mkpath(QString::fromLatin1(sub));
        // The system's own helpers are linked in, but not its backend folder: the only backend
        // this scheduler finds is the testfile script written below.
        for (const char* link : {"filter", "daemon", "cgi-bin", "monitor", "notifier"})
            QFile::link(u"/usr/lib/cups/"_s + QString::fromLatin1(link),
                        root.filePath(u"bin/"_s + QString::fromLatin1(link)));
        socket_ = root.filePath(u"cups.sock"_s);

        QByteArray printers;
        for (const auto& [name, description] : {std::pair{testprintmanager::Laser, u"HP LaserJet USB"_s},
                                                std::pair{testprintmanager::DotMatrix, u"EPSON LX-300"_s}}) {
            const QString out = root.filePath(u"out/"_s + name);
            root.mkpath(out);
            // Writable by everyone, because the backend may run under another user and must create
            // its files here.
            QFile::setPermissions(out, Open | QFile::WriteGroup | QFile::WriteOther);
            // The laser printer is the default one.
            const QByteArray tag = name == testprintmanager::Laser ? "DefaultPrinter" : "Printer";
            // The "testfile" scheme makes cupsd run bin/backend/testfile, and the script strips
            // that prefix to get the folder it writes to.
            printers += "<" + tag + " " + name.toUtf8() + ">\nInfo " + description.toUtf8() +
                        "\nDeviceURI testfile:" + out.toUtf8() + "\nState Idle\nAccepting Yes\n</Printer>\n";
        }
        QByteArray files = "ServerRoot " + root.path().toUtf8() + "\nRequestRoot " +
                           root.filePath(u"spool"_s).toUtf8() + "\nTempDir " + root.filePath(u"tmp"_s).toUtf8() +
                           "\nCacheDir " + root.filePath(u"cache"_s).toUtf8() + "\nStateDir " +
                           root.filePath(u"state"_s).toUtf8() + "\nServerBin " + root.filePath(u"bin"_s).toUtf8() +
                           "\nErrorLog " + root.filePath(u"error_log"_s).toUtf8() + "\nAccessLog " +
                           root.filePath(u"access_log"_s).toUtf8() + "\nPageLog " +
                           root.filePath(u"page_log"_s).toUtf8() + "\nDataDir /usr/share/cups\n";
        // Started by an ordinary user, cupsd cannot switch to another account, so it is told to
        // use the current one. Under root the line is left out and cupsd's default user applies.
        if (const passwd* user = getpwuid(geteuid()); user && geteuid() != 0)
            files += "User " + QByteArray(user->pw_name) + "\n";
        const QByteArray conf = "Listen " + socket_.toUtf8() +
                                "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
        if (!writeFile(root.filePath(u"bin/backend/testfile"_s), Backend, Open) ||
            !writeFile(root.filePath(u"printers.conf"_s), printers) ||
            !writeFile(root.filePath(u"cups-files.conf"_s), files) || !writeFile(root.filePath(u"cupsd.conf"_s), conf))
            return error = u"cannot write the scheduler's files"_s, false;

        // Set before any lpstat below is started, since a child process inherits the environment
        // as it is at that moment.
        qputenv("CUPS_SERVER", socket_.toUtf8());
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -f cupsd stays in the foreground; otherwise it would detach, and state() and
        // terminate() would no longer concern the real scheduler.
        process_->start(u"cupsd"_s, {u"-f"_s, u"-c"_s, root.filePath(u"cupsd.conf"_s), u"-s"_s,
                                     root.filePath(u"cups-files.conf"_s)});
        if (!process_->waitForStarted()) return error = u"cupsd: "_s + process_->errorString(), false;
        const QDeadlineTimer deadline(10000);
        // A started process may not be listening yet, so lpstat is asked until it answers.
        // "scheduler is not running" does not contain "is running" and keeps the loop going.
        while (!runTool(u"lpstat"_s, {u"-r"_s}).contains(u"is running"_s)) {
            if (deadline.hasExpired() || process_->state() != QProcess::Running)
                return error = u"cupsd did not start, see "_s + root.filePath(u"error_log"_s), false;
            QThread::msleep(20);
        }
        return true;
    }

    QString outFolder(const QString& printer) const { return folder_.filePath(u"out/"_s + printer); }

    // Runs before the members are destroyed, so cupsd has been stopped by the time the temporary
    // folder is removed. It gets five seconds to end by itself before it is killed.
    ~Scheduler() {
        if (!process_) return;
        process_->terminate();
        if (!process_->waitForFinished(5000)) process_->kill();
        process_->waitForFinished(5000);
    }

private:
    QTemporaryDir folder_;
    QString socket_;
    std::unique_ptr<QProcess> process_;
};

// Built on the first call and destroyed at normal process exit, which is what stops cupsd.
Scheduler& scheduler() {
    static Scheduler instance;
    return instance;
}

}  // namespace

namespace testprintmanager {

bool start(QString* error) {
    QString reason;
    const bool started = scheduler().start(reason);
    if (error) *error = reason;
    return started;
}

std::vector<PrintedJob> printed(const QString& printer) {
    std::vector<PrintedJob> jobs;
    const QString out = scheduler().outFolder(printer);
    QFile list(out + u"/jobs"_s);
    // The backend creates the list with its first job, so no file means nothing has printed yet.
    if (!list.open(QIODevice::ReadOnly)) return jobs;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Skips the empty piece after the last line break.
        if (parts.size() < 2) continue;
        // The title is the rest of the line after two numbers and two spaces, so its own spaces
        // survive: in "7 2 Vendas do dia" it starts at 1 + 1 + 2 = 4.
        PrintedJob job{
            parts[0].toInt(), parts[1].toInt(), QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2)), {}};
        // The backend adds the list line only after the document is fully copied, so a listed job
        // has its whole document.
        QFile document(out + u"/job-"_s + QString::number(job.id));
        if (document.open(QIODevice::ReadOnly)) job.document = document.readAll();
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// On timeout it returns the jobs there are, possibly fewer than asked for, so callers must check
// the size.
std::vector<PrintedJob> waitForJobs(const QString& printer, size_t count) {
    const QDeadlineTimer deadline(30000);
    std::vector<PrintedJob> jobs = printed(printer);
    while (jobs.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        jobs = printed(printer);
    }
    return jobs;
}

int jobsTaken(const QString& printer) {
    const QString list = runTool(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s, printer});
    return int(list.split(u'\n', Qt::SkipEmptyParts).size());
}

}  // namespace testprintmanager
