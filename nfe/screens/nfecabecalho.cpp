/*
 * Fills the header of an NF-e from the rows of a stored document: identification, references,
 * issuer, recipient and billing. Each helper writes its own part of the same TNFe, and
 * MontarCabecalho runs them in order. The order matters for the recipient-kind marker, which
 * consumidorFinal proposes and identificar may clear before it is returned. MontarNFe then passes
 * the marker on to the items. A city whose IBGE code is not a number stops the whole assembly with
 * an exception.
 */
#include "nfe/model/nfe.h"
#include "nfe/screens/itemnota.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfemontagem.h"
#include "nfe/screens/sonumeros.h"
#include "platform/clock/shopclock.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString HomologacaoNome = u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s;
const QString HomologacaoCnpj = u"99999999000191"_s;

// The whole trimmed text must be a number: "12A" and an empty text both give `padrao`.
int numeroOu(const QString& texto, int padrao) {
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    return ok ? numero : padrao;
}

// The IBGE code must be a number: the note cannot go out without it.
int codigoIbge(const DocumentRow& cidade) {
    // An empty code fails the conversion as well, so a city row without a code also throws.
    const QString codigo = cidade.trimmed(u"CID_IBGE"_s);
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    if (!ok) throw std::runtime_error(u"'%1' não é um valor inteiro válido"_s.arg(codigo).toStdString());
    return numero;
}

// The schema wants a number: an address without one is "S/N".
QString numeroDoEndereco(const QString& numero) { return numero.trimmed().isEmpty() ? u"S/N"_s : numero; }


void referenciarCupom(TNFrefCollectionItem& ref, const QString& coo, const QString& ecf) {
    ref.refECF.mod = TdfECFModRef::emr2D;
    ref.refECF.nCOO = coo;
    ref.refECF.nECF = ecf;
}

void referenciar(TNFe& nfe, const NFeDocumento& doc, int tipoNota) {
    for (const DocumentRow& row : doc.referencias) {
        const QString valor = row.text(u"NFREF"_s);
        // The length tells the kinds apart: an access key has 44 digits, while a coupon or paper
        // note number is shorter than 11.
        if (valor.size() >= 11) {
            nfe.ide.NFref.Add().refNFe = valor;
            continue;
        }
        // MODELO is read only for a complementary note (type 2). In the other types a short number
        // is a coupon, with its ECF number in SERIE; in the complementary one it is in ORDEMECF.
        if (tipoNota != 2) {
            referenciarCupom(nfe.ide.NFref.Add(), valor, row.text(u"SERIE"_s));
            continue;
        }
        const QString modelo = row.trimmed(u"MODELO"_s);
        if (modelo == u"1"_s) {
            referenciarCupom(nfe.ide.NFref.Add(), valor, row.text(u"ORDEMECF"_s));
        } else if (modelo == u"0"_s) {
            TRefNF& nf = nfe.ide.NFref.Add().refNF;
            // State and number fall back to 0 when they cannot be read, and the series to 1.
            nf.cUF = numeroOu(row.text(u"UFEMIT"_s), 0);
            nf.AAMM = row.text(u"AAMMEMI"_s);
            nf.CNPJ = row.text(u"CNPJEMIT"_s);
            nf.mod = 1;
            nf.serie = numeroOu(row.text(u"SERIE"_s), 1);
            nf.nNF = numeroOu(valor, 0);
        } else if (modelo == u"2"_s || modelo == u"3"_s) {
            // A MODELO outside 0 to 3 reaches none of the branches and adds no reference, since
            // Add() is called only inside them.
            TRefNFP& nfp = nfe.ide.NFref.Add().refNFP;
            nfp.cUF = numeroOu(row.text(u"UFEMIT"_s), 0);
            nfp.AAMM = row.text(u"AAMMEMI"_s);
            nfp.serie = numeroOu(row.text(u"SERIE"_s), 1);
            nfp.nNF = numeroOu(valor, 0);
            nfp.mod = modelo == u"2"_s ? u"04"_s : u"01"_s;
            nfp.IE = row.text(u"PR_IEEMIT"_s);
            // The CNPJ wins over the CPF; with neither, the field is left untouched.
            if (!row.trimmed(u"CNPJEMIT"_s).isEmpty()) nfp.CNPJCPF = row.text(u"CNPJEMIT"_s);
            else if (!row.text(u"PR_CPFEMIT"_s).isEmpty()) nfp.CNPJCPF = row.text(u"PR_CPFEMIT"_s);
        }
    }
}

