// The closing groups: additional information, export, public purchase,
// sugar cane and the technical responsible.
#include "nfe/model/nfew.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "platform/text/accents.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
// Blank covers both an empty string and one made of whitespace, so a field holding a few spaces
// does not open a group in the guards that use this test.
bool emBranco(const QString& texto) { return texto.trimmed().isEmpty(); }

// Escaped as element text is, but kept whole: an obsCont keeps its blanks.
QString escaparAtributo(const QString& texto, bool retirarAcentos) {
    // Folding comes before escaping, so it works on the plain text and not on the entities added
    // below.
    QString resultado = retirarAcentos ? foldAccents(texto, AccentFolding::Decomposition) : texto;
    // The ampersand has to be replaced first, because the entities that follow contain one
    // themselves. "a<b" becomes "a&lt;b"; with this step last it would end up as "a&amp;lt;b".
    resultado.replace(u'&', u"&amp;"_s);
    resultado.replace(u'<', u"&lt;"_s);
    resultado.replace(u'>', u"&gt;"_s);
    // The caller puts the result between double quotes inside a tag, so a raw quote in the text
    // would end the attribute early.
    resultado.replace(u'"', u"&quot;"_s);
    resultado.replace(u'\'', u"&#39;"_s);
    return resultado;
}
}  // namespace

// Opens infAdic when one of the two texts is not blank or one of the three lists has an entry;
// otherwise nothing is written, not even an empty group. Both texts are optional inside the group,
// so a single procRef is enough to open it.
void TNFeW::GerarInfAdic() {
    const TInfAdic& i = NFe.infAdic;
    if (emBranco(i.infAdFisco) && emBranco(i.infCpl) && i.obsCont.Count() == 0 && i.obsFisco.Count() == 0 &&
        i.procRef.Count() == 0)
        return;
    Gerador.EscreverGrupo(u"infAdic"_s, u"Z01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"Z02"_s, u"infAdFisco"_s, 1, 2000, 0, i.infAdFisco,
                          u"Informações adicionais de interesse do Fisco"_s);
    Gerador.EscreverCampo(T::tcTexto, u"Z03"_s, u"infCpl"_s, 1, 5000, 0, i.infCpl,
                          u"Informações complementares de interesse do contribuinte"_s);
    // The order of these calls is the order of the elements in the XML: obsCont, obsFisco,
    // procRef. The schema defines a fixed sequence, so they can't be swapped.
    GerarObservacoes(false);
    GerarObservacoes(true);
    GerarProcRef();
    Gerador.EscreverGrupo(u"/infAdic"_s);
}

// obsCont and obsFisco differ in their names, IDs and in obsFisco trimming its field name.
void TNFeW::GerarObservacoes(bool fisco) {
    const QString grupo = fisco ? u"obsFisco"_s : u"obsCont"_s;
    const QString idGrupo = fisco ? u"Z07"_s : u"Z04"_s;
    const QString idCampo = fisco ? u"ZO8"_s : u"ZO5"_s;
    const QString idTexto = fisco ? u"Z09"_s : u"Z06"_s;
    // The count has to come from the same list that the loop indexes, so the choice by fisco here
    // and in the two Items calls must stay in step.
    const qsizetype quantidade = fisco ? NFe.infAdic.obsFisco.Count() : NFe.infAdic.obsCont.Count();
    // More than 10 entries raise an alert but the list is not cut: with 12 entries the loop still
    // writes 12 groups.
    alertarMaximo(idGrupo, grupo, quantidade, 10,
                  fisco ? u"Observações de interesse do fisco"_s : u"Observações de interesse do contribuinte"_s);
    for (qsizetype i = 0; i < quantidade; ++i) {
        const QString xCampo = fisco ? NFe.infAdic.obsFisco.Items(i).xCampo : NFe.infAdic.obsCont.Items(i).xCampo;
        const QString xTexto = fisco ? NFe.infAdic.obsFisco.Items(i).xTexto : NFe.infAdic.obsCont.Items(i).xTexto;
        const QString atributo = fisco ? xCampo.trimmed() : xCampo;
        // The field name travels as an attribute inside the group's opening text, so it is escaped
        // here by hand. A name "Pedido" opens obsCont xCampo="Pedido", while the closing call
        // further down passes the bare group name.
        Gerador.EscreverGrupo(grupo + u" xCampo=\""_s + escaparAtributo(atributo, Gerador.Opcoes.RetirarAcentos) + u'"',
                              idGrupo);
        const QString descCampo = u"Identificação do Campo"_s;
        // The length is taken from the trimmed text before escaping, so "R&D" counts as 3
        // characters although it is written as "R&amp;D". The group is already open at this point,
        // so the entry is written together with its alert.
        if (xCampo.trimmed().size() > 20)
            Gerador.RegistrarAlerta(idCampo, u"xCampo"_s, descCampo, u"Tamanho maior que o máximo permitido"_s);
        else if (xCampo.trimmed().isEmpty()) Gerador.RegistrarAlerta(idCampo, u"xCampo"_s, descCampo, NenhumValor);
        Gerador.EscreverCampo(T::tcTexto, idTexto, u"xTexto"_s, 1, 60, 1, xTexto, u"Conteúdo do Campo"_s);
        Gerador.EscreverGrupo(u'/' + grupo);
    }
}

