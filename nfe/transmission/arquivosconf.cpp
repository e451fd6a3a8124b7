/*
 * Holds where the program keeps its documents and works out the folder for each kind of file. The
 * public path getters pick a base folder and a literal and hand them to MontarPath, which adds one
 * level per entry of OrdenacaoPath and creates the result on disk, so asking for a path also makes
 * it. Empty settings are filled in on first reading and stay filled. Copiar, GravarIni and LerIni
 * carry the settings between objects and an ini section, and the NFe class extends each of them
 * after calling the base.
 */
#include "nfe/transmission/arquivosconf.h"

#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedudfe.h"
#include "platform/clock/shopclock.h"
#include "platform/settings/inifile.h"
#include "platform/text/digits.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Letters and digits of plain ASCII only: a folder name that cannot climb
// out of its parent.
QString SoLetrasEDigitos(const QString& texto) {
    // Other characters are dropped, not replaced: "NF-e/../x" becomes "NFex" and "Ação" becomes
    // "Ao". A text without any plain letter or digit gives an empty name, which several callers
    // test for.
    QString nome;
    for (const QChar c : texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) nome += c;
    return nome;
}

// The separator goes before the new level and none follows it, which lets MontarPath compare the
// end of the path with a literal.
void Acrescentar(QString& pasta, const QString& nome) { pasta = ComBarraFinal(pasta) + nome; }

QString CriarPasta(const QString& pasta) {
    // mkpath creates the missing parents too. An empty path is passed back without touching the
    // disk, and a failure throws, so a caller never receives a non-empty folder that could not be
    // created.
    if (!pasta.isEmpty() && !QDir(pasta).exists() && !QDir().mkpath(pasta))
        throw std::runtime_error(("Não foi possível criar a pasta " + pasta).toStdString());
    return pasta;
}

}  // namespace

QString TOrdenacaoPathItem::GetDisplayName() const {
    switch (Item) {
    case TTagOrdenacaoPath::opCNPJ:
        return u"CNPJ"_s;
    case TTagOrdenacaoPath::opModelo:
        return u"Modelo"_s;
    case TTagOrdenacaoPath::opData:
        return u"Data"_s;
    case TTagOrdenacaoPath::opLiteral:
        return u"Literal"_s;
    case TTagOrdenacaoPath::opNenhum:
        break;
    }
    return u"(nenhum)"_s;
}

TArquivosConf::TArquivosConf(TConfiguracoes& raiz) : TRamoConf(raiz) {}

QString TArquivosConf::PadraoSeVazio(QString& valor, const QString& padrao) const {
    // `valor` is the field itself, so the default is stored by the first read and counts as a set
    // value from then on. Without a component the program folder is not consulted and the field
    // gets no default.
    if (valor.isEmpty() && Componente()) valor = PastaPrograma() + padrao;
    valor = ComBarraFinal(valor);
    return valor;
}

QString TArquivosConf::PathSalvar() const { return PadraoSeVazio(pathSalvar_, u"Docs"_s); }

QString TArquivosConf::PathSchemas() const { return PadraoSeVazio(pathSchemas_, u"Schemas"_s); }

QString TArquivosConf::IniServicos() const {
    // The name is built once and kept, so a later change of NomeArqServicos does not reach it
    // while the field is filled. It names a file and therefore gets no final separator.
    if (iniServicos_.isEmpty() && Componente())
        iniServicos_ = PastaPrograma() + Configuracoes().WebServices().NomeArqServicos + u".ini"_s;
    return iniServicos_;
}

void TArquivosConf::SetSepararPorMes(bool valor) {
    separarPorMes_ = valor;
    // A day folder exists only inside a month folder, so switching months off takes days with it;
    // SetSepararPorDia keeps the same rule from the other side.
    if (!valor) separarPorDia_ = false;
}

void TArquivosConf::SetSepararPorDia(bool valor) {
    separarPorDia_ = valor;
    if (valor) separarPorMes_ = true;
}

