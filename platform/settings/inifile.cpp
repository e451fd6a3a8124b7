/*
 * Reads and edits an INI file as a list of text lines, so that comments, blank lines and the order
 * of entries survive a change. load() fills lines_, and locate() parses them again on each lookup,
 * so there is no index to keep in step. Reads answer from memory, while a write goes through
 * change(), which loads the file again, edits the lines and saves them. Names match without case
 * and the first match wins. The file is written as UTF-8 whatever encoding it was read in, with
 * the line end found when loading.
 */
#include "platform/settings/inifile.h"

#include "platform/text/currency.h"
#include "platform/text/dates.h"
#include "platform/text/windows1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Blank lines, comments (";") and lines without "=" are Other.
enum class LineKind { Other, Section, Entry };

// The views point into the line that was parsed, so that string must stay alive and unchanged
// while they are used.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    QStringView name;  // section or key name, trimmed
    QStringView value;  // entry value, trimmed
};

// " Porta = 3050 " gives the name "Porta" and the value "3050". Only the first "=" splits, so
// "a=b=c" has the value "b=c", and a ";" inside a value belongs to it. A header without "]" takes
// the rest of the line as its name.
ParsedLine parseLine(const QString& line) {
    const QStringView text = QStringView(line).trimmed();
    if (text.startsWith(u';')) return {};
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        return {LineKind::Section, text.mid(1, close < 0 ? -1 : close - 1).trimmed(), {}};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0) return {};
    return {LineKind::Entry, text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasLineBreak(QStringView text) { return text.contains(u'\n') || text.contains(u'\r'); }

QStringView checkedSection(QStringView section) {
    section = section.trimmed();
    // A name with "]" would be cut there when read back, and a line break would split the header
    // into two lines.
    if (section.isEmpty() || hasLineBreak(section) || section.contains(u']'))
        throw std::invalid_argument("nome de seção inválido no arquivo de configuração: " +
                                    section.toString().toStdString());
    return section;
}

QStringView checkedKey(QStringView key) {
    key = key.trimmed();
    // These forms would be read back as something else: "=" ends the name early, a leading "["
    // makes a header and a leading ";" a comment.
    if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';'))
        throw std::invalid_argument("nome de chave inválido no arquivo de configuração: " +
                                    key.toString().toStdString());
    return key;
}

// Whole numbers as the Windows-era reader takes them: optional sign and
// decimal digits, or hexadecimal after "0x" or "$".
std::optional<int> parseInteger(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.size() > 2 && text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty()) return std::nullopt;
    // Decimal text must fit an int: 2147483647 at most, or 2147483648 after a minus. Hexadecimal
    // may use all 32 bits, and the cast below turns the upper half negative.
    const qint64 limit = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                    : qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) return std::nullopt;
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    if (base == 16) value = qint32(quint32(value));  // "$FFFFFFFF" is -1
    return int(negative ? -value : value);
}

QString entryLine(QStringView key, QStringView value) {
    QString line;
    line += key;
    line += u'=';
    line += value;
    return line;
}

QString sectionLine(QStringView section) {
    QString line;
    line += u'[';
    line += section;
    line += u']';
    return line;
}

// A byte-order mark names the encoding (Windows editors save "Unicode" files
// as UTF-16 with one); without it, UTF-8 when the bytes are valid UTF-8,
// else Windows-1252.
QString decodeFileText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // decode() converts only when its result is turned into a QString, so hasError() is asked
    // after that.
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

}  // namespace

// Line indexes into lines_, good only until the lines change. For the lines "[A]", "x=1", "" and
// "[B]", looking up x in A gives sectionLine 0, keyLine 1, lastEntry 1 and sectionEnd 3.
struct IniFile::Location {
    qsizetype sectionLine = -1;  // header line, -1 when the section is missing
    qsizetype sectionEnd = -1;  // first line after the section
    qsizetype lastEntry = -1;  // last key line of the section, else the header
    qsizetype keyLine = -1;  // the key's line, -1 when missing
};

IniFile::IniFile(QString path) : path_(std::move(path)) { load(); }

void IniFile::load() {
    lines_.clear();
    crlf_ = false;
    QFile file(path_);
    // A missing file counts as an empty one, and the first write creates it. A file that exists
    // but cannot be opened throws.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            u"Não foi possível ler o arquivo de configuração %1: %2"_s.arg(path_, file.errorString()).toStdString());
    const QString text = decodeFileText(file.readAll());
    // One CRLF is enough: a file with mixed line ends is saved with CRLF throughout.
    crlf_ = text.contains(u"\r\n"_s);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        lines_.push_back(line.toString());
    }
    if (!lines_.empty() && lines_.back().isEmpty()) lines_.pop_back();  // the final line end
}

void IniFile::save() const {
    const QString eol = crlf_ ? u"\r\n"_s : u"\n"_s;
    QString text;
    for (const QString& line : lines_) text += line + eol;
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a failed
    // write leaves the old content in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(
            u"Não foi possível gravar o arquivo de configuração %1: %2"_s.arg(path_, file.errorString()).toStdString());
}

// Applies a change to the file as it is on disk now and saves it; on failure
// the object keeps the file's last content.
template <typename Change>
void IniFile::change(Change&& apply) {
    // Loading first keeps what another program wrote since the last read. It also replaces lines_,
    // so a change must call locate() inside its lambda and not use an older result.
    load();
    if (!apply()) return;
    try {
        save();
    } catch (...) {
        load();
        throw;
    }
}

