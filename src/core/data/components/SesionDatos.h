#pragma once
// The data session of the running program: its three connections, the names of its databases,
// and the session values that every service reads (active company, user, session id, the
// transaction in course). It is no window, so data modules and their tests run on it without
// one; the framework form TfGENEINIC creates it and exposes its connections under their
// usual names (fGENEINIC->Database is the session's Database).

#include "core/data/components/TXOQDatabase.h"

#include <QList>
#include <QObject>
#include <QString>

class TSesionDatos : public QObject
{
    Q_OBJECT
public:
    // Creates the three connections, in this order (queries named "?..." take the first one
    // as template); the first session created is the program's until it is destroyed.
    explicit TSesionDatos(QObject* parent = nullptr);
    ~TSesionDatos() override;
    // The session in use; nullptr while there is none.
    static TSesionDatos* Actual();

    // The active company's database, the general database, and a second company's database
    // (the accounting company, "?" + name).
    TXOQDatabase* Database = nullptr;
    TXOQDatabase* DatabaseGeneral = nullptr;
    TXOQDatabase* DatabaseAlt = nullptr;
    // The three, in creation order.
    QList<TXOQDatabase*> Conexiones() const;

    // The connection a query or service names: "Database" (or "" or "XOQPDX"),
    // "DatabaseGeneral", "DatabaseAlt"; nullptr for any other name.
    TXOQDatabase* ConexionPorNombre(const QString& nombre) const;

    // Database names: the model database name followed by the company code (company 0: the
    // model database itself).
    static QString DatabaseNameEmpresa(int codEmpresa);
    // The general and model database names of the configuration ("XOQGENERAL", "XOQMODELO"
    // when the configuration leaves them empty).
    static QString NombreBaseDatosGeneral();
    static QString NombreBaseDatosModelo();
};

// The program's session (TSesionDatos::Actual()).
inline TSesionDatos* SesionDatos()
{
    return TSesionDatos::Actual();
}

// Session values (one user and one active company per running program).
extern int CodigoEmpresaActiva;
extern int IdSesion;
extern QString CodigoUsuarioActivo;
// A transaction opened by IniciarTransaccion is in course, and a step inside it failed.
extern bool TransaccionEnCurso;
extern bool TransaccionConError;
