#pragma once
// The rules of the process-centre master (PROCESO): the values a new centre starts with and the
// check of its generic centre, the descriptions of its locations, and whether a code belongs to a stored centre (what a cancelled
// new centre may remove under its code).

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TXOQDatabase;

class TCentrosProceso
{
public:
    explicit TCentrosProceso(TXOQDatabase* Database);

    // The four columns a new centre starts with, also over the values an add with duplication
    // copied.
    static QVariantMap ValoresNuevoCentro();
    // The warning of the generic centre of a centre's row, "" when accepted: empty, or another
    // stored centre.
    QString ComprobarGenerico(const QVariantMap& Fila);
    bool ExisteCentro(const QString& Codigo);
    // The description of a stock location (UBICCION); empty for none or a missing one.
    QString DescripcionUbicacion(const QString& Ubicacion);

private:
    TXOQDatabase* m_db;
};
