/*
 * Drives the reading of a whole NF-e and holds the small field readers that the group readers
 * share. LerXml checks the text, takes Id and layout version, and then runs the group readers in
 * turn, all working on the one Leitor: Arquivo is the document being searched and Grupo the part
 * that field reads look at. LerIdentificacao has to run before the rest because desde compares
 * against the versao_ it sets.
 */
#include "nfe/model/nfer.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/xmlentrada.h"
#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {

// Asks for one digit anywhere, so an Id consisting of just the prefix NFe counts as missing;
// length and check digit are not examined.
bool temDigito(QStringView texto) {
    for (QChar c : texto)
        if (c.isDigit()) return true;
    return false;
}

}  // namespace

// Only a reference to the note is kept, so the TNFe must outlive the reader.
TNFeR::TNFeR(TNFe& nfe) : NFe(nfe) {}

QString TNFeR::Texto(const QString& tag) { return Leitor.LerTexto(tag); }
// LerCampo returns a variant; std::get throws std::bad_variant_access unless the tcDigitos field
// type yields a QString.
QString TNFeR::Digitos(const QString& tag) { return std::get<QString>(Leitor.LerCampo(T::tcDigitos, tag)); }
int TNFeR::Inteiro(const QString& tag) { return int(Leitor.LerInteiro(tag)); }
Currency TNFeR::Valor(const QString& tag) { return Leitor.LerCurrency(tag); }
Decimal10 TNFeR::Decimal(const QString& tag) { return Leitor.LerDecimal(tag); }
QDate TNFeR::Data(const QString& tag) { return Leitor.LerDataHora(T::tcData, tag).date(); }
QDateTime TNFeR::DataHora(const QString& tag) { return Leitor.LerDataHora(T::tcDataHora, tag); }

// nivel is the nesting depth, 1 for ide and 2 for an NFref inside it. item counts from 1 and an
// empty extraction gives false, so callers can loop over repeated groups until the first miss.
bool TNFeR::Grupo(int nivel, const QString& tag, int item) {
    return !Leitor.ExtrairGrupo(nivel, tag, {}, item).isEmpty();
}

// The margin absorbs rounding in the double: with versao_ at 3.9999999, desde(4.00) compares
// against 3.999999 and still holds.
bool TNFeR::desde(double versao) const { return versao_ >= versao - 1e-6; }

int TNFeR::inteiroEstrito(const QString& texto, const QString& tag) {
    bool ok = false;
    // toInt accepts the text only as a whole: " 7 " passes after trimming, while "7a", an empty
    // text or a number beyond int fails and throws.
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) throw ConversionError(u"'%1' não é um número inteiro válido (%2)"_s.arg(texto, tag));
    return valor;
}

