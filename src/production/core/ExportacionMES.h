#pragma once
// The export of a manufacturing order to the plant's MES: the article's and the components'
// references, the order and its operations as phases, each record sent on its own and its
// outcome written to LOGMES.
#include <QString>
#include <QVector>

#include <functional>
#include <utility>

class TMDProduccion;

// The MES settings of the production parameters (CfgMES, Name=Value lines), read once.
struct TConfiguracionMES
{
    QString Url, Company, Usuario;
    bool LogActivado = false;
    QString SecuenciaAExportar; // empty: every operation
    QString Texto;              // the settings as read, for the row service
    static TConfiguracionMES Leer(const QString& Texto);
};

// A record: its column names and values, in the order the MES receives them.
using TColumnasMES = QVector<std::pair<QString, QString>>;

// What the MES made of one record: accepted, refused with its answer, or the exchange failed.
struct TRespuestaMES
{
    enum TEstado { Aceptado, Rechazado, Fallo };
    TEstado Estado = Aceptado;
    QString Texto; // the MES's answer when refused; the failure otherwise
};

// Sends one record to a table of the MES.
class TClienteMES
{
public:
    virtual ~TClienteMES() = default;
    virtual TRespuestaMES GrabarDatosMES(const TConfiguracionMES& Configuracion, const QString& NombreTabla,
                                         const TColumnasMES& Columnas) = 0;
};

struct TResultadoExportacionMES
{
    bool Ok = true;
    QString Error;     // why the export stopped
    QString Respuesta; // the answer to the last record sent: empty when accepted
    int Enviados = 0;
};

struct TOpcionesExportacionMES
{
    // The analysis-group category of the process centres (the "Proceso" profile's default).
    QString CategoriaProceso;
    // Asked between records: true stops the export there.
    std::function<bool()> Cancelado;
    // Told before each record is sent (the record's table and its position, from 1).
    std::function<void(const QString& Tabla, int Registro)> Progreso;
};

// Seconds for each unit of an execution time in hours per unit, the fraction cut off; 0 for a time
// of 0, which has no rate.
int SegundosPorPiezaMES(double TiempoEjecucion);

TResultadoExportacionMES ExportarOrdenMES(TMDProduccion& Produccion, int NumeroOrden, TClienteMES& Cliente,
                                          const TOpcionesExportacionMES& Opciones = {});
