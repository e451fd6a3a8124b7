#pragma once
// Tfrmconfnfe: the NF-e and mail settings of every company (table confnfe
// of confnfe.sq3), one register row each. The SMTP password is shown masked
// and kept protected in the file.

#include "app/frmpai.h"
#include "platform/db/datasetevent.h"

#include <memory>

class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class QLineEdit;
class TZEDuNFe;

class Tfrmconfnfe : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmconfnfe(QWidget* parent = nullptr);
    ~Tfrmconfnfe() override;

    DataSource* dtsempresa;
    DBLookupComboBox* dblempresa;
    DBRadioGroup *rgdanfe, *rgambiente, *rgssl;
    DBEdit *edtlogo, *edtenvio, *edtresposta, *edtcontingencia, *edtcertificado, *edtsmtp, *edtporta, *edtusuario;
    QLineEdit* edtsenha = nullptr;  // CFG_SENHA as typed; the row keeps it protected
    QPushButton* btncertificado = nullptr;

    void btnincluirClick() override;
    void btngravarClick() override;
    void dtsStateChange() override;
    void btncertificadoClick();
    // The NF-e component whose certificate picker "..." shows.
    TZEDuNFe& ZEDuNFe1() const { return *zeduNFe_; }

private:
    bool empresaValida();
    void mostrarSenha();
    void escreverSenha(const QString& digitada);

    std::unique_ptr<TZEDuNFe> zeduNFe_;
    DatasetEvent::Token senhaProtegida_;
};