// indFinal and the recipient-kind marker.
QString consumidorFinal(TNFe& nfe, const NFeDocumento& doc, int tipoNota) {
    const QString documento = SoNumeros(doc.orca.trimmed(u"ONF_CLICNPJ"_s));
    const QString ie = SoNumeros(doc.orca.trimmed(u"ONF_CLIINSCR"_s));
    const bool consumidor = doc.orca.trimmed(u"ORC_CONSUFINAL"_s) == u"S"_s;
    QString marcador;
    // The only test that yields the marker "C": a document shorter than a CNPJ, or no state
    // registration.
    if (documento.size() < 12 || ie.isEmpty() || ie == u"ISENTO"_s) {
        nfe.ide.indFinal = TdfConsumidorFinal::cfConsumidorFinal;
        marcador = u"C"_s;
    }
    if (tipoNota == 4 && !ie.isEmpty() && ie != u"ISENTO"_s && consumidor)
        nfe.ide.indFinal = TdfConsumidorFinal::cfConsumidorFinal;
    // A recipient registered as a final consumer gets indFinal even with a CNPJ and a
    // registration, but no marker. Nothing here resets indFinal, so a note that meets none of the
    // tests keeps the value it came with.
    if (documento.size() < 12 || consumidor) nfe.ide.indFinal = TdfConsumidorFinal::cfConsumidorFinal;
    return marcador;
}

void identificar(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& p, QString& marcador) {
    TIde& ide = nfe.ide;
    ide.tpImp = TdfTipoImpressao::tiRetrato;
    ide.natOp = doc.cfo.text(u"CFO_DESCRICAO"_s);
    ide.nNF = p.numeroNota;
    ide.mod = 55;
    ide.serie = numeroOu(p.serieNota, 1);
    const QDate emissao = doc.orca.date(u"ORC_DATA"_s);
    const QString uf = doc.empresaRow.trimmed(u"EMP_UF"_s);
    // Set before the exit time, which borrows its UTC offset and is compared with it.
    ide.dEmi = p.emissao.isValid() ? NoFusoDoEstado(p.emissao, uf) : AgoraNoEstado(uf);
    // The exit at its date and hour, never before the emission.
    if (const QDate saida = doc.orca.date(u"ONF_SAIDA"_s); saida.isValid()) {
        const QTime hora = doc.orca.value(u"ONF_HORASAIDA"_s).toTime();
        // A missing hour counts as midnight. For a note issued at 14:30 with an exit on the same
        // day and no hour, midnight is earlier than the emission, so the exit becomes 14:30.
        const QDateTime momento(saida, hora.isValid() ? hora : QTime(0, 0), Qt::OffsetFromUTC, ide.dEmi.offsetFromUtc());
        ide.dSaiEnt = momento < ide.dEmi ? ide.dEmi : momento;
    }
    ide.tpAmb = AmbienteConfigurado(doc);
    ide.verProc = u"4.0.0.0"_s;
    // A sum, not a concatenation: note 1234 of 15/03/2024 gives 1234 + 2024 + 3 + 15 = 3276. The
    // date is ORC_DATA, not the emission parameter, so building the same note again gives the same
    // code.
    ide.cNF = p.numeroNota + emissao.year() + emissao.month() + emissao.day();
    const QString tipo = doc.cfo.trimmed(u"CFO_TIPO"_s);
    ide.tpNF = tipo == u"S"_s || tipo == u"D"_s ? TdfTipoNFe::tnSaida : TdfTipoNFe::tnEntrada;
    const QString cfop = doc.orca.trimmed(u"CFO_CODIGO"_s);
    // The first digit of the CFOP gives the destination: 5102 is internal, 6102 interstate, 7102
    // abroad. Internal and foreign operations drop the marker, and interstate ones keep it. An
    // empty CFOP goes to the default and changes nothing.
    switch (cfop.isEmpty() ? 0 : cfop.at(0).unicode()) {
    case '1':
    case '5':
        ide.idDest = TdfDestinoOperacao::doInterna;
        marcador.clear();
        break;
    case '2':
    case '6':
        ide.idDest = TdfDestinoOperacao::doInterestadual;
        break;
    case '3':
    case '7':
        ide.idDest = TdfDestinoOperacao::doExterior;
        marcador.clear();
        break;
    default:
        break;
    }
    if (doc.cidadeEmpresa.found()) {
        ide.cMunFG = codigoIbge(doc.cidadeEmpresa);
        // The first two digits of a city's IBGE code are its state: 3550308 gives 35. The line
        // above has already thrown if the code is not a number.
        ide.cUF = doc.cidadeEmpresa.trimmed(u"CID_IBGE"_s).left(2).toInt();
    }
}

