/*
 * Builds the database each test starts from: SetUp copies an empty Firebird file into a temporary
 * folder, creates and fills the two tables, and opens the customers behind the source. TearDown
 * puts the working folder back, and stored() reads the table past the dataset.
 */
#include "platform/ui/tests/clienttable.h"

#include "platform/testing/emptydatabase.h"

#include <QDir>

using namespace Qt::StringLiterals;

void ClientTable::SetUp() {
    previousFolder = QDir::currentPath();
    // The current folder belongs to the whole process, hence the old one kept above for TearDown.
    QDir::setCurrent(dir.path());
    const QString path = dir.filePath(u"test.fdb"_s);
    // A failed copy ends SetUp here, and googletest then skips the test's body, which would
    // otherwise use a null db.
    ASSERT_TRUE(copyEmptyDatabase(path));
    db = std::make_unique<FirebirdConnection>(path);
    db->open();
    // CID_CODIGO is a smallint here and an integer in CIDADE, so a lookup has to match keys across
    // the two types.
    db->executeDirect(
        u"create table CLIENTE (CLI_CODIGO integer not null primary key, CLI_NOME varchar(10),"
        " CLI_ATIVO char(1), CLI_NASC date, CLI_CADASTRO timestamp, CLI_OBS blob sub_type text,"
        " CLI_LIMITE numeric(15,2), CLI_UF varchar(2), CLI_CEP varchar(9), CLI_TIPO char(1), CID_CODIGO smallint)"_s);
    db->executeDirect(u"create table CIDADE (CID_CODIGO integer not null primary key, CID_NOME varchar(30))"_s);
    db->execute(u"insert into CIDADE values (1, 'SAO PAULO')"_s);
    db->execute(u"insert into CIDADE values (2, 'CAMPINAS')"_s);
    const QString insert =
        u"insert into CLIENTE (CLI_CODIGO, CLI_NOME, CLI_ATIVO, CLI_NASC, CLI_CADASTRO, CLI_OBS, CLI_LIMITE, CLI_UF,"
        " CLI_CEP, CLI_TIPO, CID_CODIGO) values (:cod, :nome, :ativo, :nasc, :cad, :obs, :limite, :uf, :cep, :tipo, :cid)"_s;
    db->execute(insert, {{u"cod"_s, 1},
                         {u"nome"_s, u"ANA"_s},
                         {u"ativo"_s, u"S"_s},
                         {u"nasc"_s, QDate(1980, 5, 17)},
                         {u"cad"_s, QDateTime(QDate(2020, 1, 2), QTime(9, 30))},
                         {u"obs"_s, u"linha 1\nlinha 2"_s},
                         {u"limite"_s, currencyValue(Currency::parse(u"1.500,50"_s).value())},
                         {u"uf"_s, u"SP"_s},
                         {u"cep"_s, u"01310100"_s},
                         {u"tipo"_s, u"F"_s},
                         {u"cid"_s, 2}});
    db->execute(insert, {{u"cod"_s, 2},
                         {u"nome"_s, u"BRUNO"_s},
                         {u"ativo"_s, u"N"_s},
                         {u"nasc"_s, QVariant()},
                         {u"cad"_s, QVariant()},
                         {u"obs"_s, QVariant()},
                         {u"limite"_s, QVariant()},
                         {u"uf"_s, u"MG"_s},
                         {u"cep"_s, QVariant()},
                         {u"tipo"_s, QVariant()},
                         {u"cid"_s, QVariant()}});
    clientes = std::make_unique<Dataset>(db.get());
    // The order is part of the fixture: ANA (1) is the current row once open and BRUNO (2) the one
    // after, and tests count on both.
    clientes->setSql(u"select * from CLIENTE order by CLI_CODIGO"_s);
    clientes->setUpdateTable(u"CLIENTE"_s);
    clientes->open();
    // The source is declared after the dataset and the connection, so it is destroyed before them.
    source.setDataset(clientes.get());
    // The controls' own tests type into the browsing row, as a screen with auto edit lets them.
    source.setAutoEdit(true);
}

// Runs before the members are destroyed, so the process has left the temporary folder by the time
// QTemporaryDir removes it.
void ClientTable::TearDown() { QDir::setCurrent(previousFolder); }

QVariant ClientTable::stored(const QString& column, int code) {
    // A parameter cannot stand for a column name, so the name goes into the SQL text and only the
    // code is bound.
    return db->value(u"select %1 from CLIENTE where CLI_CODIGO = :cod"_s.arg(column), {{u"cod"_s, code}});
}