// Only the first section of the name is searched, up to the next header, and the first of several
// equal keys counts. An empty key just finds the section. If the section is missing, the other
// fields stay -1 and sectionEnd is the number of lines.
IniFile::Location IniFile::locate(QStringView section, QStringView key) const {
    section = section.trimmed();
    key = key.trimmed();
    Location where;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const ParsedLine line = parseLine(lines_[i]);
        if (line.kind == LineKind::Section) {
            if (where.sectionLine >= 0) {
                where.sectionEnd = i;
                return where;
            }
            if (sameName(line.name, section)) where.sectionLine = where.lastEntry = i;
        } else if (where.sectionLine >= 0 && line.kind == LineKind::Entry) {
            where.lastEntry = i;
            if (where.keyLine < 0 && !key.isEmpty() && sameName(line.name, key)) where.keyLine = i;
        }
    }
    where.sectionEnd = qsizetype(lines_.size());
    return where;
}

const QString* IniFile::findValue(QStringView section, QStringView key) const {
    const Location where = locate(section, key);
    return where.keyLine < 0 ? nullptr : &lines_[where.keyLine];
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const {
    const QString* line = findValue(section, key);
    return line ? parseLine(*line).value.toString() : defaultValue;
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const {
    const QString* line = findValue(section, key);
    if (!line) return defaultValue;
    return parseInteger(parseLine(*line).value).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

Currency IniFile::readDecimal(QStringView section, QStringView key, Currency defaultValue) const {
    const QString* line = findValue(section, key);
    if (!line) return defaultValue;
    const QStringView text = parseLine(*line).value;
    // Text with both separators, such as "1.234,56", is not interpreted and gives the default.
    // Text with a comma or no separator goes to parse(), text with only a point to parsePlain().
    const bool comma = text.contains(u','), point = text.contains(u'.');
    std::optional<Currency> value;
    if (!point) value = Currency::parse(text);
    else if (!comma) value = Currency::parsePlain(text);
    return value.value_or(defaultValue);
}

QDate IniFile::readDate(QStringView section, QStringView key, QDate defaultValue) const {
    const QString* line = findValue(section, key);
    if (!line) return defaultValue;
    return parseShortDate(parseLine(*line).value).value_or(defaultValue);
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value) {
    section = checkedSection(section);
    key = checkedKey(key);
    if (hasLineBreak(value))
        throw std::invalid_argument("valor com quebra de linha no arquivo de configuração, chave " +
                                    key.toString().toStdString());
    change([&] {
        const Location where = locate(section, key);
        if (where.keyLine >= 0) {
            // Keeps the key's spelling from the file, but spaces around "=" go: with "Porta = 1",
            // writing 2 under "porta" gives "Porta=2".
            lines_[where.keyLine] = entryLine(parseLine(lines_[where.keyLine]).name, value);
        } else if (where.sectionLine >= 0) {
            // Goes after the last key and not at sectionEnd, so blank lines and comments before
            // the next header stay below it.
            lines_.insert(lines_.begin() + where.lastEntry + 1, entryLine(key, value));
        } else {
            lines_.push_back(sectionLine(section));
            lines_.push_back(entryLine(key, value));
        }
        return true;
    });
}

void IniFile::writeInteger(QStringView section, QStringView key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value) {
    writeString(section, key, value ? u"1" : u"0");
}

void IniFile::writeDecimal(QStringView section, QStringView key, Currency value) {
    // Drops trailing zeros and then a bare point: "12.5000" becomes "12,5" and "10.0000" becomes
    // "10". This needs a text with a point, as the zero of a plain "10" would go too. Text with a
    // comma is what readDecimal() passes to parse().
    QString text = value.toPlain();
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    writeString(section, key, text.replace(u'.', u','));
}

void IniFile::writeDate(QStringView section, QStringView key, QDate value) {
    writeString(section, key, formatShortDate(value));
}

void IniFile::deleteKey(QStringView section, QStringView key) {
    change([&] {
        const Location where = locate(section, key);
        if (where.keyLine < 0) return false;
        lines_.erase(lines_.begin() + where.keyLine);
        return true;
    });
}

void IniFile::eraseSection(QStringView section) {
    change([&] {
        const Location where = locate(section, {});
        if (where.sectionLine < 0) return false;
        lines_.erase(lines_.begin() + where.sectionLine, lines_.begin() + where.sectionEnd);
        return true;
    });
}

void IniFile::addSection(QStringView section) {
    section = checkedSection(section);
    change([&] {
        if (locate(section, {}).sectionLine >= 0) return false;
        lines_.push_back(sectionLine(section));
        return true;
    });
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const QString& text : lines_) {
        const ParsedLine line = parseLine(text);
        if (line.kind == LineKind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name.toString());
    }
    return names;
}

QStringList IniFile::keys(QStringView section) const {
    const Location where = locate(section, {});
    QStringList names;
    // The test of sectionLine is needed: for a missing section the loop would start at 0 and run
    // to the end of the file, listing the keys of all sections.
    for (qsizetype i = where.sectionLine + 1; where.sectionLine >= 0 && i < where.sectionEnd; ++i) {
        const ParsedLine line = parseLine(lines_[i]);
        if (line.kind == LineKind::Entry && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name.toString());
    }
    return names;
}

bool IniFile::sectionExists(QStringView section) const { return locate(section, {}).sectionLine >= 0; }

// A key with nothing after "=" exists too, and readString() then gives an empty string and not the
// default.
bool IniFile::valueExists(QStringView section, QStringView key) const { return findValue(section, key) != nullptr; }
