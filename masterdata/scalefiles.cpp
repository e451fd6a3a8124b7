/*
 * Turns the products flagged for scales into fixed-width text files. A query selects the rows,
 * buildLines runs one line function on each, and saveScaleFile writes the finished list in one go.
 * A value too wide for its field throws FieldOverflow; buildLines catches it, carries on to find
 * the other bad rows, and then throws a single ScaleFileError before that list reaches the disk.
 * Fields are placed purely by the order of the calls on the record, so a reordered call shifts
 * everything after it.
 */
#include "masterdata/scalefiles.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/settings/inifile.h"
#include "platform/text/fixedwidthrecord.h"
#include "platform/text/windows1252.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Signals one bad row from a line function to buildLines. It does not derive from std::exception,
// so a line function called elsewhere needs its own catch for it.
struct FieldOverflow {
    QString message;
};

// Overflow is refused because a price cut to fit would still read as a valid, wrong price.
FixedWidthRecord scaleRecord(int width) {
    return FixedWidthRecord(width, FixedWidthRecord::Overflow::Refuse,
                            {u"%2 %1 não cabe em %3 posições"_s, [](const QString& m) { throw FieldOverflow{m}; }});
}

// scaleNumber never shortens its result, so the excess reaches the record and is refused: 12345678
// in a field of 7 stops the row.
void number(FixedWidthRecord& record, Currency value, int width, const QString& field) {
    record.text(scaleNumber(value, width), width, field);
}

// The first `n` characters read as a whole number; 0 when they are not one
// ("26 " of "26 g" is not: nothing may follow the digits).
int leadingNumber(const QString& text, int n) {
    const QString head = text.left(n);
    bool ok = false;
    const int value = head.toInt(&ok);
    // QString::toInt accepts trailing blanks, hence the look at the last character. ok comes first
    // because an empty text has no last character. With n = 3, "100g" gives 100 and "5 g" gives 0.
    return ok && head.back().isDigit() ? value : 0;
}

// ATIVO = 'N' is the value that selects a product. nutritionLines edits this text by searching for
// "select *" and " order by pro_codigo", so both must stay spelled exactly so.
QString selection(ScaleRegister reg) {
    return reg == ScaleRegister::Full
               ? u"select * from produtos where (ativo = 'N' or ativo is null) and balanca = 'S' order by pro_codigo"_s
               : u"select * from produtos where ativo = 'N' and balanca = 'S' order by pro_codigo"_s;
}

// One source row, by column name.
class Row {
public:
    Row(const ResultSet& set, int row) : set_(set), row_(row) {}
    QVariant operator[](const QString& column) const { return set_.rows.at(row_).at(set_.indexOf(column)); }
    QString text(const QString& column) const { return (*this)[column].toString(); }
    int code() const { return (*this)[u"PRO_CODIGO"_s].toInt(); }

private:
    // Only a reference, so the result set has to outlive the Row.
    const ResultSet& set_;
    int row_;
};

// Text that is not wholly a number counts as 0 days: " 30 " gives 30, "30 d" gives 0.
int shelfLife(const Row& p) {
    bool ok = false;
    const int days = p.text(u"VALIDADE"_s).trimmed().toInt(&ok);
    return ok ? days : 0;
}

// May still hold a fraction, which scaleNumber rounds later: 12.345 becomes 1234.5 and is written
// as 1235.
Currency priceInCents(const Row& p) { return valueconversion::toCurrency(p[u"PRECO"_s]) * 100; }

// An exact comparison: "kg" in small letters counts as sold by the unit.
bool soldByWeight(const Row& p) { return p.text(u"UNIDADE"_s) == u"KG"; }

