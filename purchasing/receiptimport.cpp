/*
 * Turns a parsed supplier NF-e into a goods receipt inside a single transaction.
 * importSupplierInvoice checks the parties, finds or registers the supplier, because its code is
 * part of the receipt key, writes the header, keeps the instalments and stores the items one by
 * one. lineOf builds each line as a map of columns to values, matching it to a product or giving
 * it a placeholder code, and addReceiptLine stores it and applies it to its product. Leaving
 * without the commit undoes everything, a newly registered supplier or town included.
 * moveToImported stands apart and only files the given file away.
 */
#include "purchasing/receiptimport.h"

#include "app/nextcode.h"
#include "masterdata/typedsearch.h"
#include "nfe/model/nfe.h"
#include "nfe/model/taxcodes.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "purchasing/keycollision.h"
#include "purchasing/receiptcalc.h"
#include "purchasing/receiptheader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// A CNPJ or CPF compared whole: the letters of the CNPJs issued since July
// 2026 kept (in capitals), punctuation and blanks dropped.
QString receiptDocumentKey(const QString& text) {
    // Example: "12.abc.345/01de-35" becomes "12ABC34501DE35". Text with no letter or digit gives
    // an empty key, which callers must treat as no document.
    QString key;
    for (const QChar c : text)
        if (c.isLetterOrNumber()) key += c.toUpper();
    return key;
}

// The same reduction of a stored column, in SQL.
QString storedDocumentKey(const QString& column) {
    // The column name is spliced into the SQL text, so it must come from the code and never from
    // data; the value it is compared with is bound as :doc.
    return u"upper(replace(replace(replace(replace(coalesce(%1, ''), '.', ''), '/', ''), '-', ''), ' ', ''))"_s.arg(
        column);
}

QVariant dateValue(const QDateTime& when) { return when.isValid() ? QVariant(when) : QVariant(); }

// Looks the town up by its IBGE code and registers it when absent, with name and state cut to 30
// and 2 characters. It runs in the caller's transaction, so a failed import takes the new town
// back out.
int townOf(Connection& db, const TenderEmit& address) {
    const QString ibge = QString::number(address.cMun);
    const QVariant found =
        db.value(u"select first 1 cid_codigo from cidade where cid_ibge = :ibge"_s, {{u"ibge"_s, ibge}});
    if (!found.isNull()) return int(toInt64(found));
    return insertWithNextCode(db, {u"CIDADE"_s, u"CID_CODIGO"_s, {}, {}}, [&](Connection& c, int code) {
        c.execute(
            u"insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values (:cod, :nome, :uf, :ibge)"_s,
            {{u"cod"_s, code}, {u"nome"_s, address.xMun.left(30)}, {u"uf"_s, address.UF.left(2)}, {u"ibge"_s, ibge}});
    });
}

struct Supplier {
    int code = 0;
    QString name;
};

// Found by its whole CNPJ (or CPF) however it was punctuated; never by an
// empty key, which would match every supplier stored without one.
std::optional<Supplier> storedSupplier(Connection& db, const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    // When several suppliers share the document the lowest code wins, so repeated imports land on
    // the same one. Both columns are searched with one key because the invoice has a single field
    // for either document.
    const ResultSet found = db.query(u"select first 1 for_codigo, for_nome from fornecedor where "_s +
                                         storedDocumentKey(u"for_cgc"_s) + u" = :doc or "_s +
                                         storedDocumentKey(u"for_cpf"_s) + u" = :doc order by for_codigo"_s,
                                     {{u"doc"_s, key}});
    if (found.rows.isEmpty()) return std::nullopt;
    return Supplier{int(toInt64(found.rows.first().at(0))), toText(found.rows.first().at(1))};
}

