#pragma once
// The time distribution of a team: several operators who worked together on several order
// operations. The headers of the distribution grid come from the typed lists; saving writes one
// work part per operator and operation with the typed times, the quantity spread over the
// operations on the first operator, and posts each part, all in one transaction.
//
// The grid travels as rows of cell texts, as the window shows them: row 0 holds "" and "TM"
// and then the operators' headers ("code-Name"); column 0 of the rows below holds the
// operations' headers ("order/sequence-Description"), column 1 the machine time, and each
// operator's column that operator's time. Times are read in the program's Spanish locale.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <memory>

class TXOQDatabase;
class TMDProduccion;
class IPosteoPartes;

struct TDatosReparto
{
    QString Fecha, Hora, Cantidad;
    bool OperacionesTerminadas = false;
    QVector<QStringList> Celdas; // [row][column]
};

class TRepartoTiempos
{
public:
    // Posteo: the posting to use (the production module's when null).
    TRepartoTiempos(TXOQDatabase* Database, TMDProduccion& Produccion, IPosteoPartes* Posteo = nullptr);
    ~TRepartoTiempos();

    // How many seconds the start of a part may move on a taken key before the save gives up.
    static constexpr int kMaximoDesplazamientos = 60;

    // The headers of the operators' columns and of the operations' rows: each element of the
    // ","-separated lists up to the first empty one; one that does not exist is warned and marked
    // "-Indefinido" / "-Indefinida".
    QStringList CabecerasOperarios(const QString& Operarios);
    QStringList CabecerasOperaciones(const QString& Operaciones);
    // An empty grid with those headers.
    static QVector<QStringList> Rejilla(const QStringList& Operarios, const QStringList& Operaciones);

    // The date, time and quantity typed, each warned when wrong.
    static bool ValidacionDatosOK(const TDatosReparto& Datos);
    // Writes and posts the parts in one transaction. False (nothing kept) after "¡Imposible
    // generar los partes de trabajo!. Motivo: " and the reason. Fecha and Hora take the start
    // the last part was written at.
    bool Grabar(TDatosReparto& Datos);

private:
    QString Escribir(TDatosReparto& Datos);

    TXOQDatabase* m_db;
    std::unique_ptr<IPosteoPartes> m_propio;
    IPosteoPartes* m_posteo;
};
