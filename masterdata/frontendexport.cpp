/*
 * Writes the products to a text file of fixed-width lines for the front end. writeFrontEndFile
 * reads the table in batches, frontEndLine turns each product into one line, and digits guards the
 * width of every number in it. A value that does not fit throws FrontEndExportError and ends the
 * whole export.
 */
#include "masterdata/frontendexport.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/valueconversion.h"
#include "platform/text/accents.h"
#include "platform/text/windows1252.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr int BatchRows = 2000;

[[noreturn]] void refuse(const FrontEndProduct& product, const QString& what) {
    throw FrontEndExportError(u"Produto %1: %2 não cabe no arquivo produto.txt."_s.arg(product.code).arg(what));
}

// 42 in width 6 becomes 000042, while 1234567 is refused rather than cut. The sign needs its own
// test: -5 would be padded to 0000-5 and pass the width check.
QString digits(qint64 value, int width, const FrontEndProduct& product, const QString& what) {
    const QString text = QString::number(value).rightJustified(width, u'0');
    if (value < 0 || text.size() > width) refuse(product, what);
    return text;
}

// A whole number of up to 64 bits; anything else counts as 0.
qint64 barCodeNumber(const QVariant& stored) {
    bool ok = false;
    const qint64 number = stored.toString().toLongLong(&ok);
    return ok ? number : 0;
}

// Prices go out as whole cents without a separator: 12.34 becomes 1234.
qint64 cents(Currency money) { return (money * 100).rounded(0).whole(); }

}  // namespace

FrontEndExportError::FrontEndExportError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString FrontEndExportError::message() const { return QString::fromStdString(what()); }

QString frontEndLine(const FrontEndProduct& product) {
    // The term price fills the last two columns, so it is converted once and used twice.
    const QString term = digits(cents(product.termPrice), 11, product, u"o preço a prazo"_s);
    return digits(product.code, 6, product, u"o código"_s) +
           digits(barCodeNumber(product.barCode), 13, product, u"o código de barras"_s) +
           RetiraAcentos(product.description.left(20).leftJustified(20)) + u"UN"_s +
           digits(cents(product.price), 11, product, u"o preço"_s) + term + term;
}

qint64 writeFrontEndFile(Connection& db, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an exception
    // before that leaves an existing file unchanged.
    QSaveFile file(path);
    const auto failed = [&] {
        return FrontEndExportError(
            u"Não foi possível gravar o arquivo %1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly)) throw failed();
    const std::unique_ptr<Cursor> products = db.openCursor(
        u"select pro_codigo, pro_codbarras, descricao, preco, prprazo from produtos order by pro_codigo"_s);
    qint64 written = 0;
    QList<QVariantList> rows;
    while (!products->atEnd()) {
        // Emptied before each fetch, so memory holds one batch and no row is written twice.
        rows.clear();
        products->fetch(BatchRows, rows);
        QByteArray bytes;
        for (const QVariantList& row : rows) {
            const FrontEndProduct product{valueconversion::toInt64(row.at(0)), row.at(1), row.at(2).toString(),
                                          valueconversion::toCurrency(row.at(3)),
                                          valueconversion::toCurrency(row.at(4))};
            bytes += toWindows1252(frontEndLine(product)) + "\r\n";
        }
        // A short write counts as a failure too.
        if (file.write(bytes) != bytes.size()) throw failed();
        written += rows.size();
    }
    if (!file.commit()) throw failed();
    return written;
}