void emitente(TNFe& nfe, const NFeDocumento& doc) {
    const DocumentRow& e = doc.empresaRow;
    TEmit& emissor = nfe.Emit;
    emissor.CNPJCPF = SoNumeros(e.text(u"EMP_CGC"_s));
    emissor.IE = SoNumeros(e.text(u"EMP_IE"_s));
    emissor.xNome = e.text(u"EMP_DESCRICAO"_s);
    emissor.xFant = e.text(u"EMP_FANTASIA"_s);
    // The same function decides the ICMS group of the items in GrupoDoItem, so the regime declared
    // here and the groups agree.
    emissor.CRT = RegimeDaEmpresa(e.text(u"EMP_SIMPLES"_s));
    TenderEmit& end = emissor.enderEmit;
    end.fone = e.text(u"EMP_TELEFONE"_s);
    // Held as a number, so 01310100 becomes 1310100; an unreadable CEP becomes 0.
    end.CEP = numeroOu(SoNumeros(e.text(u"EMP_CEP"_s)), 0);
    end.xLgr = e.text(u"EMP_ENDERECO"_s);
    end.nro = numeroDoEndereco(e.text(u"EMP_NUMERO"_s));
    end.xCpl.clear();
    end.xBairro = e.text(u"EMP_BAIRRO"_s);
    if (doc.cidadeEmpresa.found()) {
        end.cMun = codigoIbge(doc.cidadeEmpresa);
        end.xMun = doc.cidadeEmpresa.text(u"CID_NOME"_s);
    }
    end.UF = e.text(u"EMP_UF"_s);
    end.cPais = 1058;
    end.xPais = u"BRASIL"_s;
}

void destinatario(TNFe& nfe, const NFeDocumento& doc) {
    TDest& dest = nfe.dest;
    const QString ie = doc.orca.trimmed(u"ONF_CLIINSCR"_s);
    // In production the recipient is the one on the document. Otherwise a fixed name and CNPJ
    // replace it, and only the registration data still follows the real client.
    if (AmbienteConfigurado(doc) == TdfTipoAmbiente::taProducao) {
        const QString documento = SoNumeros(doc.orca.trimmed(u"ONF_CLICNPJ"_s));
        dest.xNome = doc.orca.text(u"ORC_NOME"_s);
        dest.CNPJCPF = documento;
        dest.IE = SoNumeros(ie);
        // Tested before the exempt case: a text starting with "ISEN" together with a CPF or CNPJ
        // is classed as a non-contributor here and does not reach the inIsento branch.
        if (SoNumeros(ie).isEmpty() || (ie.toUpper().startsWith(u"ISEN"_s) && documento.size() > 10)) {
            dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
            dest.IE = SoNumeros(ie).toUpper();
        } else if (SoNumeros(ie) == u"ISENTO"_s) {
            dest.indIEDest = TdfIndIEDest::inIsento;
            dest.IE.clear();
        } else {
            dest.indIEDest = TdfIndIEDest::inContribuinte;
        }
    } else {
        dest.xNome = HomologacaoNome;
        dest.CNPJCPF = HomologacaoCnpj;
        const QString inscricao = doc.cliente.text(u"CLI_INSCREST"_s);
        // An "EX" prefix marks a foreign recipient: "EX12345" gives the identifier 12345, and
        // indIEDest is not set in this branch.
        if (inscricao.left(2) == u"EX"_s) {
            dest.idEstrangeiro = inscricao.mid(2);
        } else if (ie.isEmpty() || ie.toUpper() == u"ISENTO"_s) {
            dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
            dest.IE.clear();
        } else {
            dest.indIEDest = TdfIndIEDest::inContribuinte;
            dest.IE = SoNumeros(ie);
        }
    }
    // The address is taken from the document in both environments.
    TenderDest& end = dest.enderDest;
    end.CEP = numeroOu(SoNumeros(doc.orca.text(u"ONF_CEP"_s)), 0);
    end.xLgr = doc.orca.text(u"ORC_ENDERECO"_s);
    end.nro = numeroDoEndereco(doc.orca.text(u"ORC_ENDNUMERO"_s));
    end.xCpl.clear();
    end.xBairro = doc.orca.text(u"ORC_BAIRRO"_s);
    if (doc.cidadeDestino.found()) {
        end.cMun = codigoIbge(doc.cidadeDestino);
        end.xMun = doc.cidadeDestino.text(u"CID_NOME"_s);
    }
    end.UF = doc.orca.text(u"ORC_UF"_s);
    end.fone = SoNumeros(doc.orca.text(u"ORC_TELEFONE"_s));
    end.cPais = 1058;
    end.xPais = u"BRASIL"_s;
}

