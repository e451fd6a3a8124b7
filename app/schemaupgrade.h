#pragma once
// The versioned upgrade: table VERSAO holds the schema version, and each start
// moves an older database forward by at most one step.

#include <QString>
#include <functional>
#include <optional>

class Connection;

// Version of a new database; no step applies to it.
constexpr int CurrentSchemaVersion = 117;

struct UpgradeStep {
    int from = 0;
    int to = 0;
};

// The step that applies to a database at `version`, if any.
std::optional<UpgradeStep> upgradeStepFrom(int version);

// Version stored in VERSAO; nothing when the table is missing or empty.
std::optional<int> schemaVersion(Connection& db);

// Runs the one step that applies to the database, if any, and answers it.
// The new version is written in the transaction of the step's last
// statements, so a failure leaves the old version and the next start runs the
// step again. `status` receives the splash text of a step that has one.
std::optional<UpgradeStep> runUpgradeStep(Connection& db, const std::function<void(const QString&)>& status = {});
