/*
 * Binds the controls to the current row of dmvend->tblconfbol and refuses a row that does not pass
 * the check before it is stored. The controls reach the row through dts, so no code here copies
 * values between screen and row. When a row is about to be posted, the handler set in the
 * constructor cuts BANCO to its number, typedRow gathers the row's values, and a refusal text from
 * confBoletoRefusal is thrown as a DatabaseError. The form's event methods run the base form's
 * step first and then add their own.
 */
#include "boleto/screens/tfrmconfbol.h"

#include "app/datamodule.h"
#include "boleto/screens/confboleto.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The row as typed, as the boleto screens will read it.
ConfBoleto typedRow(Dataset& rows) {
    // The values come from the dataset's current row, which in beforePost holds what is about to
    // be stored. Only the six fields copied here are filled; the rest of ConfBoleto keeps its
    // defaults.
    const auto text = [&rows](const char16_t* name) { return rows.fieldByName(QString::fromUtf16(name)).asString(); };
    ConfBoleto row;
    row.EMPRESA = rows.fieldByName(u"EMPRESA"_s).asInteger();
    row.BANCO = text(u"BANCO");
    row.CARTEIRA = text(u"CARTEIRA");
    row.CODCEDENTE = text(u"CODCEDENTE");
    row.DIGITOCODCED = text(u"DIGITOCODCED");
    row.SEQUENCIA = rows.fieldByName(u"SEQUENCIA"_s).asInteger();
    return row;
}

}  // namespace

QStringList Tfrmconfbol::bancos() {
    // Every entry must begin with the three-digit number: the beforePost handler keeps only the
    // first three characters. The same list fills DBComboBox1 and the read-only Memo1.
    return {u"001 - Banco do Brasil"_s, u"104 - Caixa Econômica"_s, u"237 - Banco Bradesco"_s, u"275 - Banco Real"_s,
            u"341 - Banco Itaú"_s,      u"399 - Banco HSBC"_s,      u"409 - Banco Unibanco"_s, u"756 - SICOOB"_s};
}