// The widths 6 + 1 + 22 + 7 + 3 make up the 39. Code 15 sold by KG at 12.34 for 3 days gives
// 000015, P, the description, 0001234 and 003.
QString filizolaLine(const Row& p) {
    FixedWidthRecord r = scaleRecord(39);
    number(r, p.code(), 6, u"Código"_s);
    r.append(soldByWeight(p) ? u"P" : u"U");
    // Cut beforehand, so a long description is shortened rather than refused as a number would be.
    r.text(p.text(u"DESCRICAO"_s).left(22), 22);
    number(r, priceInCents(p), 7, u"Preço"_s);
    number(r, shelfLife(p), 3, u"Validade"_s);
    return r.finished();
}

QString toledoLine(const Row& p, ScaleRegister reg) {
    FixedWidthRecord r = scaleRecord(150);
    r.append(u"01").append(soldByWeight(p) ? u"0" : u"1");
    number(r, p.code(), 6, u"Código"_s);
    number(r, priceInCents(p), 6, u"Preço"_s);
    number(r, shelfLife(p), 3, u"Validade"_s);
    r.text(p.text(u"DESCRICAO"_s).left(50), 50);
    r.zeros(6).zeros(4);
    number(r, p.code(), 6, u"Código"_s);
    // Tells a blank shelf life from one of zero: blank writes 0, while "0" writes 1 along with the
    // 000 days above.
    r.append(p.text(u"VALIDADE"_s).trimmed().isEmpty() ? u"0" : u"1").append(u"1").zeros(4);
    // The fields before this one fill 90 positions, so these twelve start at 91; the rest brings
    // the line to 150.
    if (reg == ScaleRegister::Full) r.zeros(12);
    else r.blanks(12);
    r.blanks(11).append(u"0").zeros(24).blanks(12);
    return r.finished();
}

QString nutritionLine(const Row& n) {
    // Scales to one decimal without a separator: 12.5 is written as 0125 in a field of 4.
    const auto tenths = [&n](const QString& column) { return valueconversion::toCurrency(n[column]) * 10; };
    FixedWidthRecord r = scaleRecord(45);
    r.append(u"N");
    number(r, n.code(), 6, u"Código"_s);
    r.append(u"0");
    number(r, leadingNumber(n.text(u"NUT_PORCAO"_s), 3), 3, u"Porção"_s);
    number(r, leadingNumber(n.text(u"NUT_QTDPORCAO"_s), 1), 1, u"Unidade de Porção"_s);
    number(r, n[u"NUT_INTMEDIDA"_s].toInt(), 2, u"Parte Inteira"_s);
    number(r, leadingNumber(n.text(u"NUT_FRAC"_s), 1), 1, u"Parte Decimal"_s);
    number(r, leadingNumber(n.text(u"NUT_MEDIDACAS"_s), 2), 2, u"Medida Caseira"_s);
    number(r, n[u"NUT_KCAL"_s].toInt(), 4, u"Calorias"_s);
    number(r, tenths(u"NUT_CARBOID"_s), 4, u"Carboidratos"_s);
    // Three digits of tenths hold at most 99.9; a value of 100 becomes 1000 and refuses the row.
    // The column name doubles as the field name in that message.
    for (const QString& column :
         {u"NUT_PROTEIN"_s, u"NUT_GORDTOT"_s, u"NUT_GORDSAT"_s, u"NUT_GORDTRA"_s, u"NUT_FIBRA"_s})
        number(r, tenths(column), 3, column);
    number(r, tenths(u"NUT_SODIO"_s), 5, u"Sodio"_s);
    return r.finished();
}

// One line per row; the rows that do not fit are gathered and refused together.
QStringList buildLines(const ResultSet& rows, const std::function<QString(const Row&)>& line,
                       const ScaleProgress& progress) {
    QStringList lines;
    QStringList refused;
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        const Row row(rows, i);
        try {
            lines << line(row);
        } catch (const FieldOverflow& overflow) {
            // Name and message go into one arg call, so a percent sign with a digit inside a
            // product name is not taken for a placeholder.
            refused << u"%1 - %2 (%3)"_s.arg(row.code()).arg(row.text(u"DESCRICAO"_s).trimmed(), overflow.message);
        }
        // Refused rows count as done too, so the last call always reaches the total. With no rows
        // it is never called.
        if (progress) progress(i + 1, total);
    }
    if (!refused.isEmpty())
        throw ScaleFileError(
            u"O arquivo da balança não foi gravado: estes produtos têm valores que não cabem "
            u"nele.\n"_s +
            refused.join(u'\n'));
    return lines;
}