// Holds the CNPJ's row until the import ends: another terminal registering
// the same supplier meanwhile is refused instead of registering it twice.
void claimSupplierRegistration(Connection& db, const QString& key) {
    try {
        // The statement writes the row whether or not it exists, and that write is what keeps a
        // second transaction from claiming the same CNPJ until this one ends. A plain read would
        // hold nothing back.
        db.execute(u"update or insert into fornecedor_cnpj (cnpj) values (:cnpj) matching (cnpj)"_s,
                   {{u"cnpj"_s, key}});
    } catch (const DatabaseError& error) {
        if (!isKeyCollision(error)) throw;
        throw std::runtime_error(
            "Este fornecedor está sendo cadastrado por outro terminal. Aguarde e importe a nota novamente.");
    }
}

// A new supplier stores its CNPJ formatted.
Supplier supplierOf(Connection& db, const TEmit& emitter) {
    const QString key = receiptDocumentKey(emitter.CNPJCPF);
    if (std::optional<Supplier> found = storedSupplier(db, key)) return *found;
    claimSupplierRegistration(db, key);
    // Looked for again under the claim: another terminal may have registered
    // it since the first look.
    if (std::optional<Supplier> found = storedSupplier(db, key)) return *found;
    const TenderEmit& address = emitter.enderEmit;
    // The town is settled only after both looks have failed, so an invoice of a known supplier
    // adds no town.
    const int town = townOf(db, address);
    const int code = insertWithNextCode(db, {u"FORNECEDOR"_s, u"FOR_CODIGO"_s, {}, {}}, [&](Connection& c, int code) {
        c.execute(
            u"insert into fornecedor (for_codigo, for_nome, cid_codigo, for_endereco, for_endnumero, for_bairro, "
            "for_estado, for_cgc, for_obsv, for_inscrest) values (:cod, :nome, :cid, :ender, :num, :bairro, :uf, "
            ":cgc, :fone, :ie)"_s,
            {{u"cod"_s, code},
             {u"nome"_s, emitter.xNome.left(50)},
             {u"cid"_s, town},
             {u"ender"_s, address.xLgr.left(50)},
             {u"num"_s, address.nro.left(10)},
             {u"bairro"_s, address.xBairro.left(30)},
             {u"uf"_s, address.UF.left(2)},
             {u"cgc"_s, formattedCnpj(key)},
             {u"fone"_s, address.fone},
             {u"ie"_s, emitter.IE.left(20)}});
    });
    return {code, emitter.xNome.left(50)};
}

// False when another terminal has stored (or is storing) the same receipt.
bool insertHeader(Connection& db, const ReceiptKey& key, const TNFe& nfe) {
    const TICMSTot& totals = nfe.total.ICMSTot;
    Params params = key.params();
    // The Id is the access key behind the prefix "NFe"; mid(3) leaves the key alone, and an Id
    // without the prefix is kept whole.
    params.insert(u"chave"_s, nfe.infNFe.Id.startsWith(u"NFe"_s) ? nfe.infNFe.Id.mid(3) : nfe.infNFe.Id);
    params.insert(u"data"_s, dateValue(nfe.ide.dEmi));
    params.insert(u"receb"_s, QDateTime(shopToday(), QTime()));
    // Only the first instalment's due date goes on the header, null when the invoice has none;
    // importSupplierInvoice keeps the full list.
    params.insert(u"vencto"_s,
                  nfe.cobr.dup.Count() > 0 ? QVariant(QDateTime(nfe.cobr.dup.Items(0).dVenc, QTime())) : QVariant());
    const std::pair<const char*, Currency> values[] = {
        {"desc", totals.vDesc},   {"icms", totals.vICMS},    {"ipi", totals.vIPI},
        {"frete", totals.vFrete}, {"outras", totals.vOutro}, {"basesub", totals.vBCST},
        {"icmssub", totals.vST},  {"totprod", totals.vProd}, {"totnf", totals.vNF}};
    for (const auto& [name, value] : values) params.insert(QLatin1String(name), currencyValue(value));
    try {
        db.execute(
            u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_chave, cfo_codigo, com_data, "
            "com_recebimento, com_vencto, com_desconto, com_icms, com_ipi, com_frete, com_outras, com_basesub, "
            "com_icmssub, com_totprod, com_totnf, com_incomplete) values (:emp, :forn, :nota, :serie, :chave, "
            "'1102', :data, :receb, :vencto, :desc, :icms, :ipi, :frete, :outras, :basesub, :icmssub, :totprod, "
            ":totnf, 1)"_s,
            params);
    } catch (const DatabaseError& error) {
        // receiptExists cannot see a receipt another transaction has not committed yet, so the
        // table's key decides here, and false lets the caller report the invoice as already
        // received.
        if (isKeyCollision(error)) return false;
        throw;
    }
    return true;
}

