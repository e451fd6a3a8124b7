#include "boleto/screens/boletoemission.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/remittancefile.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/boletowriteoffs.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"

#include <QFileInfo>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The run's interest rate as typed, which the boleto keeps with two decimals only.
BoletoToPrint toPrint(Connection& db, const EmissionRequest& request, const StoredBoleto& b) {
    BoletoToPrint print = storedBoletoToPrint(db, request.conf, b);
    print.jurosAoDia = request.jurosAoDia;
    return print;
}

// A boleto the bank holds, asked off: the title as the bank registered it.
BoletoToPrint writeOffOf(Connection& db, const EmissionRequest& request, const StoredBoleto& b) {
    BoletoToPrint print = storedBoletoToPrint(db, request.conf, b);
    print.ocorrencia = TZEDuTipoOcorrencia::toRemessaBaixar;
    return print;
}

QList<qint64> idsOf(const QList<StoredBoleto>& boletos) {
    QList<qint64> ids;
    for (const StoredBoleto& b : boletos) ids << b.ID_BOLETO;
    return ids;
}

QString messageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

QString remittanceRefusal(const ConfBoleto& conf) {
    const QString banco = conf.BANCO.trimmed();
    if (banco.isEmpty() || engineForBank(banco) == BoletoEngine::ZEDu) return {};
    return u"Não há arquivo de remessa para o banco "_s + banco + u"."_s;
}

EmissionResult emitRun(Connection& db, BoletoEngines& engines, const EmissionRequest& request) {
    EmissionResult result;
    if (request.remessa) {
        result.refused = remittanceRefusal(request.conf);
        if (!result.refused.isEmpty()) return result;
    }
    const QList<StoredBoleto> boletos = boletosOfRun(db, request.runMark);
    const bool zedu = engineForBank(request.conf.BANCO) == BoletoEngine::ZEDu;
    engines.zedu.ListadeBoletos().Clear();
    engines.lb.LayoutNN = lnN11;

    // Each boleto printed without a file has gone out once it printed.
    const auto printAll = [&](bool stampSent) {
        for (const StoredBoleto& b : boletos) {
            try {
                engines.printNow(toPrint(db, request, b));
            } catch (const std::exception& e) {
                result.failure = messageOf(e);
                return;
            }
            if (stampSent) markBoletosSent(db, {b.ID_BOLETO}, shopNow());
            result.printed << b.ID_BOLETO;
        }
    };
    if (!request.remessa) {
        printAll(true);
        return result;
    }

    const QString folder = remittanceFolder(request.remittanceBase, request.conf.EMPRESA);
    try {
        // A file an earlier run stored and never put in place goes first.
        putStoppedRemittancesInPlace(db, request.remittanceBase);
        // The file number moves only with a file written whole, and the
        // boletos read as sent only with it: a failed write neither skips a
        // number nor leaves half a file behind. The file waits under a name
        // the bank never takes until that is stored, so that a run stopped
        // before, whose boletos are issued again, leaves nothing the bank
        // could take with them.
        TransactionGuard transaction(db);
        const int numeroArquivo = advanceFileNumber(db, request.conf);
        // Boletos of this bank that no longer stand for a debt are asked off
        // in the same file.
        const QList<StoredBoleto> writeOffs = zedu ? pendingWriteOffs(db, request.conf) : QList<StoredBoleto>();
        if (zedu) {
            for (const StoredBoleto& b : boletos) engines.addZEDuTitle(toPrint(db, request, b));
            for (const StoredBoleto& b : writeOffs) engines.addZEDuTitle(writeOffOf(db, request, b));
        }
        const QString pending = pendingRemittanceSuffix(request.runMark);
        const QString path = engines.writeRemittance(folder, numeroArquivo, request.today, pending);
        const QString fileName = QFileInfo(path).fileName();
        // A boleto another terminal replaced (or sent, or asked off) meanwhile
        // must not reach the bank beside its successor: the file stays where
        // the bank never takes it.
        const QList<qint64> ids = idsOf(boletos);
        const QList<qint64> asked = idsOf(writeOffs);
        if (markBoletosSent(db, ids, shopNow(), fileName) != ids.size() ||
            markWriteOffsSent(db, asked, fileName, request.runMark) != asked.size())
            throw BoletoError(
                u"Boletos desta remessa foram substituídos, cancelados ou enviados em outro terminal enquanto o "
                "arquivo era gravado: o arquivo não vale. Emita de novo os marcados \"N\"."_s);
        transaction.commit();
        putRemittanceInPlace(path, pending);
        result.remittancePath = path;
        result.writeOffs = writeOffs;
    } catch (const std::exception& e) {
        result.remittanceFailure = messageOf(e);
    }
    if (request.imprimirAposRemessa && zedu) printAll(false);
    return result;
}