// Writes one procRef group per entry, both fields mandatory. An empty list writes nothing, and no
// maximum is checked here.
void TNFeW::GerarProcRef() {
    const TprocRefCollection& refs = NFe.infAdic.procRef;
    for (qsizetype i = 0; i < refs.Count(); ++i) {
        Gerador.EscreverGrupo(u"procRef"_s, u"Z10"_s);
        Gerador.EscreverCampo(T::tcTexto, u"Z11"_s, u"nProc"_s, 1, 60, 1, refs.Items(i).nProc,
                              u"Identificador do processo ou ato concessório"_s);
        Gerador.EscreverCampo(T::tcTexto, u"Z12"_s, u"indProc"_s, 1, 1, 1, IndProcToStr(refs.Items(i).indProc),
                              u"Indicador da origem do processo"_s);
        Gerador.EscreverGrupo(u"/procRef"_s);
    }
}

void TNFeW::GerarExporta() {
    const TExporta& e = NFe.exporta;
    const bool v310 = desde(3.10);
    // Layout 3.10 renamed the state and place fields, and the model keeps both pairs. Only the
    // pair of the current layout is read: in 4.00, a filled UFEmbarq with an empty UFSaidaPais and
    // xLocExporta yields no exporta group.
    const QString& uf = v310 ? e.UFSaidaPais : e.UFEmbarq;
    const QString& local = v310 ? e.xLocExporta : e.xLocEmbarq;
    // One of the two values is enough to open the group. xLocDespacho is not part of this test, so
    // on its own it is not written.
    if (emBranco(uf) && emBranco(local)) return;
    const QString tagUF = v310 ? u"UFSaidaPais"_s : u"UFEmbarq"_s;
    const QString descUF = u"Sigla da UF onde ocorrerá o embarque dos produtos"_s;
    Gerador.EscreverGrupo(u"exporta"_s, u"ZA01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZA02"_s, tagUF, 2, 2, 1, uf, descUF);
    // The check comes after the field is written, so an invalid state is reported but stays in the
    // XML. A blank state gets here too when just the place is filled.
    if (!ValidarUF(uf)) Gerador.RegistrarAlerta(u"ZA02"_s, tagUF, descUF, u"Conteúdo inválido"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZA03"_s, v310 ? u"xLocExporta"_s : u"xLocEmbarq"_s, 1, 60, 1, local,
                          u"Local onde ocorrerá o embarque dos produtos"_s);
    if (v310)
        Gerador.EscreverCampo(T::tcTexto, u"ZA04"_s, u"xLocDespacho"_s, 1, 60, 0, e.xLocDespacho,
                              u"Local de Despacho"_s);
    Gerador.EscreverGrupo(u"/exporta"_s);
}

// The three references are optional, and one that is not blank opens the group.
void TNFeW::GerarCompra() {
    const TCompra& c = NFe.compra;
    if (emBranco(c.xNEmp) && emBranco(c.xPed) && emBranco(c.xCont)) return;
    Gerador.EscreverGrupo(u"compra"_s, u"ZB01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZB02"_s, u"xNEmp"_s, 1, 22, 0, c.xNEmp, u"Nota de Empenho"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZB03"_s, u"xPed"_s, 1, 60, 0, c.xPed, u"Pedido"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZB04"_s, u"xCont"_s, 1, 60, 0, c.xCont, u"Contrato"_s);
    Gerador.EscreverGrupo(u"/compra"_s);
}