struct MatchedProduct {
    QVariant code, description, margin, price, termPrice;
};

std::optional<MatchedProduct> matchedProductWhere(Connection& db, const QString& from, const Params& params) {
    const ResultSet found =
        db.query(u"select first 1 p.pro_codigo, p.descricao, p.margem, p.preco, p.prprazo from "_s + from, params);
    if (found.rows.isEmpty()) return std::nullopt;
    const QVariantList& p = found.rows.first();
    return MatchedProduct{p.at(0), p.at(1), p.at(2), p.at(3), p.at(4)};
}

std::optional<MatchedProduct> matchBySupplierCode(Connection& db, int supplier, const QString& code) {
    // The supplier's own code in PRODFOR comes first. The product reference is not tied to a
    // supplier, so it is tried only when that finds nothing.
    if (auto found = matchedProductWhere(db,
                                         u"prodfor f join produtos p on p.pro_codigo = f.produto "
                                         "where f.fornecedor = :forn and f.for_produto = "_s +
                                             wideTextParam(u"cod"_s),
                                         {{u"forn"_s, supplier}, {u"cod"_s, code}}))
        return found;
    return matchedProductWhere(db, u"produtos p where p.referencia = "_s + wideTextParam(u"cod"_s), {{u"cod"_s, code}});
}

// The result is both matched against and recorded on the line. With trimming on, a code of 18
// characters comes back whole and one of 25 keeps its first 20.
QString supplierCodeOf(const TProd& prod, bool trims) {
    if (!trims) return prod.cProd;
    const QString code = prod.cProd.trimmed();
    return code.size() > 15 ? code.left(20) : code;
}

