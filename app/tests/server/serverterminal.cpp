// One terminal of the server tests: a program process on the data module,
// started on the juxdados.ini of the folder it is given, that runs the
// scenario of its command line and tells the test what it does, a line at a
// time on its output. Messages the program would show come out as
// "MENSAGEM: <text>", questions and prompts as "PERGUNTA: <text>" answered by
// the next line of its input.
//
//   serverterminal <program folder> codes <count>
//   serverterminal <program folder> writeoff <document> <times>
//   serverterminal <program folder> writeoff-stall <document> <products moved>
//   serverterminal <program folder> hold-customer <customer>
//   serverterminal <program folder> post-customer <customer> <name>
//   serverterminal <program folder> post-lines <customer>
//   serverterminal <program folder> upgrade-stall
//   serverterminal <program folder> start
//   serverterminal <program folder> hold       (the database open until a line comes)
//   serverterminal <program folder> program    (the program's own start: "janela principal" or "fechado")

#include "app/connectionsettings.h"
#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/nextcode.h"
#include "app/programblock.h"
#include "app/schemaupgrade.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "app/tests/server/pausingconnection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& line) {
    std::fputs((QString(line).replace(u"\n"_s, u" | "_s) + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// What the test writes to the terminal, one line at a time; empty at the end.
QString nextInstruction() {
    std::string line;
    if (!std::getline(std::cin, line)) return {};
    return QString::fromStdString(line);
}

class PrintedDialogs : public DialogService {
public:
    // A question is answered Yes by a line "S" of the input, No by any other.
    Answer showMessage(const MessageRequest& request) override {
        if (request.buttons != DialogButtons::YesNo && request.buttons != DialogButtons::YesNoCancel) {
            say(u"MENSAGEM: "_s + request.text);
            return Answer::Ok;
        }
        say(u"PERGUNTA: "_s + request.text);
        return nextInstruction() == u"S"_s ? Answer::Yes : Answer::No;
    }
    // The answer is the next line the test writes; an empty one cancels.
    std::optional<QString> promptText(const TextPrompt& prompt) override {
        say(u"PERGUNTA: "_s + prompt.prompt);
        const QString answer = nextInstruction();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
    }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&, const QString&) override { return false; }
};

void openCustomer(Tdmvend& dm, int customer) { dm.tblcliente->reopen({{u"cli"_s, customer}}); }

void openDocument(Tdmvend& dm, int document) { dm.tblitensorca->reopen({{u"emp"_s, 1}, {u"orca"_s, document}}); }

// Posts a new name through the shared customer dataset, as a register
// screen's save does: a failure is shown and the terminal goes on.
void postCustomerName(Tdmvend& dm, const QString& name) {
    Dataset& cliente = *dm.tblcliente;
    QElapsedTimer clock;
    clock.start();
    const bool posted = dispatchReportingErrors([&] {
        cliente.edit();
        cliente.fieldByName(u"CLI_NOME"_s).setValue(name);
        cliente.post();
        return true;
    });
    say(u"%1 em %2 ms"_s.arg(posted ? u"gravado"_s : u"falhou"_s).arg(clock.elapsed()));
    if (!posted)
        dispatchReportingErrors([&] {
            cliente.cancel();
            return true;
        });
}

// `count` new codes, of each kind the screens number in turn: products and
// customers as the highest plus one, documents and receivables from their
// generators. Each code goes into a row of its own.
void takeCodes(Tdmvend& dm, int count) {
    Connection& db = *dm.zcon;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            insertWithNextCode(db, {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}}, [](Connection& c, int code) {
                c.execute(
                    u"insert into produtos (pro_codigo, descricao, ativo, materiaprima) "
                    "values (:c, 'TERMINAL', 'S', 'S')"_s,
                    {{u"c"_s, code}});
            });
            break;
        case 1:
            insertWithNextCode(db, {u"CLIENTE"_s, u"CLI_CODIGO"_s, {}, {}}, [](Connection& c, int code) {
                c.execute(u"insert into cliente (cli_codigo, cli_nome) values (:c, 'TERMINAL')"_s, {{u"c"_s, code}});
            });
            break;
        case 2:
            db.execute(u"insert into orcamento (emp_codigo, orc_numero, orc_pedido) values (1, :n, 0)"_s,
                       {{u"n"_s, db.nextGeneratorValue(u"orcamento_id"_s)}});
            break;
        default:
            db.execute(u"insert into receber (emp_codigo, ctr_lcto) values (1, :n)"_s,
                       {{u"n"_s, db.nextGeneratorValue(u"GCTRLCTO"_s)}});
        }
    }
    say(u"pronto"_s);
}

