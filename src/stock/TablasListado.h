#pragma once
// The print engine's tables of a stock listing, declared on the general database for one run
// and dropped when the run ends (kept when asked, for checks).

#include <QString>
#include <QStringList>

class TSqlConnection;

class TTablasListado
{
public:
    explicit TTablasListado(bool Conservar = false) : m_conservar(Conservar) {}
    ~TTablasListado();
    TTablasListado(const TTablasListado&) = delete;
    TTablasListado& operator=(const TTablasListado&) = delete;

    // Declares one table ("Temporal", "LTemporal") from its declaration text; the physical
    // name, empty when it cannot be had.
    QString Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                  const QString& Declaracion);

private:
    TSqlConnection* m_conexion = nullptr;
    QStringList m_nombres;
    bool m_conservar = false;
};