ReceiptLine lineOf(Connection& db, const ReceiptKey& key, const TDetCollectionItem& det, int position,
                   const InvoiceImportOptions& options, bool ownCodes) {
    const TProd& prod = det.prod;
    const TICMS& icms = det.imposto.ICMS;
    const QString supplierCode = supplierCodeOf(prod, options.trimsSupplierCode);
    ReceiptLine line;
    // Kept on the line because recordSupplierCode copies it to PRODFOR when the line is applied,
    // which lets the next invoice match by it.
    line.insert(u"ICO_DESCOMPRA"_s, supplierCode.left(60));
    // With own codes the code must be a number and an existing product. Otherwise the line gets
    // product 0 and an empty description, not a placeholder code.
    if (ownCodes) {
        bool number = false;
        const int code = supplierCode.toInt(&number);
        const std::optional<MatchedProduct> own =
            number ? matchedProductWhere(db, u"produtos p where p.pro_codigo = :pro"_s, {{u"pro"_s, code}})
                   : std::nullopt;
        line.insert(u"PRO_CODIGO"_s, own ? own->code : QVariant(0));
        line.insert(u"PRO_DESCRICAO"_s, own ? own->description : QVariant(QString()));
        if (own) {
            line.insert(u"ICO_MARGEM"_s, own->margin);
            line.insert(u"ICO_VENDA"_s, own->price);
            line.insert(u"ICO_PRPRAZO"_s, own->termPrice);
        }
    } else if (const auto matched = matchBySupplierCode(db, key.supplier, supplierCode)) {
        line.insert(u"PRO_CODIGO"_s, matched->code);
        line.insert(u"PRO_DESCRICAO"_s, matched->description);
        line.insert(u"ICO_MARGEM"_s, matched->margin);
        line.insert(u"ICO_VENDA"_s, matched->price);
        line.insert(u"ICO_PRPRAZO"_s, matched->termPrice);
    } else {
        // The item's zero-based position is appended as text: position 0 gives 999990 and position
        // 12 gives 9999912. The codes differ within the receipt, and isPlaceholderProduct
        // recognises them by their prefix.
        line.insert(u"PRO_CODIGO"_s, (u"99999"_s + QString::number(position)).toInt());
        line.insert(u"PRO_DESCRICAO"_s, prod.xProd.left(250));
    }
    // Only the unit cost is divided: with a divisor of 12 a price of 24 becomes 2, while quantity
    // and total stay as invoiced. A missing unit price counts as zero.
    const Currency unitCost = prod.vUnCom.toCurrency().value_or(Currency()) / options.unitDivisor;
    line.insert(u"ICO_ITEM"_s, prod.nItem);
    line.insert(u"ICO_CODBARRAS"_s, prod.cEAN.left(20));
    line.insert(u"ICO_NCM"_s, prod.NCM.left(8));
    line.insert(u"ICO_QUANTIDADE"_s, currencyValue(prod.qCom));
    line.insert(u"ICO_UNITARIO"_s, currencyValue(unitCost));
    line.insert(u"ICO_TOTAL"_s, currencyValue(prod.vProd));
    line.insert(u"CFO_CODIGO"_s, prod.CFOP.left(7));
    line.insert(u"ICO_DESCONTO"_s, currencyValue(prod.vDesc));
    line.insert(u"ICO_IPI"_s, currencyValue(det.imposto.IPI.vIPI));
    const QString csosn = CSOSNIcmsToStr(icms.CSOSN);
    const QString st = OrigToStr(icms.orig) + CSTICMSToStr(icms.CST);
    if (csosn != u"0") line.insert(u"ICO_CSOSN"_s, csosn);
    line.insert(u"ICO_ST"_s, st.left(3));
    line.insert(u"ICO_ALIQICMS"_s, currencyValue(icms.pICMS));
    line.insert(u"ICO_ICMS"_s, currencyValue(icms.vICMS));
    line.insert(u"ICO_BASEICMS"_s, currencyValue(icms.vBC));
    // CSOSN 500 and ST 060 mean that the substitution ICMS was already collected earlier in the
    // chain, so these amounts stay off the line.
    if (csosn != u"500" && st != u"060") {
        line.insert(u"ICO_BASESUB"_s, currencyValue(icms.vBCST));
        line.insert(u"ICO_ICMSSUB"_s, currencyValue(icms.vICMSST));
        line.insert(u"ICO_ALIQSUB"_s, currencyValue(icms.pICMSST));
    }
    return line;
}

}  // namespace