bool TNFeR::LerXml() {
    // The text reader trusts the tags it finds: a cut or damaged document
    // would read as a shorter note.
    XmlDeEntrada entrada = PrepararXmlDeEntrada(Leitor.Arquivo);
    if (!entrada.erro.isEmpty()) throw EZEDuDFeException(u"XML da NF-e malformado: "_s + entrada.erro);
    Leitor.Arquivo = std::move(entrada.texto);

    // The whole document is the current group at the start, so the first lookups are not limited
    // to a part of it.
    Leitor.Grupo = Leitor.Arquivo;
    // The quote style is taken from the versao attribute, with the apostrophe as the fallback;
    // LerDet later demands this same character around nItem.
    Aspas = Leitor.Arquivo.contains(u"versao=\""_s) ? u'"' : u'\'';
    LerIdentificacao();
    LerIde();
    LerNFref();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal(u"retirada"_s, NFe.retirada);
    LerLocal(u"entrega"_s, NFe.entrega);
    LerAutXML();
    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();
    LerInfRespTec();
    LerAssinatura();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

void TNFeR::LerIdentificacao() {
    NFe.infNFe.Id = Leitor.LerAtributo(u"Id="_s, u"infNFe"_s);
    if (!temDigito(NFe.infNFe.Id)) throw EZEDuDFeException(u"Não encontrei o atributo: Id"_s);
    // In an nfeProc the wrapper's versao comes first: the search restarts at infNFe.
    QString versao = Leitor.LerAtributo(u"versao="_s, u"infNFe"_s);
    versao.replace(u',', u'.');
    bool ok = false;
    const double numero = versao.toDouble(&ok);
    if (!ok || numero == -1) throw EZEDuDFeException(u"Não encontrei o atributo: versao"_s);
    NFe.infNFe.versao = numero;
    // Taken back through GetVersao, so the layout tests follow the version as the model reports
    // it.
    versao_ = NFe.infNFe.GetVersao();
}

void TNFeR::LerIde() {
    if (!Grupo(1, u"ide"_s)) return;
    TIde& ide = NFe.ide;
    ide.cUF = Inteiro(u"cUF"_s);
    ide.cNF = Inteiro(u"cNF"_s);
    // No code: the note is written again with the code 00000000, not a drawn one.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.mod = Inteiro(u"mod"_s);
    ide.serie = Inteiro(u"serie"_s);
    ide.nNF = Inteiro(u"nNF"_s);
    ide.cMunFG = Inteiro(u"cMunFG"_s);
    ide.cDV = Inteiro(u"cDV"_s);
    ide.natOp = Texto(u"natOp"_s);
    ide.verProc = Texto(u"verProc"_s);
    ide.xJust = Texto(u"xJust"_s);
    // From 3.00 on, emission and exit are single date-time elements; older layouts split off the
    // exit time, hence the separate hSaiEnt.
    if (desde(3.00)) {
        ide.dEmi = DataHora(u"dhEmi"_s);
        ide.dSaiEnt = DataHora(u"dhSaiEnt"_s);
    } else {
        ide.dEmi = Leitor.LerDataHora(T::tcData, u"dEmi"_s);
        ide.dSaiEnt = Leitor.LerDataHora(T::tcData, u"dSaiEnt"_s);
        ide.hSaiEnt = Leitor.LerDataHora(T::tcHora, u"hSaiEnt"_s);
    }
    ide.dhCont = DataHora(u"dhCont"_s);
    // Codigo drops the converter's ok flag, so for a missing or unknown code the field takes
    // whatever the converter returns and reading goes on.
    ide.indPag = Codigo(StrToIndpag, u"indPag"_s);
    ide.tpNF = Codigo(StrToTpNF, u"tpNF"_s);
    if (desde(3.00)) ide.idDest = Codigo(StrToDestinoOperacao, u"idDest"_s);
    ide.tpImp = Codigo(StrToTpImp, u"tpImp"_s);
    ide.tpEmis = Codigo(StrToTpEmis, u"tpEmis"_s);
    ide.tpAmb = Codigo(StrToTpAmb, u"tpAmb"_s);
    ide.finNFe = Codigo(StrToFinNFe, u"finNFe"_s);
    if (desde(3.00)) {
        ide.indFinal = Codigo(StrToConsumidorFinal, u"indFinal"_s);
        ide.indPres = Codigo(StrToIndPres, u"indPres"_s);
    }
    ide.procEmi = Codigo(StrToProcEmi, u"procEmi"_s);
}

void TNFeR::LerNFref() {
    // Extracts ide again so that the level 2 search for NFref runs inside it, whatever group was
    // current before.
    if (!Grupo(1, u"ide"_s)) return;
    TNFrefCollection& refs = NFe.ide.NFref;
    refs.Clear();
    for (int i = 1; Grupo(2, u"NFref"_s, i); ++i) {
        TNFrefCollectionItem& ref = refs.Add();
        // Each element is the first of its name in the NFref group.
        ref.refNFe = Digitos(u"refNFe"_s);
        // The digits found under refNF serve as the presence test; without it, the generic names
        // cUF, serie and nNF could be picked up from a refNFP in the same NFref.
        if (!Digitos(u"refNF"_s).isEmpty()) {
            ref.refNF.cUF = Inteiro(u"cUF"_s);
            ref.refNF.AAMM = Digitos(u"AAMM"_s);
            ref.refNF.CNPJ = Digitos(u"CNPJ"_s);
            ref.refNF.mod = Inteiro(u"mod"_s);
            ref.refNF.serie = Inteiro(u"serie"_s);
            ref.refNF.nNF = Inteiro(u"nNF"_s);
        }
        if (!Digitos(u"refNFP"_s).isEmpty()) {
            ref.refNFP.cUF = Inteiro(u"cUF"_s);
            ref.refNFP.AAMM = Digitos(u"AAMM"_s);
            ref.refNFP.CNPJCPF = Leitor.LerCNPJouCPF();
            ref.refNFP.IE = Digitos(u"IE"_s);
            // Passing through an integer normalises the model: 04 is stored as "4".
            ref.refNFP.mod = QString::number(Inteiro(u"mod"_s));
            ref.refNFP.serie = Inteiro(u"serie"_s);
            ref.refNFP.nNF = Inteiro(u"nNF"_s);
        }
        ref.refCTe = Digitos(u"refCTe"_s);
        // The ECF fields are read without a presence test, and mod is a name that the other
        // reference kinds use too; nECF and nCOO, not mod, tell whether an ECF is referenced.
        ref.refECF.mod = Codigo(StrToECFModRef, u"mod"_s);
        ref.refECF.nECF = Texto(u"nECF"_s);
        ref.refECF.nCOO = Texto(u"nCOO"_s);
    }
}
