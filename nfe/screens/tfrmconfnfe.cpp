/*
 * Most controls are bound to a confnfe row through dts, on top of the register behaviour of
 * Tfrmpai. The password box is not bound: mostrarSenha fills it with the revealed field when the
 * data changes, and escreverSenha protects what is typed and puts it in the row. Saving goes
 * through empresaValida, which holds each company to one row, and then sets the derived fields
 * before the base class takes over. The certificate button also updates the empresa table
 * directly, apart from the row's own save.
 */
#include "nfe/screens/tfrmconfnfe.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/documentrow.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/protectedstore.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const QString Senha = u"CFG_SENHA"_s;
}

Tfrmconfnfe::Tfrmconfnfe(QWidget* parent) : Tfrmpai(parent), zeduNFe_(std::make_unique<TZEDuNFe>()) {
    setObjectName(u"frmconfnfe"_s);
    setWindowTitle(u"Configuração da Nota Fiscal Eletrônica"_s);
    btnprocurar->hide();
    PageControl1->setTabText(0, u"Principal"_s);
    // A dataset already attached to dts is kept; tblconfnfe is only the default.
    if (!dts->dataset()) dts->setDataset(dmvend->tblconfnfe);
    dtsempresa = make<DataSource>(this, u"dtsempresa"_s, dmvend->tblempresa);
    // The certificate picker of the system's own store.
    zeduNFe_->Configuracoes().Geral().SetSSLLib(TSSLLib::libCapicom);

    dblempresa = make<DBLookupComboBox>(Ficha, u"dblempresa"_s);
    dblempresa->setDataSource(dts);
    dblempresa->setDataField(u"EMP_CODIGO"_s);
    dblempresa->setListSource(dtsempresa);
    dblempresa->setKeyField(u"EMP_EMPRESA"_s);
    dblempresa->setListField(u"EMP_DESCRICAO"_s);

    // Captions and values pair up by position, so both lists must have the same length and order:
    // in rgambiente, "Produção" is second and stands for P. The column count equals the number of
    // captions.
    auto radio = [this](const QString& name, const QString& field, const QString& title, const QStringList& captions,
                        const QStringList& values) {
        auto* group = make<DBRadioGroup>(Ficha, name, dts, field);
        group->setTitle(title);
        group->setItems(captions, values);
        group->setColumns(int(captions.size()));
        return group;
    };
    rgdanfe = radio(u"rgdanfe"_s, u"CFG_DANFE"_s, u"DANFE"_s, {u"Retrato"_s, u"Paisagem"_s}, {u"R"_s, u"P"_s});
    // The choice is not offered, since btngravarClick writes R into CFG_DANFE whatever the row
    // held.
    rgdanfe->hide();
    rgambiente =
        radio(u"rgambiente"_s, u"CFG_AMBIENTE"_s, u"Ambiente"_s, {u"Homologação"_s, u"Produção"_s}, {u"H"_s, u"P"_s});

    auto edit = [this](const QString& name, const QString& field) { return make<DBEdit>(Ficha, name, dts, field); };
    edtlogo = edit(u"edtlogo"_s, u"CFG_LOGO"_s);
    edtenvio = edit(u"edtenvio"_s, u"CFG_ENVIO"_s);
    edtresposta = edit(u"edtresposta"_s, u"CFG_RESPOSTA"_s);
    edtcontingencia = edit(u"edtcontingencia"_s, u"CFG_CONTINGENCIA"_s);
    edtcertificado = edit(u"edtcertificado"_s, u"CFG_CERTIFICADO"_s);
    btncertificado = make<QPushButton>(Ficha, u"btncertificado"_s, u"..."_s);
    btncertificado->setMaximumWidth(32);
    connect(btncertificado, &QPushButton::clicked, this, &Tfrmconfnfe::btncertificadoClick);
    edtsmtp = edit(u"edtsmtp"_s, u"CFG_SMTP"_s);
    edtporta = edit(u"edtporta"_s, u"CFG_PORTA"_s);
    edtporta->setMaxLength(5);
    edtporta->setMaximumWidth(80);
    edtusuario = edit(u"edtusuario"_s, u"CFG_USUARIO"_s);
    edtsenha = make<QLineEdit>(Ficha, u"edtsenha"_s);
    edtsenha->setEchoMode(QLineEdit::Password);
    edtsenha->setMaxLength(20);
    // textEdited fires for the user's typing but not for setText, so filling the box from
    // mostrarSenha does not write the password back to the row.
    connect(edtsenha, &QLineEdit::textEdited, this, &Tfrmconfnfe::escreverSenha);
    connect(dts, &DataSource::dataChanged, this, &Tfrmconfnfe::mostrarSenha);
    rgssl = radio(u"rgssl"_s, u"CFG_SSL"_s, u"Autenticação "_s,
                  {u"SSL"_s, u"Normal"_s, u"Autenticação"_s, u"SSL Auto TLS"_s}, {u"S"_s, u"N"_s, u"A"_s, u"T"_s});
    // A password left in clear by earlier data is protected at its row's next save.
    senhaProtegida_ = dmvend->tblconfnfe->beforePost.add([](Dataset& rows) {
        Field& senha = rows.fieldByName(Senha);
        const QString valor = senha.asString();
        // A value that escreverSenha has already protected must not be protected again, or one
        // reveal would no longer give the password. An empty one stays empty.
        if (!valor.isEmpty() && !ProtectedStore::isProtected(valor))
            senha.setValue(ProtectedStore(gPastaSistema).protect(valor));
    });

    FieldRows rows(Ficha);
    rows.row(u"&Empresa"_s, dblempresa);
    rows.wide(rgambiente);
    rows.row(u"&Logomarca para o DANFE"_s, edtlogo);
    rows.row(u"&Pasta para os arquivos de nota"_s, edtenvio);
    rows.row(u"Pasta para os arquivos de &resposta "_s, edtresposta);
    rows.row(u"Código de Segurança &NFC-e"_s, edtcontingencia);
    rows.row(u"&Certificado"_s, edtcertificado).beside(QString(), btncertificado);
    rows.row(u"&Servidor SMTP"_s, edtsmtp).beside(u"P&orta"_s, edtporta);
    rows.row(u"&Usuário do e-mail"_s, edtusuario);
    rows.row(u"Sen&ha"_s, edtsenha);
    rows.wide(rgssl);
    rows.stretch();
    resize(760, 560);
}

