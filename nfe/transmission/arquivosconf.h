#pragma once
// Where the fiscal component keeps its files: the save folder, the schema
// folder, the services table, and the folders of notes, voidings, events
// and downloads, built by MontarPath from the separation settings. Every
// level a folder gets from document data keeps to digits and fixed words,
// so no value can lead out of the configured folder.

#include "nfe/model/eventcodes.h"
#include "nfe/transmission/ramoconf.h"

#include <QDateTime>
#include <QList>
#include <QString>

class IniFile;

enum class TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral };

struct TOrdenacaoPathItem {
    TTagOrdenacaoPath Item = TTagOrdenacaoPath::opNenhum;
    QString GetDisplayName() const;
};
using TOrdenacaoPath = QList<TOrdenacaoPathItem>;

struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf : public TRamoConf {
public:
    explicit TArquivosConf(TConfiguracoes& raiz);

    // Empty folders read as the program folder's "Docs" and "Schemas" (kept
    // once read, when the tree belongs to a component); trimmed, with "/".
    QString PathSalvar() const;
    void SetPathSalvar(const QString& valor) { pathSalvar_ = valor; }
    QString PathSchemas() const;
    void SetPathSchemas(const QString& valor) { pathSchemas_ = valor; }
    // Empty reads as the program folder's services table file.
    QString IniServicos() const;
    void SetIniServicos(const QString& valor) { iniServicos_ = valor; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    // Filled with the default order by the first MontarPath when empty.
    TOrdenacaoPath OrdenacaoPath;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return separarPorMes_; }
    void SetSepararPorMes(bool valor);  // false also clears SepararPorDia
    bool SepararPorDia() const { return separarPorDia_; }
    void SetSepararPorDia(bool valor);  // true also sets SepararPorMes
    TDownloadConf DownloadDFe;

    // The folder of a document, created when missing. A null date is now.
    virtual QString MontarPath(const QString& pasta, const QString& literal = {}, const QString& cnpj = {},
                               const QDateTime& data = {}, const QString& modelo = {});
    QString GetPathDownload(const QString& nome = {}, const QString& cnpj = {}, const QDateTime& data = {});
    QString GetPathDownloadEvento(TdfTpEvento tipoEvento, const QString& nome = {}, const QString& cnpj = {},
                                  const QDateTime& data = {});

    virtual void Copiar(const TArquivosConf& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);

protected:
    QString PastaEvento(const QString& base, TdfTpEvento tipoEvento, const QString& cnpj, const QDateTime& data);

private:
    QString BaseDownload(const QString& nome);
    QString PadraoSeVazio(QString& valor, const QString& padrao) const;

    mutable QString pathSalvar_;
    mutable QString pathSchemas_;
    mutable QString iniServicos_;
    bool separarPorMes_ = false;
    bool separarPorDia_ = false;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    explicit TArquivosConfNFe(TConfiguracoes& raiz);

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;  // empty: PathSalvar
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // Model code 0 is the component's model, 55 NF-e, 65 NFC-e; others give no literal.
    QString GetPathNFe(const QDateTime& data = {}, const QString& cnpj = {}, int modelo = 0);
    QString GetPathInu(const QString& cnpj = {});
    QString GetPathEvento(TdfTpEvento tipoEvento, const QString& cnpj = {}, const QDateTime& data = {});

    void Copiar(const TArquivosConf& origem) override;
    void GravarIni(IniFile& ini) const override;
    void LerIni(IniFile& ini) override;
};
