#pragma once
// The daily keys fetched from the card provider, one row per day, kept in
// chavedia.xml as a client dataset's XML data packet (fields DATA, date, and
// CHAVE, text). Rows are never removed. The keys are written protected (see
// ProtectedStore); plain keys of an older file are still read.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ProtectedStore;

class DailyKeyCache {
public:
    static constexpr auto FileName = "chavedia.xml";
    // Room for a protected key, which is longer than the plain one.
    static constexpr int KeyWidth = 200;

    // Empty when the file does not exist; throws std::runtime_error when it
    // exists but is not a data packet.
    static DailyKeyCache load(const QString& path);
    // Throws std::runtime_error when the file cannot be written.
    void save(const QString& path) const;

    // The stored (protected) key of the day's row, if there is one.
    std::optional<QString> storedKey(QDate day) const;
    // The day's row gets the key (protected by `store`), or a row is appended.
    void setKey(QDate day, const QString& plainKey, ProtectedStore& store);

    struct Row {
        QDate day;
        QString storedKey;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};