QString TArquivosConf::MontarPath(const QString& pasta, const QString& literal, const QString& cnpj,
                                  const QDateTime& data, const QString& modelo) {
    QString resultado = pasta.isEmpty() ? PathSalvar() : pasta;
    // The flags build the order only while the list is empty. The list then stays, so an order
    // given beforehand wins over the flags, and a flag switched on later adds no new level until
    // the list is emptied.
    if (OrdenacaoPath.isEmpty()) {
        if (SepararPorCNPJ) OrdenacaoPath.append({TTagOrdenacaoPath::opCNPJ});
        if (SepararPorModelo) OrdenacaoPath.append({TTagOrdenacaoPath::opModelo});
        if (SepararPorAno || SepararPorMes() || SepararPorDia()) OrdenacaoPath.append({TTagOrdenacaoPath::opData});
        if (AdicionarLiteral) OrdenacaoPath.append({TTagOrdenacaoPath::opLiteral});
    }
    // The literal is reduced before use, so the comparison further down sees the same text that
    // would be appended.
    const QString literalSeguro = SoLetrasEDigitos(literal);
    for (const TOrdenacaoPathItem& item : std::as_const(OrdenacaoPath)) {
        switch (item.Item) {
        case TTagOrdenacaoPath::opCNPJ: {
            QString digitos = digitsOnly(cnpj);
            // Without a CNPJ from the caller the certificate's own is used; if that has no digits
            // either, the level is left out.
            if (digitos.isEmpty() && Componente()) digitos = digitsOnly(Componente()->SSL().CertCNPJ());
            if (!digitos.isEmpty()) Acrescentar(resultado, digitos);
            break;
        }
        case TTagOrdenacaoPath::opModelo: {
            QString nome = modelo;
            if (nome.isEmpty() && Componente()) nome = Componente()->GetNomeModeloDFe();
            Acrescentar(resultado, SoLetrasEDigitos(nome));
            break;
        }
        case TTagOrdenacaoPath::opData: {
            // An invalid date falls back to the shop's current time, so the date level never comes
            // from an empty value.
            const QDate dia = (data.isValid() ? data : shopNow()).date();
            const QString ano = u"%1"_s.arg(dia.year(), 4, 10, QChar(u'0'));
            const QString mes = u"%1"_s.arg(dia.month(), 2, 10, QChar(u'0'));
            // For 5 March 2024 with all three flags on, the levels are 2024, 03 and 05. With the
            // year off, the month carries it: 202403, then 05, so equal months of different years
            // stay apart.
            if (SepararPorAno) Acrescentar(resultado, ano);
            if (SepararPorMes()) {
                Acrescentar(resultado, SepararPorAno ? mes : ano + mes);
                if (SepararPorDia()) Acrescentar(resultado, u"%1"_s.arg(dia.day(), 2, 10, QChar(u'0')));
            }
            break;
        }
        case TTagOrdenacaoPath::opLiteral:
            // Skipped when the path already ends in the literal. GetPathNFe passes one text as
            // both model and literal, so with both levels on and no date between them "NFe"
            // appears once, not twice.
            if (!literalSeguro.isEmpty() && !resultado.endsWith(literalSeguro)) Acrescentar(resultado, literalSeguro);
            break;
        case TTagOrdenacaoPath::opNenhum:
            break;
        }
    }
    return CriarPasta(resultado);
}

QString TArquivosConf::PastaEvento(const QString& base, TdfTpEvento tipoEvento, const QString& cnpj,
                                   const QDateTime& data) {
    // MontarPath has already created its folder here; the event's name goes below all the levels
    // of the order, which is why the folder is created a second time.
    QString pasta = MontarPath(base, u"Evento"_s, cnpj, data);
    if (AdicionarLiteral) Acrescentar(pasta, SoLetrasEDigitos(TpEventoToNome(tipoEvento)));
    return CriarPasta(pasta);
}