Tfrmconfbol::Tfrmconfbol(QWidget* parent) : Tfrmpai(parent) {
    setObjectName(u"frmconfbol"_s);
    setWindowTitle(u"Configuração dos Boletos "_s);
    btnprocurar->hide();
    dts->setDataset(dmvend->tblconfbol);
    dtsempresa = make<DataSource>(this, u"dtsempresa"_s, dmvend->tblempresa);

    dblempresa = make<DBLookupComboBox>(Ficha, u"dblempresa"_s);
    // The row's EMPRESA is matched with EMP_EMPRESA in the company list, and EMP_DESCRICAO is the
    // text shown for it.
    dblempresa->setDataSource(dts);
    dblempresa->setDataField(u"EMPRESA"_s);
    dblempresa->setListSource(dtsempresa);
    dblempresa->setKeyField(u"EMP_EMPRESA"_s);
    dblempresa->setListField(u"EMP_DESCRICAO"_s);

    DBComboBox1 = make<DBComboBox>(Ficha, u"DBComboBox1"_s, dts, u"BANCO"_s);
    DBComboBox1->addItems(bancos());
    // A bank outside the list can be typed; the handler below then keeps the first three
    // characters of that text.
    DBComboBox1->setEditable(true);
    rowChecked_ = dmvend->tblconfbol->beforePost.add([](Dataset& rows) {
        // The list shows "number - name"; the row keeps the number.
        Field& banco = rows.fieldByName(u"BANCO"_s);
        // "237 - Banco Bradesco" becomes "237", while a text of three characters or fewer stays as
        // typed. This must come before the check, because typedRow reads BANCO back from the row.
        if (banco.asString().size() > 3) banco.setValue(banco.asString().left(3));
        if (const QString refusal = confBoletoRefusal(*dmvend->zcon, typedRow(rows)); !refusal.isEmpty())
            throw DatabaseError(refusal);
    });

    Memo1 = make<QPlainTextEdit>(Ficha, u"Memo1"_s);
    Memo1->setPlainText(bancos().join(u'\n'));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Room for nine lines of text and a margin, one line more than the eight banks listed.
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 9 + 12);

    auto edit = [this](const QString& name, const QString& field) { return make<DBEdit>(Ficha, name, dts, field); };
    DBEdit1 = edit(u"DBEdit1"_s, u"CARTEIRA"_s);
    DBEdit2 = edit(u"DBEdit2"_s, u"CONVENIO"_s);
    DBEdit3 = edit(u"DBEdit3"_s, u"AGENCIA"_s);
    DBEdit4 = edit(u"DBEdit4"_s, u"DIGAGENCIA"_s);
    DBEdit5 = edit(u"DBEdit5"_s, u"CONTA"_s);
    DBEdit6 = edit(u"DBEdit6"_s, u"DIGCONTA"_s);
    DBEdit7 = edit(u"DBEdit7"_s, u"CODCEDENTE"_s);
    DBEdit8 = edit(u"DBEdit8"_s, u"DIGITOCODCED"_s);
    DBEdit9 = edit(u"DBEdit9"_s, u"SEQUENCIA"_s);
    for (DBEdit* digit : {DBEdit4, DBEdit6, DBEdit8}) digit->setMaximumWidth(40);

    DBRadioGroup1 = make<DBRadioGroup>(Ficha, u"DBRadioGroup1"_s, dts, u"VISUALIZAR"_s);
    DBRadioGroup1->setTitle(u"Visualizar boleto"_s);
    // The first list is what the operator reads, the second what VISUALIZAR stores: "Sim" is kept
    // as "S".
    DBRadioGroup1->setItems({u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
    DBRadioGroup1->setColumns(2);

    DBComboBox2 = make<DBComboBox>(Ficha, u"DBComboBox2"_s, dts, u"IMPRESSORA"_s);
    // Editable, so a printer name that this machine does not list can still be entered.
    DBComboBox2->setEditable(true);

    FieldRows rows(Ficha);
    rows.row(u"&Empresa"_s, dblempresa);
    rows.row(u"&Banco"_s, DBComboBox1);
    rows.row(u"&Carteira"_s, DBEdit1);
    rows.row(u"Con&vênio"_s, DBEdit2);
    rows.row(u"&Agência"_s, DBEdit3).beside(u"D"_s, DBEdit4);
    rows.row(u"C&onta"_s, DBEdit5).beside(u"D"_s, DBEdit6);
    rows.row(u"Cod. Ce&dente"_s, DBEdit7).beside(u"D"_s, DBEdit8);
    rows.row(u"&Nosso Número"_s, DBEdit9);
    rows.wide(DBRadioGroup1);
    rows.row(u"&Impressora"_s, DBComboBox2);
    rows.wide(Memo1);
    rows.stretch();
    resize(640, 640);
}

void Tfrmconfbol::FormShow() {
    Tfrmpai::FormShow();
    DBComboBox2->addItems(QPrinterInfo::availablePrinterNames());
}

// The base form locks the edits outside an edit; the two lists too.
void Tfrmconfbol::dtsStateChange() {
    Tfrmpai::dtsStateChange();
    const Dataset::State state = dts->state();
    // Both lists start as null in the class, and the constructor sets the dataset of dts before it
    // makes them, so a state change arriving that early must find them untested by nobody: hence
    // the null test.
    for (DBComboBox* list : {DBComboBox1, DBComboBox2})
        if (list) list->setEnabled(state == Dataset::State::Edit || state == Dataset::State::Insert);
}

void Tfrmconfbol::btnincluirClick() {
    Tfrmpai::btnincluirClick();
    // The default goes into the row that the base step leaves current, so the base call has to
    // come first.
    dts->dataset()->fieldByName(u"VISUALIZAR"_s).setValue(u"S"_s);
    dblempresa->setFocus();
}

void Tfrmconfbol::btnalterarClick() {
    Tfrmpai::btnalterarClick();
    dblempresa->setFocus();
}
