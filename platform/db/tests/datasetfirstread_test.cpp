// Datasets opened to run their query on the first read.

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/tests/dbfixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

class DatasetFirstRead : public FirebirdTest {
protected:
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect("create table cliente (cli_codigo integer not null primary key, cli_nome varchar(60))");
        db->execute("insert into cliente values (1, 'ANA')");
        db->execute("insert into cliente values (2, 'BRUNO')");
        db->execute("insert into cliente values (3, 'CARLA')");
    }
    // Customers from :from on, opened for the first read.
    std::unique_ptr<Dataset> customersFrom(int from) {
        auto customers = std::make_unique<Dataset>(db.get());
        customers->setSql("select * from cliente where cli_codigo >= :from order by cli_codigo");
        customers->setParam("from", from);
        return customers;
    }
};

}  // namespace

TEST_F(DatasetFirstRead, RunsAtTheFirstReadWithTheValuesOfItsOpening) {
    auto customers = customersFrom(2);
    customers->openOnFirstRead();
    EXPECT_TRUE(customers->isActive());
    EXPECT_EQ(customers->state(), Dataset::State::Browse);
    // A value set after opening waits for the next opening, as with open().
    customers->setParam("from", 3);
    // The query has not run yet: a row committed now is among its rows.
    db->execute("insert into cliente values (4, 'DANI')");

    EXPECT_EQ(customers->recordCount(), 3);
    EXPECT_EQ(customers->fieldByName("CLI_NOME").asString(), "BRUNO");
    customers->last();
    EXPECT_EQ(customers->fieldByName("CLI_NOME").asString(), "DANI");
    customers->reopen({});
    EXPECT_EQ(customers->recordCount(), 2);
}

// Whatever reads first finds the rows there.
TEST_F(DatasetFirstRead, EveryKindOfReadRunsTheQuery) {
    const std::vector<std::pair<const char*, std::function<void(Dataset&)>>> firstReads = {
        {"recordCount", [](Dataset& d) { EXPECT_EQ(d.recordCount(), 3); }},
        {"eof", [](Dataset& d) { EXPECT_FALSE(d.eof()); }},
        {"currentRow", [](Dataset& d) { EXPECT_EQ(d.currentRow(), 0); }},
        {"fieldCount", [](Dataset& d) { EXPECT_EQ(d.fieldCount(), 2); }},
        {"field", [](Dataset& d) { EXPECT_EQ(d.field(1).asString(), "ANA"); }},
        {"valueAt", [](Dataset& d) { EXPECT_EQ(d.valueAt(2, 1).toString(), "CARLA"); }},
        {"next",
         [](Dataset& d) {
             d.next();
             EXPECT_EQ(d.fieldByName("CLI_CODIGO").asInteger(), 2);
         }},
        {"locate", [](Dataset& d) { EXPECT_TRUE(d.locate("CLI_NOME", "CARLA")); }},
        {"filter",
         [](Dataset& d) {
             d.setFilterText("CLI_CODIGO > 1");
             d.setFiltered(true);
             EXPECT_EQ(d.recordCount(), 2);
         }},
        {"order",
         [](Dataset& d) {
             d.setOrder({"CLI_NOME"}, Qt::DescendingOrder);
             EXPECT_EQ(d.valueAt(0, 1).toString(), "CARLA");
         }},
        {"edit",
         [this](Dataset& d) {
             d.edit();
             d.fieldByName("CLI_NOME").setValue("ANE");
             d.post();
             EXPECT_EQ(db->value("select cli_nome from cliente where cli_codigo = 1").toString(), "ANE");
         }},
    };
    for (const auto& [read, check] : firstReads) {
        SCOPED_TRACE(read);
        auto customers = customersFrom(1);
        customers->setUpdateTable("CLIENTE");
        customers->openOnFirstRead();
        check(*customers);
        EXPECT_TRUE(customers->isActive());
    }
}

// A failing query fails at the first read and leaves the dataset closed, as
// a failing open() does; one closed before it was read never runs.
TEST_F(DatasetFirstRead, AFailingQueryFailsAtTheFirstReadAndCloses) {
    Dataset broken(db.get());
    broken.setSql("select nada from cliente");
    broken.openOnFirstRead();
    EXPECT_THROW(broken.recordCount(), DatabaseError);
    EXPECT_FALSE(broken.isActive());

    broken.openOnFirstRead();
    EXPECT_NO_THROW(broken.close());
    EXPECT_FALSE(broken.isActive());
}

// What listens to the opening, or holds a field from before, sees it happen now.
TEST_F(DatasetFirstRead, AWatchedDatasetOpensAtOnce) {
    auto handled = customersFrom(1);
    int opened = 0;
    const auto token = handled->afterOpen.add([&](Dataset& d) {
        ++opened;
        EXPECT_EQ(d.recordCount(), 3);
    });
    handled->openOnFirstRead();
    EXPECT_EQ(opened, 1);

    auto connected = customersFrom(2);
    int resets = 0;
    QObject::connect(connected.get(), &Dataset::rowsReset, [&] { ++resets; });
    connected->openOnFirstRead();
    EXPECT_EQ(resets, 1);

    auto defined = customersFrom(3);
    Field& name = defined->defineField("CLI_NOME");
    defined->openOnFirstRead();
    EXPECT_EQ(name.asString(), "CARLA");
}