// Defaulted here and not in the header, where TZEDuNFe is only forward declared and unique_ptr
// could not delete it.
Tfrmconfnfe::~Tfrmconfnfe() = default;

void Tfrmconfnfe::mostrarSenha() {
    Dataset* rows = dts->dataset();
    // With no dataset, a closed one or one without rows, the box is emptied, so it does not go on
    // showing the password of an earlier row.
    const QString guardada =
        rows && rows->isActive() && !rows->isEmpty() ? rows->fieldByName(Senha).asString() : QString();
    const QString clara = guardada.isEmpty() ? QString() : ProtectedStore(gPastaSistema).reveal(guardada);
    // setText moves the cursor to the end, so a box that already shows this password is left
    // alone. That matters when the change came from a keystroke in the middle of the text.
    if (edtsenha->text() != clara) edtsenha->setText(clara);
}

void Tfrmconfnfe::escreverSenha(const QString& digitada) {
    Dataset* rows = dts->dataset();
    // Outside Edit and Insert the typed text is not stored, as the row is not open for changes.
    if (!rows || (rows->state() != Dataset::State::Edit && rows->state() != Dataset::State::Insert)) return;
    // An emptied box is stored as an empty value, not as a protected empty text, because
    // mostrarSenha and the beforePost handler both take empty to mean no password.
    rows->fieldByName(Senha).setValue(digitada.isEmpty() ? QString() : ProtectedStore(gPastaSistema).protect(digitada));
}

void Tfrmconfnfe::dtsStateChange() {
    Tfrmpai::dtsStateChange();
    const Dataset::State state = dts->state();
    const bool editando = state == Dataset::State::Edit || state == Dataset::State::Insert;
    // Being unbound, the box has to follow the row's state by hand. Both pointers start as nullptr
    // in the class, so a state change that comes before the constructor has made these controls
    // passes over them.
    if (edtsenha) edtsenha->setEnabled(editando);
    if (btncertificado) btncertificado->setEnabled(editando);
}

void Tfrmconfnfe::btnincluirClick() {
    Tfrmpai::btnincluirClick();
    Dataset& rows = *dts->dataset();
    // New rows start with portrait DANFE, the Homologação environment and SSL, so Produção has to
    // be chosen on purpose.
    rows.fieldByName(u"CFG_DANFE"_s).setValue(u"R"_s);
    rows.fieldByName(u"CFG_AMBIENTE"_s).setValue(u"H"_s);
    rows.fieldByName(u"CFG_SSL"_s).setValue(u"S"_s);
    dblempresa->setFocus();
}

