#pragma once
// A spreadsheet written under a temporary name beside its file and renamed over
// it once closed: a job that stops half-way leaves the file that was there whole.

#include <QString>

struct lxw_workbook;

class WorkbookFile {
public:
    // Throws std::runtime_error when the folder cannot take the file.
    explicit WorkbookFile(const QString& path);
    // A workbook never closed is dropped with its temporary file.
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    lxw_workbook* book() const { return book_; }
    // Writes the workbook and puts it in place. Throws std::runtime_error.
    void close();

private:
    QString path_;
    QString temporary_;
    lxw_workbook* book_ = nullptr;
};
