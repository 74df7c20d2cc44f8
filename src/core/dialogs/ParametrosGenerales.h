#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class TSqlConnection;

// The company's general parameters record (table PARAGENE, one row with IdRegistro 1): the
// values of a new record and the checks its window applies before saving.
class TParametrosGenerales
{
public:
    using TValores = std::vector<std::pair<QString, QVariant>>;

    // Columns a new record fills (IdRegistro 1 included); every other column stays empty.
    // plantillaActual: the running program's default numeric template.
    static TValores ValoresPorDefecto(const QString& plantillaActual);
    // Creates the default record when the table holds no row; true when it was created.
    // Throws std::runtime_error with the database's message when a statement fails.
    static bool CrearRegistroSiVacio(TSqlConnection& conexion, const QString& plantillaActual);

    // A new company's general parameters start from this record (with the running program's
    // default numeric template); its initial data are laid over it.
    static void RegistrarRegistroInicialEmpresa();

    // The default text of the extended numeric templates (PlantillaNumericaExt).
    static QString PlantillasNumericasPorDefecto();
    // The keys of the e-mail settings (CfgCorreoElectronico) with the values offered by default,
    // and the choices of the keys that have a list; the same for the assistant (CfgIAG).
    static QString LineasCorreoPorDefecto();
    static QString OpcionesCorreo();
    static QString LineasAsistentePorDefecto();
    static QString OpcionesAsistente();
    // What the assistant sends out of the company, shown above its settings.
    static QString AvisoAsistente();

    // ResolucionImpresosPDF: 0 (or empty) keeps the engine's default, otherwise at least 72.
    static bool ResolucionPDFValida(int ppp);
    // The column whose value is out of its range, empty when the record can be saved.
    static QString CampoFueraDeRango(const TValores& registro);
};
