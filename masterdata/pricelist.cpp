/*
 * Selects products by the request's filters and lays them out as a paged text report.
 * priceListRows builds the SQL, and writePriceList walks its rows through a PriceListWriter, which
 * tracks the page, line, item number and current supplier. Both steps need the same request,
 * because folding repeated products and grouping by supplier rely on the order chosen in the
 * query. The printed column positions assume the 156 columns set in priceListSettings.
 */
#include "masterdata/pricelist.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int PriceListFirstLine = 6;
constexpr int LastLine = 64;
// Starting at column 23, 48 characters end at column 70, clear of the purchase date at 73.
constexpr int DescriptionWidth = 48;

QString title(const PriceListRequest& request) {
    QString text;
    switch (request.stock) {
    case StockFilter::WithStock:
        text = u"Lista de Precos"_s;
        break;
    case StockFilter::Negative:
        text = u"Lista de Precos (produtos com estoque negativo)"_s;
        break;
    case StockFilter::Zero:
        text = u"Lista de Precos (produtos com estoque zero)"_s;
        break;
    case StockFilter::All:
        text = u"Lista Geral de Precos"_s;
        break;
    }
    return request.brand.isEmpty() ? text : text + u" - "_s + request.brand;
}

class PriceListWriter {
public:
    PriceListWriter(TextReport& report, const ResultSet& rows, const PriceListRequest& request, QString company,
                    QDate today, const std::function<QString(int)>& supplierName)
        : report_(report), rows_(rows), request_(request), company_(std::move(company)), today_(today),
          supplierName_(supplierName) {}

    void write() {
        header();
        std::optional<qint64> previous;
        for (const QVariantList& row : rows_.rows) {
            const qint64 code = valueconversion::toInt64(value(row, u"PRO_CODIGO"_s));
            // The supplier joins repeat a product; the plain list shows it once.
            if (request_.order == PriceListOrder::Simple && previous == code) continue;
            previous = code;
            ++items_;
            product(row);
        }
    }

private:
    QVariant value(const QVariantList& row, const QString& column) const { return row.at(rows_.indexOf(column)); }
    QString text(const QVariantList& row, const QString& column) const { return value(row, column).toString(); }

    // Does not start a page itself: the caller does that for later pages, and the first needs
    // none. Since write calls it before the loop, an empty result still prints one page of
    // headings.
    void header() {
        report_.print(1, 3, company_);
        report_.print(1, 147, today_.toString(u"dd/MM/yyyy"_s));
        report_.print(2, 3, title(request_));
        report_.print(2, 150, u"Pag: "_s + QString::number(++page_).rightJustified(2, u'0'));
        report_.rule(3, 1, 156);
        report_.print(4, 3, u"Codigo"_s);
        report_.print(4, 11, u"Referencia"_s);
        report_.print(4, 23, u"Descricao"_s);
        report_.print(4, 75, u"Ult.Compra"_s);
        report_.print(4, 87, u"N.C.M."_s);
        report_.print(4, 96, u"Grupo"_s);
        if (request_.showStock) report_.print(4, 115, u"  Estoque"_s);
        report_.print(4, 125, u"   Preco"_s);
        report_.print(4, 134, u" Atacado"_s);
        report_.print(4, 143, u"   Acima"_s);
        report_.rule(5, 1, 156);
        line_ = PriceListFirstLine;
    }

    void supplierHeading() {
        line_ += 1;
        const QString name = supplierName_(*supplier_);
        report_.print(line_, 11, u"Fornecedor: "_s + (name.isEmpty() ? QString::number(*supplier_) : name));
        line_ += 2;
    }

    void product(const QVariantList& row) {
        const bool bySupplier = request_.order == PriceListOrder::Supplier;
        const int supplier = value(row, u"FOR_CODIGO"_s).toInt();
        // The page break comes before the supplier test. A supplier that continues gets its
        // heading again under the new page header, while a changed one gets it only from the next
        // block, so it is never printed twice.
        if (line_ > LastLine) {
            report_.newPage();
            header();
            if (bySupplier && supplier_ == supplier) supplierHeading();
        }
        // supplier_ starts empty, which differs from any code, so the first product always gets a
        // heading in this order.
        if (bySupplier && supplier_ != supplier) {
            supplier_ = supplier;
            supplierHeading();
        }
        report_.print(line_, 3,
                      QString::number(valueconversion::toInt64(value(row, u"PRO_CODIGO"_s))).rightJustified(6, u'0'));
        report_.print(line_, 11, text(row, u"REFERENCIA"_s).left(10));
        const QString description = text(row, u"DESCRICAO"_s);
        report_.print(line_, 23, description.left(DescriptionWidth));
        // A description of 60 characters puts 48 on the first line and 12 on the second; beyond 96
        // the text is cut. The line counter moves too, so the date, prices and other columns that
        // follow are printed beside the second part.
        if (description.size() > DescriptionWidth) report_.print(++line_, 23, description.mid(DescriptionWidth, 48));
        const QDate lastPurchase = valueconversion::toDate(value(row, u"ULTIMACOMPRA"_s));
        if (lastPurchase.isValid()) report_.print(line_, 73, lastPurchase.toString(u"dd/MM/yyyy"_s));
        report_.print(line_, 86, text(row, u"NCM"_s));
        report_.print(line_, 96, text(row, u"NOME"_s).left(17));
        const auto money = [&](const QString& column) { return valueconversion::toCurrency(value(row, column)); };
        if (request_.showStock) report_.printNumber(line_, 115, u"####0.000"_s, money(u"QTDATUAL"_s));
        report_.printNumber(line_, 125, u"####0.00"_s, money(u"PRECO"_s));
        report_.printNumber(line_, 134, u"####0.00"_s, money(u"TAB2PRECO"_s));
        report_.printNumber(line_, 143, u"###0.000"_s, money(u"ACIMADE"_s));
        // Five digits from column 152 end exactly at column 156, the edge of the rules.
        report_.print(line_, 152, QString::number(items_).rightJustified(5, u'0'));
        ++line_;
    }