QString formattedCnpj(const QString& digits) {
    const QString d = receiptDocumentKey(digits);
    // Anything that is not 14 characters, such as a CPF, comes back reduced but without
    // punctuation. Example: "12abc34501de35" gives "12.ABC.345/01DE-35".
    if (d.size() != 14) return d;
    return u"%1.%2.%3/%4-%5"_s.arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

namespace {

// An invoice that names no issuer, or is addressed to another company, is
// refused before anything is written.
void checkParties(Connection& db, const TNFe& nfe, int company) {
    if (receiptDocumentKey(nfe.Emit.CNPJCPF).isEmpty())
        throw std::runtime_error(
            "A nota não informa o CNPJ ou CPF do emitente: o fornecedor não pode ser identificado.");
    const QString ours = receiptDocumentKey(
        toText(db.value(u"select emp_cgc from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}})));
    const QString recipient = receiptDocumentKey(nfe.dest.CNPJCPF);
    // Compared only when both documents are known, so a company without a stored CNPJ can still
    // import.
    if (!ours.isEmpty() && !recipient.isEmpty() && recipient != ours)
        throw std::runtime_error(u"Esta nota é destinada a outro CNPJ/CPF (%1), não a esta empresa (%2)."_s
                                     .arg(nfe.dest.CNPJCPF, formattedCnpj(ours))
                                     .toStdString());
}

}  // namespace

ImportedReceipt importSupplierInvoice(Connection& db, const TNFe& nfe, const InvoiceImportOptions& options) {
    checkParties(db, nfe, options.company);
    ImportedReceipt result;
    TransactionGuard transaction(db);
    const Supplier supplier = supplierOf(db, nfe.Emit);
    result.key = {options.company, supplier.code, QString::number(nfe.ide.nNF), QString::number(nfe.ide.serie)};
    result.supplierName = supplier.name;
    if (receiptExists(db, result.key) || !insertHeader(db, result.key, nfe)) {
        result.alreadyReceived = true;
        return result;  // rolled back: nothing of this import stays
    }
    const TICMSTot& totals = nfe.total.ICMSTot;
    result.productsTotal = totals.vProd;
    for (int i = 0; i < nfe.cobr.dup.Count(); ++i) {
        const TDupCollectionItem& dup = nfe.cobr.dup.Items(i);
        result.instalments << ReceiptPayable{dup.dVenc, dup.vDup, dup.nDup};
    }
    // The header was inserted just now, so payables found under this key date from before this
    // import and must go before its instalments are kept.
    deleteReceiptPayables(db, result.key);
    keepImportedInstalments(db, result.key, result.instalments);

    const ReceiptHeaderValues header{totals.vFrete, totals.vOutro, nfe.ide.dEmi};
    const bool ownCodes = options.series888 && result.key.series == u"888";
    for (int i = 0; i < nfe.det.Count(); ++i) {
        // An exception from the callback also undoes the import, since the commit is never
        // reached.
        if (options.beforeItem) options.beforeItem(i);
        ReceiptLine line = lineOf(db, result.key, nfe.det.Items(i), i, options, ownCodes);
        auto amount = [&line](const QString& column) { return toCurrency(line.value(column)); };
        try {
            // The cost is put on the line before it is stored, so applyLine uses it when it is
            // above zero. If it cannot be computed the line goes on without ICO_CUSTO, and
            // applyLine tries the calculation itself.
            line.insert(
                u"ICO_CUSTO"_s,
                currencyValue(landedUnitCost(
                    {amount(u"ICO_TOTAL"_s), totals.vProd, totals.vFrete, totals.vOutro, amount(u"ICO_QUANTIDADE"_s),
                     amount(u"ICO_UNITARIO"_s), amount(u"ICO_IPI"_s), amount(u"ICO_ICMSSUB"_s),
                     options.update.costLessDiscount ? amount(u"ICO_DESCONTO"_s) : Currency()})));
        } catch (const std::domain_error& failure) {
            result.failures << QString::fromUtf8(failure.what());
        }
        // vProd is passed as the base because the lines stored so far add up to only part of the
        // invoice.
        result.failures << addReceiptLine(db, result.key, line, totals.vProd, header, options.update);
    }
    transaction.commit();
    return result;
}

bool moveToImported(const QString& path) {
    const QFileInfo file(path);
    QDir folder = file.absoluteDir();
    // The folder is created on first use; if that fails the file has not been touched.
    if (!folder.exists(u"importados"_s) && !folder.mkdir(u"importados"_s)) return false;
    const QString target = folder.filePath(u"importados/"_s + file.fileName());
    // Renamed rather than copied and removed: an interrupted move leaves no half-copied file.
    return QFile::rename(file.absoluteFilePath(), target);
}
