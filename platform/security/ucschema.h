#pragma once
// The user-control tables, created when missing: IBOBCTabUsers (users and
// profiles), IBOBCTabRights, UCTabUsersLogged and IBOBCLog.

class Connection;

namespace ucschema {

void createMissingTables(Connection& db);

}  // namespace ucschema
