#include "platform/report/workbookfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

std::runtime_error notWritten(const QString& path, const QString& reason = {}) {
    return std::runtime_error((reason.isEmpty() ? u"Não foi possível gravar %1"_s.arg(path)
                                                : u"Não foi possível gravar %1: %2"_s.arg(path, reason))
                                  .toStdString());
}

// Renames `from` over `to`, replacing it in one step where the system can.
bool replace(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    return QFile::remove(to) && QFile::rename(from, to);
}

}  // namespace

WorkbookFile::WorkbookFile(const QString& path) : path_(path) {
    // Made as any new file of the user's is (the PDFs beside it too), not as a
    // private temporary one: the workbook put in its place keeps that.
    QFile reserved;
    for (int attempt = 0; attempt < 16 && !reserved.isOpen(); ++attempt) {
        reserved.setFileName(path + u".%1"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !reserved.exists()) break;
    }
    if (!reserved.isOpen()) throw notWritten(path, reserved.errorString());
    temporary_ = reserved.fileName();
    reserved.close();
    book_ = workbook_new(QFile::encodeName(temporary_).constData());
    if (!book_) {
        QFile::remove(temporary_);
        throw notWritten(path);
    }
}

WorkbookFile::~WorkbookFile() {
    if (!book_) return;
    workbook_close(book_);
    QFile::remove(temporary_);
}

void WorkbookFile::close() {
    lxw_workbook* book = std::exchange(book_, nullptr);
    const lxw_error error = workbook_close(book);
    // A workbook written over another keeps the permissions that one had.
    if (error == LXW_NO_ERROR && QFile::exists(path_)) QFile::setPermissions(temporary_, QFile::permissions(path_));
    if (error != LXW_NO_ERROR || !replace(temporary_, path_)) {
        QFile::remove(temporary_);
        throw notWritten(path_, error != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(error)) : QString());
    }
}
