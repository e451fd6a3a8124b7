/*
 * Works out the note and the texts that the NFC-e receipts print. NotaDoRecibo comes first, since
 * most of the others need a note by reference, and its result must be checked for null. For the
 * consultation address and the change, the note's own data wins and the component or the caller
 * only fills the gap.
 */
#include "nfe/transmission/danfe/nfcetextos.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"

#include <QStringList>

using namespace Qt::StringLiterals;

const TNFe* NotaDoRecibo(const TNFe* nfe, TZEDuNFe* componente) {
    if (nfe) return nfe;
    if (!componente) throw EZEDuNFeException(u"Componente ZEDuNFe não atribuído"_s);
    if (componente->NotasFiscais().Count() == 0) return nullptr;
    // Points into the loaded note, so it is valid only while the component keeps that note.
    return &componente->NotasFiscais()[0].NFe();
}

QString EnderecoDoConsumidor(const TNFe& nfe) {
    const TenderDest& e = nfe.dest.enderDest;
    QStringList partes;
    for (const QString& p : {e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun})
        if (!p.trimmed().isEmpty()) partes << p.trimmed();
    return partes.join(u' ');
}

QString EnderecoDeConsulta(const TNFe& nfe, TZEDuNFe* componente) {
    // Without a component the note's address is returned even when it is empty.
    if (!nfe.infNFeSupl.urlChave.isEmpty() || !componente) return nfe.infNFeSupl.urlChave;
    return componente->URLConsultaNFCe(nfe.ide.cUF, nfe.ide.tpAmb, nfe.infNFe.GetVersao());
}

QString QRCodeCalculado(const TNFe& nfe, TZEDuNFe* componente) {
    if (!componente) return {};
    // A foreign identification takes precedence over the CNPJ or CPF and is passed as written,
    // since it may contain letters. The note's Id is reduced to digits below, which leaves the
    // access key without its letter prefix.
    const QString destinatario =
        !nfe.dest.idEstrangeiro.isEmpty() ? nfe.dest.idEstrangeiro : SoDigitos(nfe.dest.CNPJCPF);
    return componente->URLQRCode(nfe.ide.cUF, nfe.ide.tpAmb, SoDigitos(nfe.infNFe.Id), destinatario, nfe.ide.dEmi,
                                 nfe.total.ICMSTot.vNF, nfe.total.ICMSTot.vICMS, nfe.Signature.DigestValue,
                                 nfe.infNFe.GetVersao());
}

Currency TrocoDoRecibo(const TNFe& nfe, Currency informado) {
    // A change of zero on the note counts as not given.
    return nfe.pag.vTroco.isZero() ? informado : nfe.pag.vTroco;
}

QString DocumentoDoConsumidor(const QString& documento) {
    return (documento.trimmed().size() < 12 ? u"CPF: "_s : u"CNPJ: "_s) + FormatarCNPJouCPF(documento);
}

QString Justificar(const QString& texto, const QFont& fonte, double larguraMm) {
    const QStringList campos = texto.split(u'|');
    if (campos.size() < 2) return texto;
    // One entry per gap, each starting at a single blank: "A|B|C" starts as "A B C", then tries
    // two blanks after A, then two after B, and so on in turn.
    std::vector<int> brancos(size_t(campos.size() - 1), 1);
    auto montar = [&] {
        QString saida = campos[0];
        for (qsizetype i = 1; i < campos.size(); ++i) saida += QString(brancos[size_t(i - 1)], u' ') + campos[i];
        return saida;
    };
    // This first version is returned even if it is already too wide, as nothing is cut here.
    QString cabe = montar();
    // One more blank at a time, spread from the left, while it still fits.
    for (size_t i = 0;; i = (i + 1) % brancos.size()) {
        ++brancos[i];
        const QString maior = montar();
        // Reaching the width exactly also stops, so any blank added leaves the text narrower than
        // the width. The loop ends only because each blank makes the text wider.
        if (LarguraTexto(maior, fonte) >= larguraMm) break;
        cabe = maior;
    }
    return cabe;
}
