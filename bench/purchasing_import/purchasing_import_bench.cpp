// The supplier NF-e import and the price changes on the embedded database
// with 1 000 000 products, each known to the supplier by a code of its own in
// PRODFOR: importing a 500-item invoice (read from its file, supplier found,
// every line matched, stored and applied to its product, in one transaction),
// target under 5 s; loading that 500-line receipt into the price changes
// screen, target under 1 s. The counters give the median and the 99th
// percentile in milliseconds.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "purchasing/frmaltprecos.h"
#include "purchasing/receiptimport.h"
#include "purchasing/tests/nfexml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Product codes run from 1 to this number, and the modulo in invoiceNumber uses it to stay within
// them.
constexpr int Products = 1000000;
// This is both the number of lines put on an invoice and the row count LoadPriceChanges expects
// back, so the two stay equal when it changes.
constexpr int Items = 500;

QString programFolder() {
    // The static initialiser loads the database on the first call only. Both benchmarks therefore
    // share one database, and a receipt stored by one is still there for the other.
    static const QString folder = loadedProgramFolder(
        {u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODFOR_1"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s}, [](FirebirdConnection& db) {
            db.executeDirect(u"insert into grupo (codigo, nome, estoque) values (1, 'GERAL', 'S')"_s);
            // The prodfor rows below refer to this supplier as code 1.
            db.executeDirect(
                u"insert into fornecedor (for_codigo, for_nome, for_cgc) "
                "values (1, 'ATACADO PAULISTA LTDA', '11.222.333/0001-81')"_s);
            // The loop runs inside the database as one statement, so no round trip is paid per
            // row. Each pass writes a product and its supplier code: product 42 gets bar code
            // 7890000000042 and supplier code F42.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, prprazo, "
                "custo, customedio, qtdatual, gru_codigo, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, '789' || lpad(:i, 10, '0'), 'REF' || :i, 'UN', 10, 11, 5, 5, 100, "
                "1, 'N', 'S'); "
                "insert into prodfor (produto, fornecedor, for_produto) values (:i, 1, 'F' || :i); "
                "i = i + 1; end end"_s.arg(Products));
        });
    return folder;
}

NfeXmlInvoice invoiceNumber(int number) {
    QList<NfeXmlItem> items;
    for (int i = 0; i < Items; ++i) {
        NfeXmlItem item;
        // The F prefix has to match the for_produto values loaded above, or the line finds no
        // product. Multiplying by 7919 scatters neighbouring lines over the table: invoice 1
        // starts with F959501, followed by F967420.
        item.code = u"F%1"_s.arg(1 + ((number * Items + i) * 7919) % Products);
        item.quantity = u"2.0000"_s;
        item.unitValue = u"6.0000000000"_s;
        // Must equal quantity times unit value, here 2 x 6.
        item.total = u"12.00"_s;
        items << item;
    }
    NfeXmlInvoice invoice = invoiceOf(items);
    invoice.number = number;
    return invoice;
}

// Reads the clock before anything else, so call it straight after the timed step and check results
// afterwards. Google Benchmark takes seconds while the percentiles use milliseconds: 2,500,000 ns
// is kept as 2.5 and reported as 0.0025.
void record(benchmark::State& state, std::vector<double>& millis, const QElapsedTimer& clock) {
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    state.SetIterationTime(elapsed / 1e3);
    millis.push_back(elapsed);
}

void ImportInvoice(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    QTemporaryDir files;
    std::vector<double> millis;
    int number = 1;
    for (auto _ : state) {
        const QString path = QDir(files.path()).filePath(u"nota%1.xml"_s.arg(number));
        // Writing the file comes before the clock starts and is not timed. The number goes up with
        // each pass because an invoice imported twice would be reported as already received.
        writeNfeXml(path, invoiceNumber(number++));
        QElapsedTimer clock;
        clock.start();
        // A new component per pass holds just this invoice, so item 0 is the one loaded from the
        // file.
        TZEDuNFe component;
        component.NotasFiscais().LoadFromFile(path);
        const ImportedReceipt imported =
            importSupplierInvoice(*dmvend->juxdados, component.NotasFiscais().GetItem(0).NFe(), {});
        record(state, millis, clock);
        if (imported.alreadyReceived) state.SkipWithError("already received");
    }
    reportPercentiles(state, millis);
}

// Stands in for the dialog service: the screen's messages are not waited on.
class SilentDialogs : public DialogService {
public:
    // Installs itself and keeps the service it replaced, which the destructor puts back.
    SilentDialogs() : previous_(setDialogService(this)) {}
    ~SilentDialogs() override { setDialogService(previous_); }
    Answer showMessage(const MessageRequest&) override { return Answer::Ok; }
    std::optional<QString> promptText(const TextPrompt&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&, const QString&) override { return false; }

private:
    DialogService* previous_;
};

void LoadPriceChanges(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    TZEDuNFe component;
    component.NotasFiscais().LoadFromString(nfeXml(invoiceNumber(900000)));
    // Stores the receipt that the screen loads below. Its number, 900000, stays clear of the 1 to
    // 10 used by ImportInvoice.
    importSupplierInvoice(*dmvend->juxdados, component.NotasFiscais().GetItem(0).NFe(), {});
    // Declared before the screen so that it is destroyed after it and answers messages for the
    // screen's whole life.
    SilentDialogs dialogs;
    Tfrmaltprecos screen;
    std::vector<double> millis;
    for (auto _ : state) {
        screen.dbedit12->setText(u"1"_s);
        screen.DBEdit12Exit(true);
        screen.Edit3->setText(u"900000"_s);
        screen.Edit5->setText(u"1"_s);
        QElapsedTimer clock;
        clock.start();
        // Only this exit handler is timed; the fields it depends on are filled in before the clock
        // starts.
        screen.Edit5Exit(true);
        record(state, millis, clock);
        if (screen.rows().size() != Items) state.SkipWithError("receipt not loaded");
    }
    reportPercentiles(state, millis);
}

}  // namespace

// The count is fixed because every pass leaves another 500-line receipt in the database.
BENCHMARK(ImportInvoice)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPriceChanges)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