QString folderFile(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

}  // namespace

// Both conversions use UTF-8, so accented product names survive the trip through what().
ScaleFileError::ScaleFileError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString ScaleFileError::message() const { return QString::fromStdString(what()); }

ScaleFolders scaleFolders() {
    const IniFile ini(settingsFilePath(gPastaSistema));
    const QDir program(gPastaSistema);
    // QDir leaves an absolute path unchanged, so a setting may also point outside the program
    // folder.
    return {program.absoluteFilePath(ini.readString(u"PASTAS", u"FILIZOLA", u"filizola"_s)),
            program.absoluteFilePath(ini.readString(u"PASTAS", u"TOLEDO", u"toledo"_s))};
}

QString scaleNumber(Currency value, int width) {
    const qint64 whole = value.rounded(0, Rounding::HalfUp).whole();
    // Pads the absolute value and adds the sign afterwards: -5 at width 3 gives -005, one
    // character too many, so number() refuses every value that rounds below zero.
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(width, u'0');
    return whole < 0 ? u"-"_s + digits : digits;
}

QStringList filizolaLines(Connection& db, ScaleRegister reg, const ScaleProgress& progress) {
    return buildLines(db.query(selection(reg)), filizolaLine, progress);
}

QStringList toledoLines(Connection& db, ScaleRegister reg, const ScaleProgress& progress) {
    return buildLines(
        db.query(selection(reg)), [reg](const Row& p) { return toledoLine(p, reg); }, progress);
}

QStringList nutritionLines(Connection& db, ScaleRegister reg) {
    // The subquery may return only the code, and its ordering moves to the outer query. Products
    // without a row in nutri simply yield no line.
    const QString products =
        selection(reg).replace(u"select *"_s, u"select pro_codigo"_s).remove(u" order by pro_codigo"_s);
    const ResultSet rows =
        db.query(u"select n.* from nutri n where n.pro_codigo in ("_s + products + u") order by n.pro_codigo"_s);
    return buildLines(rows, nutritionLine, {});
}

void saveScaleFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    // One byte per character keeps the columns aligned; in UTF-8 an accented letter would take two
    // and push the later fields along.
    for (const QString& line : lines) bytes += toWindows1252(line) + "\r\n";
    QSaveFile file(path);
    // commit runs only after every byte is written, and QSaveFile leaves the old file in place
    // until then. Without the Text flag the CR LF is written as given.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ScaleFileError(
            u"Não foi possível gravar o arquivo %1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString ExportaFilizola(Connection& db, ScaleRegister reg, const ScaleFolders& folders, const ScaleProgress& progress) {
    const QString path = folderFile(folders.filizola, u"cadtxt.txt"_s);
    // The lines are built before saveScaleFile starts, so a refusal leaves the old file alone. No
    // selected products gives an empty file.
    saveScaleFile(path, filizolaLines(db, reg, progress));
    return path;
}

QStringList ExportaToledo(Connection& db, ScaleRegister reg, const ScaleFolders& folders, bool nutrition,
                          const ScaleProgress& progress) {
    const QStringList items = toledoLines(db, reg, progress);
    // Built before the first write, so a refused nutrition row also holds back ITENSMGV.TXT.
    // Progress covers the products only.
    const QStringList facts = nutrition ? nutritionLines(db, reg) : QStringList();
    QStringList written{folderFile(folders.toledo, u"ITENSMGV.TXT"_s)};
    saveScaleFile(written.first(), items);
    if (!facts.isEmpty()) {
        written << folderFile(folders.toledo, u"INFNUTRI.TXT"_s);
        saveScaleFile(written.last(), facts);
    }
    return written;
}
