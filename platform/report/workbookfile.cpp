#include "platform/report/workbookfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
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
    QTemporaryFile reserved(QFileInfo(path).absoluteDir().filePath(QFileInfo(path).fileName() + u".XXXXXX"_s));
    reserved.setAutoRemove(false);
    if (!reserved.open()) throw notWritten(path, reserved.errorString());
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
    if (error != LXW_NO_ERROR || !replace(temporary_, path_)) {
        QFile::remove(temporary_);
        throw notWritten(path_, error != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(error)) : QString());
    }
}
