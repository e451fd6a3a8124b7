#pragma once
// The configuration tree of a fiscal component: general, web-service,
// certificate, files-and-folders and technical-responsible branches, copied
// from another tree or kept in an INI file (secrets protected, with the key
// file in PastaSegredos).

#include <QString>
#include <memory>

class IniFile;
class TArquivosConf;
class TArquivosConfNFe;
class TCertificadosConf;
class TGeralConf;
class TGeralConfNFe;
class TRespTecConf;
class TWebServicesConf;
class TZEDuDFe;

class TConfiguracoes {
public:
    // `dono` may be none: the settings then reach no facade.
    explicit TConfiguracoes(TZEDuDFe* dono);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    TZEDuDFe* Owner() const { return dono_; }
    TGeralConf& Geral() const { return *geral_; }
    TWebServicesConf& WebServices() const { return *webServices_; }
    TCertificadosConf& Certificados() const { return *certificados_; }
    TArquivosConf& Arquivos() const { return *arquivos_; }
    TRespTecConf& RespTec() const { return *respTec_; }

    QString SessaoIni;
    // Folder of the key file that protects the secrets; empty: the program folder.
    QString PastaSegredos;

    virtual void Copiar(const TConfiguracoes& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);

protected:
    using CriarGeral = std::unique_ptr<TGeralConf> (*)(TConfiguracoes&);
    using CriarArquivos = std::unique_ptr<TArquivosConf> (*)(TConfiguracoes&);
    // A kind of document with its own general and files branches.
    TConfiguracoes(TZEDuDFe* dono, CriarGeral criarGeral, CriarArquivos criarArquivos);

private:
    TZEDuDFe* dono_;
    std::unique_ptr<TGeralConf> geral_;
    std::unique_ptr<TWebServicesConf> webServices_;
    std::unique_ptr<TCertificadosConf> certificados_;
    std::unique_ptr<TArquivosConf> arquivos_;
    std::unique_ptr<TRespTecConf> respTec_;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TZEDuDFe* dono);

    TGeralConfNFe& Geral() const;
    TArquivosConfNFe& Arquivos() const;
};
