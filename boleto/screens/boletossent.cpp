/*
 * Lists the boletos of a period and decides what may still be done with one. The refusal functions
 * build on one another: the stand-alone check comes first, then the reasons particular to issuing
 * again or deleting. They judge the row they are given, so deleting reads the boleto afresh inside
 * its transaction before asking, while reissuing reads it afresh but leaves the refusal to its
 * caller.
 */
#include "boleto/screens/boletossent.h"

#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletowriteoffs.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

// A row without a status counts as live through the coalesce. A replaced or cancelled row passes
// on its BOL_ENVIO alone. Both ends of the period are included.
QList<StoredBoleto> boletosSent(Connection& db, const QDate& de, const QDate& ate) {
    return storedBoletos(db,
                         u"where b.bo_data between :data1 and :data2 and (b.bol_envio is not null or "
                         "coalesce(b.bol_status, :live) = :live) order by b.bol_inicio, c.cli_nome"_s,
                         {{u"data1"_s, de}, {u"data2"_s, ate}, {u"live"_s, LiveBoleto}});
}

QString boletoSituation(const StoredBoleto& b) {
    if (b.live()) {
        if (!b.BOL_ENVIO.isValid()) return u"Não enviado"_s;
        return b.atTheBank() ? u"Remessa "_s + b.BOL_ARQUIVO : u"Impresso"_s;
    }
    // From here the boleto is no longer live, and the tests go from least to most known at the
    // bank: not there, write-off still to ask, write-off asked in a named file, and last the bare
    // state when there is no file to name.
    const QString ended = b.BOL_STATUS == ReplacedBoleto ? u"Substituído"_s : u"Cancelado"_s;
    if (!b.atTheBank()) return b.BOL_ENVIO.isValid() ? ended + u", já impresso"_s : ended;
    if (b.writeOffPending()) return ended + u": baixa a pedir"_s;
    if (!b.BOL_BAIXAARQ.isEmpty()) return ended + u": baixa em "_s + b.BOL_BAIXAARQ;
    return ended;
}

bool outAndLive(const StoredBoleto& b) { return b.live() && b.BOL_ENVIO.isValid(); }

QString sentBoletoRefusal(const StoredBoleto& boleto) {
    // A row with no positive ID_BOLETO has no key by which the delete or the reissue could find
    // it.
    if (boleto.ID_BOLETO <= 0) return u"Boleto avulso: não pode ser excluído nem emitido por esta tela."_s;
    return {};
}

QString reissueRefusal(const StoredBoleto& boleto) {
    if (const QString refusal = sentBoletoRefusal(boleto); !refusal.isEmpty()) return refusal;
    // Tested before the general check, because a replaced boleto is to get its own message rather
    // than the one for cancelled ones.
    if (boleto.BOL_STATUS == ReplacedBoleto)
        return u"Boleto %1 substituído por outro emitido depois: não pode ser emitido de novo."_s.arg(boleto.ID_BOLETO);
    if (!boleto.live())
        return u"Boleto %1 cancelado: a conta foi paga ou excluída, ou o boleto foi excluído. Não pode ser emitido "
               "de novo."_s.arg(boleto.ID_BOLETO);
    return {};
}

QString deleteRefusal(const StoredBoleto& boleto) {
    if (const QString refusal = sentBoletoRefusal(boleto); !refusal.isEmpty()) return refusal;
    // What the bank had stays on record.
    if (boleto.atTheBank() && !boleto.live())
        return u"Boleto %1 registrado no banco: fica na relação, com o seu pedido de baixa."_s.arg(boleto.ID_BOLETO);
    return {};
}

Deletion deleteSentBoleto(Connection& db, qint64 id) {
    // The read, the decision and the write share one transaction; the early returns leave before
    // the commit, having written nothing.
    TransactionGuard transaction(db);
    const std::optional<StoredBoleto> boleto = boletoById(db, id);
    if (!boleto) return {};
    if (const QString refusal = deleteRefusal(*boleto); !refusal.isEmpty()) return {false, refusal};
    // The bank would go on charging a boleto deleted here.
    const bool cancel = boleto->live() && boleto->atTheBank();
    if (cancel) cancelBoleto(db, id);
    else  // nor one another terminal has sent to the bank meanwhile
        db.execute(u"delete from boleto where id_boleto = :id and bol_arquivo is null"_s, {{u"id"_s, id}});
    transaction.commit();
    // The flag tells the caller which of the two happened: true for a row kept as cancelled, false
    // with an empty refusal for the delete path.
    return {cancel, {}};
}

std::optional<BoletoToPrint> reissue(Connection& db, const StoredBoleto& listed) {
    // Just the id of the listed row is used; company, bank and portfolio come from the stored row,
    // since the list may be out of date.
    const std::optional<StoredBoleto> boleto = boletoById(db, listed.ID_BOLETO);
    if (!boleto) return std::nullopt;
    const std::optional<ConfBoleto> conf =
        confBoletoOfBoleto(db, boleto->EMP_CODIGO, boleto->BOL_BANCO, boleto->BOL_CARTEIRA);
    if (!conf) return std::nullopt;
    return storedBoletoToPrint(db, *conf, *boleto);
}
