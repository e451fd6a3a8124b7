/*
 * Carries raw bytes from open() through send() to close() along one of three routes, chosen by the
 * resolved target. A device gets each block at once, a file is replaced only when close() commits
 * it, and a queue job is gathered in queued_ and handed to lp by close(). Failures come out as
 * std::runtime_error. Only close() completes a file or queue job; destroying the port abandons it.
 */
#include "platform/device/printerport.h"

#include "platform/text/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void failPrinting(const QString& message) { throw std::runtime_error(message.toStdString()); }

constexpr int QueueTimeoutMs = 60000;

}  // namespace

PrinterPort::PrinterPort(PortMap map) : map_(std::move(map)) {}

// For a file, destroying the QSaveFile without commit() discards what was written; for a queue,
// the gathered bytes are never passed to lp.
PrinterPort::~PrinterPort() {
    // A port left open by an exception is released without printing a partial job.
    device_.reset();
}

void PrinterPort::open() {
    // Opening an open port changes nothing, so a name set in the meantime takes effect only after
    // close().
    if (open_) return;
    target_ = map_.resolve(portName_);
    queued_.clear();
    const auto failToOpen = [this](const QFileDevice& file) {
        failPrinting(u"Não foi possível abrir a porta %1 (%2): %3"_s.arg(portName_, target_.path, file.errorString()));
    };
    // A name that is a device (a serial line, a pseudo-terminal) is written in
    // place whatever the map calls it; only a plain file is replaced.
    const QFileInfo existing(target_.path);
    // A folder also passes this test, and the open below then fails with the reason.
    const bool inPlace = target_.kind == PortTarget::Kind::Device ||
                         (target_.kind == PortTarget::Kind::File && existing.exists() && !existing.isFile());
    if (inPlace) {
        auto device = std::make_unique<QFile>(target_.path);
        if (!device->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) failToOpen(*device);
        device_ = std::move(device);
    } else if (target_.kind == PortTarget::Kind::File) {
        // A file gets the whole job or keeps what it had: the job is written
        // beside it and renamed over it when the port closes.
        auto file = std::make_unique<QSaveFile>(target_.path);
        if (!file->open(QIODevice::WriteOnly)) failToOpen(*file);
        device_ = std::move(file);
    }
    open_ = true;
}

void PrinterPort::send(const QByteArray& bytes) {
    if (!open_) failPrinting(u"A porta %1 não está aberta."_s.arg(portName_));
    if (target_.kind == PortTarget::Kind::Queue) {
        queued_ += bytes;
        return;
    }
    // A short write counts as a failure. A file's writes are buffered, so a full disk may show
    // only at commit().
    if (device_->write(bytes) != bytes.size())
        failPrinting(u"Falha ao enviar para a porta %1: %2"_s.arg(portName_, device_->errorString()));
}

void PrinterPort::sendText(const QString& text) { send(toWindows1252(text)); }

void PrinterPort::close() {
    if (!open_) return;
    // Cleared before the steps that can throw, so a failed close still leaves the port closed and
    // ready for a new open().
    open_ = false;
    if (target_.kind == PortTarget::Kind::Queue) {
        submitToQueue();
        return;
    }
    // Taken into a local so that the device is destroyed on the normal return and on a throw
    // alike.
    const std::unique_ptr<QIODevice> device = std::move(device_);
    if (auto* file = qobject_cast<QSaveFile*>(device.get())) {
        if (!file->commit())
            failPrinting(u"Falha ao gravar a porta %1 (%2): %3"_s.arg(portName_, target_.path, file->errorString()));
    } else {
        device->close();
    }
}

void PrinterPort::submitToQueue() {
    const QByteArray job = std::exchange(queued_, {});
    QProcess lp;
    lp.start(u"lp"_s, {u"-d"_s, target_.path, u"-o"_s, u"raw"_s});
    if (!lp.waitForStarted())
        failPrinting(u"Não foi possível chamar o serviço de impressão: %1"_s.arg(lp.errorString()));
    lp.write(job);
    // lp reads the job from its standard input up to the end of file; without this close it would
    // keep waiting for more.
    lp.closeWriteChannel();
    // The exit code means something only after a normal exit, so a time-out and a crash are ruled
    // out first.
    if (!lp.waitForFinished(QueueTimeoutMs) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        failPrinting(u"A fila %1 recusou a impressão: %2"_s.arg(
            target_.path, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
}

QString PrinterPort::description() const {
    PortTarget target;
    try {
        // Resolved afresh instead of read from target_, so the line can be built before open() and
        // for a name that has no mapping.
        target = map_.resolve(portName_);
    } catch (const std::runtime_error&) {
        return u"%1 -> não configurada"_s.arg(portName_);
    }
    switch (target.kind) {
    case PortTarget::Kind::Queue:
        return u"%1 -> fila %2"_s.arg(portName_, target.path);
    case PortTarget::Kind::Device:
        return u"%1 -> dispositivo %2"_s.arg(portName_, target.path);
    case PortTarget::Kind::File:
        break;
    }
    return u"%1 -> arquivo %2"_s.arg(portName_, target.path);
}