// A settings row is its company's: one without a company, or a second one
// of a company, is refused before the question, and the row stays in edit.
bool Tfrmconfnfe::empresaValida() {
    Dataset& rows = *dts->dataset();
    const Field& empresa = rows.fieldByName(u"EMP_CODIGO"_s);
    QString recusa;
    if (empresa.isNull()) {
        recusa = u"Escolha a empresa desta configuração!"_s;
    } else {
        // True when an edited row keeps the company it had, in which case the count below includes
        // the row itself. The null test is needed because a null old value converts to 0 and would
        // match a company numbered 0.
        const bool mesmaLinha = rows.state() == Dataset::State::Edit &&
                                empresa.asInteger() == empresa.oldValue().toLongLong() && !empresa.oldValue().isNull();
        const int outras = rows.connection()
                               ->value(u"select count(*) from confnfe where emp_codigo = :emp"_s,
                                       {{u"emp"_s, empresa.value()}})
                               .toInt();
        // Editing company 3's row without changing the company counts 1, and 1 > 1 is false, so it
        // passes. Moving that row to company 5, which already has one, also counts 1, but the
        // limit is then 0 and it is refused. An inserted row has the limit 0 too, not being in the
        // table yet.
        if (outras > (mesmaLinha ? 1 : 0)) recusa = u"Esta empresa já tem a sua configuração da nota fiscal eletrônica!"_s;
    }
    if (recusa.isEmpty()) return true;
    dialogs().warning(recusa, u"Atenção"_s);
    dblempresa->setFocus();
    return false;
}

void Tfrmconfnfe::btngravarClick() {
    Dataset& rows = *dts->dataset();
    if (rows.state() == Dataset::State::Edit || rows.state() == Dataset::State::Insert) {
        if (!empresaValida()) return;
        // The state is copied from the company's record at each save, so it follows a change of
        // company. empresaValida must run first, as it ensures that EMP_CODIGO is not null for
        // this lookup.
        rows.fieldByName(u"CFG_UF"_s)
            .setValue(dmvend->juxdados->value(u"select emp_uf from empresa where emp_empresa = :emp"_s,
                                              {{u"emp"_s, rows.fieldByName(u"EMP_CODIGO"_s).value()}}));
        rows.fieldByName(u"CFG_DANFE"_s).setValue(u"R"_s);
    }
    Tfrmpai::btngravarClick();
}

// The company's certificate is one setting, kept with the company: what is
// chosen here is what the emission signs with. The company's PFX file is
// listed with the store; another certificate chosen replaces that file.
void Tfrmconfnfe::btncertificadoClick() {
    Dataset& rows = *dts->dataset();
    const QVariant empresa = rows.fieldByName(u"EMP_CODIGO"_s).value();
    Connection& db = *dmvend->juxdados;
    const DocumentRow certificado = DocumentRow::first(
        db, u"select caminossl, senhassl from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}});
    TDFeSSL& ssl = zeduNFe_->SSL();
    // The picker gets the company's stored file and its revealed password before it opens, so that
    // the file can be among the choices.
    ssl.SetArquivoPFX(certificado.trimmed(u"CAMINOSSL"_s));
    ssl.SetSenha(ProtectedStore(gPastaSistema).reveal(certificado.text(u"SENHASSL"_s)));
    const QString serie = ssl.SelecionarCertificado();
    rows.fieldByName(u"CFG_CERTIFICADO"_s).setValue(serie);
    if (serie.isEmpty()) return;
    // The path is read back after the pick. If it is still set, the stored caminossl is written
    // again unchanged; if it is empty, the invalid QVariant sets the column to null.
    const bool doArquivo = !ssl.ArquivoPFX().isEmpty();
    db.execute(u"update empresa set seriecert = :serie, caminossl = :arquivo where emp_empresa = :emp"_s,
               {{u"serie"_s, serie},
                {u"arquivo"_s, doArquivo ? certificado.value(u"CAMINOSSL"_s) : QVariant()},
                {u"emp"_s, empresa}});
    // The update went through SQL, past the open tblempresa, which has to be read again to show
    // the new serial.
    dmvend->tblempresa->refresh();
}
