#pragma once
// The refresh of the local approximate-tax table IBPT and CEST table
// tab_cest from the maker's online tables, then of every product's rate
// (IMPOSTO) and CEST code. It runs in one transaction on each of the two
// main-database connections: a failure anywhere rolls both back, so the
// tables and the products are either fully refreshed or as they were.

#include <QString>
#include <functional>

class Connection;
struct ResultSet;

class TaxTableRefresh {
public:
    // `zcon` holds IBPT and tab_cest, `juxdados` the products.
    TaxTableRefresh(Connection& online, Connection& zcon, Connection& juxdados);

    std::function<void(const QString&)> OnPanel;
    // Position and maximum of the progress bar; called once per row.
    std::function<void(int position, int maximum)> OnProgress;

    // Whether the online version (gVersaoIBPT, "N" for none) differs from the
    // version of the local table's first row.
    static bool due(Connection& zcon, const QString& onlineVersion);

    // Throws the failure after rolling back.
    void run();

private:
    void panel(const QString& text) const;
    void progress(int position, int maximum) const;
    void refreshCest(const ResultSet& rows, int maximum);
    void refreshIbpt(const ResultSet& rows, int position, int maximum);
    void refreshProducts();

    Connection& online_;
    Connection& zcon_;
    Connection& juxdados_;
};
