/*
 * Builds a customer register whose controls edit the database through two datasets. The
 * constructor wires each dataset to a data source and each source to its controls; the datasets
 * are opened only in FormShow. Typing in the search box moves the current customer, and the fields
 * bound to the same source follow it. Include starts a new record, and save or cancel ends it.
 */
#include "platform/ui/tests/frmdemo.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbamountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The connection is kept as a plain pointer and not owned, so it must outlive the screen.
Tfrmdemo::Tfrmdemo(Connection* db, QWidget* parent) : Form(parent), m_db(db) {
    setWindowTitle(u"Cadastro de Clientes"_s);
    tblcliente = make<Dataset>(this, u"tblcliente"_s, db);
    tblcliente->setSql(u"select * from CLIENTE order by CLI_NOME"_s);
    tblcliente->setUpdateTable(u"CLIENTE"_s);
    tblcidade = make<Dataset>(this, u"tblcidade"_s, db);
    tblcidade->setSql(u"select * from CIDADE order by CID_NOME"_s);
    dtscliente = make<DataSource>(this, u"dtscliente"_s, tblcliente);
    dtscidade = make<DataSource>(this, u"dtscidade"_s, tblcidade);
    defineFields();

    editpesquisa = make<QLineEdit>(this, u"editpesquisa"_s);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtscliente);
    // The titles are left empty, so the headings come from the display labels set in defineFields.
    DBGrid1->setColumns(
        QList<GridColumn>{{u"CLI_CODIGO"_s, {}, 70}, {u"CLI_NOME"_s, {}, 260}, {u"CLI_LIMITE"_s, {}, 120}});
    DBGrid1->setRowColoring([](const DatasetRow& row) {
        RowColors colors;
        // CLI_ATIVO is no column of the grid, but the query selects it, so the rule can read it.
        // Rows with another value keep the default colours.
        if (row.value(u"CLI_ATIVO"_s).toString() == u"N"_s) colors.foreground = Qt::blue;
        return colors;
    });

    editnome = make<DBEdit>(this, u"editnome"_s, dtscliente, u"CLI_NOME"_s);
    editcep = make<DBEdit>(this, u"editcep"_s, dtscliente, u"CLI_CEP"_s);
    cbcidade = make<DBLookupComboBox>(this, u"cbcidade"_s);
    cbcidade->setListSource(dtscidade);
    // CID_CODIGO is named twice: here as the key in the city list, and below as the customer's own
    // field. Choosing a city by its name writes its code to the customer.
    cbcidade->setKeyField(u"CID_CODIGO"_s);
    cbcidade->setListField(u"CID_NOME"_s);
    cbcidade->setDataField(u"CID_CODIGO"_s);
    cbcidade->setDataSource(dtscliente);
    editlimite = make<DBAmountEdit>(this, u"editlimite"_s, dtscliente, u"CLI_LIMITE"_s);
    rgtipo = make<DBRadioGroup>(this, u"rgtipo"_s, dtscliente, u"CLI_TIPO"_s);
    rgtipo->setTitle(u"Tipo"_s);
    rgtipo->setColumns(2);
    // The two lists pair by position: choosing Jurídica stores J.
    rgtipo->setItems({u"Física"_s, u"Jurídica"_s}, {u"F"_s, u"J"_s});
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, u"&Incluir"_s);
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btncancelar = make<QPushButton>(this, u"btncancelar"_s, u"Ca&ncelar"_s);

    auto* list = new QWidget(this);
    FieldRows(list).row(u"&Pesquisar"_s, editpesquisa).wide(DBGrid1).stretch();
    auto* ficha = new QWidget(this);
    FieldRows(ficha)
        .row(u"N&ome"_s, editnome)
        .row(u"C&EP"_s, editcep)
        .beside(u"C&idade"_s, cbcidade)
        .row(u"&Limite"_s, editlimite)
        .wide(rgtipo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btnincluir, btngravar, btncancelar}) buttons->addWidget(button);
    auto* body = new QHBoxLayout;
    body->addWidget(list, 3);
    body->addWidget(ficha, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    setTabOrder(rgtipo->button(1), btnincluir);

    // textEdited fires for the operator's typing, not when code sets the text.
    connectHandler(editpesquisa, &QLineEdit::textEdited, this, &Tfrmdemo::editpesquisaChange);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmdemo::btnincluirClick);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmdemo::btngravarClick);
    connectHandler(btncancelar, &QPushButton::clicked, this, &Tfrmdemo::btncancelarClick);
}

void Tfrmdemo::defineFields() {
    tblcliente->defineField(u"CLI_CODIGO"_s).setDisplayLabel(u"Código"_s);
    tblcliente->defineField(u"CLI_NOME"_s).setDisplayLabel(u"Nome"_s).setCharCase(CharCase::Upper).setRequired(true);
    // The hyphen is shown but not stored: 86010020 is kept and appears as 86010-020.
    tblcliente->defineField(u"CLI_CEP"_s).setEditMask(u"99999-999;0;_"_s);
    tblcliente->defineField(u"CLI_LIMITE"_s).setDisplayLabel(u"Limite"_s).setDisplayFormat(u"#,##0.00"_s);
    m_newCode = tblcliente->onNewRecord.add([this](Dataset& d) {
        // In an empty table max is null, so coalesce gives 0 and the first code is 1; after codes
        // 1 and 2 comes 3.
        d.fieldByName(u"CLI_CODIGO"_s).setValue(m_db->value(u"select coalesce(max(CLI_CODIGO), 0) + 1 from CLIENTE"_s));
    });
}

void Tfrmdemo::FormShow() {
    // Cities open first, so the combo can already turn the first customer's code into a name.
    tblcidade->open();
    tblcliente->open();
}

// The list is in name order: the nearest name is the one typed so far.
void Tfrmdemo::editpesquisaChange(const QString& text) { tblcliente->findNearest(text); }

void Tfrmdemo::btnincluirClick() {
    // append runs the onNewRecord handler, so the code is filled in before the operator types the
    // name.
    tblcliente->append();
    editnome->setFocus();
}

void Tfrmdemo::btngravarClick() {
    if (!dialogs().confirm(u"Confirma a gravação?"_s)) {
        // Answering No throws the typed changes away instead of going back to them.
        tblcliente->cancel();
        return;
    }
    tblcliente->post();
}

void Tfrmdemo::btncancelarClick() { tblcliente->cancel(); }