QString TArquivosConf::BaseDownload(const QString& nome) {
    // An empty download folder takes the general one and keeps it, so a later change of PathSalvar
    // does not move the downloads.
    if (DownloadDFe.PathDownload.isEmpty()) DownloadDFe.PathDownload = PathSalvar();
    const QString nomeSeguro = SoLetrasEDigitos(nome);
    // A name that leaves no letters or digits adds no level, and the files go straight to the
    // download folder.
    if (!DownloadDFe.SepararPorNome || nomeSeguro.isEmpty()) return DownloadDFe.PathDownload;
    return ComBarraFinal(DownloadDFe.PathDownload) + nomeSeguro;
}

QString TArquivosConf::GetPathDownload(const QString& nome, const QString& cnpj, const QDateTime& data) {
    return MontarPath(BaseDownload(nome), u"Down"_s, cnpj, data);
}

QString TArquivosConf::GetPathDownloadEvento(TdfTpEvento tipoEvento, const QString& nome, const QString& cnpj,
                                             const QDateTime& data) {
    return PastaEvento(BaseDownload(nome), tipoEvento, cnpj, data);
}

void TArquivosConf::Copiar(const TArquivosConf& origem) {
    // Reading through the getters fills the defaults of `origem` first, so the copy receives full
    // paths rather than empty fields.
    SetPathSalvar(origem.PathSalvar());
    SetPathSchemas(origem.PathSchemas());
    SetIniServicos(origem.IniServicos());
    Salvar = origem.Salvar;
    AdicionarLiteral = origem.AdicionarLiteral;
    SepararPorCNPJ = origem.SepararPorCNPJ;
    SepararPorModelo = origem.SepararPorModelo;
    SepararPorAno = origem.SepararPorAno;
    SetSepararPorMes(origem.SepararPorMes());
    SetSepararPorDia(origem.SepararPorDia());
    DownloadDFe = origem.DownloadDFe;
    // The order is copied with the flags; once it has entries, MontarPath follows it here as well.
    OrdenacaoPath = origem.OrdenacaoPath;
}