    TextReport& report_;
    // The report, rows, request and name function are held by reference and must outlive the
    // writer; writePriceList uses it as a temporary within one statement.
    const ResultSet& rows_;
    const PriceListRequest& request_;
    QString company_;
    QDate today_;
    const std::function<QString(int)>& supplierName_;
    int page_ = 0;
    int line_ = PriceListFirstLine;
    int items_ = 0;
    std::optional<int> supplier_;
};

}  // namespace

ResultSet priceListRows(Connection& db, const PriceListRequest& request) {
    // The linked supplier is part of each row: a product of two suppliers
    // comes twice, and only the plain list folds it.
    QString sql =
        u"select distinct p.*, g.nome, pd.fornecedor as prodfor_fornecedor from produtos p "
        "left join grupo g on g.codigo = p.gru_codigo "
        "left join prodfor pd on pd.produto = p.pro_codigo "
        "left join fornecedor f on (f.for_codigo = pd.fornecedor or f.for_codigo = p.for_codigo) "
        "where p.pro_codigo is not null"_s;
    Params params;
    // The limit is exclusive: 01/01/2010 itself adds no filter, while 02/01/2010 does. When it
    // applies, products with a null DTLCT drop out, because the comparison is not true for them.
    if (request.cloudSince.isValid() && request.cloudSince > QDate(2010, 1, 1)) {
        sql += u" and p.dtlct >= :dtlct"_s;
        params.insert(u"dtlct"_s, request.cloudSince.startOfDay());
    }
    // ATIVO "S" marks an inactive product.
    if (request.onlyActive) sql += u" and (p.ativo is null or p.ativo <> 'S')"_s;
    if (!request.representative.trimmed().isEmpty()) {
        // Tests either joined supplier, so products with no matching supplier row are left out.
        sql += u" and f.for_representante = :rep"_s;
        params.insert(u"rep"_s, request.representative.trimmed());
    }
    if (!request.brand.isEmpty()) {
        sql += u" and p.marca = :marca"_s;
        params.insert(u"marca"_s, request.brand);
    }
    if (request.supplier) {
        // Compares the product's own supplier, not the ones linked through PRODFOR.
        sql += u" and p.for_codigo = :fornecedor"_s;
        params.insert(u"fornecedor"_s, *request.supplier);
    }
    if (request.group) {
        sql += u" and p.gru_codigo = :grupo"_s;
        params.insert(u"grupo"_s, *request.group);
    }
    // A null QTDATUAL satisfies none of the three comparisons, so such products appear only under
    // All.
    switch (request.stock) {
    case StockFilter::WithStock:
        sql += u" and p.qtdatual > 0"_s;
        break;
    case StockFilter::Negative:
        sql += u" and p.qtdatual < 0"_s;
        break;
    case StockFilter::Zero:
        sql += u" and p.qtdatual = 0"_s;
        break;
    case StockFilter::All:
        break;
    }
    switch (request.order) {
    case PriceListOrder::Simple:
        sql += u" order by p.descricao, p.pro_codigo"_s;
        break;
    case PriceListOrder::Supplier:
        // Sorting by supplier first keeps each supplier's products together, so the writer needs a
        // new heading only where the code changes.
        sql += u" order by p.for_codigo, p.descricao"_s;
        break;
    case PriceListOrder::Numeric:
        sql += u" order by p.pro_codigo"_s;
        break;
    }
    return db.query(sql, params);
}

TextReportSettings priceListSettings() {
    TextReportSettings settings;
    // At 6 lines per inch, 66 lines make a page of 11 inches.
    settings.pageLines = 66;
    settings.columns = 156;
    settings.linesPerInch = 6;
    settings.defaultStyle = TextStyle::Cpi20;
    settings.preview = true;
    settings.title = u"Visualização do Relatório"_s;
    return settings;
}

void writePriceList(TextReport& report, const ResultSet& rows, const PriceListRequest& request, const QString& company,
                    const QDate& today, const std::function<QString(int)>& supplierName) {
    PriceListWriter(report, rows, request, company, today, supplierName).write();
}
