// The component's look-ups: services table and schema files.

#include "nfe/model/dfexception.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedudfe.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
QString Aspas(const QString& texto) { return u'"' + texto + u'"'; }
}  // namespace

// An empty name makes LerServicoDeParams skip the schema step and keep the version of the services
// table.
QString TZEDuDFe::NomeServicoToNomeSchema(const QString&) const { return {}; }

QString TZEDuDFe::FormatarVersao(double versao) const { return FormatarVersaoServico(versao); }

// Accepts a comma or a point, so "4,00" and "4.00" both give 4; unreadable text gives 0, which the
// schema search treats as no version.
double TZEDuDFe::LerVersao(const QString& texto) const {
    bool ok = false;
    const double versao = QString(texto).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? versao : 0;
}

// Takes the text between the first version mark and ".xsd": "abc_v3.10.xsd" gives "3.10". Without
// the mark the result is empty; without the extension it is the rest of the name.
QString TZEDuDFe::VersaoSchemaDoArquivo(const QString& arquivo) const {
    const qsizetype marca = arquivo.indexOf(MarcaVersao);
    if (marca < 0) return {};
    const qsizetype inicio = marca + MarcaVersao.size();
    const qsizetype fim = arquivo.indexOf(u".xsd"_s, inicio, Qt::CaseInsensitive);
    return arquivo.mid(inicio, fim < 0 ? -1 : fim - inicio);
}

QString TZEDuDFe::GerarNomeArqSchema(const QString& schema, double& versao) {
    if (schema.isEmpty()) return {};
    const QString pasta = Configuracoes().Arquivos().PathSchemas();
    // The list of names belongs to one folder and is dropped only when the configured folder
    // changes; files added later to the same folder are not noticed.
    if (pastaSchemasCache_ != pasta) {
        cacheSchemas_.clear();
        pastaSchemasCache_ = pasta;
    }
    if (cacheSchemas_.isEmpty()) {
        for (const QString& nome : QDir(pasta).entryList(QDir::Files))
            if (nome.endsWith(u".xsd"_s, Qt::CaseInsensitive)) cacheSchemas_ << nome;
        if (cacheSchemas_.isEmpty())
            throw EZEDuDFeException(u"Nenhum arquivo de Schema encontrado na pasta: "_s + u"\r\n"_s + pasta);
        cacheSchemas_.sort();
    }
    QString caminho;
    double achada = 0;
    // Version 0 asks for the plain name without a version. If that file exists its path is
    // returned, yet `versao` stays 0, so the path is what tells whether something was found.
    const QString nome = versao != 0 ? schema + MarcaVersao + FormatarVersao(versao) + u".xsd"_s : schema + u".xsd"_s;
    // The file's own spelling: names differ in case on a case-sensitive disk.
    const auto exato = std::find_if(cacheSchemas_.cbegin(), cacheSchemas_.cend(), [&](const QString& arquivo) {
        return arquivo.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (exato != cacheSchemas_.cend()) {
        caminho = *exato;
        achada = versao;
    } else if (versao > 0) {
        // Looks for the nearest lower version: a request for 3.5 with files 2.00, 3.10 and 4.00
        // takes 2, replaces it with 3.1 and rejects 4. The mark in the prefix keeps out schemas
        // whose longer names merely begin alike.
        for (const QString& arquivo : std::as_const(cacheSchemas_)) {
            if (!arquivo.startsWith(schema + MarcaVersao)) continue;
            const double candidata = LerVersao(VersaoSchemaDoArquivo(arquivo));
            if (candidata > 0 && candidata > achada && candidata <= versao) {
                caminho = arquivo;
                achada = candidata;
            }
        }
    }
    versao = achada;
    // The folder is joined as it stands, so PathSchemas must end in a separator.
    return caminho.isEmpty() ? caminho : pasta + caminho;
}

void TZEDuDFe::LerParamsIni(bool somenteSeNaoCarregado) {
    if (somenteSeNaoCarregado && paramsCarregados_) return;
    TWebServicesConf& webServices = Configuracoes().WebServices();
    // CarregarParams runs only while Params is empty. A forced reload therefore reuses the text
    // already in Params unless it was cleared first.
    if (webServices.Params.isEmpty()) webServices.CarregarParams();
    paramsServicos_.Carregar(webServices.Params);
    paramsCarregados_ = true;
}

QString TZEDuDFe::SecaoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente) {
    return modelo + u'_' + uf + u'_' + (ambiente == TdfTipoAmbiente::taProducao ? u"P"_s : u"H"_s);
}

bool TZEDuDFe::TemServicoEmParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                  const QString& servico, double versao) {
    LerParamsIni(true);
    return paramsServicos_.TemServico(SecaoDeParams(modelo, uf, ambiente), servico, versao);
}