// Writes the document's stock off `times` times. A write-off that meets the
// other terminal on the same product is refused whole; the operator tries it
// again, as here.
void writeOff(Tdmvend& dm, int document, int times) {
    openDocument(dm, document);
    int conflicts = 0;
    for (int done = 0; done < times;) {
        try {
            BaixaEstoque();
            ++done;
        } catch (const DatabaseError& error) {
            if (error.reason() != DatabaseError::Reason::LockConflict) throw;
            ++conflicts;
        }
    }
    say(u"pronto, %1 conflitos"_s.arg(conflicts));
}

// Starts the write-off and stops for good after `moved` products, for the
// test to kill.
void writeOffStalled(Tdmvend& dm, int document, int moved) {
    openDocument(dm, document);
    int posted = 0;
    const auto stall = dm.tblproduto->afterPost.add([&posted, moved](Dataset&) {
        if (++posted != moved) return;
        say(u"no meio"_s);
        for (;;) nextInstruction();
    });
    BaixaEstoque();
    say(u"pronto"_s);
}

void holdCustomer(Tdmvend& dm, int customer) {
    openCustomer(dm, customer);
    dm.zcon->beginTransaction();
    dm.tblcliente->edit();
    dm.tblcliente->fieldByName(u"CLI_NOME"_s).setValue(u"EM EDICAO"_s);
    dm.tblcliente->post();
    say(u"segurando"_s);
    nextInstruction();
    dm.zcon->rollback();
    say(u"liberado"_s);
}

void postCustomer(Tdmvend& dm, int customer, const QString& name) {
    openCustomer(dm, customer);
    say(u"lido "_s + dm.tblcliente->fieldByName(u"CLI_NOME"_s).asString());
    postCustomerName(dm, name);
    dm.tblcliente->refresh();
    say(u"lido "_s + dm.tblcliente->fieldByName(u"CLI_NOME"_s).asString());
}

void postLines(Tdmvend& dm, int customer) {
    openCustomer(dm, customer);
    say(u"pronto"_s);
    for (QString name = nextInstruction(); !name.isEmpty(); name = nextInstruction()) postCustomerName(dm, name);
    say(u"fim"_s);
}

// Runs the upgrade step the database is due and stops for good once its
// definitions are committed, before the version is written.
void upgradeStalled(const QString& folder) {
    const Settings settings = readSettings(folder);
    FirebirdConnection db(settings.Banco, readDatabaseUser(folder), readDatabasePassword(folder));
    db.open();
    PausingConnection pausing(db, 1, [] {
        say(u"no meio"_s);
        for (;;) nextInstruction();
    });
    runUpgradeStep(pausing);
    say(u"pronto"_s);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        say(u"uso: serverterminal <pasta do programa> <cenário> [argumentos]"_s);
        return 2;
    }
    PrintedDialogs printed;
    setDialogService(&printed);
    const QString folder = args[1];
    const QString scenario = args[2];
    auto number = [&args](int index) { return args.value(index).toInt(); };
    try {
        if (scenario == u"upgrade-stall") {
            upgradeStalled(folder);
            return 0;
        }
        if (scenario == u"program") {
            registerScreen<Tfrmmenu>();
            const std::unique_ptr<Form> menu = startProgram(folder);
            say(menu ? u"janela principal"_s : u"fechado"_s);
            return 0;
        }
        Tdmvend dm(folder);
        dmvend = &dm;
        try {
            dm.start();
        } catch (const std::exception& failure) {
            // As the program's start shows it.
            say(u"MENSAGEM: "_s + QString::fromUtf8(failure.what()));
            return 3;
        }
        say(dm.upgraded() ? u"atualizado"_s : u"iniciado"_s);
        if (scenario == u"codes") takeCodes(dm, number(3));
        else if (scenario == u"writeoff") writeOff(dm, number(3), number(4));
        else if (scenario == u"writeoff-stall") writeOffStalled(dm, number(3), number(4));
        else if (scenario == u"hold-customer") holdCustomer(dm, number(3));
        else if (scenario == u"post-customer") postCustomer(dm, number(3), args.value(4));
        else if (scenario == u"post-lines") postLines(dm, number(3));
        else if (scenario == u"hold") nextInstruction();
        else if (scenario != u"start") say(u"cenário desconhecido: "_s + scenario);
        dmvend = nullptr;
    } catch (const std::exception& failure) {
        say(u"ERRO: "_s + QString::fromUtf8(failure.what()));
        return 1;
    }
    return 0;
}