void cobranca(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& p) {
    // Cleared before the two early returns, so a note that carries no billing does not keep
    // installments from an earlier assembly.
    nfe.cobr.dup.Clear();
    if (doc.cfo.trimmed(u"CFO_RECEBER"_s) != u"S"_s) return;
    if (doc.formaPagamento.integer(u"FPG_TIPONFE"_s) != 14) return;
    const Currency total = doc.orca.money(u"ONF_TOTAL"_s);
    // Currency counts in units of 1/Scale, so Scale / 100 units are 0.01.
    const Currency centavo = Currency::fromUnits(Currency::Scale / 100);
    const bool producao = AmbienteConfigurado(doc) == TdfTipoAmbiente::taProducao;
    for (const DocumentRow& parcela : doc.parcelas) {
        if (parcela.money(u"PAG_VALOR"_s) <= Currency()) continue;
        TDupCollectionItem& dup = nfe.cobr.dup.Add();
        // Padded to three places: order 1 becomes "001".
        dup.nDup = QString::number(parcela.integer(u"PAG_ORDEM"_s)).rightJustified(3, u'0');
        dup.dVenc = parcela.date(u"PAG_VENCIMENTO"_s);
        dup.vDup = parcela.money(u"PAG_VALOR"_s).rounded(4);
        // Written again with the same values for each installment kept; with none above zero it is
        // not touched.
        TFat& fat = nfe.cobr.fat;
        fat.nFat = QString::number(p.numeroNota);
        fat.vLiq = total;
        // In both environments vOrig less vDesc equals vLiq. Outside production a total of 100.00
        // goes out as 100.01 less 0.01, so the discount is never zero there.
        fat.vOrig = producao ? total : total + centavo;
        fat.vDesc = producao ? Currency() : centavo;
    }
}

}  // namespace

TdfTipoAmbiente AmbienteConfigurado(const NFeDocumento& doc) {
    // Anything but "P", an empty setting included, means homologation, so production has to be
    // chosen explicitly.
    return doc.configuracao.trimmed(u"CFG_AMBIENTE"_s) == u"P"_s ? TdfTipoAmbiente::taProducao
                                                                 : TdfTipoAmbiente::taHomologacao;
}

QString MontarCabecalho(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& p) {
    nfe.infNFe.versao = 4.00;
    nfe.ide.tpEmis = p.tpEmis;
    // Only this contingency mode fills the justification and the time it began, taken as the
    // current time in the issuer's state.
    if (p.tpEmis == TdfTipoEmissao::teSVCAN) {
        nfe.ide.xJust = u"PROBLEMAS DE INSTABILIDADE OU SEFAZ FORA DO AR"_s;
        nfe.ide.dhCont = AgoraNoEstado(doc.empresaRow.trimmed(u"EMP_UF"_s));
    }
    const int tipoNota = int(doc.orca.integer(u"ORC_TIPONOTA"_s));
    nfe.ide.finNFe = tipoNota == 2   ? TdfFinalidadeNFe::fnComplementar
                     : tipoNota == 4 ? TdfFinalidadeNFe::fnDevolucao
                                     : TdfFinalidadeNFe::fnNormal;
    referenciar(nfe, doc, tipoNota);
    // Must run before identificar, which reads the CFOP and may clear the marker.
    QString marcador = consumidorFinal(nfe, doc, tipoNota);
    identificar(nfe, doc, p, marcador);
    emitente(nfe, doc);
    destinatario(nfe, doc);
    cobranca(nfe, doc, p);
    return marcador;
}

void MontarNFe(TNFe& nfe, const NFeDocumento& doc, const NFeParametros& parametros, TabelaIbpt& ibpt) {
    // The header goes first because MontarItens needs the marker it returns.
    const QString marcador = MontarCabecalho(nfe, doc, parametros);
    MontarItens(nfe, doc, marcador, ibpt);
}