void TZEDuDFe::LerServicoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                  const QString& servico, double& versao, QString& url, QString& wsdl,
                                  QString& soapAction) {
    if (modelo.isEmpty()) throw EZEDuDFeException(u"ModeloDFe não pode ser vazio"_s);
    if (uf.isEmpty()) throw EZEDuDFeException(u"UF não pode ser vazia"_s);
    LerParamsIni(true);
    const QString tabela = Configuracoes().WebServices().NomeArqServicos;
    QString secao = SecaoDeParams(modelo, uf, ambiente);
    // The look-ups work on `v`; `versao` keeps the requested version until the end, so that each
    // redirected section is searched from the same starting point.
    double v = versao;
    const auto lerSecao = [&] {
        url = paramsServicos_.LerChaveServico(secao, servico, v);
        // The section's "WSDL" entry is not the value itself but the name of another section, in
        // which the service is looked up; "SoapAction" works the same way.
        wsdl = paramsServicos_.LerChaveServico(paramsServicos_.Valor(secao, u"WSDL"_s), servico, v);
        soapAction = paramsServicos_.LerChaveServico(paramsServicos_.Valor(secao, u"SoapAction"_s), servico, v);
    };
    lerSecao();
    QString visitadas;
    while (url.isEmpty()) {
        if (!secao.isEmpty()) {
            // With A pointing to B and B back to A, the list is ";A;B" when A comes round again,
            // and the loop ends with an error instead of running forever.
            if (visitadas.contains(secao))
                throw EZEDuDFeException(u"Redirecionamento circular detectado: Sessão "_s + Aspas(secao) +
                                        u" no arquivo "_s + Aspas(tabela));
            visitadas += u';' + secao;
        }
        if (!paramsServicos_.SecaoExiste(secao))
            throw EZEDuDFeException(u"Sessão "_s + Aspas(secao) + u", não encontrada no arquivo "_s + Aspas(tabela));
        const QString destino = paramsServicos_.Valor(secao, u"Usar"_s);
        if (destino.isEmpty())
            throw EZEDuDFeException(u"URL para o serviço "_s + Aspas(servico) + u" não encontrada na sessão "_s +
                                    Aspas(secao) + u" no arquivo "_s + Aspas(tabela));
        // "Usar" must hold a complete section name, since model and environment are not added to
        // it.
        secao = destino;
        v = versao;
        lerSecao();
    }
    const QString schema = NomeServicoToNomeSchema(servico);
    if (!schema.isEmpty()) {
        // The schema search starts from the requested version, not from the one in the table, and
        // its result wins. If 4 is requested and the highest installed schema is 3.10, `versao`
        // becomes 3.1. Only the version is used here; the path is dropped. A schema folder without
        // any .xsd file makes the whole look-up throw.
        double versaoSchema = versao;
        GerarNomeArqSchema(schema, versaoSchema);
        if (versaoSchema > 0) v = versaoSchema;
    }
    if (v > 0) versao = v;
}

void TZEDuDFe::LerServicoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                  const QString& servico, double& versao, QString& url) {
    QString wsdl;
    QString soapAction;
    LerServicoDeParams(modelo, uf, ambiente, servico, versao, url, wsdl, soapAction);
}

// `versaoBase` is a local copy that the look-up overwrites with the version found. A service
// without an address raises an exception, so this is no silent test; TemServicoEmParams is.
double TZEDuDFe::LerVersaoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                   const QString& servico, double versaoBase) {
    QString url;
    LerServicoDeParams(modelo, uf, ambiente, servico, versaoBase, url);
    return versaoBase;
}

QString TZEDuDFe::LerURLDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                 const QString& servico, double versaoBase) {
    QString url;
    LerServicoDeParams(modelo, uf, ambiente, servico, versaoBase, url);
    return url;
}
