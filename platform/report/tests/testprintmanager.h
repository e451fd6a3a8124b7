#pragma once
// A print manager of the test's own: a CUPS scheduler on a socket in a
// temporary folder, with file printers that keep every job they get (the
// document as sent and the copies asked for). The test process is pointed at
// it, so Qt's printer list and `lp` see these printers only. Started on first
// use, once per process; needs cupsd and lp.

#include <QByteArray>
#include <QString>
#include <vector>

struct PrintedJob {
    int id = 0;
    int copies = 0;
    QString title;
    QByteArray document;
};

namespace testprintmanager {

// The printers: queue name and the description shown to the operator.
inline const QString Laser = QStringLiteral("HP_LaserJet_USB");  // "HP LaserJet USB"
inline const QString DotMatrix = QStringLiteral("EPSON_LX-300");  // "EPSON LX-300"

// Starts the scheduler unless it runs; false, with the reason, when it cannot.
bool start(QString* error = nullptr);
// The jobs the printer has printed so far, in order.
std::vector<PrintedJob> printed(const QString& printer);
// Waits until the printer has printed `count` jobs (up to 30 s) and returns them.
std::vector<PrintedJob> waitForJobs(const QString& printer, size_t count);
// Jobs the scheduler still holds or ever took for the printer, printed or not.
int jobsTaken(const QString& printer);

}  // namespace testprintmanager
