#pragma once
// Connection settings that are secrets or belong to no key of the settings
// globals, kept in juxdados.ini of the program folder. Passwords are stored
// protected (see ProtectedStore, key file in the program folder).
//
//   [BANCO] USUARIO  user of the main database, default "SYSDBA"
//   [BANCO] SENHA    its password, default "masterkey" (the embedded engine
//                    does not check it; a server does)
//   [BANCO] TEMPOCONEXAO  seconds a start waits for the database server to
//                    answer before it says the server is unreachable, default 15
//   [VASK]  HOST, PORTA (3306), BANCO, USUARIO, SENHA, CLIENTE
//                    the maker's online MySQL database; no HOST = not used

#include <QString>

QString readDatabaseUser(const QString& programFolder);
QString readDatabasePassword(const QString& programFolder);
int readConnectTimeout(const QString& programFolder);
void writeDatabasePassword(const QString& programFolder, const QString& password);

struct OnlineDatabaseSettings {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    int customer = 0;  // customer number by which the maker's products are selected

    bool isConfigured() const { return !host.isEmpty(); }
};

OnlineDatabaseSettings readOnlineDatabaseSettings(const QString& programFolder);
