#pragma once
// Tdmvend: the one data module (global `dmvend`). It owns the connections to
// the databases and the shared datasets every screen binds to by name, keeps
// the receivable and payable balances up to date after their posts, and runs
// the start-up sequence: settings, connections, schema checks and upgrade,
// this terminal's cash shift, opening of the datasets.

#include "app/storedprocedure.h"
#include "platform/db/datasetevent.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class Connection;
class Dataset;
class FirebirdConnection;
class StartupProgress;

class Tdmvend : public QObject {
    Q_OBJECT
public:
    // `programFolder`: where juxdados.ini, codanp.sql and the key file live.
    explicit Tdmvend(QString programFolder, QObject* parent = nullptr);
    ~Tdmvend() override;

    // The create handler: the whole start-up sequence. Throws on the first
    // failure; what it had not done yet stays undone.
    void start(StartupProgress* progress = nullptr);

    // Whether the start ran an upgrade step (the program must end).
    bool upgraded() const { return upgraded_; }

    // Datasets in creation order: the order of the opening loop.
    const QList<Dataset*>& components() const { return components_; }
    Dataset* component(const QString& name) const;

    // Connections. The three on the main database are separate attachments,
    // as separate terminals' transactions would be; each statement outside an
    // explicit transaction commits on its own.
    std::unique_ptr<FirebirdConnection> juxdados, zcon, mdcon;
    std::unique_ptr<Connection> zsqlite;  // confnfe.sq3
    std::unique_ptr<FirebirdConnection> zven;  // side database, when its file exists
    std::unique_ptr<Connection> zvask;  // the maker's online database, when configured

    // Registers.
    Dataset *tblempresa, *tblcliente, *tblclicontatos, *tblclifoto, *tblpropri, *tblcidade, *tblvendedor, *tblfornec,
        *tblproduto, *tblprod, *tblpromocao, *tblgrupo, *tblcompos, *tblbarras, *tblprecos, *tbltab, *tblsimilar,
        *tblnutri, *tblformas, *tblcondic, *tblcfo, *tblcfoestado, *tblaliquota, *tblmoeda, *tblccusto, *tbltexto,
        *tblgrupocli, *tblcodanp, *tblcest, *tblimpostos, *tblestciv, *tblresidencia, *tblstatus, *tbltransp;
    // Sales documents.
    Dataset *tblorca, *tblitensorca, *TBLITENSORCAX, *tblorcapg, *tblpagamento, *tblitensform, *tblsaldocli, *tblos,
        *tblitos, *tblitenslote, *tblmovcli, *tblmovitens, *tblcupom, *tblitenscupom, *tblnfe, *tblnfref, *qryitped;
    // Finance and purchases.
    Dataset *tblreceber, *tblrecebido, *tblrenegocia, *tblsaldoven, *qryrecresu, *tblcoringa, *tblpagar, *tblpagar1,
        *tblconta, *tblcaixa, *qrycheques, *qryboletos, *tblboleto, *tblconfbol, *tblpedcompra, *tblitpedcompra,
        *tblcompra, *tblitenscompra, *tblprodfor, *tblinventario, *querydel, *tbldesmem;
    // Scratch queries whose text the caller sets.
    Dataset *tblmax, *tbldel, *tblzmax, *tbldesativa;
    // NF-e settings and the maker's online tables.
    Dataset *tblconfnfe, *tblibpt, *tblvaskcest, *tblvaskprod;

    StoredProcedure prc_saldocli;  // PRC_GRAVAREC on zcon
    StoredProcedure prc_saldofor;  // PRC_GRAVAPAG on juxdados

    // Posts or deletes the current row of tblpagar and recomputes its
    // supplier's balances in one transaction: both happen or neither.
    // `check` runs first in that transaction and may refuse the post.
    void postPayable(const std::function<void()>& check = {});
    void deletePayable();

private:
    void createDatasets();
    void attachEvents();
    void addCalculatedFields();
    void connectDatabases();
    void openDatasets(StartupProgress* progress);
    void seedServiceOrderStates();
    void recomputeCustomerBalance(const QVariant& customer, const QVariant& dueDate, const QVariant& company);
    void recomputeSupplierBalance(const QVariant& supplier, const QVariant& dueDate);
    void writePayable(const std::function<void()>& write);

    QString programFolder_;
    QList<Dataset*> components_;
    std::vector<DatasetEvent::Token> handlers_;  // the module's own, for its whole life
    bool upgraded_ = false;
};

// The data module of the run, created by the program block.
inline Tdmvend* dmvend = nullptr;