void TArquivosConf::GravarIni(IniFile& ini) const {
    const QString& secao = SessaoIni();
    // Without a section name nothing is written. The paths below are written as the getters
    // resolve them, so a default reaches the file as an explicit folder. The order of levels is
    // not saved.
    if (secao.isEmpty()) return;
    ini.writeString(secao, u"PathSalvar", PathSalvar());
    ini.writeString(secao, u"PathSchemas", PathSchemas());
    ini.writeString(secao, u"IniServicos", IniServicos());
    ini.writeBool(secao, u"SalvarArq", Salvar);
    ini.writeBool(secao, u"AdicionarLiteral", AdicionarLiteral);
    ini.writeBool(secao, u"SepararPorCNPJ", SepararPorCNPJ);
    ini.writeBool(secao, u"SepararPorModelo", SepararPorModelo);
    ini.writeBool(secao, u"SepararPorAno", SepararPorAno);
    ini.writeBool(secao, u"SepararPorMes", SepararPorMes());
    ini.writeBool(secao, u"SepararPorDia", SepararPorDia());
    ini.writeString(secao, u"Download.PathDownload", DownloadDFe.PathDownload);
    ini.writeBool(secao, u"Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(IniFile& ini) {
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    // The current value serves as the default of each reading, so a key absent from the file
    // leaves its setting as it was.
    SetPathSalvar(ini.readString(secao, u"PathSalvar", PathSalvar()));
    SetPathSchemas(ini.readString(secao, u"PathSchemas", PathSchemas()));
    SetIniServicos(ini.readString(secao, u"IniServicos", IniServicos()));
    Salvar = ini.readBool(secao, u"SalvarArq", Salvar);
    AdicionarLiteral = ini.readBool(secao, u"AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = ini.readBool(secao, u"SepararPorCNPJ", SepararPorCNPJ);
    SepararPorModelo = ini.readBool(secao, u"SepararPorModelo", SepararPorModelo);
    SepararPorAno = ini.readBool(secao, u"SepararPorAno", SepararPorAno);
    // Month before day matters when the file disagrees with itself: month off and day on ends with
    // both on, while the reverse order would end with both off. A missing day key takes the value
    // left by the month's setter.
    SetSepararPorMes(ini.readBool(secao, u"SepararPorMes", SepararPorMes()));
    SetSepararPorDia(ini.readBool(secao, u"SepararPorDia", SepararPorDia()));
    DownloadDFe.PathDownload = ini.readString(secao, u"Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = ini.readBool(secao, u"Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes& raiz) : TArquivosConf(raiz) {}

QString TArquivosConfNFe::GetPathNFe(const QDateTime& data, const QString& cnpj, int modelo) {
    QString literal;
    // Model 0 means the component's current model, or "NFe" without a component. A number other
    // than 0, 55 or 65 leaves the literal empty: the literal level is skipped, and the model level
    // falls back to the component's name.
    if (modelo == 0) literal = Componente() ? Componente()->GetNomeModeloDFe() : u"NFe"_s;
    else if (modelo == 55) literal = u"NFe"_s;
    else if (modelo == 65) literal = u"NFCe"_s;
    return MontarPath(PathNFe, literal, cnpj, data, literal);
}

QString TArquivosConfNFe::GetPathInu(const QString& cnpj) { return MontarPath(PathInu, u"Inu"_s, cnpj); }

QString TArquivosConfNFe::GetPathEvento(TdfTpEvento tipoEvento, const QString& cnpj, const QDateTime& data) {
    return PastaEvento(PathEvento, tipoEvento, cnpj, data);
}

void TArquivosConfNFe::Copiar(const TArquivosConf& origem) {
    TArquivosConf::Copiar(origem);
    const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&origem);
    // A source that is not an NFe configuration supplies only the common settings; the fields
    // below keep their values.
    if (!nfe) return;
    EmissaoPathNFe = nfe->EmissaoPathNFe;
    SalvarEvento = nfe->SalvarEvento;
    SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
    NormatizarMunicipios = nfe->NormatizarMunicipios;
    PathNFe = nfe->PathNFe;
    PathInu = nfe->PathInu;
    PathEvento = nfe->PathEvento;
    PathArquivoMunicipios = nfe->PathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(IniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    const QString& secao = SessaoIni();
    // Tested again because the base's early return ends only its own part.
    if (secao.isEmpty()) return;
    ini.writeBool(secao, u"SalvarEvento", SalvarEvento);
    ini.writeBool(secao, u"SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    ini.writeBool(secao, u"EmissaoPathNFe", EmissaoPathNFe);
    ini.writeBool(secao, u"NormatizarMunicipios", NormatizarMunicipios);
    ini.writeString(secao, u"PathNFe", PathNFe);
    ini.writeString(secao, u"PathInu", PathInu);
    ini.writeString(secao, u"PathEvento", PathEvento);
    ini.writeString(secao, u"PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(IniFile& ini) {
    TArquivosConf::LerIni(ini);
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    SalvarEvento = ini.readBool(secao, u"SalvarEvento", SalvarEvento);
    SalvarApenasNFeProcessadas = ini.readBool(secao, u"SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    EmissaoPathNFe = ini.readBool(secao, u"EmissaoPathNFe", EmissaoPathNFe);
    NormatizarMunicipios = ini.readBool(secao, u"NormatizarMunicipios", NormatizarMunicipios);
    // These paths are plain fields with no default filled in; one left empty makes MontarPath
    // start from PathSalvar.
    PathNFe = ini.readString(secao, u"PathNFe", PathNFe);
    PathInu = ini.readString(secao, u"PathInu", PathInu);
    PathEvento = ini.readString(secao, u"PathEvento", PathEvento);
    PathArquivoMunicipios = ini.readString(secao, u"PathArquivoMunicipios", PathArquivoMunicipios);
}
