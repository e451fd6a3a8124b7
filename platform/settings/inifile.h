#pragma once
// A Windows-style INI file read and written the way Windows' profile
// functions do it:
// - values are kept verbatim (commas, backslashes, quotes, a leading "="),
//   only the blanks around them are dropped;
// - section and key names match without regard to case, the first
//   occurrence of a duplicate wins;
// - lines starting with ";" are comments;
// - a missing file reads as empty, so every read gives its default.
// Each write goes to disk at once: the file is read again, changed in the one
// line concerned (other lines, their order and comments stay as they were)
// and replaced atomically, so a failed write leaves the old file intact.
//
// Encoding: a file with a byte-order mark is read as the mark says (UTF-8,
// or UTF-16 as Windows editors save "Unicode" files); a file that is valid
// UTF-8 is read as UTF-8; any other file is a legacy one and is read as
// Windows-1252. Files
// are always written as UTF-8 without a byte-order mark, keeping the file's
// line ends (CR LF or LF; new files get LF).

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Currency;

class IniFile {
public:
    // Reads the file now; a missing file is an empty one. Throws
    // std::runtime_error when the file exists but cannot be read.
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    // A value that is not a whole number of the int range ("1.5", "12x", "")
    // gives the default; "0x" starts a hexadecimal number, as Windows allows.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // Stored as an integer: 0 is false, any other number true; not a number gives the default.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    // A decimal number with a comma (or a point) and no grouping: "12,5".
    Currency readDecimal(QStringView section, QStringView key, Currency defaultValue) const;
    // A short date "dd/mm/yyyy".
    QDate readDate(QStringView section, QStringView key, QDate defaultValue) const;

    // Writes throw std::invalid_argument for a name or value that would change
    // the file's structure (line breaks, "=" or a leading "[" or ";" in a key,
    // "]" in a section) and std::runtime_error when the file cannot be saved.
    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);
    // Written with a comma and as few decimals as the value needs: "12,5".
    void writeDecimal(QStringView section, QStringView key, Currency value);
    void writeDate(QStringView section, QStringView key, QDate value);

    void deleteKey(QStringView section, QStringView key);
    // Removes the section with all its lines.
    void eraseSection(QStringView section);
    // Adds an empty section when there is none of that name.
    void addSection(QStringView section);

    QStringList sections() const;
    QStringList keys(QStringView section) const;
    bool sectionExists(QStringView section) const;
    bool valueExists(QStringView section, QStringView key) const;

private:
    struct Location;

    void load();
    void save() const;
    template <typename Change>
    void change(Change&& apply);
    Location locate(QStringView section, QStringView key) const;
    const QString* findValue(QStringView section, QStringView key) const;

    QString path_;
    std::vector<QString> lines_;
    bool crlf_ = false;
};