// The guard looks at the harvest, the reference month and the two lists. Totals and amounts do not
// open the group by themselves, yet once it is open the three quantities are mandatory, zero or
// not.
void TNFeW::GerarCana() {
    const TCana& c = NFe.cana;
    if (emBranco(c.safra) && emBranco(c.ref) && c.forDia.Count() == 0 && c.deduc.Count() == 0) return;
    Gerador.EscreverGrupo(u"cana"_s, u"ZC01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZC02"_s, u"safra"_s, 4, 9, 0, c.safra, u"Identificação da safra"_s);
    Gerador.EscreverCampo(T::tcTexto, u"ZC03"_s, u"ref"_s, 4, 9, 0, c.ref, u"Mês e ano de referência"_s);
    GerarForDia();
    Gerador.EscreverCampo(T::tcDec10, u"ZC07"_s, u"qTotMes"_s, 1, 21, 1, c.qTotMes, u"Quantidade Total do Mês"_s);
    Gerador.EscreverCampo(T::tcDec10, u"ZC08"_s, u"qTotAnt"_s, 1, 21, 1, c.qTotAnt, u"Quantidade Total Anterior"_s);
    Gerador.EscreverCampo(T::tcDec10, u"ZC09"_s, u"qTotGer"_s, 1, 21, 1, c.qTotGer, u"Quantidade Total Geral"_s);
    GerarDeduc();
    // These amounts are taken from the model as they stand; nothing here adds up the deductions or
    // subtracts them, so the caller must have filled in consistent values.
    EscreverValor(u"ZC13"_s, u"vFor"_s, c.vFor, u"Valor dos Fornecimentos"_s);
    EscreverValor(u"ZC14"_s, u"vTotDed"_s, c.vTotDed, u"Valor Total da Dedução"_s);
    EscreverValor(u"ZC15"_s, u"vLiqFor"_s, c.vLiqFor, u"Valor Líquido dos Fornecimentos"_s);
    Gerador.EscreverGrupo(u"/cana"_s);
}

void TNFeW::GerarForDia() {
    const TForDiaCollection& dias = NFe.cana.forDia;
    alertarMaximo(u"ZC04"_s, u"forDia"_s, dias.Count(), 31, u"Grupo de Fornecimento diário de cana"_s);
    for (qsizetype i = 0; i < dias.Count(); ++i) {
        // The day is an attribute and comes from a number, so it needs no escaping: day 5 opens
        // forDia dia="5". Entries keep the order of the list, and a repeated day gives a repeated
        // group.
        Gerador.EscreverGrupo(u"forDia dia=\""_s + QString::number(dias.Items(i).dia) + u'"', u"ZC04"_s);
        Gerador.EscreverCampo(T::tcDec10, u"ZC06"_s, u"qtde"_s, 11, 21, 1, dias.Items(i).qtde, u"Quantidade"_s);
        Gerador.EscreverGrupo(u"/forDia"_s);
    }
}

// Like the daily deliveries, deductions beyond the maximum are reported and still written.
void TNFeW::GerarDeduc() {
    const TDeducCollection& deducoes = NFe.cana.deduc;
    alertarMaximo(u"ZC10"_s, u"deduc"_s, deducoes.Count(), 10, u"Grupo de Deduções – Taxas e Contribuições"_s);
    for (qsizetype i = 0; i < deducoes.Count(); ++i) {
        Gerador.EscreverGrupo(u"deduc"_s, u"ZC10"_s);
        Gerador.EscreverCampo(T::tcTexto, u"ZC11"_s, u"xDed"_s, 1, 60, 1, deducoes.Items(i).xDed,
                              u"Descrição da Dedução"_s);
        EscreverValor(u"ZC12"_s, u"vDed"_s, deducoes.Items(i).vDed, u"Valor da Dedução"_s);
        Gerador.EscreverGrupo(u"/deduc"_s);
    }
}

// An empty CNPJ means there is no technical responsible and skips the group. With a CNPJ present,
// contact, e-mail and phone become mandatory.
void TNFeW::GerarInfRespTec() {
    const TinfRespTec& r = NFe.infRespTec;
    if (r.CNPJ.isEmpty()) return;
    Gerador.EscreverGrupo(u"infRespTec"_s, u"#081"_s);
    Gerador.EscreverCampoCNPJ(u"#82"_s, r.CNPJ, 1058, true);
    Gerador.EscreverCampo(T::tcTexto, u"#083"_s, u"xContato"_s, 2, 60, 1, r.xContato, u"Nome do Contato"_s);
    Gerador.EscreverCampo(T::tcTexto, u"#084"_s, u"email"_s, 6, 60, 1, r.email, u"Endereço de Email"_s);
    Gerador.EscreverCampo(T::tcTexto, u"#085"_s, u"fone"_s, 7, 12, 1, r.fone, u"Telefone"_s);
    // Identifier and hash go together: if the id is 0 or the code is empty, both are left out and
    // the rest of the group stands.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        Gerador.EscreverCampo(T::tcInteiro, u"#086"_s, u"idCSRT"_s, 2, 2, 1, std::int64_t(IdCSRT),
                              u"Identificador CSRT - Código de Segurança do Responsável Técnico"_s);
        // The hash is computed from the code and the access key, so ChaveAcesso must already be
        // set when this method runs. The code itself is not written, just its hash, which has to
        // be exactly 28 characters long.
        Gerador.EscreverCampo(T::tcTexto, u"#087"_s, u"hashCSRT"_s, 28, 28, 1, CalcularHashCSRT(CSRT, ChaveAcesso),
                              u"Hash do CSRT - Código de Segurança do Responsável Técnico"_s);
    }
    Gerador.EscreverGrupo(u"/infRespTec"_s);
}
